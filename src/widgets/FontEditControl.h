#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <memory>

// Complete, so that the type of imageChanged's argument is known to Qt's
// meta-type system (signal spies, queued connections).
#include "document/FontDocument.h"
#include "drawing/FillTool.h"
#include "drawing/LineTool.h"
#include "drawing/PencilTool.h"
#include "drawing/RectangleTool.h"
#include "drawing/SelectTool.h"
#include "drawing/ToolPreview.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"
#include "model/ShiftDirection.h"

class DrawingTool;
class Font;
class QKeyEvent;
class QListWidgetItem;
class QMargins;
class QMouseEvent;
class QPaintEvent;
class QPointF;
class QScrollArea;
class QWheelEvent;

// The editing canvas: the document's edited glyph, magnified. The mouse goes
// to the drawing tool (the pencil unless another is set: the left button
// inks, the right one erases), and so do the keys while the canvas has the
// focus; the wheel zooms around the pointer. A glyph whose pen guides fall
// beyond its bitmap gets the columns to show them beside it (ImageFactory::
// penGuideMargins); cells there lie beyond the glyph, at negative columns
// on the left. Every
// change goes onto the document's undo history as a command, and the canvas
// shows the glyph as the document says it changed; given a bare font
// (setFont) it keeps a document of its own. It paints only the cells it is
// asked to show, so its cost follows the screen, not the glyph's size or the
// zoom.
//
// The signals below repeat, for the canvas's own callers, what the document
// says of the glyph shown; views of the window follow the document itself.
class FontEditControl : public QWidget
{
    Q_OBJECT

public:
    explicit FontEditControl(QWidget* parent = nullptr);
    // The glyph must belong to the font.
    FontEditControl(QWidget* parent, Glyph* glyph, const boost::shared_ptr<Font>& font);
    ~FontEditControl() override;

    // The character code of a glyph list item: the decimal number that starts
    // two characters after the last ")" of its text, low 8 bits. Text without
    // a ")" or without a readable number gives 0.
    static unsigned char codeFromItemText(const QString& text);

    Glyph* glyph() const { return currentGlyph; }
    float zoom() const { return zoomFactor; }
    bool isGridVisible() const { return gridVisible; }

    // Edits go to this document from now on; the canvas shows its edited
    // glyph and follows its changes. Not owned.
    void setDocument(FontDocument* document);
    FontDocument* document() const;

    // The tool the mouse draws with; null gives the pencil back. Not owned:
    // the tool must outlive its use here. The tool before is put down
    // (DrawingTool::leave).
    void setTool(DrawingTool* tool);
    DrawingTool* tool() const { return activeTool; }
    // The canvas's own tools, in the order of a tool bar: pencil, line,
    // rectangle, fill, select.
    QList<DrawingTool*> tools();
    SelectTool* selectTool() { return &select; }
    // What the tool shows over the glyph; empty when nothing.
    const ToolPreview& toolPreview() const { return preview; }

    // The selection of the select tool, for the window's Cut, Copy, Paste
    // and Delete: whether there is one, and its pixels (null when none).
    bool hasSelection() const { return select.hasSelection(); }
    std::unique_ptr<Glyph> selectedPixels() const;
    // Clears the selected pixels, one undo step ("Cut" also ends the
    // selection, "Delete" keeps it); false when nothing was selected.
    bool cutSelection();
    bool deleteSelection();
    // Chooses the select tool and floats `pixels` over the glyph until they
    // are put down: their top-left corner at the cell under the pointer when
    // it is over the canvas, else at the top-left cell in view.
    void pasteFloating(const Glyph& pixels);
    // The columns beside the bitmap for the pen guides of the glyph shown.
    QMargins penGuideMargins() const;

