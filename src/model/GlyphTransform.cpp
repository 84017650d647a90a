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

Glyph GlyphTransform::resized(const Glyph& glyph, int width, int height, unsigned int baseline)
{
    Glyph result(glyph);
    result.setSize(QSize(std::max(width, 0), std::max(height, 0)));
    result.setBaseline(std::min<unsigned int>(baseline, unsigned(result.size.height())));
    return result;
}

bool GlyphTransform::sameGlyph(const Glyph& a, const Glyph& b)
{
    return a.size == b.size && a.baseline == b.baseline && a.pen == b.pen && a.field == b.field;
}
