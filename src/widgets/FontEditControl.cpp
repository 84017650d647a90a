#include "widgets/FontEditControl.h"

#include "document/FontDocument.h"
#include "document/ResizeGlyphCommand.h"
#include "document/SetBaselineCommand.h"
#include "document/ShiftGlyphCommand.h"
#include "drawing/DrawingContext.h"
#include "drawing/DrawingTool.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/ImageFactory.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QListWidgetItem>
#include <QMargins>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Device pixels per glyph pixel at zoom 1.0, grid line included.
constexpr double BaseCellSize = FontLimits::CellSize;

// Pointer positions lie on some screen; farther cells only come from
// nonsense coordinates and are pulled in so a line stays short to walk.
constexpr double FarthestCell = 1 << 16;

// The margins of the layouts from `layout` down to the one that holds
// `widget`, added up; false when `widget` is not in them.
bool marginsAround(const QLayout* layout, const QWidget* widget, QSize* margins)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        QSize inner(0, 0);
        if (item->widget() == widget ||
            (item->layout() && marginsAround(item->layout(), widget, &inner))) {
            const QMargins own = layout->contentsMargins();
            *margins = inner + QSize(own.left() + own.right(), own.top() + own.bottom());
            return true;
        }
    }
    return false;
}

} // namespace

// What the canvas offers its tools.
class FontEditControl::ToolContext : public DrawingContext
{
public:
    explicit ToolContext(FontEditControl* canvas) : canvas(canvas) { }

    FontDocument* document() const override { return canvas->currentDocument; }
    Glyph* glyph() const override { return canvas->currentGlyph; }
    void setPreview(const ToolPreview& preview) override { canvas->setPreview(preview); }
    void clearPreview() override { canvas->setPreview(ToolPreview()); }

private:
    FontEditControl* canvas;
};

FontEditControl::FontEditControl(QWidget* parent)
    : QWidget(parent),
      currentGlyph(nullptr),
      cursorCell(0, 0),
      zoomFactor(1.0f),
      context(std::make_unique<ToolContext>(this))
{
    setMouseTracking(true);
    // The picture is anchored at the top-left corner and the size is fixed.
    setAttribute(Qt::WA_StaticContents);
    // A click gives the keys to the tool (arrows, Escape, Delete, the
    // tools' letters); the focus a window starts with stays where it was.
    setFocusPolicy(Qt::ClickFocus);
}

FontEditControl::FontEditControl(QWidget* parent, Glyph* glyph, const boost::shared_ptr<Font>& font)
    : FontEditControl(parent)
{
    ownDocument = std::make_unique<FontDocument>(font);
    setDocument(ownDocument.get());
    if (glyph)
        currentDocument->setCurrentGlyph(glyph);
    recalculateMinimumSize();
    update();
}

FontEditControl::~FontEditControl()
{
    // The own document goes with the canvas; do not follow its last signals.
    if (currentDocument) {
        disconnect(currentDocument, nullptr, this, nullptr);
        disconnect(currentDocument->undoStack(), nullptr, this, nullptr);
    }
}

unsigned char FontEditControl::codeFromItemText(const QString& text)
{
    // The code follows the last ")" and the line break after it; the
    // character shown before it may itself be ")" or a line break.
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    if (close < 0)
        return 0;
    bool ok = false;
    const int value = text.mid(close + 2).toInt(&ok, 10);
    if (!ok)
        return 0;
    return static_cast<unsigned char>(value & 0xFF);
}

void FontEditControl::setDocument(FontDocument* document)
{
    if (document == currentDocument)
        return;
    leaveTool();
    if (currentDocument) {
        disconnect(currentDocument, nullptr, this, nullptr);
        disconnect(currentDocument->undoStack(), nullptr, this, nullptr);
    }
    currentDocument = document;
    if (ownDocument && ownDocument.get() != document)
        ownDocument.reset();
    currentFont = document ? document->font() : boost::shared_ptr<Font>();
    if (document) {
        connect(document, &FontDocument::currentGlyphChanged, this,
                &FontEditControl::followCurrentGlyph);
        connect(document, &FontDocument::glyphChanged, this, &FontEditControl::glyphChanged);
        connect(document->undoStack(), &QUndoStack::canUndoChanged, this,
                &FontEditControl::undoAvailable);
    }
    showGlyph(document ? document->currentGlyph() : nullptr);
    rememberMetrics();
}

