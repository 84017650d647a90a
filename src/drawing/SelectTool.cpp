/*
 * Implements the select tool as a state machine over the drag mode. A press starts a marquee or,
 * inside the selection, a move; moves and the release update the marquee or shift the selection;
 * keys nudge, drop or clear it. Moving first lifts the pixels: the glyph as it was and the lifted
 * block are kept, and each new place is rendered as a pixel command under one document stroke, so
 * everything from lift or paste to endFloating is one undo step. The preview shows only the
 * marquee outline; the glyph itself carries the floating pixels.
 */
#include "drawing/SelectTool.h"

#include "document/FontDocument.h"
#include "document/PixelEditCommand.h"
#include "drawing/DrawingContext.h"
#include "drawing/ToolPreview.h"
#include "model/Glyph.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>

namespace {

// Cells from one corner to the other, both included, whichever way the drag went: (5,2) and (1,4)
// give left 1, top 2, right 5, bottom 4.
QRect spanned(const QPoint& a, const QPoint& b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QRect cellsOf(const Glyph& glyph)
{
    return QRect(QPoint(0, 0), glyph.size);
}

} // namespace

SelectTool::SelectTool() = default;

SelectTool::~SelectTool() = default;

QString SelectTool::name() const
{
    return QCoreApplication::translate("SelectTool", "Select");
}

QKeySequence SelectTool::shortcut() const
{
    return QKeySequence(Qt::Key_S);
}

QString SelectTool::toolTip() const
{
    return QCoreApplication::translate(
        "SelectTool", "Select (S): drag to select pixels; drag the selection to move them, or "
                      "move them a pixel at a time with the arrow keys; Esc or a click outside "
                      "puts them down, Del clears them");
}

void SelectTool::press(DrawingContext& context, const QPoint& cell, Qt::MouseButton button,
                       Qt::MouseButtons /*buttons*/, Qt::KeyboardModifiers /*modifiers*/)
{
    // Only one drag runs at a time; a press during one, or with any button but left or right, is
    // ignored.
    if (drag != Drag::None || (button != Qt::LeftButton && button != Qt::RightButton))
        return;
    if (!context.document() || !context.glyph())
        return;
    // Both modes measure from the pressed cell: the marquee spans from it, and a move offsets the
    // selection by the pointer's distance from it.
    grabbed = cell;
    if (selected.contains(cell)) {
        // Pixels already floating, lifted or pasted earlier, are not lifted again, which would
        // take the glyph with them painted in as the base and start another stroke.
        if (!block)
            lift(context);
        drag = Drag::Moving;
        // Example: grabbed at (3,3) with the top-left at (1,1), a pointer at (5,4) puts the
        // top-left at (3,2).
        grabbedFrom = selected.topLeft();
        return;
    }
    // A press outside puts the selection down and starts another.
    drop(context);
    drag = Drag::Marquee;
    // Until the pointer leaves the pressed cell, the selection stays null as drop just left it, so
    // a click outside only deselects.
    marqueeMoved = false;
}

void SelectTool::move(DrawingContext& context, const QPoint& cell, Qt::MouseButtons /*buttons*/,
                      Qt::KeyboardModifiers /*modifiers*/)
{
    const Glyph* glyph = context.glyph();
    if (!glyph)
        return;
    if (drag == Drag::Marquee) {
        // A click selects nothing; a drag that came back to its cell does.
        marqueeMoved = marqueeMoved || cell != grabbed;
        if (marqueeMoved)
            showSelection(context, spanned(grabbed, cell) & cellsOf(*glyph));
    } else if (drag == Drag::Moving) {
        moveTo(context, grabbedFrom + cell - grabbed);
    }
}

void SelectTool::release(DrawingContext& context, const QPoint& cell, Qt::MouseButton /*button*/,
                         Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // The drag ends with the last button let go.
    if (drag == Drag::None || buttons != Qt::NoButton)
        return;
    // The release cell counts as a last move, so the marquee or the pixels end where the button
    // was let go.
    move(context, cell, buttons, modifiers);
    if (drag == Drag::Marquee && marqueeMoved && context.glyph()) {
        const QRect marked = spanned(grabbed, cell) & cellsOf(*context.glyph());
        // Clipped to the glyph; a marquee wholly outside becomes null rather than empty, since
        // hasSelection tests for null.
        selected = marked.isEmpty() ? QRect() : marked;
    }
    drag = Drag::None;
    showSelection(context, selected);
}

void SelectTool::cancel(DrawingContext& context)
{
    // A marquee being dragged goes; floating pixels stay where they are.
    drag = Drag::None;
    // Showing the selection again replaces the marquee preview; after a press outside, drop had
    // already made it null, so nothing shows.
    showSelection(context, selected);
}

void SelectTool::leave(DrawingContext& context)
{
    drag = Drag::None;
    // The drag is ended first so that drop clears the preview even if only a marquee was showing.
    drop(context);
}

bool SelectTool::keyPress(DrawingContext& context, QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        // Esc cancels a marquee being dragged first; only without one does it put the selection
        // down, and with no selection it returns false so the key can go elsewhere.
        if (drag == Drag::Marquee) {
            cancel(context);
            return true;
        }
        if (!hasSelection())
            return false;
        drop(context);
        return true;
    }
    // Arrows and Delete act only on a selection at rest; during any drag they return false.
    if (!hasSelection() || drag != Drag::None)
        return false;
    switch (key) {
    case Qt::Key_Left:
        nudge(context, QPoint(-1, 0));
        return true;
    case Qt::Key_Right:
        nudge(context, QPoint(1, 0));
        return true;
    case Qt::Key_Up:
        nudge(context, QPoint(0, -1));
        return true;
    case Qt::Key_Down:
        nudge(context, QPoint(0, 1));
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // Delete keeps the selection (deselect false), so the cleared cells stay marked.
        clearSelected(context, QCoreApplication::translate("SelectTool", "Delete"), false);
        return true;
    default:
        return false;
    }
}

