#pragma once

// How an outline font (TrueType, OpenType) becomes a bitmap font.
struct OutlineImportOptions
{
    // Pixel height asked of FreeType; the width follows from it.
    int pixelHeight = 16;
    // The codes rendered; the others stay blank glyphs.
    int firstCode = 0;
    int lastCode = 255;
    // True: every glyph is a cell as wide as its advance and as tall as the
    // face's ascender + descender, ink at its bearings, baseline at the
    // ascender. False: each glyph is its rendering's ink box.
    bool keepMetrics = false;
};
