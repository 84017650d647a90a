#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

class Glyph;

// The pixels a fill spreads through: those of the start pixel's state
// (ink or blank) that it reaches from one pixel to the next side by side,
// never diagonally. Empty for a start beyond the glyph.
class FloodFill
{
public:
    FloodFill(const Glyph& glyph, const QPoint& start);

    bool contains(int x, int y) const;
    // The smallest rectangle holding them; null when there are none.
    QRect bounds() const { return area; }
    // The state they all share: true for ink.
    bool isInk() const { return ink; }

private:
    int width = 0;
    int height = 0;
    std::vector<bool> reached; // row by row over the glyph
    QRect area;
    bool ink = false;
};