Qt::CursorShape SelectTool::cursorAt(const QPoint& cell) const
{
    // The move cursor shows while moving, or at rest over a selected cell; a marquee drag always
    // shows the arrow.
    return drag == Drag::Moving || (drag == Drag::None && selected.contains(cell))
        ? Qt::SizeAllCursor
        : Qt::ArrowCursor;
}

std::unique_ptr<Glyph> SelectTool::selectedPixels(const DrawingContext& context) const
{
    const Glyph* glyph = context.glyph();
    if (!hasSelection() || !glyph)
        return nullptr;
    std::unique_ptr<Glyph> pixels;
    // Floating pixels come from the block, blank ones included, and may lie beyond the glyph; at
    // rest they are read from the glyph, which the selection lies within.
    if (block) {
        pixels = std::make_unique<Glyph>(*block);
    } else {
        pixels = std::make_unique<Glyph>(glyph->code, selected.size());
        for (int x = 0; x < selected.width(); ++x) {
            for (int y = 0; y < selected.height(); ++y)
                pixels->field[x][y] = glyph->field[selected.left() + x][selected.top() + y];
        }
    }
    // The glyph's baseline measured from the selection's top and clamped to its height: baseline
    // 10 with top 7 and height 5 gives 3; with top 12 it gives -2, clamped to 0.
    const int baseline = int(glyph->baseline) - selected.top();
    pixels->setBaseline(unsigned(std::clamp(baseline, 0, selected.height())));
    return pixels;
}

bool SelectTool::clearSelected(DrawingContext& context, const QString& text, bool deselect)
{
    FontDocument* document = context.document();
    Glyph* glyph = context.glyph();
    if (!hasSelection() || !document || !glyph)
        return false;
    drag = Drag::None;
    // Floating pixels are put down first, ending their stroke, so clearing is an undo step of its
    // own rather than part of the move.
    endFloating(context);
    const QRect area = selected;
    auto command = std::make_unique<PixelEditCommand>(
        document, glyph, area, [](int, int) { return false; }, text);
    const bool changes = !command->isEmpty();
    if (changes)
        document->push(command.release());
    if (deselect)
        selected = QRect();
    showSelection(context, selected);
    return changes;
}

