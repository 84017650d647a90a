#include "widgets/FontEditControl.h"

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
    currentGlyph = glyph;
    currentFont = font;
    image->fill(Qt::white);
    recalculateMinimumSize();
    updateImage();
}

FontEditControl::~FontEditControl() = default;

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

void FontEditControl::setFont(const boost::shared_ptr<Font>& font)
{
    const bool replacing = bool(currentFont);
    // Every command points into a glyph of the old font, which may go with it.
    undoStack.clear();
    currentFont = font;
    Glyph* first = nullptr;
    if (currentFont && !currentFont->glyphs.empty())
        first = currentFont->glyphs.begin()->second;
    setGlyph(first);
    if (!currentFont)
        image = std::make_unique<QPixmap>();
    if (replacing)
        emit undoAvailable(false);
}

void FontEditControl::setGlyph(Glyph* glyph)
{
    currentGlyph = glyph;
    recalculateMinimumSize();
    updateImage();
    update();
}

void FontEditControl::setFieldWidth(int w)
{
    if (!isEditable())
        return;
    if (w < 0 || w > MaximumFieldSize || w == currentGlyph->size.width())
        return;
    currentGlyph->setWidth(unsigned(w));
    currentFont->setChanged(true);
    recalculateMinimumSize();
    updateImage();
    emit imageChanged(currentGlyph);
}

void FontEditControl::setFieldHeight(int h)
{
    if (!isEditable())
        return;
    if (h < 0 || h > MaximumFieldSize || h == currentGlyph->size.height())
        return;
    const quint32 oldBaseline = currentGlyph->baseline;
    currentGlyph->setHeight(unsigned(h));
    currentFont->setChanged(true);
    recalculateMinimumSize();
    updateImage();
    emit imageChanged(currentGlyph);
    // A lower height may have pulled the baseline up with it.
    if (currentGlyph->baseline != oldBaseline)
        emit baselineChanged(int(currentGlyph->baseline));
}

void FontEditControl::setBaseline(int b)
{
    if (!isEditable())
        return;
    if (b == int(currentGlyph->baseline))
        return;
    const quint32 oldBaseline = currentGlyph->baseline;
    if (b >= 0)
        currentGlyph->setBaseline(unsigned(b));
    if (currentGlyph->baseline != oldBaseline)
        currentFont->setChanged(true);
    // A refused value is answered with the baseline kept, so the spin box
    // does not go on showing it.
    emit baselineChanged(int(currentGlyph->baseline));
    emit imageChanged(currentGlyph);
    updateImage();
}

void FontEditControl::changeGlyph(QListWidgetItem* item)
{
    if (!currentFont || !item)
        return;
    Glyph* glyph = currentFont->getGlyph(codeFromItemText(item->text()));
    if (!glyph)
        return;
    currentGlyph = glyph;
    recalculateMinimumSize();
    updateImage();
    undoStack.clear();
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
    undoStack.push(new ShiftGlyphCommand(currentGlyph, direction));
    updateImage();
    currentFont->setChanged(true);
    emit imageChanged(currentGlyph);
    emit undoAvailable(true);
}

void FontEditControl::undo()
{
    stepUndoStack(false);
}

void FontEditControl::redo()
{
    stepUndoStack(true);
}

void FontEditControl::stepUndoStack(bool forward)
{
    if (!isEditable())
        return;
    const QSize oldSize = currentGlyph->size;
    const quint32 oldBaseline = currentGlyph->baseline;
    if (forward)
        undoStack.redo();
    else
        undoStack.undo();

    // Undoing a shift restores the whole glyph, also a size or baseline
    // changed after it; the canvas and the spin boxes must follow.
    const QSize size = currentGlyph->size;
    if (size != oldSize)
        recalculateMinimumSize();
    updateImage();
    emit imageChanged(currentGlyph);
    if (size.width() != oldSize.width())
        emit fieldWidthChanged(size.width());
    if (size.height() != oldSize.height())
        emit fieldHeightChanged(size.height());
    if (currentGlyph->baseline != oldBaseline)
        emit baselineChanged(int(currentGlyph->baseline));

    if (forward) {
        if (undoStack.canUndo())
            emit undoAvailable(true);
    } else if (!undoStack.canUndo()) {
        emit undoAvailable(false);
    }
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

void FontEditControl::paintAt(QMouseEvent* event)
{
    if (!isEditable())
        return;
    QPoint cell;
    if (!cellAt(event->position(), &cell))
        return;

    const unsigned int x = unsigned(cell.x());
    const unsigned int y = unsigned(cell.y());
    // The buttons held, not the one that caused the event: left wins.
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton) {
        if (!currentGlyph->isBitSet(x, y)) {
            undoStack.push(new SetBitCommand(cell, currentGlyph, 1));
            currentFont->setChanged(true);
            emit undoAvailable(true);
        }
    } else if (buttons & Qt::RightButton) {
        if (currentGlyph->isBitSet(x, y)) {
            undoStack.push(new SetBitCommand(cell, currentGlyph, 0));
            currentFont->setChanged(true);
            emit undoAvailable(true);
        }
    }
    updateImage();
    emit imageChanged(currentGlyph);
}

void FontEditControl::mousePressEvent(QMouseEvent* event)
{
    paintAt(event);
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
    if (event->buttons() != Qt::NoButton)
        paintAt(event);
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
