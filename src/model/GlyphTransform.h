#pragma once

#include "model/ShiftDirection.h"

#include <QRect>

class Glyph;

// Whole-glyph edits as pure functions: each returns a new glyph of the same
// code, and leaves the one it is given alone. Unless they say otherwise they
// keep its size, baseline and pen metrics.
class GlyphTransform
{
public:
    static Glyph cleared(const Glyph& glyph);
    static Glyph inverted(const Glyph& glyph);
    // Left and right swapped, the bitmap mirrored within the advance.
    static Glyph flippedHorizontally(const Glyph& glyph);
    // Top and bottom swapped; the baseline stays where it is.
    static Glyph flippedVertically(const Glyph& glyph);
    // Every pixel one step over: what leaves the glyph is dropped, what opens
    // is blank. An unknown direction moves nothing.
    static Glyph shifted(const Glyph& glyph, ShiftDirection direction);
    // Each ink pixel also inks its right neighbour, within the glyph's width.
    static Glyph emboldened(const Glyph& glyph);
    // The same pixels, keeping the top-left corner, in a cell of another size
    // and baseline (clamped to the new height).
    static Glyph resized(const Glyph& glyph, int width, int height, unsigned int baseline);
    // The glyph in a cell of `above` rows over its baseline and `below` under
    // it (both at least 0), each pixel as far from the baseline as before;
    // rows beyond the cell are dropped.
    static Glyph withRows(const Glyph& glyph, int above, int below);
    // The columns cut to the ink, the advance and the ink's place from the pen
    // kept through the pen metrics. A glyph without ink stays as it is.
    static Glyph columnsTrimmedToInk(const Glyph& glyph);

    // The smallest rectangle that holds every ink pixel; null without ink.
    static QRect inkBox(const Glyph& glyph);
    // Pixels, size, baseline and pen metrics alike; the codes may differ.
    static bool sameGlyph(const Glyph& a, const Glyph& b);
};