FontDocument* FontEditControl::document() const
{
    return currentDocument;
}

void FontEditControl::setTool(DrawingTool* tool)
{
    if (!tool)
        tool = &pencil;
    if (tool == activeTool)
        return;
    leaveTool();
    activeTool = tool;
    emit toolChanged(activeTool);
}

QList<DrawingTool*> FontEditControl::tools()
{
    return {&pencil, &line, &rectangle, &fill, &select};
}

void FontEditControl::cancelTool()
{
    if (activeTool->isActive()) {
        const QScopedValueRollback<bool> working(toolWorking, true);
        activeTool->cancel(*context);
    }
    if (!select.hasSelection() || activeTool != &select)
        setPreview(ToolPreview());
    announceSelection();
}

void FontEditControl::leaveTool()
{
    {
        const QScopedValueRollback<bool> working(toolWorking, true);
        activeTool->leave(*context);
    }
    setPreview(ToolPreview());
    announceSelection();
}

void FontEditControl::announceSelection()
{
    const bool shown = select.hasSelection();
    if (shown == selectionShown)
        return;
    selectionShown = shown;
    emit selectionChanged(shown);
}

std::unique_ptr<Glyph> FontEditControl::selectedPixels() const
{
    return select.selectedPixels(*context);
}

bool FontEditControl::cutSelection()
{
    if (!isEditable() || !select.hasSelection())
        return false;
    bool changed = false;
    {
        const QScopedValueRollback<bool> working(toolWorking, true);
        changed = select.clearSelected(*context, tr("Cut"), true);
    }
    announceSelection();
    return changed;
}

bool FontEditControl::deleteSelection()
{
    if (!isEditable() || !select.hasSelection())
        return false;
    bool changed = false;
    {
        const QScopedValueRollback<bool> working(toolWorking, true);
        changed = select.clearSelected(*context, tr("Delete"), false);
    }
    announceSelection();
    return changed;
}

void FontEditControl::pasteFloating(const Glyph& pixels)
{
    if (!isEditable())
        return;
    setTool(&select);
    {
        const QScopedValueRollback<bool> working(toolWorking, true);
        select.paste(*context, pixels, pasteCell());
    }
    announceSelection();
}

QPoint FontEditControl::pasteCell() const
{
    // Where the pointer was last seen, unless it has left since.
    if (pointerInside)
        return pointerCell;
    // The top-left cell of the glyph that is in view.
    QPoint topLeft(0, 0);
    if (QScrollArea* area = enclosingScrollArea()) {
        const QWidget* viewport = area->viewport();
        const QRect shown(mapFrom(viewport, QPoint(0, 0)), viewport->size());
        if (shown.intersects(rect()))
            topLeft = (shown & rect()).topLeft();
    }
    const QPoint cell = rawCellAt(topLeft);
    // A cell only partly in view: the next one.
    const QRect first = cellsRect(QRect(cell, QSize(1, 1)));
    const QPoint whole(cell.x() + (first.left() < topLeft.x() ? 1 : 0),
                       cell.y() + (first.top() < topLeft.y() ? 1 : 0));
    if (!currentGlyph)
        return QPoint(0, 0);
    return QPoint(std::clamp(whole.x(), 0, std::max(0, currentGlyph->size.width() - 1)),
                  std::clamp(whole.y(), 0, std::max(0, currentGlyph->size.height() - 1)));
}

QMargins FontEditControl::penGuideMargins() const
{
    return currentGlyph ? ImageFactory::penGuideMargins(*currentGlyph) : QMargins();
}

void FontEditControl::setPreview(const ToolPreview& next)
{
    if (preview.isEmpty() && next.isEmpty())
        return;
    // The cells the old preview and the new one cover, row by row.
    const QRegion cells = preview.region() + next.region();
    preview = next;
    QRegion dirty;
    for (const QRect& rect : cells)
        dirty += cellsRect(rect);
    update(dirty);
}

