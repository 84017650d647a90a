// The editing canvas under the pointer: one move to a neighbouring cell with
// the repaint it causes, at several glyph sizes and zooms, against the same
// move on a small glyph; and one click that sets a pixel in the real window,
// with the thumbnail and preview that follow it. The drawing tools at work: a
// line's end dragged to the next cell, its preview repainted, and floating
// pixels moved by an arrow key, each step a command merged into the move's.
// And a stroke across a glyph with the crash recovery writer watching the
// document, against the same stroke without it.
//
// Everything goes through the widgets' public surface and real events, and
// the repaint happens inside the timed region (the event loop runs until the
// canvas has been painted), so a canvas that invalidates two cells and one
// that rebuilds its whole picture are measured alike.
#include "BenchSupport.h"

#include "app/MainWindow.h"
#include "document/FontDocument.h"
#include "drawing/DrawingTool.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "recovery/RecoveryWriter.h"
#include "widgets/FontEditControl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>

namespace {

using namespace BenchSupport;

// The two neighbouring cells the pointer moves between, near the top-left
// corner, where the scroll area shows the canvas.
const QPoint FirstCell(1, 1);
const QPoint SecondCell(2, 1);

// A canvas with a font of one glyph size, at one zoom, in a shown scroll
// area of the size the editor gives it, with the pointer over FirstCell.
class CanvasRig
{
public:
    CanvasRig(int glyphSize, double zoom) : zoom(zoom)
    {
        font = makeFont(QSize(glyphSize, glyphSize));
        canvas = new FontEditControl(&area);
        paints = std::make_unique<PaintCounter>(canvas);
        area.setWidget(canvas);
        area.resize(CanvasArea);
        canvas->setFont(font);
        area.show();
        processPending();
        zoomCanvasTo(canvas, zoom);
        processPending();
        move(FirstCell);
        processPending();
    }

    int glyphSize() const { return font->glyphs.begin()->second->size.width(); }
    double zoomFactor() const { return zoom; }

    // The pointer to the other cell; true once the canvas has been repainted.
    bool moveOnce()
    {
        atFirst = !atFirst;
        const int before = paints->count();
        move(atFirst ? FirstCell : SecondCell);
        return processUntilPainted(*paints, before);
    }

private:
    void move(const QPoint& cell)
    {
        sendMouse(canvas, QEvent::MouseMove, cellCentre(cell, zoom), Qt::NoButton, Qt::NoButton);
    }

    double zoom;
    boost::shared_ptr<Font> font;
    QScrollArea area;
    FontEditControl* canvas = nullptr;
    std::unique_ptr<PaintCounter> paints;
    bool atFirst = true;
};

// Only the rig of the last case is kept: a large glyph at a high zoom may
// hold a great deal of memory.
CanvasRig& canvasRig(int glyphSize, double zoom)
{
    static std::unique_ptr<CanvasRig> rig;
    static const bool kept = (keepUntilEnd([] { rig.reset(); }), true);
    Q_UNUSED(kept);
    if (!rig || rig->glyphSize() != glyphSize || rig->zoomFactor() != zoom) {
        rig.reset();
        rig = std::make_unique<CanvasRig>(glyphSize, zoom);
    }
    return *rig;
}

void canvasMove(benchmark::State& state)
{
    CanvasRig& rig = canvasRig(int(state.range(0)), double(state.range(1)) / 2);
    for (auto _ : state) {
        if (!rig.moveOnce()) {
            state.SkipWithError("the canvas was not repainted");
            break;
        }
    }
}

// A canvas as above with 50 x 50 glyphs at zoom 8, where a tool is at work.
class ToolRig
{
public:
    explicit ToolRig(const char* tool)
    {
        font = makeFont(QSize(50, 50));
        canvas = new FontEditControl(&area);
        paints = std::make_unique<PaintCounter>(canvas);
        area.setWidget(canvas);
        area.resize(CanvasArea);
        canvas->setFont(font);
        area.show();
        processPending();
        zoomCanvasTo(canvas, Zoom);
        for (DrawingTool* candidate : canvas->tools()) {
            if (qstrcmp(candidate->id(), tool) == 0)
                canvas->setTool(candidate);
        }
        processPending();
    }

    // Presses at one cell and drags through others, the button held.
    void pressAndDrag(const QPoint& from, std::initializer_list<QPoint> through)
    {
        sendMouse(canvas, QEvent::MouseButtonPress, cellCentre(from, Zoom), Qt::LeftButton,
                  Qt::LeftButton);
        for (const QPoint& cell : through)
            sendMouse(canvas, QEvent::MouseMove, cellCentre(cell, Zoom), Qt::NoButton,
                      Qt::LeftButton);
    }
    void release(const QPoint& at)
    {
        sendMouse(canvas, QEvent::MouseButtonRelease, cellCentre(at, Zoom), Qt::LeftButton,
                  Qt::NoButton);
        processPending();
    }

