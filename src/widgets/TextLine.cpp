#include "widgets/TextLine.h"

#include "model/Font.h"
#include "model/Glyph.h"

#include <algorithm>

TextLine::TextLine(const Font& font, const QString& text, int spacing)
{
    placed.reserve(size_t(text.size()));
    for (const QChar character : text) {
        // Beyond Latin-1 there is no 8-bit code; such a character has no glyph
        // (rather than showing as glyph 0).
        if (character.unicode() > 0xFF)
            continue;
        const Glyph* glyph = font.getGlyph(character.toLatin1());
        if (!glyph)
            continue;
        if (!placed.empty())
            lineWidth += spacing;
        placed.push_back({glyph, lineWidth, 0});
        lineWidth += glyph->size.width();
        lineAscent = std::max(lineAscent, int(glyph->baseline));
        lineDescent = std::max(lineDescent, glyph->size.height() - int(glyph->baseline));
    }
    // Every glyph's baseline on the common one: B and D may come from
    // different glyphs.
    for (Placed& entry : placed)
        entry.y = lineAscent - int(entry.glyph->baseline);
}