void FontEditControl::setFont(const boost::shared_ptr<Font>& font)
{
    const bool replacing = bool(currentFont) && currentFont != font;
    // The window hands over the document of the font before announcing it;
    // a bare font gets a document of its own.
    if (!currentDocument || currentDocument->font() != font) {
        auto document = std::make_unique<FontDocument>(font);
        setDocument(document.get());
        ownDocument = std::move(document);
    }
    Glyph* first = nullptr;
    if (currentFont && !currentFont->glyphs.empty())
        first = currentFont->glyphs.begin()->second;
    setGlyph(first);
    if (!currentFont)
        update();
    if (replacing)
        emit undoAvailable(currentDocument->undoStack()->canUndo());
}

void FontEditControl::setGlyph(Glyph* glyph)
{
    showGlyph(glyph);
    rememberMetrics();
    if (currentDocument)
        currentDocument->setCurrentGlyph(glyph);
}

void FontEditControl::showGlyph(Glyph* glyph)
{
    // A gesture never runs over into another glyph.
    if (glyph != currentGlyph)
        leaveTool();
    currentGlyph = glyph;
    // Every pixel of a glyph's picture is painted; without one the parent's
    // background shows.
    setAttribute(Qt::WA_OpaquePaintEvent, glyph != nullptr);
    recalculateMinimumSize();
    update();
}

void FontEditControl::followCurrentGlyph(Glyph* glyph)
{
    if (glyph == currentGlyph)
        return;
    // Another glyph became the edited one without the canvas asking: an
    // undo went back to it, the list or the window chose it.
    showGlyph(glyph);
    if (!glyph)
        return;
    emit imageChanged(glyph);
    announceMetrics();
}

void FontEditControl::rememberMetrics()
{
    if (!currentGlyph)
        return;
    announcedSize = currentGlyph->size;
    announcedBaseline = int(currentGlyph->baseline);
}

void FontEditControl::announceMetrics()
{
    if (!currentGlyph)
        return;
    const QSize size = currentGlyph->size;
    const int baseline = int(currentGlyph->baseline);
    const QSize before = announcedSize;
    const int baselineBefore = announcedBaseline;
    rememberMetrics();
    if (size.width() != before.width())
        emit fieldWidthChanged(size.width());
    if (size.height() != before.height())
        emit fieldHeightChanged(size.height());
    if (baseline != baselineBefore)
        emit baselineChanged(baseline);
}

void FontEditControl::glyphChanged(Glyph* glyph, const QRegion& cells)
{
    if (glyph != currentGlyph || !currentGlyph)
        return;
    ++changesShown;
    // Changed by something else (an undo, a whole-glyph edit): what the tool
    // was doing is over.
    if (!toolWorking)
        leaveTool();
    if (!cells.isEmpty()) {
        // Pixels alone: just their cells.
        for (const QRect& rect : cells)
            update(cellsRect(rect));
    } else {
        recalculateMinimumSize();
        update();
    }
    emit imageChanged(currentGlyph);
    announceMetrics();
}

void FontEditControl::setFieldWidth(int w)
{
    if (!isEditable() || w == currentGlyph->size.width() ||
        !FontLimits::allowsSize(currentGlyph->size.width(), w))
        return;
    // The caller knows the width it asked for.
    announcedSize.setWidth(w);
    currentDocument->push(
        new ResizeGlyphCommand(currentDocument, currentGlyph, ResizeGlyphCommand::Width, w));
}

void FontEditControl::setFieldHeight(int h)
{
    if (!isEditable() || h == currentGlyph->size.height() ||
        !FontLimits::allowsSize(currentGlyph->size.height(), h))
        return;
    // A lower height may pull the baseline up with it: that is announced.
    announcedSize.setHeight(h);
    currentDocument->push(
        new ResizeGlyphCommand(currentDocument, currentGlyph, ResizeGlyphCommand::Height, h));
}

void FontEditControl::setBaseline(int b)
{
    if (!isEditable())
        return;
    if (b == int(currentGlyph->baseline))
        return;
    if (b >= 0 && b <= currentGlyph->size.height()) {
        announcedBaseline = b;
        currentDocument->push(new SetBaselineCommand(currentDocument, currentGlyph, quint32(b)));
        return;
    }
    // A refused value is answered with the baseline kept, so a spin box
    // connected here does not go on showing it.
    announcedBaseline = int(currentGlyph->baseline);
    emit baselineChanged(int(currentGlyph->baseline));
    emit imageChanged(currentGlyph);
}

