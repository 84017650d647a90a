#pragma once

#include "drawing/DrawingTool.h"

#include <QRect>
#include <QString>

#include <memory>

class Glyph;

// A rectangular selection. A drag marks the cells from corner to corner; a
// drag that starts inside the selection lifts its pixels and moves them, and
// so does each arrow key, by one pixel. Lifted (or pasted) pixels float over
// the glyph: they cover what lies under them, whole rectangle, blank pixels
// too, and where they were shows blank; as they move on, what they covered
// shows again. Escape, a click outside, another tool or glyph put them down
// where they are. From lift (or paste) to drop they are one undo step: the
// glyph shows them at each place through commands that merge into one. Delete
// clears the selected pixels, one step of its own.
class SelectTool : public DrawingTool
{
public:
    SelectTool();
    ~SelectTool() override;

    QString name() const override;
    const char* id() const override { return "select"; }
    QKeySequence shortcut() const override;
    QString toolTip() const override;
    void press(DrawingContext& context, const QPoint& cell, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    void move(DrawingContext& context, const QPoint& cell, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers) override;
    void release(DrawingContext& context, const QPoint& cell, Qt::MouseButton button,
                 Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    void cancel(DrawingContext& context) override;
    void leave(DrawingContext& context) override;
    bool keyPress(DrawingContext& context, QKeyEvent* event) override;
    bool isActive() const override { return drag != Drag::None; }
    Qt::CursorShape cursorAt(const QPoint& cell) const override;

    // The selected cells, null when none. Floating pixels may reach beyond
    // the glyph; the others lie within it.
    QRect selection() const { return selected; }
    bool hasSelection() const { return !selected.isNull(); }
    bool isFloating() const { return bool(block); }

    // The selected pixels as a glyph of their own, its baseline where the
    // glyph's falls in them; null when nothing is selected.
    std::unique_ptr<Glyph> selectedPixels(const DrawingContext& context) const;
    // Clears the selected pixels, one undo step of that name, after putting
    // floating ones down; with `deselect` the selection goes too (a cut).
    // False when nothing was selected.
    bool clearSelected(DrawingContext& context, const QString& stepName, bool deselect);
    // Makes `pixels` float with their top-left corner at `at`, until dropped;
    // a selection before is put down first.
    void paste(DrawingContext& context, const Glyph& pixels, const QPoint& at);
    // Moves the selected pixels by `delta`, lifting them first.
    void nudge(DrawingContext& context, const QPoint& delta);
    // Puts floating pixels down where they are; the selection goes.
    void drop(DrawingContext& context);

private:
    enum class Drag { None, Marquee, Moving };

    void lift(DrawingContext& context);
    void moveTo(DrawingContext& context, const QPoint& topLeft);
    // Shows the floating pixels at their place through a command of the
    // gesture, for the cells of `area`.
    void render(DrawingContext& context, const QRect& area);
    void endFloating(DrawingContext& context);
    void showSelection(DrawingContext& context, const QRect& marquee);

    QRect selected;
    Drag drag = Drag::None;
    QPoint grabbed;     // the cell pressed
    QPoint grabbedFrom; // the selection's top-left then
    bool marqueeMoved = false;

    // While pixels float: the glyph as it was before, the pixels, where
    // they were lifted from (null for pasted ones), the document's serial
    // of the gesture and its undo step's name.
    std::unique_ptr<Glyph> base;
    std::unique_ptr<Glyph> block;
    QRect source;
    int gesture = 0;
    QString stepName;
};
