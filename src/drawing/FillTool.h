#pragma once

#include "drawing/DrawingTool.h"

// Fills on a press: the left button inks the blank pixels around the one
// pressed, up to the ink; the right button clears the ink around it, up to
// blank pixels. Pixels meet side by side only, so a fill does not leak
// through a diagonal gap. One undo step each.
class FillTool : public DrawingTool
{
public:
    QString name() const override;
    const char* id() const override { return "fill"; }
    QKeySequence shortcut() const override;
    QString toolTip() const override;
    void press(DrawingContext& context, const QPoint& cell, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    void move(DrawingContext& context, const QPoint& cell, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers) override;
    void release(DrawingContext& context, const QPoint& cell, Qt::MouseButton button,
                 Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    void cancel(DrawingContext& context) override;
    bool isActive() const override { return false; }
};
