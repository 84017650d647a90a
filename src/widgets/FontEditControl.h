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
class QPixmap;
class QPointF;
class QWheelEvent;

// The editing canvas: the document's edited glyph, magnified. The left
// button paints, the right one erases, the wheel zooms. Every change goes
// onto the document's undo history as a command; one stroke of the mouse is
// one step. Given a bare font (setFont) the canvas keeps a document of its own.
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
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateImage();
    void recalculateMinimumSize();

    bool isEditable() const { return currentFont && currentGlyph && currentDocument; }
    bool cellAt(const QPointF& position, QPoint* cell) const;
    // Returns whether a pixel changed.
    bool paintAt(QMouseEvent* event);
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
    std::unique_ptr<QPixmap> image;
    QPoint cursorCell;
    float zoomFactor;
    // The stroke the held mouse button paints, 0 when none.
    int stroke = 0;
    // The glyph's metrics as the spin boxes were last told them.
    QSize shownSize;
    int shownBaseline = -1;
    // While the canvas itself changes the glyph it orders its own signals.
    bool editing = false;
    bool deferUndoSignal = false;
    int deferredUndo = -1;
};
