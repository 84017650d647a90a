/*
 * Marks every pixel of the start's state that is joined to it by edges, in a flat row-by-row
 * bitmap. It keeps a stack of seeds, fills a whole row span from each one, and grows the bounding
 * rectangle span by span.
 */
#include "drawing/FloodFill.h"

#include "model/Glyph.h"

FloodFill::FloodFill(const Glyph& glyph, const QPoint& start)
    : width(glyph.size.width()), height(glyph.size.height())
{
    if (start.x() < 0 || start.y() < 0 || start.x() >= width || start.y() >= height)
        return;
    reached.assign(size_t(width) * size_t(height), false);
    ink = glyph.field[start.x()][start.y()] == 1;
    const auto matches = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height &&
            !reached[size_t(y) * size_t(width) + size_t(x)] && (glyph.field[x][y] == 1) == ink;
    };
    // Row spans: fill a run to both sides, then look for runs to continue
    // in the rows above and below it.
    std::vector<QPoint> pending {start};
    while (!pending.empty()) {
        const QPoint seed = pending.back();
        pending.pop_back();
        // A seed may already have been covered by another span since it was pushed.
        if (!matches(seed.x(), seed.y()))
            continue;
        const int y = seed.y();
        int left = seed.x();
        while (matches(left - 1, y))
            --left;
        int right = seed.x();
        while (matches(right + 1, y))
            ++right;
        for (int x = left; x <= right; ++x)
            reached[size_t(y) * size_t(width) + size_t(x)] = true;
        area |= QRect(left, y, right - left + 1, 1);
        // Only the first cell of each open run in the row above or below becomes a seed. For a
        // span from 0 to 4 whose next row is open at 0–1 and 3–4, the seeds are x 0 and x 3.
        for (const int next : {y - 1, y + 1}) {
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool open = matches(x, next);
                if (open && !inRun)
                    pending.emplace_back(x, next);
                inRun = open;
            }
        }
    }
}

bool FloodFill::contains(int x, int y) const
{
    // The area test comes first, so a fill that started beyond the glyph never indexes its empty
    // bitmap.
    return area.contains(x, y) && reached[size_t(y) * size_t(width) + size_t(x)];
}
