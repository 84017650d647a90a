#include "widgets/FontEditControl.h"

#include "document/FontDocument.h"
#include "document/ResizeGlyphCommand.h"
#include "document/SetBaselineCommand.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/ImageFactory.h"
#include "widgets/SetBitCommand.h"
#include "widgets/ShiftGlyphCommand.h"

#include <QListWidgetItem>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Device pixels per glyph pixel at zoom 1.0, grid line included.
constexpr double BaseCellSize = 10.0;

} // namespace

FontEditControl::FontEditControl(QWidget* parent)
    : QWidget(parent),
      currentGlyph(nullptr),
      image(std::make_unique<QPixmap>()),
      cursorCell(0, 0),
      zoomFactor(1.0f)
{
    setMouseTracking(true);
    // The image is anchored at the top-left corner and the size is fixed.
    setAttribute(Qt::WA_StaticContents);
}

FontEditControl::FontEditControl(QWidget* parent, Glyph* glyph, const boost::shared_ptr<Font>& font)
    : FontEditControl(parent)
{
    ownDocument = std::make_unique<FontDocument>(font);
    setDocument(ownDocument.get());
    if (glyph)
        currentDocument->setCurrentGlyph(glyph);
    image->fill(Qt::white);
    recalculateMinimumSize();
    updateImage();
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
    if (currentDocument) {
        disconnect(currentDocument, nullptr, this, nullptr);
        disconnect(currentDocument->undoStack(), nullptr, this, nullptr);
        if (stroke != 0)
            currentDocument->endStroke();
    }
    stroke = 0;
    currentDocument = document;
    if (ownDocument && ownDocument.get() != document)
        ownDocument.reset();
    currentFont = document ? document->font() : boost::shared_ptr<Font>();
    if (document) {
        connect(document, &FontDocument::currentGlyphChanged, this,
                &FontEditControl::followCurrentGlyph);
        connect(document, &FontDocument::glyphChanged, this, &FontEditControl::glyphChanged);
        connect(document->undoStack(), &QUndoStack::canUndoChanged, this,
                &FontEditControl::canUndoChanged);
    }
    showGlyph(document ? document->currentGlyph() : nullptr);
    rememberMetrics();
}

FontDocument* FontEditControl::document() const
{
    return currentDocument;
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
        image = std::make_unique<QPixmap>();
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
    if (glyph != currentGlyph && stroke != 0 && currentDocument) {
        // A stroke never runs over into another glyph.
        currentDocument->endStroke();
        stroke = 0;
    }
    currentGlyph = glyph;
    recalculateMinimumSize();
    updateImage();
    update();
}

void FontEditControl::followCurrentGlyph(Glyph* glyph)
{
    if (glyph == currentGlyph)
        return;
    // Another glyph became the edited one without the canvas asking: an
    // undo went back to it, or the window chose it.
    showGlyph(glyph);
    // The change an undo went back for follows at once and is announced then.
    if (!glyph || currentDocument->isReplaying())
        return;
    emit imageChanged(glyph);
    announceMetrics();
}

void FontEditControl::rememberMetrics()
{
    if (!currentGlyph)
        return;
    shownSize = currentGlyph->size;
    shownBaseline = int(currentGlyph->baseline);
}

void FontEditControl::announceMetrics()
{
    if (!currentGlyph)
        return;
    const QSize size = currentGlyph->size;
    const int baseline = int(currentGlyph->baseline);
    const QSize before = shownSize;
    const int baselineBefore = shownBaseline;
    rememberMetrics();
    if (size.width() != before.width())
        emit fieldWidthChanged(size.width());
    if (size.height() != before.height())
        emit fieldHeightChanged(size.height());
    if (baseline != baselineBefore)
        emit baselineChanged(baseline);
}

void FontEditControl::glyphChanged(Glyph* glyph)
{
    if (glyph != currentGlyph || !currentGlyph)
        return;
    recalculateMinimumSize();
    updateImage();
    if (editing)
        return;
    // Changed from outside the canvas: an undo, a redo, a window command.
    emit imageChanged(currentGlyph);
    announceMetrics();
}

void FontEditControl::canUndoChanged(bool canUndo)
{
    if (deferUndoSignal) {
        deferredUndo = canUndo ? 1 : 0;
        return;
    }
    emit undoAvailable(canUndo);
}

bool FontEditControl::allowedFieldSize(int value, int current) const
{
    // Above the limit only towards it: a large glyph from a file can shrink.
    return value >= 0 && value != current && (value <= MaximumFieldSize || value < current);
}

void FontEditControl::setFieldWidth(int w)
{
    if (!isEditable() || !allowedFieldSize(w, currentGlyph->size.width()))
        return;
    shownSize.setWidth(w);
    currentDocument->push(new ResizeGlyphCommand(currentGlyph, ResizeGlyphCommand::Width, w));
}

void FontEditControl::setFieldHeight(int h)
{
    if (!isEditable() || !allowedFieldSize(h, currentGlyph->size.height()))
        return;
    // A lower height may pull the baseline up with it: that is announced.
    shownSize.setHeight(h);
    currentDocument->push(new ResizeGlyphCommand(currentGlyph, ResizeGlyphCommand::Height, h));
}