void SelectTool::paste(DrawingContext& context, const Glyph& pixels, const QPoint& at)
{
    drop(context);
    FontDocument* document = context.document();
    Glyph* glyph = context.glyph();
    if (!document || !glyph || pixels.size.isEmpty())
        return;
    // The glyph as it was is kept so render shows it around the pasted pixels; source is null
    // because nothing was lifted, so no cell is blanked.
    base = std::make_unique<Glyph>(*glyph);
    block = std::make_unique<Glyph>(pixels);
    source = QRect();
    selected = QRect(at, pixels.size);
    // Every render until endFloating carries this gesture serial, so the paste and any later moves
    // make one undo step.
    gesture = document->beginStroke();
    stepName = QCoreApplication::translate("SelectTool", "Paste");
    render(context, selected);
    showSelection(context, selected);
}

void SelectTool::nudge(DrawingContext& context, const QPoint& delta)
{
    if (!hasSelection())
        return;
    if (!block)
        lift(context);
    moveTo(context, selected.topLeft() + delta);
}

void SelectTool::drop(DrawingContext& context)
{
    endFloating(context);
    // Taken before clearing: the preview is cleared only if a selection or a drag's marquee could
    // be showing.
    const bool shown = hasSelection() || drag != Drag::None;
    selected = QRect();
    drag = Drag::None;
    if (shown)
        context.clearPreview();
}

void SelectTool::lift(DrawingContext& context)
{
    FontDocument* document = context.document();
    const Glyph* glyph = context.glyph();
    if (!document || !glyph || !hasSelection())
        return;
    // The block copies every selected cell, blank ones too, so the moved pixels cover their whole
    // rectangle; source records where they came from so render blanks it.
    base = std::make_unique<Glyph>(*glyph);
    block = std::make_unique<Glyph>(glyph->code, selected.size());
    for (int x = 0; x < selected.width(); ++x) {
        for (int y = 0; y < selected.height(); ++y)
            block->field[x][y] = glyph->field[selected.left() + x][selected.top() + y];
    }
    source = selected;
    // Lifting changes no pixel; the first render in moveTo is the stroke's first command.
    gesture = document->beginStroke();
    stepName = QCoreApplication::translate("SelectTool", "Move selection");
}

void SelectTool::moveTo(DrawingContext& context, const QPoint& topLeft)
{
    // A move to the same place renders nothing, so pointer events within one cell add no commands.
    if (!block || topLeft == selected.topLeft())
        return;
    const QRect before = selected;
    selected.moveTopLeft(topLeft);
    // The union covers both the cells the pixels leave, which show the base or blank again, and
    // those they now cover: moving a 2x2 block at (0,0) one cell right renders (0,0) to (2,1).
    render(context, before | selected);
    showSelection(context, selected);
}

void SelectTool::render(DrawingContext& context, const QRect& area)
{
    FontDocument* document = context.document();
    Glyph* glyph = context.glyph();
    if (!document || !glyph || !block || !base)
        return;
    const QRect at = selected;
    const Glyph& pixels = *block;
    const Glyph& under = *base;
    const QRect lifted = source;
    auto command = std::make_unique<PixelEditCommand>(
        document, glyph, area,
        [&](int x, int y) {
            // Per cell: inside the block's current place its pixel, blank included; else inside
            // where it was lifted from, blank; else the glyph as it was before.
            if (at.contains(x, y))
                return pixels.field[x - at.left()][y - at.top()] == 1;
            if (lifted.contains(x, y))
                return false;
            return under.field[x][y] == 1;
        },
        stepName, gesture);
    if (!command->isEmpty())
        document->push(command.release());
}

void SelectTool::endFloating(DrawingContext& context)
{
    if (!block)
        return;
    // Putting down keeps what the glyph already shows; only the floating state and the stroke end.
    block.reset();
    base.reset();
    source = QRect();
    if (FontDocument* document = context.document())
        document->endStroke();
    gesture = 0;
    // Put down, the selection is what the glyph holds of it.
    if (const Glyph* glyph = context.glyph()) {
        // Pixels moved partly beyond the glyph are cut off; the selection keeps only its cells
        // within the glyph, and is null if none remain.
        selected &= cellsOf(*glyph);
        if (selected.isEmpty())
            selected = QRect();
    }
}

void SelectTool::showSelection(DrawingContext& context, const QRect& marquee)
{
    // A null or empty marquee clears the preview rather than setting an empty one.
    if (marquee.isNull() || marquee.isEmpty()) {
        context.clearPreview();
        return;
    }
    ToolPreview preview;
    preview.setMarquee(marquee);
    context.setPreview(preview);
}