void FontEditControl::changeGlyph(QListWidgetItem* item)
{
    if (!currentFont || !item || !currentDocument)
        return;
    Glyph* glyph = currentFont->getGlyph(codeFromItemText(item->text()));
    if (!glyph)
        return;
    // The history stays: an undo goes back to the glyph it changed.
    currentDocument->setCurrentGlyph(glyph);
}

void FontEditControl::shiftGlyphUp()
{
    pushShift(ShiftUp);
}

void FontEditControl::shiftGlyphDown()
{
    pushShift(ShiftDown);
}

void FontEditControl::shiftGlyphLeft()
{
    pushShift(ShiftLeft);
}

void FontEditControl::shiftGlyphRight()
{
    pushShift(ShiftRight);
}

void FontEditControl::pushShift(ShiftDirection direction)
{
    if (isEditable())
        currentDocument->push(new ShiftGlyphCommand(currentDocument, currentGlyph, direction));
}

void FontEditControl::undo()
{
    if (isEditable())
        currentDocument->undoStack()->undo();
}

void FontEditControl::redo()
{
    if (isEditable())
        currentDocument->undoStack()->redo();
}

void FontEditControl::recalculateMinimumSize()
{
    if (!currentFont)
        return;
    QSize size(0, 0);
    if (currentGlyph) {
        const QMargins margins = penGuideMargins();
        const int columns = currentGlyph->size.width() + margins.left() + margins.right();
        const float width = float(BaseCellSize) * float(columns) * zoomFactor + 1.0f;
        const float height =
            float(BaseCellSize) * float(currentGlyph->size.height()) * zoomFactor + 1.0f;
        size = QSize(int(width), int(height));
    }
    setFixedSize(size);
}

int FontEditControl::cellSize() const
{
    return int(BaseCellSize * double(zoomFactor));
}

QPoint FontEditControl::rawCellAt(const QPointF& position) const
{
    // Truncation toward zero: up to one cell left of or above the widget
    // still maps to column or row 0.
    const double column = std::trunc(position.x() / BaseCellSize / double(zoomFactor));
    const double row = std::trunc(position.y() / BaseCellSize / double(zoomFactor));
    // Columns of the canvas, less those left of the bitmap.
    return QPoint(int(std::clamp(column, -FarthestCell, FarthestCell)) - penGuideMargins().left(),
                  int(std::clamp(row, -FarthestCell, FarthestCell)));
}

bool FontEditControl::cellAt(const QPointF& position, QPoint* cell) const
{
    if (!currentGlyph)
        return false;
    const QPoint raw = rawCellAt(position);
    const bool inside = raw.x() >= 0 && raw.x() < currentGlyph->size.width() && raw.y() >= 0 &&
        raw.y() < currentGlyph->size.height();
    if (!inside)
        return false;
    *cell = raw;
    return true;
}

QRect FontEditControl::cellsRect(const QRect& cells) const
{
    if (cells.isEmpty())
        return QRect();
    const int s = cellSize();
    const int left = cells.left() + penGuideMargins().left();
    return QRect(left * s, cells.top() * s, cells.width() * s + 1, cells.height() * s + 1);
}

void FontEditControl::updateCell(const QPoint& cell)
{
    update(cellsRect(QRect(cell, QSize(1, 1))));
}

void FontEditControl::mousePressEvent(QMouseEvent* event)
{
    if (!isEditable())
        return;
    QPoint inside;
    const bool inGlyph = cellAt(event->position(), &inside);
    const int before = changesShown;
    pointerCell = rawCellAt(event->position());
    heldButtons = event->buttons();
    {
        const QScopedValueRollback<bool> working(toolWorking, true);
        activeTool->press(*context, rawCellAt(event->position()), event->button(), event->buttons(),
                          event->modifiers());
    }
    announceSelection();
    showCursorShape();
    // A press inside the glyph is always shown, also when nothing changed.
    if (inGlyph && changesShown == before && currentGlyph)
        emit imageChanged(currentGlyph);
}

