#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <memory>

// Complete, so that the type of imageChanged's argument is known to Qt's
// meta-type system (signal spies, queued connections).
#include "document/FontDocument.h"
#include "model/Glyph.h"
#include "widgets/ShiftDirection.h"

class Font;
class QListWidgetItem;
class QMouseEvent;
class QPaintEvent;
class QPointF;
class QScrollArea;
class QWheelEvent;

// The editing canvas: the document's edited glyph, magnified. The left
// button paints, the right one erases, the wheel zooms around the pointer.
// Every change goes onto the document's undo history as a command; one stroke
// of the mouse is one step. Given a bare font (setFont) the canvas keeps a
// document of its own. It paints only the cells it is asked to show, so its
// cost follows the screen, not the glyph's size or the zoom.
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

    // Width and height set through setFieldWidth/setFieldHeight stop here; a
    // glyph already larger (from a file) may still be made smaller.
    static constexpr int MaximumFieldSize = 50;
    static constexpr float MinimumZoom = 0.5f;
    static constexpr float MaximumZoom = 8.0f;
    static constexpr float ZoomStep = 0.5f;

signals:
    void imageChanged(const Glyph* glyph);
    void fieldWidthChanged(int w);
    void fieldHeightChanged(int h);
    void baselineChanged(int b);
    void undoAvailable(bool b);
    // After every change of the zoom factor.
    void zoomChanged(float zoom);
    void gridVisibleChanged(bool visible);

public slots:
    void setFont(const boost::shared_ptr<Font>& font);
    void setGlyph(Glyph* glyph);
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
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateImage();
    void recalculateMinimumSize();

    bool isEditable() const { return currentFont && currentGlyph && currentDocument; }
    int cellSize() const;
    // The cell a position falls in, also beyond the glyph (truncated toward
    // zero, as cellAt).
    QPoint rawCellAt(const QPointF& position) const;
    bool cellAt(const QPointF& position, QPoint* cell) const;
    void updateCell(const QPoint& cell);
    // Paints or erases, as the buttons say, the cells of the line from `from`
    // (excluded) to `to` that lie in the glyph; `from` equal to `to` means
    // that cell alone. Returns whether a pixel changed.
    bool paintLine(const QPoint& from, const QPoint& to, Qt::MouseButtons buttons);

    // Zooms to `zoom` keeping the glyph point at `anchor` (canvas
    // coordinates) where it is in the enclosing scroll area's viewport.
    // An explicit zoom ends fitting; a fit keeps it going.
    void zoomTo(float zoom, const QPointF& anchor, bool fitting = false);
    void watchForFit(QWidget* viewport);
    QPointF visibleCentre() const;
    QScrollArea* enclosingScrollArea() const;
    void pushShift(ShiftDirection direction);
    bool allowedFieldSize(int value, int current) const;

    // What the document says.
    void showGlyph(Glyph* glyph);
    void followCurrentGlyph(Glyph* glyph);
    void glyphChanged(Glyph* glyph);
    void canUndoChanged(bool canUndo);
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
    // The stroke the held mouse button paints, 0 when none.
    int stroke = 0;
    // Where the pointer was at the last press or drag event, in cells, so
    // that a fast drag paints the whole way.
    bool dragging = false;
    QPoint lastDragCell;
    // A fit asked for before the scroll area was shown.
    // While set, the glyph is fitted again whenever this viewport is shown
    // or resized: from opening a font until the user zooms by hand.
    QPointer<QWidget> pendingFitViewport;
    // The glyph's metrics as the spin boxes were last told them.
    QSize shownSize;
    int shownBaseline = -1;
    // While the canvas itself changes the glyph it orders its own signals.
    bool editing = false;
    bool deferUndoSignal = false;
    int deferredUndo = -1;
};
