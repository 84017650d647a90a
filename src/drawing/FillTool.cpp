/*
 * Fills on a press alone. FloodFill finds the like pixels around the cell, and a PixelEditCommand
 * over their bounds writes the new state inside the fill. Move, release and cancel do nothing, and
 * the tool is never active.
 */
#include "drawing/FillTool.h"

#include "document/FontDocument.h"
#include "document/PixelEditCommand.h"
#include "drawing/DrawingContext.h"
#include "drawing/FloodFill.h"
#include "model/Glyph.h"

#include <QCoreApplication>

#include <memory>

QString FillTool::name() const
{
    return QCoreApplication::translate("FillTool", "Fill");
}

QKeySequence FillTool::shortcut() const
{
    return QKeySequence(Qt::Key_F);
}

QString FillTool::toolTip() const
{
    return QCoreApplication::translate(
        "FillTool", "Fill (F): ink the blank pixels around the one clicked, up to the ink; "
                    "the right button clears the ink around it. Pixels touching only at "
                    "corners stay apart");
}

void FillTool::press(DrawingContext& context, const QPoint& cell, Qt::MouseButton button,
                     Qt::MouseButtons /*buttons*/, Qt::KeyboardModifiers /*modifiers*/)
{
    FontDocument* document = context.document();
    Glyph* glyph = context.glyph();
    // Only the left and right buttons fill, and without a document or glyph there is nothing to
    // edit.
    if (!document || !glyph || (button != Qt::LeftButton && button != Qt::RightButton))
        return;
    const bool ink = button == Qt::LeftButton;
    const FloodFill fill(*glyph, cell);
    // Ink on ink, or blank on blank: nothing to fill.
    if (fill.bounds().isNull() || fill.isInk() == ink)
        return;
    // The callback answers for each pixel of the bounds. Cells of the rectangle that the fill did
    // not reach keep their own value, so a ring-shaped fill leaves the pixels it encloses alone.
    auto command = std::make_unique<PixelEditCommand>(
        document, glyph, fill.bounds(),
        [&fill, glyph, ink](int x, int y) {
            return fill.contains(x, y) ? ink : glyph->field[x][y] == 1;
        },
        name());
    // A command that reports itself empty is not pushed; the unique_ptr destroys it.
    if (!command->isEmpty())
        document->push(command.release());
}

void FillTool::move(DrawingContext& /*context*/, const QPoint& /*cell*/,
                    Qt::MouseButtons /*buttons*/, Qt::KeyboardModifiers /*modifiers*/)
{ }

void FillTool::release(DrawingContext& /*context*/, const QPoint& /*cell*/,
                       Qt::MouseButton /*button*/, Qt::MouseButtons /*buttons*/,
                       Qt::KeyboardModifiers /*modifiers*/)
{ }

void FillTool::cancel(DrawingContext& /*context*/) { }
