#pragma once

#include "drawing/DrawingTool.h"

// Draws freehand, one pixel wide: the left button inks, the right one
// erases (with both held, the left wins). A drag inks every cell on the way
// from one pointer position to the next, however fast the pointer moves,
// and a whole stroke is one undo step: its pixels are pushed as they are
// drawn, merging into the stroke's command.
class PencilTool : public DrawingTool
{
public:
    QString name() const override;
    const char* id() const override { return "pencil"; }
    QKeySequence shortcut() const override;
    QString toolTip() const override;
    void press(DrawingContext& context, const QPoint& cell, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    void move(DrawingContext& context, const QPoint& cell, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers) override;
    void release(DrawingContext& context, const QPoint& cell, Qt::MouseButton button,
                 Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    void cancel(DrawingContext& context) override;
    bool isActive() const override { return drawing; }

private:
    // Inks or erases, as the buttons say, the cells of the line from `from`
    // (excluded) to `to` that lie in the glyph; `from` equal to `to` means
    // that cell alone.
    void drawLine(DrawingContext& context, const QPoint& from, const QPoint& to,
                  Qt::MouseButtons buttons);
    void endStroke(DrawingContext& context);

    bool drawing = false;
    // Where the pointer was at the last press or move, so that a fast drag
    // draws the whole way.
    QPoint last;
    // The document's serial of the stroke under way, 0 when none.
    int stroke = 0;
};
