#pragma once

#include <QRect>
#include <QRegion>

#include <vector>

// What a tool shows over the glyph while it works, in glyph cells: pixels
// as they would be (a line being dragged, pixels being moved) and the
// outline of a selection. Cells it does not name show the glyph. Cells
// beyond the glyph may be named; the canvas shows only those within it.
class ToolPreview
{
public:
    // Room for the cells of `area` at once; cells beyond it make more.
    explicit ToolPreview(const QRect& area = QRect());

    // Shown as ink (true) or blank (false), over whatever the glyph has there.
    void setCell(const QPoint& cell, bool ink);
    // 1 ink, 0 blank, -1 the glyph's own pixel.
    int cell(int x, int y) const;
    bool isEmpty() const { return cells.empty() && marquee.isNull(); }

    // The outline of a selection around these cells; null for none.
    void setMarquee(const QRect& cells) { marquee = cells; }
    QRect marqueeCells() const { return marquee; }

    // Every cell the preview may paint, the marquee's included.
    QRect bounds() const;
    // The cells it names and those the marquee's outline crosses, row by row:
    // what a canvas repaints when the preview comes or goes.
    QRegion region() const;

private:
    void grow(const QRect& wanted);

    QRect area; // the cells `cells` holds, row by row
    std::vector<signed char> cells;
    QRect marquee;
};