void FontEditControl::mouseMoveEvent(QMouseEvent* event)
{
    if (!isEditable())
        return;
    QPoint cell;
    if (cellAt(event->position(), &cell) && cell != cursorCell) {
        updateCell(cursorCell);
        cursorCell = cell;
        updateCell(cursorCell);
    }
    pointerInside = rect().contains(event->position().toPoint());
    pointerCell = rawCellAt(event->position());
    heldButtons = event->buttons();
    showCursorShape();
    if (event->buttons() == Qt::NoButton) {
        // The release went elsewhere: the gesture is over.
        if (activeTool->isActive())
            cancelTool();
        return;
    }
    {
        const QScopedValueRollback<bool> working(toolWorking, true);
        activeTool->move(*context, pointerCell, event->buttons(), event->modifiers());
    }
    announceSelection();
}

void FontEditControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEditable())
        return;
    heldButtons = event->buttons();
    {
        const QScopedValueRollback<bool> working(toolWorking, true);
        activeTool->release(*context, rawCellAt(event->position()), event->button(),
                            event->buttons(), event->modifiers());
    }
    announceSelection();
    showCursorShape();
}

void FontEditControl::keyReleaseEvent(QKeyEvent* event)
{
    if (isEditable())
        modifiersChanged(event, false);
    QWidget::keyReleaseEvent(event);
}

void FontEditControl::modifiersChanged(QKeyEvent* event, bool pressed)
{
    Qt::KeyboardModifier changed = Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_Shift:
        changed = Qt::ShiftModifier;
        break;
    case Qt::Key_Control:
        changed = Qt::ControlModifier;
        break;
    case Qt::Key_Alt:
        changed = Qt::AltModifier;
        break;
    default:
        return;
    }
    if (!activeTool->isActive() || heldButtons == Qt::NoButton || event->isAutoRepeat())
        return;
    // The event's own modifiers may or may not count the key itself.
    Qt::KeyboardModifiers modifiers = event->modifiers();
    modifiers.setFlag(changed, pressed);
    {
        const QScopedValueRollback<bool> working(toolWorking, true);
        activeTool->move(*context, pointerCell, heldButtons, modifiers);
    }
    announceSelection();
}

void FontEditControl::showCursorShape()
{
    const Qt::CursorShape shape = activeTool->cursorAt(pointerCell);
    if (shape == cursor().shape())
        return;
    if (shape == Qt::ArrowCursor)
        unsetCursor();
    else
        setCursor(shape);
}

void FontEditControl::leaveEvent(QEvent* event)
{
    pointerInside = false;
    QWidget::leaveEvent(event);
}

