/*
 * Runs the drag shared by shape tools. A press records the button and start cell, each move
 * rebuilds a preview through the subclass's trace, and the release turns the last preview into one
 * pixel command; the glyph is untouched until then. Cancel and Escape throw the preview away.
 * showShape records the last cell and modifiers, so events bringing nothing new do no work.
 */
#include "drawing/ShapeTool.h"

#include "document/FontDocument.h"
#include "document/PixelEditCommand.h"
#include "drawing/DrawingContext.h"
#include "model/Glyph.h"

#include <QKeyEvent>

#include <algorithm>
#include <memory>

void ShapeTool::press(DrawingContext& context, const QPoint& cell, Qt::MouseButton pressed,
                      Qt::MouseButtons /*buttons*/, Qt::KeyboardModifiers modifiers)
{
    // A second button during the drag changes nothing.
    if (dragging || (pressed != Qt::LeftButton && pressed != Qt::RightButton))
        return;
    if (!context.document() || !context.glyph())
        return;
    dragging = true;
    // The first button decides the drag: left inks, right erases, and only that button's release
    // ends it.
    button = pressed;
    from = cell;
    showShape(context, cell, modifiers);
}

void ShapeTool::move(DrawingContext& context, const QPoint& cell, Qt::MouseButtons /*buttons*/,
                     Qt::KeyboardModifiers modifiers)
{
    // The same cell with the same modifiers would give the same shape, so nothing is rebuilt.
    if (!dragging || (cell == to && modifiers == lastModifiers))
        return;
    showShape(context, cell, modifiers);
}

void ShapeTool::release(DrawingContext& context, const QPoint& cell, Qt::MouseButton released,
                        Qt::MouseButtons /*buttons*/, Qt::KeyboardModifiers modifiers)
{
    // Releasing any other button than the one that started the drag is ignored.
    if (!dragging || released != button)
        return;
    // The shape is brought up to the release position first, so the command draws what that last
    // event would show.
    if (cell != to || modifiers != lastModifiers)
        showShape(context, cell, modifiers);
    dragging = false;
    FontDocument* document = context.document();
    Glyph* glyph = context.glyph();
    // The preview is copied out and cleared before the command is built, so it never stays shown
    // after the drag.
    const ToolPreview drawn = shape;
    shape = ToolPreview();
    context.clearPreview();
    if (!document || !glyph)
        return;
    auto command = std::make_unique<PixelEditCommand>(
        document, glyph, drawn.bounds(),
        [&drawn, glyph](int x, int y) {
            const int shown = drawn.cell(x, y);
            return shown >= 0 ? shown == 1 : glyph->field[x][y] == 1;
        },
        stepName(modifiers));
    // An empty command, such as erasing cells already blank, is not pushed and makes no undo step.
    if (!command->isEmpty())
        document->push(command.release());
}

void ShapeTool::cancel(DrawingContext& context)
{
    dragging = false;
    shape = ToolPreview();
    context.clearPreview();
}

bool ShapeTool::keyPress(DrawingContext& context, QKeyEvent* event)
{
    if (!dragging || event->key() != Qt::Key_Escape)
        return false;
    cancel(context);
    return true;
}

QRect ShapeTool::spanned(const QPoint& a, const QPoint& b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QString ShapeTool::stepName(Qt::KeyboardModifiers /*modifiers*/) const
{
    return name();
}

void ShapeTool::showShape(DrawingContext& context, const QPoint& cell,
                          Qt::KeyboardModifiers modifiers)
{
    to = cell;
    lastModifiers = modifiers;
    const Glyph* glyph = context.glyph();
    if (!glyph)
        return;
    // The glyph's cells; trace gets them so shapes are cut off at its edges.
    const QRect inside(QPoint(0, 0), glyph->size);
    // Room for the part of the shape's box within the glyph at once.
    ToolPreview next(spanned(from, to) & inside);
    trace(next, inside, from, to, button == Qt::LeftButton, modifiers);
    shape = next;
    context.setPreview(shape);
}
