#pragma once

// How an outline font (TrueType, OpenType) becomes a bitmap font.
struct OutlineImportOptions
{
    // Pixel height asked of FreeType, 1 to 255; the width follows from it.
    int pixelHeight = 16;
    // The codes rendered, 0 to 255, first <= last; the others stay blank.
    int firstCode = 0;
    int lastCode = 255;
    // True: every glyph is a cell as wide as its advance and as tall as the
    // face's ascender + descender, ink at its bearings, baseline at the
    // ascender (GlyphCell says what happens to ink beyond it); a blank code
    // gets the cell of the face's space. False: each glyph is its
    // rendering's ink box with the baseline under its bottom row, and a blank
    // code is 1 x 1, as the space then is.
    bool keepMetrics = false;
};
