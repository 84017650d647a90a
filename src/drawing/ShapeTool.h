#pragma once

#include "drawing/DrawingTool.h"
#include "drawing/ToolPreview.h"

#include <QRect>

class Glyph;

// A shape dragged from one cell to another, such as a line or a rectangle:
// shown over the glyph while the button is held, without touching it, and
// one command pushed on release. The button pressed first decides: the left
// one inks, the right one erases. Escape, or a release that went elsewhere,
// cancels the shape and leaves the glyph as it was. The parts of a shape
// beyond the glyph are cut off.
class ShapeTool : public DrawingTool
{
public:
    void press(DrawingContext& context, const QPoint& cell, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    void move(DrawingContext& context, const QPoint& cell, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers) override;
    void release(DrawingContext& context, const QPoint& cell, Qt::MouseButton button,
                 Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    void cancel(DrawingContext& context) override;
    bool keyPress(DrawingContext& context, QKeyEvent* event) override;
    bool isActive() const override { return dragging; }

protected:
    // Marks the cells of the shape from `from` to `to` that lie within
    // `glyph` (its rectangle is `inside`) in the preview, as `ink`.
    virtual void trace(ToolPreview& preview, const QRect& inside, const QPoint& from,
                       const QPoint& to, bool ink, Qt::KeyboardModifiers modifiers) const = 0;
    // The cells from one corner to the other, both included.
    static QRect spanned(const QPoint& a, const QPoint& b);
    // The name of the undo step.
    virtual QString stepName(Qt::KeyboardModifiers modifiers) const;

private:
    // The shape to the pointer's cell, shown.
    void showShape(DrawingContext& context, const QPoint& cell, Qt::KeyboardModifiers modifiers);

    bool dragging = false;
    Qt::MouseButton button = Qt::NoButton;
    QPoint from;
    QPoint to;
    Qt::KeyboardModifiers lastModifiers;
    ToolPreview shape;
};