    // The held button's pointer to a cell; true once the canvas has been repainted.
    bool dragTo(const QPoint& cell)
    {
        const int before = paints->count();
        sendMouse(canvas, QEvent::MouseMove, cellCentre(cell, Zoom), Qt::NoButton, Qt::LeftButton);
        return processUntilPainted(*paints, before);
    }

    // A key on the canvas; true once it has been repainted.
    bool key(Qt::Key key)
    {
        const int before = paints->count();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(canvas, &press);
        return processUntilPainted(*paints, before);
    }

    bool hasSelection() const { return canvas->hasSelection(); }

private:
    static constexpr double Zoom = 8.0;

    boost::shared_ptr<Font> font;
    QScrollArea area;
    FontEditControl* canvas = nullptr;
    std::unique_ptr<PaintCounter> paints;
};

// A line from cell (1, 1) whose end the pointer moves between (12, 2) and
// (12, 3), in the part of the canvas the scroll area shows.
void lineDrag(benchmark::State& state)
{
    ToolRig rig("line");
    rig.pressAndDrag(QPoint(1, 1), {QPoint(12, 2)});
    bool lower = false;
    for (auto _ : state) {
        lower = !lower;
        if (!rig.dragTo(QPoint(12, lower ? 3 : 2))) {
            state.SkipWithError("the canvas was not repainted");
            break;
        }
    }
    rig.release(QPoint(12, 2));
}

// One selected pixel, lifted and moved right and left by the arrow keys:
// each step a command that merges into the move's one undo step, and the
// repaint of the two cells, as a pointer move repaints two.
void selectionNudge(benchmark::State& state)
{
    ToolRig rig("select");
    rig.pressAndDrag(QPoint(1, 1), {QPoint(2, 1), QPoint(1, 1)});
    rig.release(QPoint(1, 1));
    if (!rig.hasSelection()) {
        state.SkipWithError("nothing was selected");
        return;
    }
    bool right = false;
    for (auto _ : state) {
        right = !right;
        if (!rig.key(right ? Qt::Key_Right : Qt::Key_Left)) {
            state.SkipWithError("the canvas was not repainted");
            break;
        }
    }
}

// A canvas editing a document of 50 x 50 glyphs at zoom 4, in a scroll area
// of the editor's size; with recovery, a writer keeps the document's changes
// as the window's does, with its own delays, so that its writes fall inside
// a long run of strokes too.
class StrokeRig
{
public:
    explicit StrokeRig(bool withRecovery) : document(makeFont(QSize(50, 50)))
    {
        canvas = new FontEditControl(&area);
        paints = std::make_unique<PaintCounter>(canvas);
        area.setWidget(canvas);
        area.resize(CanvasArea);
        canvas->setDocument(&document);
        area.show();
        processPending();
        zoomCanvasTo(canvas, Zoom);
        processPending();
        if (withRecovery) {
            recovery = std::make_unique<RecoveryWriter>(filePath(QStringLiteral("recovery")));
            recovery->setDocument(&document);
        }
    }

    // A stroke that paints twenty cells of a row, then one that erases
    // them; true once the canvas has been repainted.
    bool strokeOnce()
    {
        const int before = paints->count();
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            sendMouse(canvas, QEvent::MouseButtonPress, cellCentre(QPoint(0, 2), Zoom), button,
                      button);
            for (int x = 1; x < Cells; ++x)
                sendMouse(canvas, QEvent::MouseMove, cellCentre(QPoint(x, 2), Zoom),
                          Qt::NoButton, button);
            sendMouse(canvas, QEvent::MouseButtonRelease, cellCentre(QPoint(Cells - 1, 2), Zoom),
                      button, Qt::NoButton);
        }
        return processUntilPainted(*paints, before);
    }

private:
    static constexpr double Zoom = 4.0;
    static constexpr int Cells = 20;

    FontDocument document;
    QScrollArea area;
    FontEditControl* canvas = nullptr;
    std::unique_ptr<PaintCounter> paints;
    std::unique_ptr<RecoveryWriter> recovery;
};

void canvasStroke(benchmark::State& state)
{
    static std::unique_ptr<StrokeRig> rig;
    static bool rigRecovery = false;
    static const bool kept = (keepUntilEnd([] { rig.reset(); }), true);
    Q_UNUSED(kept);
    const bool withRecovery = state.range(0) != 0;
    if (!rig || rigRecovery != withRecovery) {
        rig.reset();
        rig = std::make_unique<StrokeRig>(withRecovery);
        rigRecovery = withRecovery;
    }
    for (auto _ : state) {
        if (!rig->strokeOnce()) {
            state.SkipWithError("the canvas was not repainted");
            break;
        }
    }
}

