#pragma once

#include "widgets/DisplayLook.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <boost/shared_ptr.hpp>

class Font;
class Glyph;

// A line of sample text set in the font as a display would show it: its
// panel's colours, blank columns between characters, each display pixel
// drawn as a cell of pixelScale() device pixels, the rest of the widget in
// the panel's background. The widget asks for exactly the room of the whole
// line and draws only what is exposed, when it is painted; a surrounding
// scroll area shows the part that fits.
class FontPreviewControl : public QWidget
{
    Q_OBJECT

public:
    explicit FontPreviewControl(QWidget* parent);
    FontPreviewControl(QWidget* parent, const boost::shared_ptr<Font>& font);
    ~FontPreviewControl() override;

    static constexpr int MinimumLetterSpacing = 0;
    static constexpr int MaximumLetterSpacing = 4;
    static constexpr int DefaultLetterSpacing = 1;
    // Device pixels per display pixel; from 3 up a one-pixel gap parts the
    // dots. 5 gives dots of 4 with a gap of 1, the glyph grid's own cells.
    static constexpr int MinimumPixelScale = 1;
    static constexpr int MaximumPixelScale = 8;
    static constexpr int DefaultPixelScale = 5;
    // The largest scale at which the font's line fits the height given with
    // setFitHeight, so that a tall font is seen whole.
    static constexpr int FitPixelScale = 0;

    const DisplayLook& look() const { return wanted; }
    // As asked for: FitPixelScale or a scale.
    int pixelScale() const { return wantedScale; }
    // As shown.
    int shownPixelScale() const { return shownScale; }

public slots:
    // Takes the glyph only so that a glyph change connects directly.
    void updateImage(const Glyph* ignored);
    void setFont(const boost::shared_ptr<Font>& font);
    void setText(const QString& text);
    void setColors(const QColor& ink, const QColor& background);
    // Values outside their ranges are ignored.
    void setLetterSpacing(int spacing);
    void setPixelScale(int scale);
    // The room there is for the line's height, for FitPixelScale.
    void setFitHeight(int height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int fittingScale() const;

    // What is asked for.
    boost::shared_ptr<Font> currentFont;
    QString text;
    DisplayLook wanted;
    int wantedScale = DefaultPixelScale;
    int fitHeight = 0;
    // What is shown: taken from the above on each render, kept while no font
    // is held.
    boost::shared_ptr<Font> shownFont;
    QString shownText;
    DisplayLook shownLook;
    int shownScale = DefaultPixelScale;
    QSize shownSize;
};
