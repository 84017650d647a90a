/*
 * Builds the cell from the metrics, widening it sideways or growing it up and down to hold any
 * ink.
 */
#include "model/GlyphCell.h"

#include <algorithm>

GlyphCell::GlyphCell(qint64 advance, qint64 ascent, qint64 descent, const Ink& ink)
{
    advance = std::max<qint64>(advance, 0);
    this->advance = advance;
    ascent = std::max<qint64>(ascent, 0);
    descent = std::max<qint64>(descent, 0);
    const bool hasInk = ink.width > 0 && ink.height > 0;
    if (!hasInk) {
        width = advance;
        height = ascent + descent;
        baseline = ascent;
        return;
    }

    // Advance 6, ascent 8, descent 2 and ink left -1, top 9, 8 x 11 give offset -1, width 8, inkX
    // 0, height 11, baseline 9 and inkY 0.
    offset = std::min<qint64>(ink.left, 0);
    width = std::max(advance, ink.left + ink.width) - offset;
    inkX = ink.left - offset;

    const qint64 above = std::max(ascent, ink.top);
    const qint64 below = std::max(descent, ink.height - ink.top);
    height = above + below;
    baseline = above;
    inkY = above - ink.top;
}
