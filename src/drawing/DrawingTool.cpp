/*
 * Defaults for tools: leaving cancels only a gesture under way, keys go unused, and the cursor is
 * the arrow.
 */
#include "drawing/DrawingTool.h"

DrawingTool::~DrawingTool() = default;

void DrawingTool::leave(DrawingContext& context)
{
    if (isActive())
        cancel(context);
}

bool DrawingTool::keyPress(DrawingContext& /*context*/, QKeyEvent* /*event*/)
{
    return false;
}

Qt::CursorShape DrawingTool::cursorAt(const QPoint& /*cell*/) const
{
    return Qt::ArrowCursor;
}