void FontEditControl::setBaseline(int b)
{
    if (!isEditable())
        return;
    if (b == int(currentGlyph->baseline))
        return;
    if (b >= 0 && b <= currentGlyph->size.height()) {
        shownBaseline = b;
        currentDocument->push(new SetBaselineCommand(currentGlyph, quint32(b)));
        return;
    }
    // A refused value is answered with the baseline kept, so the spin box
    // does not go on showing it.
    shownBaseline = int(currentGlyph->baseline);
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
    showGlyph(glyph);
    rememberMetrics();
    currentDocument->setCurrentGlyph(glyph);
    emit imageChanged(currentGlyph);
    emit fieldWidthChanged(currentGlyph->size.width());
    emit fieldHeightChanged(currentGlyph->size.height());
    emit baselineChanged(int(currentGlyph->baseline));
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
    if (!isEditable())
        return;
    // The shifted glyph is announced before the undo that became possible.
    deferUndoSignal = true;
    deferredUndo = -1;
    currentDocument->push(new ShiftGlyphCommand(currentGlyph, direction));
    deferUndoSignal = false;
    if (deferredUndo >= 0)
        emit undoAvailable(deferredUndo == 1);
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

void FontEditControl::updateImage()
{
    if (!currentFont)
        return;
    if (!currentGlyph) {
        image = std::make_unique<QPixmap>();
        update();
        return;
    }
    ImageFactory factory(currentFont, unsigned(BaseCellSize * zoomFactor));
    image.reset(factory.createEditorImage(currentGlyph->code, cursorCell));
    update();
}

void FontEditControl::recalculateMinimumSize()
{
    if (!currentFont)
        return;
    QSize size(0, 0);
    if (currentGlyph) {
        const float width = 10.0f * float(currentGlyph->size.width()) * zoomFactor + 1.0f;
        const float height = 10.0f * float(currentGlyph->size.height()) * zoomFactor + 1.0f;
        size = QSize(int(width), int(height));
    }
    setFixedSize(size);
}

bool FontEditControl::cellAt(const QPointF& position, QPoint* cell) const
{
    if (!currentGlyph)
        return false;
    // Truncation toward zero: up to one cell left of or above the widget
    // still maps to column or row 0.
    const double column = std::trunc(position.x() / BaseCellSize / double(zoomFactor));
    const double row = std::trunc(position.y() / BaseCellSize / double(zoomFactor));
    const bool inside = column >= 0.0 && column < double(currentGlyph->size.width()) &&
        row >= 0.0 && row < double(currentGlyph->size.height());
    if (!inside)
        return false;
    *cell = QPoint(int(column), int(row));
    return true;
}

bool FontEditControl::paintAt(QMouseEvent* event)
{
    if (!isEditable())
        return false;
    QPoint cell;
    if (!cellAt(event->position(), &cell))
        return false;

    const unsigned int x = unsigned(cell.x());
    const unsigned int y = unsigned(cell.y());
    // The buttons held, not the one that caused the event: left wins.
    const Qt::MouseButtons buttons = event->buttons();
    unsigned int value = 0;
    if (buttons & Qt::LeftButton) {
        if (currentGlyph->isBitSet(x, y))
            return false;
        value = 1;
    } else if (buttons & Qt::RightButton) {
        if (!currentGlyph->isBitSet(x, y))
            return false;
    } else {
        return false;
    }
    if (stroke == 0)
        stroke = currentDocument->beginStroke();
    editing = true;
    currentDocument->push(new SetBitCommand(cell, currentGlyph, value, stroke));
    editing = false;
    return true;
}

void FontEditControl::mousePressEvent(QMouseEvent* event)
{
    if (!isEditable())
        return;
    QPoint cell;
    if (!cellAt(event->position(), &cell))
        return;
    // A press inside the glyph is always shown, also when no pixel changed.
    paintAt(event);
    emit imageChanged(currentGlyph);
}

void FontEditControl::mouseMoveEvent(QMouseEvent* event)
{
    if (!isEditable())
        return;
    QPoint cell;
    if (cellAt(event->position(), &cell) && cell != cursorCell) {
        cursorCell = cell;
        updateImage();
    }
    // A drag over pixels already as the button wants them changes nothing
    // and says nothing.
    if (event->buttons() != Qt::NoButton && paintAt(event))
        emit imageChanged(currentGlyph);
}

void FontEditControl::mouseReleaseEvent(QMouseEvent* event)
{
    // The stroke ends with the last button let go.
    if (event->buttons() == Qt::NoButton && stroke != 0) {
        if (currentDocument)
            currentDocument->endStroke();
        stroke = 0;
    }
}

void FontEditControl::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    float zoom = zoomFactor;
    if (delta > 0)
        zoom = std::min(zoomFactor + ZoomStep, MaximumZoom);
    else if (delta < 0 && zoomFactor > MinimumZoom)
        zoom = std::max(zoomFactor - ZoomStep, MinimumZoom);
    // Zooming must not scroll the enclosing scroll area as well.
    event->accept();
    if (zoom == zoomFactor)
        return;
    zoomFactor = zoom;
    recalculateMinimumSize();
    updateImage();
}

void FontEditControl::paintEvent(QPaintEvent* event)
{
    if (!currentFont || !image || image->isNull())
        return;
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.drawPixmap(dirty.topLeft(), *image, dirty);
}
