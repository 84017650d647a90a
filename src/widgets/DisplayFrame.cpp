/*
 * Keeps a monochrome frame buffer, one byte per pixel stored row by row, and draws text into it.
 * TextLine lays out the glyphs. drawText copies each glyph's lit cells relative to the cursor, and
 * boxOf gives the rectangle they cover, so drawText and textBox place glyphs the same way. Pixels
 * outside the frame are dropped on write and read as dark.
 */
#include "widgets/DisplayFrame.h"

#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/TextLine.h"

#include <QString>

#include <algorithm>

// Negative sizes become 0, so the buffer is empty and every pixel lies out of range.
DisplayFrame::DisplayFrame(const QSize& size)
    : frameWidth(std::max(size.width(), 0)),
      frameHeight(std::max(size.height(), 0)),
      pixels(size_t(frameWidth) * size_t(frameHeight), 0)
{ }

bool DisplayFrame::isLit(int x, int y) const
{
    return x >= 0 && y >= 0 && x < frameWidth && y < frameHeight &&
        pixels[size_t(y) * size_t(frameWidth) + size_t(x)] != 0;
}

void DisplayFrame::light(int x, int y)
{
    if (x >= 0 && y >= 0 && x < frameWidth && y < frameHeight)
        pixels[size_t(y) * size_t(frameWidth) + size_t(x)] = 1;
}

void DisplayFrame::clear()
{
    std::fill(pixels.begin(), pixels.end(), 0);
}

namespace {

QRect boxOf(const TextLine& line, const QPoint& cursor)
{
    if (line.isEmpty())
        return QRect();
    // The top row matches drawText's placement: with cursor y 20 and ascent 8, the box starts at
    // row 13.
    return QRect(cursor.x() - line.origin(), cursor.y() + 1 - line.ascent(), line.width(),
                 line.height());
}

} // namespace

QRect DisplayFrame::textBox(const Font& font, const QString& text, const QPoint& cursor,
                            int spacing)
{
    return boxOf(TextLine(font, text, spacing), cursor);
}

QRect DisplayFrame::drawText(const Font& font, const QString& text, const QPoint& cursor,
                             int spacing)
{
    const TextLine line(font, text, spacing);
    for (const TextLine::Placed& placed : line.glyphs()) {
        const Glyph& glyph = *placed.glyph;
        // Column 0 of the bitmap lies at the pen plus the glyph's offset;
        // its row baseline - 1 on the cursor's row.
        const int left = cursor.x() + placed.x - line.origin();
        const int top = cursor.y() + 1 - int(glyph.baseline);
        // The cells that exist, whatever the size claims.
        const int width = std::min(glyph.size.width(), int(glyph.field.shape()[0]));
        const int height = std::min(glyph.size.height(), int(glyph.field.shape()[1]));
        // Only the part that falls on the display.
        const int firstColumn = std::max(0, -left);
        // Clipped to the frame: with frameWidth 128, left 124 and width 8, only i 0..3 are drawn,
        // landing on columns 124..127.
        const int lastColumn = std::min(width, frameWidth - left);
        const int firstRow = std::max(0, -top);
        const int lastRow = std::min(height, frameHeight - top);
        for (int j = firstRow; j < lastRow; ++j) {
            std::uint8_t* row = pixels.data() + size_t(top + j) * size_t(frameWidth);
            for (int i = firstColumn; i < lastColumn; ++i) {
                // The field is indexed column first. Only cells of 1 light a pixel, and nothing is
                // darkened, so overlapping glyphs add up.
                if (glyph.field[i][j] == 1)
                    row[left + i] = 1;
            }
        }
    }
    return boxOf(line, cursor);
}