void FontEditControl::keyPressEvent(QKeyEvent* event)
{
    if (isEditable()) {
        bool used = false;
        {
            const QScopedValueRollback<bool> working(toolWorking, true);
            used = activeTool->keyPress(*context, event);
        }
        // Escape stops any gesture, whatever the tool makes of other keys.
        if (!used && event->key() == Qt::Key_Escape && activeTool->isActive()) {
            cancelTool();
            used = true;
        }
        if (!used)
            modifiersChanged(event, true);
        announceSelection();
        if (used) {
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void FontEditControl::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    // Zooming must not scroll the enclosing scroll area as well.
    event->accept();
    if (delta > 0)
        zoomTo(zoomFactor + ZoomStep, event->position());
    else if (delta < 0)
        zoomTo(zoomFactor - ZoomStep, event->position());
}

void FontEditControl::zoomIn()
{
    zoomTo(zoomFactor + ZoomStep, visibleCentre());
}

void FontEditControl::zoomOut()
{
    zoomTo(zoomFactor - ZoomStep, visibleCentre());
}

QScrollArea* FontEditControl::enclosingScrollArea() const
{
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(widget);
        if (area && area->widget() &&
            (area->widget() == this || area->widget()->isAncestorOf(this)))
            return area;
    }
    return nullptr;
}

QPointF FontEditControl::visibleCentre() const
{
    QRect visible = rect();
    if (QScrollArea* area = enclosingScrollArea()) {
        const QWidget* viewport = area->viewport();
        const QRect shown(mapFrom(viewport, QPoint(0, 0)), viewport->size());
        if (shown.intersects(visible))
            visible &= shown;
    }
    return QRectF(visible).center();
}

void FontEditControl::watchForFit(QWidget* viewport)
{
    if (pendingFitViewport == viewport)
        return;
    if (pendingFitViewport)
        pendingFitViewport->removeEventFilter(this);
    pendingFitViewport = viewport;
    if (viewport)
        viewport->installEventFilter(this);
}

void FontEditControl::zoomTo(float zoom, const QPointF& anchor, bool fitting)
{
    zoom = std::clamp(zoom, MinimumZoom, MaximumZoom);
    // A zoom by hand ends the fitting to a window still taking its size.
    if (!fitting)
        watchForFit(nullptr);
    if (zoom == zoomFactor)
        return;

    QScrollArea* area = enclosingScrollArea();
    const bool anchored = area && currentGlyph && area->isVisible();
    QPointF glyphPoint;
    QPointF inViewport;
    if (anchored) {
        const double s = cellSize();
        glyphPoint = anchor / s;
        inViewport = mapTo(area->viewport(), anchor);
    }

    zoomFactor = zoom;
    recalculateMinimumSize();
    update();

    if (anchored) {
        // The scroll area takes the new size now, not at the next turn of the
        // event loop, so the scroll bars can be set for it.
        QWidget* contents = area->widget();
        if (contents != this && contents->layout())
            contents->layout()->activate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        // Where the glyph point is to be: as near its old place as rounding
        // allows, yet inside the cell it was in.
        const double s = cellSize();
        const QPointF cell(std::floor(glyphPoint.x()), std::floor(glyphPoint.y()));
        const QPointF target(
            std::clamp(glyphPoint.x() * s, cell.x() * s + 0.5, cell.x() * s + s - 1),
            std::clamp(glyphPoint.y() * s, cell.y() * s + 0.5, cell.y() * s + s - 1));
        const QPointF offset = mapTo(area->viewport(), target) - inViewport;
        QScrollBar* horizontal = area->horizontalScrollBar();
        QScrollBar* vertical = area->verticalScrollBar();
        horizontal->setValue(horizontal->value() + qRound(offset.x()));
        vertical->setValue(vertical->value() + qRound(offset.y()));
    }
    emit zoomChanged(zoomFactor);
}

void FontEditControl::fitToView()
{
    QScrollArea* area = enclosingScrollArea();
    if (!area || !currentFont || currentFont->glyphs.empty())
        return;
    QWidget* viewport = area->viewport();
    // Sizes mean nothing before the window is shown, and the window may yet
    // take another size (restored, maximised): fit again as it does, until
    // the user zooms.
    watchForFit(viewport);
    if (!viewport->isVisible())
        return;

    int width = 0;
    int height = 0;
    for (const auto& entry : currentFont->glyphs) {
        // With the columns of its pen guides beside it.
        const QMargins margins = ImageFactory::penGuideMargins(*entry.second);
        width = std::max(width, entry.second->size.width() + margins.left() + margins.right());
        height = std::max(height, entry.second->size.height());
    }
    // Less what the scroll area's contents put around the canvas.
    QSize room = area->maximumViewportSize();
    QWidget* contents = area->widget();
    if (contents != this) {
        QSize margins;
        if (!contents->layout() || !marginsAround(contents->layout(), this, &margins))
            margins = (contents->minimumSizeHint() - minimumSize()).expandedTo(QSize(0, 0));
        room -= margins;
    }

    float zoom = MinimumZoom;
    for (float step = MaximumZoom; step > MinimumZoom; step -= ZoomStep) {
        const float w = float(BaseCellSize) * float(width) * step + 1.0f;
        const float h = float(BaseCellSize) * float(height) * step + 1.0f;
        if (int(w) <= room.width() && int(h) <= room.height()) {
            zoom = step;
            break;
        }
    }
    zoomTo(zoom, visibleCentre(), true);
}

bool FontEditControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pendingFitViewport &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show) &&
        pendingFitViewport->isVisible())
        fitToView();
    return QWidget::eventFilter(watched, event);
}

void FontEditControl::paintEvent(QPaintEvent* event)
{
    if (!currentFont || !currentGlyph)
        return;
    QPainter painter(this);
    ImageFactory factory(currentFont, unsigned(cellSize()));
    factory.paintEditorImage(&painter, currentGlyph, cursorCell, event->rect(), gridVisible,
                             preview.isEmpty() ? nullptr : &preview);
}

void FontEditControl::setGridVisible(bool visible)
{
    if (visible == gridVisible)
        return;
    gridVisible = visible;
    update();
    emit gridVisibleChanged(visible);
}
