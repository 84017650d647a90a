#pragma once

#include "cheader/CHeaderFont.h"

class CHeader;
struct CDeclaration;

// Reads a font in the GFX layout of Adafruit GFX and the drivers that share
// its fonts: a GFXfont record {bitmap, glyphs, first, last, yAdvance}
// naming a bitmap array and a table of GFXglyph records {bitmapOffset,
// width, height, xAdvance, xOffset, yOffset}, one per code from first to
// last. A glyph's bits are one stream, row by row, most significant bit
// first, from its offset in the bitmap.
//
// Each glyph is placed by GlyphCell: xAdvance is its advance, xOffset the
// ink's left edge from the pen, and its top row lies 1 - yOffset rows above
// the baseline (the cursor's row is the bottom row of a letter standing on
// the baseline). All glyphs share one line, from the highest ink to the
// lowest, so they line up in the editor; yAdvance becomes the font's line
// advance and the record's variable name its name. Codes beyond 255 are
// counted and left out; the codes the font lacks are blank cells like its
// space.
//
// Throws CHeaderError, naming the line, for a font that would read wrong:
// a field that is no number or beyond its type, a glyph table whose length
// does not match first to last, bits beyond the end of the bitmap.
class GfxHeaderReader
{
public:
    // True for a variable of the GFXfont record type.
    static bool isFont(const CDeclaration& declaration);

    static CHeaderFont read(const CHeader& header, const CDeclaration& font);
};
