/*
 * Turns pointer events into SetBitCommands that share one stroke serial from the document, so they
 * merge into one undo step. Press and each move draw from the last position to the current one.
 * Release of the last button, or cancel, ends the stroke.
 */
#include "drawing/PencilTool.h"

#include "document/FontDocument.h"
#include "document/SetBitCommand.h"
#include "drawing/CellLine.h"
#include "drawing/DrawingContext.h"
#include "model/Glyph.h"

#include <QCoreApplication>

#include <vector>

QString PencilTool::name() const
{
    return QCoreApplication::translate("PencilTool", "Pencil");
}

QKeySequence PencilTool::shortcut() const
{
    return QKeySequence(Qt::Key_P);
}

QString PencilTool::toolTip() const
{
    return QCoreApplication::translate(
        "PencilTool", "Pencil (P): draw pixels with the left button, erase them with the right one");
}

void PencilTool::press(DrawingContext& context, const QPoint& cell, Qt::MouseButton /*button*/,
                       Qt::MouseButtons buttons, Qt::KeyboardModifiers /*modifiers*/)
{
    drawing = true;
    last = cell;
    drawLine(context, cell, cell, buttons);
}

void PencilTool::move(DrawingContext& context, const QPoint& cell, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers /*modifiers*/)
{
    // A move with no button held, such as hovering, draws nothing and stops tracking, so the next
    // drag starts from where it comes in.
    if (buttons == Qt::NoButton) {
        drawing = false;
        return;
    }
    // A drag that comes in with a button held starts where it is.
    const QPoint from = drawing ? last : cell;
    last = cell;
    drawing = true;
    drawLine(context, from, cell, buttons);
}

void PencilTool::release(DrawingContext& context, const QPoint& /*cell*/,
                         Qt::MouseButton /*button*/, Qt::MouseButtons buttons,
                         Qt::KeyboardModifiers /*modifiers*/)
{
    // The stroke ends with the last button let go.
    if (buttons != Qt::NoButton)
        return;
    drawing = false;
    endStroke(context);
}

void PencilTool::cancel(DrawingContext& context)
{
    drawing = false;
    endStroke(context);
}

void PencilTool::endStroke(DrawingContext& context)
{
    // A stroke that pushed nothing never asked for a serial, so there is nothing to end. A second
    // end after the first is also ignored.
    if (stroke == 0)
        return;
    stroke = 0;
    if (FontDocument* document = context.document())
        document->endStroke();
}

void PencilTool::drawLine(DrawingContext& context, const QPoint& from, const QPoint& to,
                          Qt::MouseButtons buttons)
{
    FontDocument* document = context.document();
    Glyph* glyph = context.glyph();
    if (!document || !glyph)
        return;
    // The buttons held, not the one that caused the event: left wins.
    unsigned int value = 0;
    if (buttons & Qt::LeftButton)
        value = 1;
    else if (!(buttons & Qt::RightButton))
        return;

    const int width = glyph->size.width();
    const int height = glyph->size.height();
    // Both ends on the same side beyond the glyph: nothing of it is crossed.
    if ((from.x() < 0 && to.x() < 0) || (from.y() < 0 && to.y() < 0) ||
        (from.x() >= width && to.x() >= width) || (from.y() >= height && to.y() >= height))
        return;

    std::vector<QPoint> cells;
    for (const QPoint& cell : CellLine::between(from, to)) {
        // Moving from (2,2) to (5,3) gives (2,2), (3,2), (4,3), (5,3). The first cell is skipped
        // because the previous event already drew it.
        if (cell == from && from != to)
            continue; // drawn by the event before
        if (cell.x() < 0 || cell.y() < 0 || cell.x() >= width || cell.y() >= height)
            continue;
        // Cells already in the wanted state are left out, so dragging ink over ink pushes nothing
        // and begins no stroke.
        if (glyph->isBitSet(unsigned(cell.x()), unsigned(cell.y())) != (value == 1))
            cells.push_back(cell);
    }
    if (cells.empty())
        return;
    // The serial is asked for only when a command is about to be pushed. Every later push of the
    // stroke reuses it, so SetBitCommand::mergeWith joins them into one step.
    if (stroke == 0)
        stroke = document->beginStroke();
    document->push(new SetBitCommand(document, cells, glyph, value, stroke));
}
