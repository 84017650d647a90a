/*
 * Holds a font's glyphs as pointers in a map keyed by code, and the Font owns and deletes them.
 * addGlyph takes ownership of the pointer it is given. Copying and assignment duplicate every
 * glyph through copyGlyphsFrom, and deleteGlyphs frees them on assignment and destruction.
 */
#include "model/Font.h"

#include "model/FontLimits.h"
#include "model/Glyph.h"

#include <memory>

// A new font starts marked as changed.
Font::Font() : changed(true) { }

Font::Font(const Font& other)
    : name(other.name), changed(other.changed), lineAdvance(other.lineAdvance)
{
    // A constructor that throws runs no destructor, so glyphs already copied are freed here before
    // the exception goes on.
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

// nullptr for a code without a glyph.
Glyph* Font::getGlyph(unsigned char code) const
{
    const auto it = glyphs.find(code);
    return it == glyphs.end() ? nullptr : it->second;
}

void Font::addGlyph(Glyph* glyph)
{
    // A null glyph is ignored.
    if (!glyph)
        return;
    // Fonts are built in ascending code order: then the glyph goes last,
    // without a search.
    if (glyphs.empty() || glyphs.rbegin()->first < glyph->code)
        glyphs.emplace_hint(glyphs.end(), glyph->code, glyph);
    else
        glyphs.emplace(glyph->code, glyph);
}

// Fills every missing code from 0 to LastCode with a blank glyph of this size and baseline;
// existing glyphs are kept.
void Font::addBlankGlyphs(const QSize& size, quint32 baseline)
{
    for (unsigned int code = 0; code <= FontLimits::LastCode; ++code) {
        if (glyphs.count(code))
            continue;
        auto glyph = std::make_unique<Glyph>(static_cast<unsigned char>(code), size);
        glyph->setBaseline(baseline);
        addGlyph(glyph.release());
    }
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
        // The unique_ptr owns the copy until the map holds it, so a throwing emplace frees it;
        // release comes only after.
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
