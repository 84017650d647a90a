/*
 * Supplies the rectangle shape to the shared shape-tool drag: a name, shortcut and tooltip for
 * choosing the tool, a step name that tells filled from outlined, and a trace that marks the box
 * between the two corner cells. The box is cut to the glyph, and its sides are drawn only where
 * they fall on the glyph.
 */
#include "drawing/RectangleTool.h"

#include <QCoreApplication>

QString RectangleTool::name() const
{
    return QCoreApplication::translate("RectangleTool", "Rectangle");
}

QKeySequence RectangleTool::shortcut() const
{
    return QKeySequence(Qt::Key_R);
}

QString RectangleTool::toolTip() const
{
    return QCoreApplication::translate(
        "RectangleTool", "Rectangle (R): drag from corner to corner; hold Shift for a filled "
                         "rectangle; the right button erases, Esc cancels the drag");
}

bool RectangleTool::isFilled(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::ShiftModifier);
}

QString RectangleTool::stepName(Qt::KeyboardModifiers modifiers) const
{
    return isFilled(modifiers)
        ? QCoreApplication::translate("RectangleTool", "Filled rectangle")
        : name();
}

void RectangleTool::trace(ToolPreview& preview, const QRect& inside, const QPoint& from,
                          const QPoint& to, bool ink, Qt::KeyboardModifiers modifiers) const
{
    // The box from the two corners, clipped to the glyph; a drag wholly outside the glyph marks
    // nothing.
    const QRect box = spanned(from, to);
    const QRect shown = box & inside;
    if (shown.isEmpty())
        return;
    const bool filled = isFilled(modifiers);
    for (int y = shown.top(); y <= shown.bottom(); ++y) {
        // Top and bottom rows are drawn full width, filled or not, so a box one row tall, from
        // (2,5) to (6,5), is a single edge row of five cells.
        const bool edgeRow = y == box.top() || y == box.bottom();
        if (filled || edgeRow) {
            for (int x = shown.left(); x <= shown.right(); ++x)
                preview.setCell(QPoint(x, y), ink);
            continue;
        }
        // A side is marked only where the box's own side survives clipping: with the box's left at
        // -3 and the glyph starting at 0, shown.left() is 0 and no left side is drawn on the
        // glyph's edge.
        if (shown.left() == box.left())
            preview.setCell(QPoint(box.left(), y), ink);
        if (shown.right() == box.right())
            preview.setCell(QPoint(box.right(), y), ink);
    }
}
