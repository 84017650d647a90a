#include "drawing/DrawingTool.h"

DrawingTool::~DrawingTool() = default;

bool DrawingTool::keyPress(DrawingContext& /*context*/, QKeyEvent* /*event*/)
{
    return false;
}
