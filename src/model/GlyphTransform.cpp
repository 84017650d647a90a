/*
 * Each transform copies the glyph and edits the copy's field, and also its pen metrics where the
 * ink moves relative to the pen. shifted, withRows and columnsTrimmedToInk write only 0 or 1,
 * while the flips copy cells as they are.
 */
#include "model/GlyphTransform.h"

#include "model/Glyph.h"

#include <algorithm>

Glyph GlyphTransform::cleared(const Glyph& glyph)
{
    Glyph result(glyph);
    result.fillField();
    return result;
}

Glyph GlyphTransform::inverted(const Glyph& glyph)
{
    Glyph result(glyph);
    unsigned short* cell = result.field.data();
    for (std::size_t i = 0; i < result.field.num_elements(); ++i)
        cell[i] = cell[i] == 1 ? 0 : 1;
    return result;
}

Glyph GlyphTransform::flippedHorizontally(const Glyph& glyph)
{
    Glyph result(glyph);
    const int width = glyph.size.width();
    const int height = glyph.size.height();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            result.field[x][y] = glyph.field[width - 1 - x][y];
    }
    // The ink mirrors within the advance.
    if (glyph.hasPenMetrics())
        result.setPenMetrics(glyph.advance(), glyph.advance() - glyph.offset() - width);
    return result;
}

Glyph GlyphTransform::flippedVertically(const Glyph& glyph)
{
    Glyph result(glyph);
    const int width = glyph.size.width();
    const int height = glyph.size.height();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            result.field[x][y] = glyph.field[x][height - 1 - y];
    }
    return result;
}

Glyph GlyphTransform::shifted(const Glyph& glyph, ShiftDirection direction)
{
    int dx = 0;
    int dy = 0;
    switch (direction) {
    case ShiftDown:
        dy = 1;
        break;
    case ShiftUp:
        dy = -1;
        break;
    case ShiftLeft:
        dx = -1;
        break;
    case ShiftRight:
        dx = 1;
        break;
    default:
        // The copy is returned unchanged.
        return glyph;
    }
    Glyph result(glyph);
    result.fillField();
    const int width = glyph.size.width();
    const int height = glyph.size.height();
    // The source range leaves out the pixels that would land outside. With ShiftRight, columns 0
    // to width-2 go one column right and column 0 stays blank.
    for (int x = std::max(0, -dx); x < width - std::max(0, dx); ++x) {
        for (int y = std::max(0, -dy); y < height - std::max(0, dy); ++y)
            result.field[x + dx][y + dy] = glyph.field[x][y] == 1 ? 1 : 0;
    }
    return result;
}

Glyph GlyphTransform::emboldened(const Glyph& glyph)
{
    Glyph result(glyph);
    const int width = glyph.size.width();
    const int height = glyph.size.height();
    // Reads from the source and writes to the copy, so ink spreads by only one column and not
    // along the whole row. The last column has no right neighbour.
    for (int x = 0; x + 1 < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (glyph.field[x][y] == 1)
                result.field[x + 1][y] = 1;
        }
    }
    return result;
}

Glyph GlyphTransform::resized(const Glyph& glyph, int width, int height, unsigned int baseline)
{
    Glyph result(glyph);
    result.setSize(QSize(std::max(width, 0), std::max(height, 0)));
    // setSize may already have lowered the baseline, and setBaseline ignores values past the
    // height. Clamping here makes sure the requested baseline takes effect.
    result.setBaseline(std::min<unsigned int>(baseline, unsigned(result.size.height())));
    return result;
}

Glyph GlyphTransform::withRows(const Glyph& glyph, int above, int below)
{
    above = std::max(above, 0);
    below = std::max(below, 0);
    Glyph result(glyph);
    result.setSize(QSize(glyph.size.width(), above + below));
    result.fillField();
    // Set after setSize, which would otherwise clamp it to the old height.
    result.setBaseline(unsigned(above));
    // Row y of the glyph is row y - baseline + above of the result.
    const int shift = above - int(glyph.baseline);
    for (int x = 0; x < glyph.size.width(); ++x) {
        // Height 10 and baseline 8 put into above 6 and below 3 give shift -2. Rows 0 and 1 are
        // dropped and row 2 becomes row 0.
        for (int y = std::max(0, -shift); y < glyph.size.height() && y + shift < above + below; ++y)
            result.field[x][y + shift] = glyph.field[x][y] == 1 ? 1 : 0;
    }
    return result;
}

Glyph GlyphTransform::columnsTrimmedToInk(const Glyph& glyph)
{
    const QRect ink = inkBox(glyph);
    if (ink.isNull())
        return glyph;
    Glyph result(glyph);
    // The copy keeps its baseline, since the height does not change.
    result.setSize(QSize(ink.width(), glyph.size.height()));
    for (int x = 0; x < ink.width(); ++x) {
        for (int y = 0; y < glyph.size.height(); ++y)
            result.field[x][y] = glyph.field[x + ink.left()][y] == 1 ? 1 : 0;
    }
    // The pen steps as far as before, and finds the ink where it was.
    result.setPenMetrics(glyph.advance(), glyph.offset() + ink.left());
    return result;
}

QRect GlyphTransform::inkBox(const Glyph& glyph)
{
    // These start past every edge, and right stays -1 only when no cell is ink.
    int left = glyph.size.width();
    int right = -1;
    int top = glyph.size.height();
    int bottom = -1;
    for (int x = 0; x < glyph.size.width(); ++x) {
        for (int y = 0; y < glyph.size.height(); ++y) {
            if (glyph.field[x][y] != 1)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return QRect();
    // The two corners are inclusive, so the width is right - left + 1.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool GlyphTransform::sameGlyph(const Glyph& a, const Glyph& b)
{
    // Field equality compares the shapes and every raw cell value. The code is left out on
    // purpose.
    return a.size == b.size && a.baseline == b.baseline && a.pen == b.pen && a.field == b.field;
}
