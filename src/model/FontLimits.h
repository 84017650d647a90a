#pragma once

// The bounds every part of the editor keeps to, in one place.
struct FontLimits
{
    // One glyph per 8-bit character code.
    static constexpr int CodeCount = 256;
    static constexpr int LastCode = CodeCount - 1;
    // Width, height and baseline of a glyph: one byte each in a .pxro record.
    static constexpr int LargestGlyph = 255;
    // Width and height the editor's own controls give a glyph; a larger glyph
    // from a file may shrink, not grow.
    static constexpr int LargestDrawnGlyph = 50;
    // A glyph's own advance, 0 up to this, and its offset from the pen, this
    // far either way.
    static constexpr int LargestAdvance = 255;
    static constexpr int LargestOffset = 255;
    // Device pixels per glyph pixel in the canvas at zoom 1, grid line included.
    static constexpr int CellSize = 10;

    // Whether the editor may make a glyph `to` pixels wide (or high) where it
    // is `from`: up to LargestDrawnGlyph, and beyond it only smaller.
    static constexpr bool allowsSize(int from, int to)
    {
        return to >= 0 && (to <= LargestDrawnGlyph || to < from);
    }
    // The largest width (or height) the editor offers a glyph that is `from`.
    static constexpr int largestSizeFor(int from)
    {
        return from > LargestDrawnGlyph ? from : LargestDrawnGlyph;
    }
};
