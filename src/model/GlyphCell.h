#pragma once

#include <QtGlobal>

// Where a glyph goes in a cell built from its font's metrics, so that text set
// in such cells lines up as in the original font. Both the outline import and
// the BDF reader place their glyphs by this one rule.
//
// The cell is the glyph's advance wide and spans the line's ascent above the
// baseline and its descent below it; the ink keeps its place relative to the
// pen origin and the baseline. Ink that overhangs the cell is never cut off:
// - sideways (a negative left bearing, ink beyond the advance) the cell
//   widens to the ink and the glyph keeps the advance and the pen origin as
//   pen metrics of its own, so text is set exactly as in the font;
// - above the ascent or below the descent the cell grows to hold the ink, and
//   the baseline stays where it is relative to the ink, so lines still agree.
class GlyphCell
{
public:
    // The ink's box as the font describes it: `left` columns right of the pen
    // origin, its top edge `top` rows above the baseline (negative: below).
    // An empty box (no width or no height) places no ink.
    struct Ink
    {
        qint64 left = 0;
        qint64 top = 0;
        qint64 width = 0;
        qint64 height = 0;
    };

    // Negative advances, ascents and descents count as 0.
    GlyphCell(qint64 advance, qint64 ascent, qint64 descent, const Ink& ink);

    // True when the cell fits in a glyph of at most `limit` x `limit` pixels.
    bool fitsIn(qint64 limit) const { return width <= limit && height <= limit; }

    qint64 width = 0;
    qint64 height = 0;
    // The pen's step, and the cell's left edge from the pen (0 or negative).
    // Glyph::setPenMetrics takes them as they are: a cell that is just the
    // advance gives a glyph without pen metrics of its own.
    qint64 advance = 0;
    qint64 offset = 0;
    qint64 baseline = 0; // rows above the baseline, counted from the cell's top
    qint64 inkX = 0; // the ink's top-left pixel in the cell
    qint64 inkY = 0;
};
