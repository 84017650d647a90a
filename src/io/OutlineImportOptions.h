#pragma once

// How an outline font (TrueType, OpenType) becomes a bitmap font.
struct OutlineImportOptions
{
    // What pixelHeight measures. People think of a height they can see: a
    // clock maker asks for digits 29 pixels tall, not for an em of 40
    // pixels. For the digits 0-9 (from the top of the highest to the bottom
    // of the lowest) or the flat capitals E, F, H, I, L and T, the import
    // looks for the pixel size whose rendering has that ink height; hinting
    // makes that no simple proportion. When no size gives it exactly, the
    // size whose height comes nearest is taken (the smaller on a tie).
    enum class Measure { PixelSize, Digits, Capitals };

    // Pixel height asked of FreeType, or the ink height of what `measure`
    // names, 1 to 255; the width follows from it.
    int pixelHeight = 16;
    Measure measure = Measure::PixelSize;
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
