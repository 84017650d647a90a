#pragma once

#include "drawing/ShapeTool.h"

// A rectangle from the cell pressed to the cell released as opposite
// corners: its outline, one pixel wide, or with Shift held the whole of it.
class RectangleTool : public ShapeTool
{
public:
    QString name() const override;
    const char* id() const override { return "rectangle"; }
    QKeySequence shortcut() const override;
    QString toolTip() const override;

    // Shift fills.
    static bool isFilled(Qt::KeyboardModifiers modifiers);

protected:
    void trace(ToolPreview& preview, const QRect& inside, const QPoint& from, const QPoint& to,
               bool ink, Qt::KeyboardModifiers modifiers) const override;
    QString stepName(Qt::KeyboardModifiers modifiers) const override;
};