// The editor window as the program builds it, started on a font of 50 x 50
// glyphs, its canvas zoomed to 8 with the wheel and the pointer over a cell.
class WindowRig
{
public:
    WindowRig()
    {
        MainWindow::Paths paths = MainWindow::builtInPaths();
        paths.defaultFont = writeFont(makeFont(QSize(50, 50)), QStringLiteral("click.pxro"));
        window = std::make_unique<MainWindow>(paths);
        canvas = window->findChild<FontEditControl*>();
        if (!canvas)
            return;
        paints = std::make_unique<PaintCounter>(canvas);
        window->show();
        processUntilPainted(*paints, 0);
        zoomCanvasTo(canvas, Zoom);
        sendMouse(canvas, QEvent::MouseMove, position(), Qt::NoButton, Qt::NoButton);
        erase();
    }

    bool ready() const { return canvas != nullptr; }

    // A left click on the cell; true once the canvas has been repainted.
    bool click()
    {
        const int before = paints->count();
        sendMouse(canvas, QEvent::MouseButtonPress, position(), Qt::LeftButton, Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseButtonRelease, position(), Qt::LeftButton, Qt::NoButton);
        return processUntilPainted(*paints, before);
    }

    bool cellIsInk() const
    {
        const Glyph* glyph = canvas->glyph();
        return glyph && glyph->isValidCoordinate(FirstCell.x(), FirstCell.y()) &&
            glyph->isBitSet(FirstCell.x(), FirstCell.y());
    }

    // A right click on the cell, which clears it again.
    void erase()
    {
        sendMouse(canvas, QEvent::MouseButtonPress, position(), Qt::RightButton, Qt::RightButton);
        sendMouse(canvas, QEvent::MouseButtonRelease, position(), Qt::RightButton, Qt::NoButton);
        processPending();
    }

private:
    static constexpr double Zoom = 8.0;
    static QPoint position() { return cellCentre(FirstCell, Zoom); }

    std::unique_ptr<MainWindow> window;
    FontEditControl* canvas = nullptr;
    std::unique_ptr<PaintCounter> paints;
};

void windowClick(benchmark::State& state)
{
    static std::unique_ptr<WindowRig> kept;
    if (!kept) {
        kept = std::make_unique<WindowRig>();
        keepUntilEnd([] { kept.reset(); });
    }
    WindowRig& rig = *kept;
    if (!rig.ready()) {
        state.SkipWithError("the window has no FontEditControl");
        return;
    }
    for (auto _ : state) {
        if (!rig.click()) {
            state.SkipWithError("the canvas was not repainted");
            break;
        }
        state.PauseTiming();
        const bool set = rig.cellIsInk();
        rig.erase();
        if (!set || rig.cellIsInk()) {
            state.SkipWithError("the click did not set the pixel, or the erase did not clear it");
            break;
        }
        state.ResumeTiming();
    }
}

[[maybe_unused]] const int Registered = [] {
    // Glyph size, then zoom times 2.
    const struct
    {
        const char* name;
        int glyphSize;
        int zoomTimesTwo;
    } moves[] = {
        {"canvas_move_8x8_zoom1", 8, 2},        {"canvas_move_50x50_zoom1", 50, 2},
        {"canvas_move_50x50_zoom4", 50, 8},     {"canvas_move_50x50_zoom8", 50, 16},
        {"canvas_move_255x255_zoom8", 255, 16},
    };
    for (const auto& move : moves) {
        auto* benchmark = benchmark::RegisterBenchmark(move.name, canvasMove)
                              ->Args({move.glyphSize, move.zoomTimesTwo})
                              ->Unit(benchmark::kMicrosecond)
                              ->MeasureProcessCPUTime();
        // Its rig is costly to build: measure it in one go.
        if (move.glyphSize == 255)
            benchmark->Repetitions(1);
    }
    benchmark::RegisterBenchmark("tool_line_drag_50x50_zoom8", lineDrag)
        ->Unit(benchmark::kMicrosecond)
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("tool_selection_nudge_50x50_zoom8", selectionNudge)
        ->Unit(benchmark::kMicrosecond)
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("canvas_stroke_50x50", canvasStroke)
        ->Arg(0)
        ->Unit(benchmark::kMicrosecond)
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("canvas_stroke_50x50_recovery", canvasStroke)
        ->Arg(1)
        ->Unit(benchmark::kMicrosecond)
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("window_click_50x50_zoom8", windowClick)
        ->Unit(benchmark::kMicrosecond)
        ->MeasureProcessCPUTime();
    return 0;
}();

} // namespace
