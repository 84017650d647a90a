/*
 * Keeps a growable grid of cells over a rectangle, each -1 unset, 0 blank or 1 ink, plus an
 * optional marquee. setCell widens the grid to cover any cell set outside it, keeping what was
 * set; cell reads values back; region turns runs of set cells and the marquee outline into the
 * area a canvas repaints.
 */
#include "drawing/ToolPreview.h"

ToolPreview::ToolPreview(const QRect& area)
{
    // An invalid area leaves the grid empty; the first setCell then makes it one cell.
    if (area.isValid())
        grow(area);
}

void ToolPreview::setCell(const QPoint& position, bool ink)
{
    // A cell outside grows the grid to the union: setting (5,5) on a 2x2 area at (0,0) grows it to
    // (0,0)-(5,5), 36 cells, the new ones unset.
    if (!area.contains(position))
        grow(area.united(QRect(position, QSize(1, 1))));
    // Row-major index within the area: (y - top) * width + (x - left).
    cells[size_t((position.y() - area.top()) * area.width() + position.x() - area.left())] =
        ink ? 1 : 0;
}

int ToolPreview::cell(int x, int y) const
{
    if (!area.contains(x, y))
        return -1;
    return cells[size_t((y - area.top()) * area.width() + x - area.left())];
}

QRect ToolPreview::bounds() const
{
    return area.united(marquee);
}

QRegion ToolPreview::region() const
{
    QRegion result;
    // Each row is split into runs of set cells: set, set, unset, set gives two rectangles, two
    // cells and one cell wide.
    for (int y = area.top(); !area.isNull() && y <= area.bottom(); ++y) {
        int x = area.left();
        while (x <= area.right()) {
            if (cell(x, y) < 0) {
                ++x;
                continue;
            }
            int end = x;
            while (end < area.right() && cell(end + 1, y) >= 0)
                ++end;
            result += QRect(x, y, end - x + 1, 1);
            x = end + 1;
        }
    }
    // Only the marquee's four edges, one cell thick, are added, not its inside.
    if (marquee.isValid()) {
        result += QRect(marquee.left(), marquee.top(), marquee.width(), 1);
        result += QRect(marquee.left(), marquee.bottom(), marquee.width(), 1);
        result += QRect(marquee.left(), marquee.top(), 1, marquee.height());
        result += QRect(marquee.right(), marquee.top(), 1, marquee.height());
    }
    return result;
}

void ToolPreview::grow(const QRect& wanted)
{
    // New cells start unset; old ones are copied to their place in the wanted rectangle, which has
    // to contain the old area.
    std::vector<signed char> next(size_t(wanted.width()) * size_t(wanted.height()), -1);
    for (int y = area.top(); !area.isNull() && y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            next[size_t((y - wanted.top()) * wanted.width() + x - wanted.left())] = cell(x, y);
    }
    area = wanted;
    cells = std::move(next);
}
