#pragma once

#include <QPoint>
#include <QUndoStack>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <memory>

// Complete, so that the type of imageChanged's argument is known to Qt's
// meta-type system (signal spies, queued connections).
#include "model/Glyph.h"
#include "widgets/ShiftDirection.h"

class Font;
class QListWidgetItem;
class QMouseEvent;
class QPaintEvent;
class QPixmap;
class QPointF;
class QWheelEvent;

// The editing canvas: one glyph of the current font, magnified. The left
// button paints, the right one erases, the wheel zooms. Pixel edits and
// shifts are undoable; width, height and baseline changes are not.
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

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateImage();
    void recalculateMinimumSize();

    bool isEditable() const { return currentFont && currentGlyph; }
    bool cellAt(const QPointF& position, QPoint* cell) const;
    void paintAt(QMouseEvent* event);
    void pushShift(ShiftDirection direction);
    void stepUndoStack(bool forward);

    Glyph* currentGlyph; // owned by the font
    boost::shared_ptr<Font> currentFont;
    std::unique_ptr<QPixmap> image;
    QPoint cursorCell;
    float zoomFactor;
    QUndoStack undoStack;
};
