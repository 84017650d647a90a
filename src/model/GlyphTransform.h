#pragma once

class Glyph;

// Whole-glyph edits as pure functions: each returns a new glyph of the same
// code, size and baseline, and leaves the one it is given alone.
class GlyphTransform
{
public:
    static Glyph cleared(const Glyph& glyph);
    static Glyph inverted(const Glyph& glyph);
    // Left and right swapped, the bitmap mirrored within the advance.
    static Glyph flippedHorizontally(const Glyph& glyph);
    // Top and bottom swapped; the baseline stays where it is.
    static Glyph flippedVertically(const Glyph& glyph);
    // The same pixels, keeping the top-left corner, in a cell of another size
    // and baseline (clamped to the new height).
    static Glyph resized(const Glyph& glyph, int width, int height, unsigned int baseline);
    // Pixels, size, baseline and pen metrics alike; the codes may differ.
    static bool sameGlyph(const Glyph& a, const Glyph& b);
};
