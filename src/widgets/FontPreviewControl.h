#pragma once

#include "widgets/DisplayFrame.h"
#include "widgets/DisplayLook.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <array>
#include <optional>
#include <vector>

class Font;
class Glyph;
struct DisplayPanel;

// Text on a display as the firmware will show it: a panel of a chosen size
// (128 x 64 by default), each display pixel drawn as a dot of pixelScale()
// device pixels in the panel's colours, and the text cut off where the panel
// ends. Each line of the text is set at a cursor of its own, as a GFX driver
// sets it (see DisplayFrame): below the line before, or where the user put
// it, by dragging it with the mouse or through setLinePosition(). Around the
// panel the widget shows the module's dark frame.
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
    // The largest scale at which the whole display fits the room given with
    // setFitSize.
    static constexpr int FitPixelScale = 0;
    // The scale a fitting preview asks room for.
    static constexpr int FitHintScale = 2;
    // Displays from 1 x 1 up to this many pixels a side.
    static constexpr int LargestDisplaySide = 1024;
    // Device pixels of the module's frame round the panel.
    static constexpr int FrameMargin = 6;

    // The sizes of common modules, the first the default: SSD1306 and SH1106
    // OLEDs, PCD8544 (Nokia 5110) LCDs, narrow OLED bars, ST7565/ST7920 LCDs.
    static const std::array<QSize, 5>& standardDisplaySizes();

    const DisplayLook& look() const { return wanted; }
    // As asked for: FitPixelScale or a scale.
    int pixelScale() const { return wantedScale; }
    // As shown.
    int shownPixelScale() const { return shownScale; }
    QSize displaySize() const { return frameSize; }
    QString text() const { return lines.join(QLatin1Char('\n')); }

    // One line for each line of the text, the empty ones too.
    int lineCount() const { return int(lines.size()); }
    // Where the line's cursor stands (see DisplayFrame::drawText): where the
    // user put it, or one line advance of the font below the line before,
    // the first line so that the font's tallest glyph touches the top.
    QPoint linePosition(int line) const;
    // Whether the user put the line where it stands.
    bool isLinePlaced(int line) const;
    // The line's glyph cells on the display, in display pixels; empty for a
    // line without glyphs.
    QRect lineBox(int line) const;

    // The display's pixels, as last drawn.
    const DisplayFrame& frame() const;
    // Where the panel lies in the widget: its first row and column of dots
    // start one gap in, where dots have gaps.
    QRect displayRect() const;
    // The widget's pixels that a display pixel's dot covers.
    QRect dotRect(int x, int y) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Takes the glyph only so that a glyph change connects directly.
    void updateImage(const Glyph* ignored);
    void setFont(const boost::shared_ptr<Font>& font);
    // Lines are parted by '\n'.
    void setText(const QString& text);
    void setColors(const QColor& ink, const QColor& background);
    void setPanel(const DisplayPanel& panel);
    // Values outside their ranges are ignored.
    void setLetterSpacing(int spacing);
    void setPixelScale(int scale);
    void setDisplaySize(const QSize& size);
    // Puts the line's cursor there; the lines after it that the user has not
    // placed follow it. A line beyond the text's is kept for when it comes.
    void setLinePosition(int line, const QPoint& position);
    // Every line below the one before again.
    void resetLinePositions();
    // The room there is for the whole display, for FitPixelScale.
    void setFitSize(const QSize& size);

signals:
    // A line was moved, by a drag or by setLinePosition.
    void linePositionChanged(int line, const QPoint& position);
    // The user took hold of a line to drag it.
    void lineGrabbed(int line);
    // What the lines show or where they stand may have changed: the text,
    // the font or a glyph of it, the spacing, the display or a position.
    void linesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The display pixel under a point of the widget, beyond the panel too.
    QPoint displayPixelAt(const QPoint& point) const;
    // The topmost line whose glyph cells hold the display pixel, or -1.
    int lineAt(const QPoint& pixel) const;
    // Draws the text into the frame if anything changed since it was last
    // drawn; without a font the last frame stays.
    void renderFrame() const;
    void changed();
    void relayout();
    int fittingScale() const;
    void placeLine(int line, const std::optional<QPoint>& position);

    boost::shared_ptr<Font> currentFont;
    QStringList lines {QString()};
    std::vector<std::optional<QPoint>> placed;
    DisplayLook wanted;
    int wantedScale = DefaultPixelScale;
    int shownScale = DefaultPixelScale;
    QSize frameSize;
    QSize fitSize;

    // The frame and where each line's glyphs lie, drawn when needed.
    mutable DisplayFrame drawn;
    mutable std::vector<QRect> boxes;
    mutable bool stale = true;
    // The font's tallest reach above the baseline and its line advance, from
    // the last render.
    mutable int fontAscent = 0;
    mutable int fontLineAdvance = 0;

    // The line being dragged, where it stood and the display pixel taken hold of.
    int dragged = -1;
    std::optional<QPoint> draggedFrom;
    QPoint heldPixel;
};
