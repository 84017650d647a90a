#pragma once

#include <QString>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <memory>

class Font;
class Glyph;
class QPixmap;

// A line of sample text set in the font, rendered again as a whole on every
// change of text, font or glyph. The widget asks for exactly the room of the
// rendered line.
class FontPreviewControl : public QWidget
{
    Q_OBJECT

public:
    explicit FontPreviewControl(QWidget* parent);
    FontPreviewControl(QWidget* parent, const boost::shared_ptr<Font>& font);
    ~FontPreviewControl() override;

public slots:
    // Takes the glyph only so that the canvas's imageChanged connects directly.
    void updateImage(const Glyph* ignored);
    void setFont(const boost::shared_ptr<Font>& font);
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    boost::shared_ptr<Font> currentFont;
    QString text;
    std::unique_ptr<QPixmap> image;
};
