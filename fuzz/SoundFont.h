#pragma once

// What every bitmap-font reader promises for any bytes: either no font and a
// reason, or a font of exactly 256 sound glyphs no larger than a native file
// holds, with pen metrics a native file can store.
#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"

#include <QString>

#include <cstddef>

namespace SoundFont {

inline void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

inline void checkGlyph(unsigned int code, const Glyph& glyph)
{
    const int width = glyph.size.width();
    const int height = glyph.size.height();
    const int limit = FontLimits::LargestGlyph;
    check(glyph.code == code);
    check(width >= 1 && width <= limit && height >= 1 && height <= limit);
    check(glyph.baseline <= quint32(height));
    check(glyph.field.shape()[0] == std::size_t(width));
    check(glyph.field.shape()[1] == std::size_t(height));
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            check(glyph.field[x][y] <= 1);
    }
    check(glyph.advance() >= 0 && glyph.advance() <= FontLimits::LargestAdvance);
    check(glyph.offset() <= 0 && glyph.offset() >= -FontLimits::LargestOffset);
}

// The outcome of one load: the font, the reason and the codes mapped.
inline void checkOutcome(const Font* font, const QString& error, int mappedCodes)
{
    if (!font) {
        check(!error.isEmpty());
        check(mappedCodes == -1);
        return;
    }
    check(error.isEmpty());
    check(font->name.isNull());
    check(mappedCodes >= 1 && mappedCodes <= FontLimits::CodeCount);
    check(font->glyphs.size() == std::size_t(FontLimits::CodeCount));
    check(font->lineAdvance >= 0 && font->lineAdvance <= FontLimits::LargestGlyph);
    unsigned int expected = 0;
    for (const auto& [code, glyph] : font->glyphs) {
        check(code == expected++);
        check(glyph != nullptr);
        checkGlyph(code, *glyph);
    }
}

} // namespace SoundFont
