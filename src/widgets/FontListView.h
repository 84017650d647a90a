#pragma once

#include <QIcon>
#include <QListWidget>

#include <boost/shared_ptr.hpp>

class Font;
class Glyph;

// Thumbnails of every glyph of the font, in ascending code order. An item's
// text is the only record of its code: the editing canvas reads the code
// back from it when the item is double-clicked.
class FontListView : public QListWidget
{
    Q_OBJECT

public:
    explicit FontListView(QWidget* parent);
    FontListView(QWidget* parent, const boost::shared_ptr<Font>& font);
    ~FontListView() override;

    // "0x41 (A)\n65": hex code, the code as a Latin-1 character, decimal code.
    static QString itemText(unsigned char code);

    void populateList();

public slots:
    void setFont(const boost::shared_ptr<Font>& font);
    void updateGlyph(const Glyph* glyph);

private:
    void applyViewSettings();
    QIcon iconFor(unsigned char code) const;

    boost::shared_ptr<Font> currentFont;
};
