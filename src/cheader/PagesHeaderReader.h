#pragma once

#include "cheader/CHeaderFont.h"

class CHeader;
struct CDeclaration;

// Reads a font in Pixaro's pages layout, for displays written in pages of 8
// rows: a PagesFont record {data, widths, offsets, count, first, width,
// height, baseline, spacing}. Each glyph is `(height + 7) / 8` runs of its
// width in column bytes, top page first, bit 0 the top pixel; widths and
// offsets are tables of one entry per glyph, or 0 when every glyph is
// `width` wide and found by its index.
//
// A glyph becomes a cell as wide as its columns and `height` rows tall with
// `baseline` rows above the baseline. The record's spacing, the blank
// columns a driver leaves after each glyph, becomes part of each glyph's
// advance, as a GFX font's xAdvance holds it, so a font exported again with
// spacing 0 steps as before. Throws CHeaderError, naming the line, for a
// record whose fields are beyond their types or whose glyphs lie beyond the
// data.
class PagesHeaderReader
{
public:
    // True for a variable of the PagesFont record type.
    static bool isFont(const CDeclaration& declaration);

    static CHeaderFont read(const CHeader& header, const CDeclaration& font);
};
