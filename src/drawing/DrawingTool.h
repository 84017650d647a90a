#pragma once

#include <QKeySequence>
#include <QPoint>
#include <QString>
#include <Qt>

class DrawingContext;
class QKeyEvent;

// One way of drawing on the canvas: the pencil, and tools such as a line, a
// rectangle, a fill or a selection. The canvas hands a tool the pointer in
// glyph cells, which may lie beyond the glyph: a press, each move while a
// button is held, the release. A tool changes the glyph only through
// commands pushed on the context's document, one undo step per gesture
// (a command pushed on release, or commands that merge into one); while it
// works it may show a preview over the glyph.
class DrawingTool
{
public:
    virtual ~DrawingTool();

    // For the tool bar and the undo step; "Pencil".
    virtual QString name() const = 0;
    // The same in every language, for object names; "pencil".
    virtual const char* id() const = 0;
    // The key that chooses the tool, as in pixel editors (P for the pencil).
    virtual QKeySequence shortcut() const = 0;
    // What the tool does with each button and key, for the tool bar.
    virtual QString toolTip() const = 0;

    // `button` caused the event; `buttons` are those held after it. The
    // left button draws and the right one erases.
    virtual void press(DrawingContext& context, const QPoint& cell, Qt::MouseButton button,
                       Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) = 0;
    virtual void move(DrawingContext& context, const QPoint& cell, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers) = 0;
    virtual void release(DrawingContext& context, const QPoint& cell, Qt::MouseButton button,
                         Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) = 0;
    // The gesture stops before its end: Escape, or the release went
    // elsewhere. Its preview goes and nothing more is pushed: it may be
    // called while the history is undoing.
    virtual void cancel(DrawingContext& context) = 0;
    // The tool is put down: another tool is chosen, another glyph is shown,
    // or something else changed the glyph under it. A gesture under way is
    // cancelled, and whatever the tool holds (a selection) is let go; what
    // it pushed stays.
    virtual void leave(DrawingContext& context);
    // A key while the canvas has the focus (arrows, Delete, Escape); true
    // when the tool used it.
    virtual bool keyPress(DrawingContext& context, QKeyEvent* event);
    // Whether a gesture is under way (between press and release).
    virtual bool isActive() const = 0;
    // The pointer's shape over a cell (a move cursor over what a drag would
    // move); the arrow unless the tool says otherwise.
    virtual Qt::CursorShape cursorAt(const QPoint& cell) const;
};
