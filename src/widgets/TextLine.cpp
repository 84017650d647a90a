#include "widgets/TextLine.h"

#include "model/Font.h"
#include "model/Glyph.h"

#include <algorithm>

TextLine::TextLine(const Font& font, const QString& text, int spacing)
{
    placed.reserve(size_t(text.size()));
    int pen = 0;
    int left = 0;
    int right = 0;
    for (const QChar character : text) {
        // Beyond Latin-1 there is no 8-bit code; such a character has no glyph
        // (rather than showing as glyph 0).
        if (character.unicode() > 0xFF)
            continue;
        const Glyph* glyph = font.getGlyph(character.toLatin1());
        if (!glyph)
            continue;
        if (!placed.empty())
            pen += spacing;
        const int x = pen + glyph->offset();
        placed.push_back({glyph, x, 0, pen});
        left = std::min(left, x);
        right = std::max(right, x + glyph->size.width());
        // A glyph may step back (a negative advance is no font's), never the pen.
        pen += std::max(glyph->advance(), 0);
        right = std::max(right, pen);
        lineAscent = std::max(lineAscent, int(glyph->baseline));
        lineDescent = std::max(lineDescent, glyph->size.height() - int(glyph->baseline));
    }
    lineOrigin = -left;
    lineWidth = right - left;
    // Every glyph's baseline on the common one: the ascent and the descent may
    // come from different glyphs.
    for (Placed& entry : placed) {
        entry.x += lineOrigin;
        entry.pen += lineOrigin;
        entry.y = lineAscent - int(entry.glyph->baseline);
    }
}