    // Width and height set through setFieldWidth/setFieldHeight stop here; a
    // glyph already larger (from a file) may still be made smaller.
    static constexpr int MaximumFieldSize = FontLimits::LargestDrawnGlyph;
    static constexpr float MinimumZoom = 0.5f;
    static constexpr float MaximumZoom = 8.0f;
    static constexpr float ZoomStep = 0.5f;

signals:
    // The glyph shown changed (or a press inside it showed it again).
    void imageChanged(const Glyph* glyph);
    // The glyph shown has another width, height or baseline than the canvas
    // last said or was told through the slots below.
    void fieldWidthChanged(int w);
    void fieldHeightChanged(int h);
    void baselineChanged(int b);
    // Whether the document's history has a step to undo.
    void undoAvailable(bool b);
    // After every change of the zoom factor.
    void zoomChanged(float zoom);
    void gridVisibleChanged(bool visible);
    // Another tool draws, chosen here or through setTool.
    void toolChanged(DrawingTool* tool);
    // A selection came or went.
    void selectionChanged(bool hasSelection);

public slots:
    void setFont(const boost::shared_ptr<Font>& font);
    void setGlyph(Glyph* glyph);
    // Edits of the glyph shown, one undo step each (steps of one slot merge).
    void setFieldWidth(int w);
    void setFieldHeight(int h);
    void setBaseline(int b);
    void changeGlyph(QListWidgetItem* item);
    void shiftGlyphUp();
    void shiftGlyphDown();
    void shiftGlyphLeft();
    void shiftGlyphRight();
    void undo();
    void redo();
    // One step in or out, around the centre of the canvas's visible part.
    void zoomIn();
    void zoomOut();
    // The largest step at which the font's largest glyph fits the enclosing
    // scroll area without scrolling (0.5 when none does). While that area is
    // not shown yet, the fit waits for it.
    void fitToView();
    // Without the grid the cells touch, as the pixels of a display do.
    void setGridVisible(bool visible);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ToolContext;

    void recalculateMinimumSize();

    bool isEditable() const { return currentFont && currentGlyph && currentDocument; }
    int cellSize() const;
    // The cell a position falls in, also beyond the glyph (truncated toward
    // zero, as cellAt).
    QPoint rawCellAt(const QPointF& position) const;
    bool cellAt(const QPointF& position, QPoint* cell) const;
    // The device pixels of these cells, grid lines around them included.
    QRect cellsRect(const QRect& cells) const;
    void updateCell(const QPoint& cell);
    void setPreview(const ToolPreview& next);
    // Stops the gesture under way (DrawingTool::cancel).
    void cancelTool();
    // Puts the tool down (DrawingTool::leave).
    void leaveTool();
    // Says so when a selection came or went.
    void announceSelection();
    // Shift, Control or Alt pressed or let go during a gesture: the tool
    // hears it as a move where the pointer is (a rectangle filled or not).
    void modifiersChanged(QKeyEvent* event, bool pressed);
    // Where pasted pixels go (pasteFloating).
    QPoint pasteCell() const;
    // The pointer's shape as the tool wants it where the pointer is.
    void showCursorShape();

    // Zooms to `zoom` keeping the glyph point at `anchor` (canvas
    // coordinates) where it is in the enclosing scroll area's viewport.
    // An explicit zoom ends fitting; a fit keeps it going.
    void zoomTo(float zoom, const QPointF& anchor, bool fitting = false);
    void watchForFit(QWidget* viewport);
    QPointF visibleCentre() const;
    QScrollArea* enclosingScrollArea() const;
    void pushShift(ShiftDirection direction);

    // What the document says.
    void showGlyph(Glyph* glyph);
    void followCurrentGlyph(Glyph* glyph);
    void glyphChanged(Glyph* glyph, const QRegion& cells);
    // Announces width, height and baseline where they differ from the last
    // values announced or set through the slots.
    void announceMetrics();
    void rememberMetrics();

    Glyph* currentGlyph; // owned by the font
    boost::shared_ptr<Font> currentFont;
    QPointer<FontDocument> currentDocument;
    std::unique_ptr<FontDocument> ownDocument;
    QPoint cursorCell;
    float zoomFactor;
    bool gridVisible = true;
    // A fit asked for before the scroll area was shown.
    // While set, the glyph is fitted again whenever this viewport is shown
    // or resized: from opening a font until the user zooms by hand.
    QPointer<QWidget> pendingFitViewport;

    PencilTool pencil;
    LineTool line;
    RectangleTool rectangle;
    FillTool fill;
    SelectTool select;
    DrawingTool* activeTool = &pencil;
    bool selectionShown = false;
    // The cell under the pointer while it is over the canvas.
    QPoint pointerCell;
    bool pointerInside = false;
    // The buttons held at the last mouse event.
    Qt::MouseButtons heldButtons;
    std::unique_ptr<ToolContext> context;
    ToolPreview preview;
    // While a tool is at work: changes of the glyph are its own.
    bool toolWorking = false;
    // Changes of the glyph shown, counted, so that a press can tell whether
    // its tool changed something.
    int changesShown = 0;

    // The glyph's metrics as the canvas's signals last said them.
    QSize announcedSize;
    int announcedBaseline = -1;
};
