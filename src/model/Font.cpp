#include "model/Font.h"

#include "model/Glyph.h"

#include <memory>

Font::Font() : changed(true) { }

Font::Font(const Font& other)
    : name(other.name), changed(other.changed), lineAdvance(other.lineAdvance)
{
    try {
        copyGlyphsFrom(other);
    } catch (...) {
        deleteGlyphs();
        throw;
    }
}

Font& Font::operator=(const Font& other)
{
    if (this == &other)
        return *this;
    deleteGlyphs();
    copyGlyphsFrom(other);
    name = other.name;
    changed = other.changed;
    lineAdvance = other.lineAdvance;
    return *this;
}

Font::~Font()
{
    deleteGlyphs();
}

Glyph* Font::getGlyph(unsigned char code) const
{
    const auto it = glyphs.find(code);
    return it == glyphs.end() ? nullptr : it->second;
}

void Font::addGlyph(Glyph* glyph)
{
    if (!glyph)
        return;
    // Fonts are built in ascending code order: then the glyph goes last,
    // without a search.
    if (glyphs.empty() || glyphs.rbegin()->first < glyph->code)
        glyphs.emplace_hint(glyphs.end(), glyph->code, glyph);
    else
        glyphs.emplace(glyph->code, glyph);
}

void Font::setName(const QString& newName)
{
    name = newName;
}

void Font::setChanged(bool flag)
{
    changed = flag;
}

void Font::copyGlyphsFrom(const Font& other)
{
    for (const auto& [code, glyph] : other.glyphs) {
        auto copy = std::make_unique<Glyph>(*glyph);
        glyphs.emplace(code, copy.get());
        copy.release();
    }
}

void Font::deleteGlyphs()
{
    for (auto& entry : glyphs)
        delete entry.second;
    glyphs.clear();
}
