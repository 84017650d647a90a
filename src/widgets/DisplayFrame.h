#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

class Font;
class QString;

// The pixels of a monochrome display as its driver's frame buffer holds
// them, each lit or dark, with text drawn into it the way a GFX driver draws
// an exported font: so the preview shows what the firmware will.
class DisplayFrame
{
public:
    explicit DisplayFrame(const QSize& size = QSize());

    QSize size() const { return QSize(frameWidth, frameHeight); }
    int width() const { return frameWidth; }
    int height() const { return frameHeight; }

    // Beyond the display a pixel is dark, and lighting it does nothing.
    bool isLit(int x, int y) const;
    void light(int x, int y);
    void clear();

    // Draws the text with the cursor at `cursor`: x is where the pen starts,
    // y the cursor's row, the bottom row of a letter standing on the
    // baseline (a glyph's row r lands on row y + r - baseline + 1, as the GFX
    // exporter's yOffset places it). Each glyph stands at its offset from the
    // pen, which steps on by the glyph's advance and `spacing` blank columns;
    // what lies beyond the display is cut off. Returns textBox().
    QRect drawText(const Font& font, const QString& text, const QPoint& cursor, int spacing);
    // The box of the text's glyph cells so placed, in display pixels, whether
    // on the display or not; empty when no character has a glyph.
    static QRect textBox(const Font& font, const QString& text, const QPoint& cursor, int spacing);

    bool operator==(const DisplayFrame& other) const
    {
        return frameWidth == other.frameWidth && frameHeight == other.frameHeight &&
            pixels == other.pixels;
    }
    bool operator!=(const DisplayFrame& other) const { return !(*this == other); }

private:
    int frameWidth = 0;
    int frameHeight = 0;
    std::vector<std::uint8_t> pixels; // row by row, 1 for lit
};
