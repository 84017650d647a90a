/*
 * Gives the shape tool its line. The cells between the two ends that fall inside the given
 * rectangle go into the preview in the chosen state.
 */
#include "drawing/LineTool.h"

#include "drawing/CellLine.h"

#include <QCoreApplication>

QString LineTool::name() const
{
    return QCoreApplication::translate("LineTool", "Line");
}

QKeySequence LineTool::shortcut() const
{
    return QKeySequence(Qt::Key_L);
}

QString LineTool::toolTip() const
{
    return QCoreApplication::translate(
        "LineTool", "Line (L): drag from one end to the other; the right button erases, "
                    "Esc cancels the drag");
}

void LineTool::trace(ToolPreview& preview, const QRect& inside, const QPoint& from,
                     const QPoint& to, bool ink, Qt::KeyboardModifiers /*modifiers*/) const
{
    // Both ends on the same side beyond the glyph: nothing of it is crossed.
    if ((from.x() < inside.left() && to.x() < inside.left()) ||
        (from.y() < inside.top() && to.y() < inside.top()) ||
        (from.x() > inside.right() && to.x() > inside.right()) ||
        (from.y() > inside.bottom() && to.y() > inside.bottom()))
        return;
    // The whole line is walked even where it runs beyond the rectangle, so the cells kept inside
    // are exactly those of the unclipped line. A line cut at the edge therefore keeps its slope.
    for (const QPoint& cell : CellLine::between(from, to)) {
        if (inside.contains(cell))
            preview.setCell(cell, ink);
    }
}
