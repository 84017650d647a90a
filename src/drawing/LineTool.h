#pragma once

#include "drawing/ShapeTool.h"

// A straight line, one pixel wide, from the cell pressed to the cell
// released (CellLine).
class LineTool : public ShapeTool
{
public:
    QString name() const override;
    const char* id() const override { return "line"; }
    QKeySequence shortcut() const override;
    QString toolTip() const override;

protected:
    void trace(ToolPreview& preview, const QRect& inside, const QPoint& from, const QPoint& to,
               bool ink, Qt::KeyboardModifiers modifiers) const override;
};
