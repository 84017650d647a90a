/*
 * Lists the cells with the integer error form of Bresenham's method, stepping x, y or both each
 * turn.
 */
#include "drawing/CellLine.h"

#include <algorithm>
#include <cstdlib>

std::vector<QPoint> CellLine::between(const QPoint& from, const QPoint& to)
{
    int x = from.x();
    int y = from.y();
    const int dx = std::abs(to.x() - x);
    const int dy = -std::abs(to.y() - y);
    const int stepX = x < to.x() ? 1 : -1;
    const int stepY = y < to.y() ? 1 : -1;
    int error = dx + dy;
    std::vector<QPoint> cells;
    cells.reserve(size_t(std::max(dx, -dy)) + 1);
    for (;;) {
        cells.emplace_back(x, y);
        if (x == to.x() && y == to.y())
            return cells;
        // From (0,0) to (3,1): dx 3, dy -1, error 2, giving (0,0), (1,0), (2,1), (3,1).
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}
