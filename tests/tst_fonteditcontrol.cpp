#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/FontEditControl.h"

#include <QApplication>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <memory>

namespace {

const QRgb Black = 0xFF000000;
const QRgb Blue = 0xFF0000FF;

// Glyphs 0 .. count - 1 of 8 x 8, baseline 7, as New makes them.
boost::shared_ptr<Font> makeFont(int count = 256)
{
    boost::shared_ptr<Font> font(new Font);
    for (int code = 0; code < count; ++code)
        font->addGlyph(new Glyph(static_cast<unsigned char>(code), QSize(8, 8)));
    font->setChanged(false);
    return font;
}

// The text the glyph list gives the item of a code.
QString itemText(int code)
{
    return QStringLiteral("0x") + QString::number(code, 16) + QStringLiteral(" (") +
        QChar::fromLatin1(char(code)) + QStringLiteral(")\n") + QString::number(code);
}

QPointF cellCentre(const QPoint& cell, double zoom = 1.0)
{
    const double s = 10.0 * zoom;
    return QPointF(cell.x() * s + s / 2, cell.y() * s + s / 2);
}

void sendMouse(QWidget* widget, QEvent::Type type, const QPointF& position, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, position, widget->mapToGlobal(position), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A held button travels only in buttons(): QTest's moves carry none.
void dragTo(QWidget* widget, const QPointF& position, Qt::MouseButtons buttons)
{
    sendMouse(widget, QEvent::MouseMove, position, Qt::NoButton, buttons);
}

bool sendWheel(QWidget* widget, int delta)
{
    const QPointF position(2, 2);
    QWheelEvent event(position, widget->mapToGlobal(position), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

void zoomBy(QWidget* widget, int steps)
{
    for (int i = 0; i < qAbs(steps); ++i)
        sendWheel(widget, steps > 0 ? 120 : -120);
}

QRgb renderedPixel(QWidget* widget, const QPoint& position)
{
    return widget->grab().toImage().pixel(position);
}

// Records every signal of the control, in emission order, in one list.
struct SignalLog
{
    QStringList entries;

    explicit SignalLog(FontEditControl* control)
    {
        QObject::connect(control, &FontEditControl::imageChanged, control,
                         [this](const Glyph* glyph) {
                             entries << QStringLiteral("image %1").arg(glyph ? glyph->code : -1);
                         });
        QObject::connect(control, &FontEditControl::fieldWidthChanged, control,
                         [this](int w) { entries << QStringLiteral("width %1").arg(w); });
        QObject::connect(control, &FontEditControl::fieldHeightChanged, control,
                         [this](int h) { entries << QStringLiteral("height %1").arg(h); });
        QObject::connect(control, &FontEditControl::baselineChanged, control,
                         [this](int b) { entries << QStringLiteral("baseline %1").arg(b); });
        QObject::connect(control, &FontEditControl::undoAvailable, control, [this](bool b) {
            entries << QStringLiteral("undo %1").arg(b ? "true" : "false");
        });
    }
};

} // namespace

class TestFontEditControl : public QObject
{
    Q_OBJECT

private slots:
    void cellMapping_data();
    void cellMapping();
    void widgetSize_data();
    void widgetSize();
    void constructorWithGlyph();
    void wheelBeforeFontSetsFirstZoom();
    void wheelDoesNotScrollEnclosingArea();
    void press_data();
    void press();
    void dragIsOneUndoStep();
    void moveWithoutButtonMovesCursorOnly();
    void undoRedoAvailability();
    void fieldWidthLimit();
    void refusedBaselineAnsweredWithOldValue();
    void lowerHeightAnnouncesLowerBaseline();
    void undoOfResizeRestoresAndAnnounces();
    void undoOfShrinkBringsBackCutPixels();
    void changeGlyphSignalOrder();
    void changeGlyphFromListItem_data();
    void changeGlyphFromListItem();
    void changeGlyphWithUnknownCode();
    void codeFromItemText_data();
    void codeFromItemText();
    void setFontClearsUndoOfOldFont();
    void everythingSafeWithoutFont();
    void fontWithoutGlyphsShowsNothing();
};

void TestFontEditControl::cellMapping_data()
{
    QTest::addColumn<int>("zoomSteps");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QPoint>("cell");

    QTest::newRow("1.0 origin") << 0 << QPointF(0, 0) << true << QPoint(0, 0);
    QTest::newRow("1.0 last pixel of first cell") << 0 << QPointF(9.9, 9.9) << true << QPoint(0, 0);
    QTest::newRow("1.0 second column") << 0 << QPointF(10, 0) << true << QPoint(1, 0);
    QTest::newRow("1.0 middle") << 0 << QPointF(34, 57) << true << QPoint(3, 5);
    QTest::newRow("1.0 last cell") << 0 << QPointF(79, 79) << true << QPoint(7, 7);
    QTest::newRow("1.0 closing grid line") << 0 << QPointF(80, 40) << false << QPoint();
    QTest::newRow("1.0 slightly left and above") << 0 << QPointF(-5, -9.5) << true << QPoint(0, 0);
    QTest::newRow("1.0 one cell left") << 0 << QPointF(-10, 5) << false << QPoint();
    QTest::newRow("1.5 first cell") << 1 << QPointF(14, 14) << true << QPoint(0, 0);
    QTest::newRow("1.5 second column") << 1 << QPointF(15, 0) << true << QPoint(1, 0);
    QTest::newRow("1.5 middle") << 1 << QPointF(50, 76) << true << QPoint(3, 5);
    QTest::newRow("1.5 last cell") << 1 << QPointF(119, 119) << true << QPoint(7, 7);
    QTest::newRow("1.5 closing grid line") << 1 << QPointF(120, 0) << false << QPoint();
    QTest::newRow("1.5 slightly above") << 1 << QPointF(20, -14) << true << QPoint(1, 0);
    QTest::newRow("0.5 middle") << -1 << QPointF(17, 26) << true << QPoint(3, 5);
}

void TestFontEditControl::cellMapping()
{
    QFETCH(int, zoomSteps);
    QFETCH(QPointF, position);
    QFETCH(bool, inside);
    QFETCH(QPoint, cell);

    const auto font = makeFont();
    FontEditControl control(nullptr);
    control.setFont(font);
    zoomBy(&control, zoomSteps);
    QSignalSpy imageSpy(&control, &FontEditControl::imageChanged);

    sendMouse(&control, QEvent::MouseButtonPress, position, Qt::LeftButton, Qt::LeftButton);

    const Glyph* glyph = font->getGlyph(0);
    int set = 0;
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y)
            set += glyph->isBitSet(unsigned(x), unsigned(y)) ? 1 : 0;
    }
    QCOMPARE(set, inside ? 1 : 0);
    QCOMPARE(imageSpy.count(), inside ? 1 : 0);
    if (inside) {
        QVERIFY(glyph->isBitSet(unsigned(cell.x()), unsigned(cell.y())));
        const QPointF centre = cellCentre(cell, control.zoom());
        QCOMPARE(renderedPixel(&control, centre.toPoint()), Black);
    }
}

void TestFontEditControl::widgetSize_data()
{
    QTest::addColumn<int>("zoomSteps");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QSize>("size");

    QTest::newRow("1.0") << 0 << 1.0f << QSize(81, 81);
    QTest::newRow("1.5") << 1 << 1.5f << QSize(121, 121);
    QTest::newRow("0.5") << -1 << 0.5f << QSize(41, 41);
    QTest::newRow("not below 0.5") << -3 << 0.5f << QSize(41, 41);
    QTest::newRow("8.0") << 14 << 8.0f << QSize(641, 641);
    QTest::newRow("not above 8.0") << 30 << 8.0f << QSize(641, 641);
}

void TestFontEditControl::widgetSize()
{
    QFETCH(int, zoomSteps);
    QFETCH(float, zoom);
    QFETCH(QSize, size);

    FontEditControl control(nullptr);
    control.setFont(makeFont());
    zoomBy(&control, zoomSteps);

    QCOMPARE(control.zoom(), zoom);
    QCOMPARE(control.size(), size);
    QCOMPARE(control.minimumSize(), size);
    QCOMPARE(control.maximumSize(), size);
    QCOMPARE(control.grab().size(), size);
    // The red frame closes the image on its last column and row.
    QCOMPARE(QColor(renderedPixel(&control, QPoint(size.width() - 1, size.height() - 1))),
             QColor(Qt::red));
}

void TestFontEditControl::constructorWithGlyph()
{
    const auto font = makeFont();
    Glyph* glyph = font->getGlyph(5);
    glyph->setSize(QSize(3, 2));
    glyph->setBit(2, 1);
    FontEditControl control(nullptr, glyph, font);

    QCOMPARE(control.glyph(), glyph);
    QCOMPARE(control.size(), QSize(31, 21));
    QCOMPARE(renderedPixel(&control, cellCentre(QPoint(2, 1)).toPoint()), Black);
}

void TestFontEditControl::wheelBeforeFontSetsFirstZoom()
{
    FontEditControl control(nullptr);
    QVERIFY(sendWheel(&control, 120));
    QCOMPARE(control.zoom(), 1.5f);
    sendWheel(&control, 0);
    QCOMPARE(control.zoom(), 1.5f);

    control.setFont(makeFont());
    QCOMPARE(control.size(), QSize(121, 121));
    QCOMPARE(control.grab().size(), QSize(121, 121));
}

void TestFontEditControl::wheelDoesNotScrollEnclosingArea()
{
    QScrollArea area;
    auto* control = new FontEditControl(nullptr);
    control->setFont(makeFont());
    zoomBy(control, 4); // 241 x 241
    area.setWidget(control);
    area.resize(100, 100);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QScrollBar* bar = area.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum() / 2);
    const int before = bar->value();

    QVERIFY(sendWheel(control, -120));
    QCOMPARE(control->zoom(), 2.5f);
    QCOMPARE(bar->value(), before);
    QVERIFY(sendWheel(control, 120));
    QCOMPARE(control->zoom(), 3.0f);
    QCOMPARE(bar->value(), before);

    // Scroll bars still scroll when the wheel turns over the area itself.
    sendWheel(area.viewport(), -120);
    QVERIFY(bar->value() != before);
    QCOMPARE(control->zoom(), 3.0f);
}

void TestFontEditControl::press_data()
{
    QTest::addColumn<bool>("setBefore");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("setAfter");
    QTest::addColumn<bool>("pushed");

    const int left = Qt::LeftButton;
    const int right = Qt::RightButton;
    const int middle = Qt::MiddleButton;
    QTest::newRow("left on clear") << false << left << left << true << true;
    QTest::newRow("left on set") << true << left << left << true << false;
    QTest::newRow("right on set") << true << right << right << false << true;
    QTest::newRow("right on clear") << false << right << right << false << false;
    QTest::newRow("both on clear") << false << right << (left | right) << true << true;
    QTest::newRow("both on set") << true << left << (left | right) << true << false;
    QTest::newRow("middle on clear") << false << middle << middle << false << false;
    QTest::newRow("middle on set") << true << middle << middle << true << false;
}

void TestFontEditControl::press()
{
    QFETCH(bool, setBefore);
    QFETCH(int, button);
    QFETCH(int, buttons);
    QFETCH(bool, setAfter);
    QFETCH(bool, pushed);

    const auto font = makeFont();
    Glyph* glyph = font->getGlyph(0);
    const QPoint cell(2, 3); // a white cell of the checkerboard
    if (setBefore)
        glyph->setBit(2, 3);
    FontEditControl control(nullptr);
    control.setFont(font);
    SignalLog log(&control);

    sendMouse(&control, QEvent::MouseButtonPress, cellCentre(cell), Qt::MouseButton(button),
              Qt::MouseButtons(buttons));

    QCOMPARE(glyph->isBitSet(2, 3), setAfter);
    QCOMPARE(font->changed, pushed);
    const QStringList expected =
        pushed ? QStringList {"undo true", "image 0"} : QStringList {"image 0"};
    QCOMPARE(log.entries, expected);
    QCOMPARE(renderedPixel(&control, cellCentre(cell).toPoint()),
             setAfter ? Black : QRgb(0xFFFFFFFF));
    // A press does not move the cursor.
    QCOMPARE(renderedPixel(&control, QPoint(1, 1)), Blue);
}

void TestFontEditControl::dragIsOneUndoStep()
{
    const auto font = makeFont();
    Glyph* glyph = font->getGlyph(0);
    FontEditControl control(nullptr);
    control.setFont(font);
    QSignalSpy undoSpy(&control, &FontEditControl::undoAvailable);
    QSignalSpy imageSpy(&control, &FontEditControl::imageChanged);

    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 15));
    dragTo(&control, QPointF(8, 16), Qt::LeftButton); // same cell again: nothing to do
    for (int x = 1; x < 5; ++x)
        dragTo(&control, cellCentre(QPoint(x, 1)), Qt::LeftButton);
    dragTo(&control, QPointF(200, 15), Qt::LeftButton); // off the glyph
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier, QPoint(200, 15));

    for (int x = 0; x < 5; ++x)
        QVERIFY(glyph->isBitSet(unsigned(x), 1));
    QVERIFY(undoSpy.count() >= 1);
    QCOMPARE(undoSpy.last().at(0).toBool(), true);
    // The press, then every move that changed a pixel.
    QCOMPARE(imageSpy.count(), 5);
    // The cursor followed the drag.
    QCOMPARE(renderedPixel(&control, QPoint(41, 11)), Blue);
    QCOMPARE(control.document()->undoStack()->count(), 1);
    QCOMPARE(control.document()->undoStack()->undoText(), QStringLiteral("Paint"));

    // One undo takes back the whole stroke.
    undoSpy.clear();
    control.undo();
    for (int x = 0; x < 5; ++x)
        QVERIFY(!glyph->isBitSet(unsigned(x), 1));
    QCOMPARE(undoSpy.count(), 1);
    QCOMPARE(undoSpy.last().at(0).toBool(), false);

    // Right drag erases what a left drag painted, as a step of its own.
    control.redo();
    QTest::mousePress(&control, Qt::RightButton, Qt::NoModifier, QPoint(5, 15));
    dragTo(&control, cellCentre(QPoint(1, 1)), Qt::RightButton);
    QTest::mouseRelease(&control, Qt::RightButton, Qt::NoModifier,
                        cellCentre(QPoint(1, 1)).toPoint());
    QVERIFY(!glyph->isBitSet(0, 1));
    QVERIFY(!glyph->isBitSet(1, 1));
    QCOMPARE(control.document()->undoStack()->undoText(), QStringLiteral("Erase"));
    control.undo();
    for (int x = 0; x < 5; ++x)
        QVERIFY(glyph->isBitSet(unsigned(x), 1));
    // The next press starts a new stroke.
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, cellCentre(QPoint(6, 6)).toPoint());
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier,
                        cellCentre(QPoint(6, 6)).toPoint());
    QCOMPARE(control.document()->undoStack()->count(), 2);
}

void TestFontEditControl::moveWithoutButtonMovesCursorOnly()
{
    const auto font = makeFont();
    FontEditControl control(nullptr);
    control.setFont(font);
    SignalLog log(&control);

    QTest::mouseMove(&control, cellCentre(QPoint(3, 2)).toPoint());
    dragTo(&control, cellCentre(QPoint(3, 2)), Qt::NoButton);

    QVERIFY(log.entries.isEmpty());
    QVERIFY(!font->changed);
    const QImage image = control.grab().toImage();
    QCOMPARE(image.pixel(31, 21), Blue);
    QCOMPARE(image.pixel(39, 29), Blue);
    QCOMPARE(image.pixel(35, 25), QRgb(0xFFFFFFFF)); // the ring is not filled
    QVERIFY(image.pixel(1, 1) != Blue);
}

void TestFontEditControl::undoRedoAvailability()
{
    const auto font = makeFont();
    FontEditControl control(nullptr);
    control.setFont(font);
    SignalLog log(&control);
    control.shiftGlyphDown();
    QVERIFY(font->changed);

    control.undo();
    control.redo();
    control.redo(); // nothing left to redo: nothing happens
    control.undo();
    control.undo(); // empty stack: nothing happens
    QCOMPARE(log.entries,
             (QStringList {"image 0", "undo true", "image 0", "undo false", "image 0", "undo true",
                           "image 0", "undo false"}));
}

void TestFontEditControl::fieldWidthLimit()
{
    const auto font = makeFont();
    Glyph* glyph = font->getGlyph(0);
    FontEditControl control(nullptr);
    control.setFont(font);
    SignalLog log(&control);

    control.setFieldWidth(51);
    control.setFieldWidth(-1);
    control.setFieldWidth(8);
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(glyph->size, QSize(8, 8));
    QVERIFY(!font->changed);

    control.setFieldWidth(50);
    QCOMPARE(log.entries, (QStringList {"undo true", "image 0"}));
    QCOMPARE(glyph->size, QSize(50, 8));
    QVERIFY(font->changed);
    QCOMPARE(control.size(), QSize(501, 81));
    QCOMPARE(control.grab().size(), QSize(501, 81));

    log.entries.clear();
    control.setFieldHeight(51);
    QVERIFY(log.entries.isEmpty());
    control.setFieldHeight(50);
    QCOMPARE(log.entries, (QStringList {"undo true", "image 0"}));
    QCOMPARE(control.size(), QSize(501, 501));

    // A glyph larger than the limit (from a file) may shrink, never grow.
    glyph->setSize(QSize(80, 60));
    control.setGlyph(glyph);
    control.setFieldWidth(81);
    QCOMPARE(glyph->size, QSize(80, 60));
    control.setFieldWidth(79);
    QCOMPARE(glyph->size, QSize(79, 60));
    control.undo();
    QCOMPARE(glyph->size, QSize(80, 60));
}

void TestFontEditControl::refusedBaselineAnsweredWithOldValue()
{
    const auto font = makeFont();
    Glyph* glyph = font->getGlyph(0);
    FontEditControl control(nullptr);
    control.setFont(font);
    SignalLog log(&control);

    control.setBaseline(7); // already so
    QVERIFY(log.entries.isEmpty());

    control.setBaseline(9);
    QCOMPARE(glyph->baseline, quint32(7));
    QCOMPARE(log.entries, (QStringList {"baseline 7", "image 0"}));
    QVERIFY(!font->changed);

    log.entries.clear();
    control.setBaseline(2);
    QCOMPARE(glyph->baseline, quint32(2));
    QCOMPARE(log.entries, (QStringList {"undo true", "image 0"}));
    QVERIFY(font->changed);
    // The yellow baseline runs along the top of row 2.
    QCOMPARE(QColor(renderedPixel(&control, QPoint(30, 20))), QColor(Qt::yellow));
}

void TestFontEditControl::lowerHeightAnnouncesLowerBaseline()
{
    const auto font = makeFont();
    Glyph* glyph = font->getGlyph(0);
    FontEditControl control(nullptr);
    control.setFont(font);
    SignalLog log(&control);

    control.setFieldHeight(5);
    QCOMPARE(glyph->baseline, quint32(5));
    QCOMPARE(log.entries, (QStringList {"undo true", "image 0", "baseline 5"}));
    QCOMPARE(control.size(), QSize(81, 51));

    log.entries.clear();
    control.setFieldHeight(12); // the baseline still fits and stays
    QCOMPARE(glyph->baseline, quint32(5));
    QCOMPARE(log.entries.filter(QStringLiteral("image")), QStringList {"image 0"});
    QCOMPARE(log.entries.filter(QStringLiteral("baseline")), QStringList());
    QCOMPARE(control.size(), QSize(81, 121));
}

void TestFontEditControl::undoOfResizeRestoresAndAnnounces()
{
    const auto font = makeFont();
    Glyph* glyph = font->getGlyph(0);
    glyph->setBit(6, 0);
    FontEditControl control(nullptr);
    control.setFont(font);

    control.shiftGlyphRight();
    QVERIFY(glyph->isBitSet(7, 0));
    control.setFieldWidth(4);
    control.setFieldHeight(3);
    QCOMPARE(control.size(), QSize(41, 31));

    SignalLog log(&control);
    control.undo();
    QCOMPARE(glyph->size, QSize(4, 8));
    QCOMPARE(log.entries, (QStringList {"image 0", "height 8", "baseline 7", "undo true"}));
    log.entries.clear();
    control.undo();
    QCOMPARE(glyph->size, QSize(8, 8));
    QCOMPARE(log.entries, (QStringList {"image 0", "width 8", "undo true"}));
    QCOMPARE(control.size(), QSize(81, 81));
    // The columns the narrowing cut off are back and shown, not clipped.
    const QImage image = control.grab().toImage();
    QCOMPARE(image.size(), QSize(81, 81));
    QCOMPARE(image.pixel(cellCentre(QPoint(7, 0)).toPoint()), Black);

    log.entries.clear();
    control.undo();
    QCOMPARE(log.entries, (QStringList {"image 0", "undo false"}));
    QCOMPARE(renderedPixel(&control, cellCentre(QPoint(6, 0)).toPoint()), Black);
    // Redo goes forward through the same steps.
    control.redo();
    control.redo();
    control.redo();
    QCOMPARE(glyph->size, QSize(4, 3));
    QVERIFY(!glyph->isBitSet(0, 0));
}

void TestFontEditControl::undoOfShrinkBringsBackCutPixels()
{
    const auto font = makeFont();
    Glyph* glyph = font->getGlyph(0);
    FontEditControl control(nullptr);
    control.setFont(font);

    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, cellCentre(QPoint(7, 7)).toPoint());
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, cellCentre(QPoint(1, 1)).toPoint());
    control.setFieldWidth(4);
    control.setFieldWidth(0);
    control.setFieldWidth(8);
    QVERIFY(!glyph->isBitSet(7, 7));
    QVERIFY(!glyph->isBitSet(1, 1));

    control.undo(); // the three steps of the width were one
    QVERIFY(glyph->isBitSet(7, 7));
    QVERIFY(glyph->isBitSet(1, 1));
    QCOMPARE(renderedPixel(&control, cellCentre(QPoint(7, 7)).toPoint()), Black);
    control.undo();
    control.undo();
    QVERIFY(!glyph->isBitSet(7, 7));
    QVERIFY(!control.document()->undoStack()->canUndo());
}

void TestFontEditControl::changeGlyphSignalOrder()
{
    const auto font = makeFont();
    Glyph* target = font->getGlyph(41);
    target->setSize(QSize(5, 7));
    target->setBaseline(4);
    FontEditControl control(nullptr);
    control.setFont(font);
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(font->getGlyph(0)->isBitSet(0, 0));

    SignalLog log(&control);
    QListWidgetItem item(itemText(41));
    control.changeGlyph(&item);

    QCOMPARE(control.glyph(), target);
    QCOMPARE(log.entries, (QStringList {"image 41", "width 5", "height 7", "baseline 4"}));
    QCOMPARE(control.size(), QSize(51, 71));
    QCOMPARE(control.grab().size(), QSize(51, 71));

    // The history stays: undo goes back to the glyph it changed.
    log.entries.clear();
    control.undo();
    QCOMPARE(log.entries,
             (QStringList {"image 0", "width 8", "height 8", "baseline 7", "undo false"}));
    QCOMPARE(control.glyph(), font->getGlyph(0));
    QVERIFY(!font->getGlyph(0)->isBitSet(0, 0));
}

void TestFontEditControl::changeGlyphFromListItem_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("closing parenthesis") << 41;
    QTest::newRow("line feed") << 10;
    QTest::newRow("NUL") << 0;
    QTest::newRow("A") << 65;
    QTest::newRow("e acute") << 233;
    QTest::newRow("255") << 255;
}

void TestFontEditControl::changeGlyphFromListItem()
{
    QFETCH(int, code);
    const auto font = makeFont();
    FontEditControl control(nullptr);
    control.setFont(font);
    QListWidgetItem other(itemText(code == 1 ? 2 : 1));
    control.changeGlyph(&other);
    QVERIFY(control.glyph() != font->getGlyph(static_cast<unsigned char>(code)));
    QListWidgetItem item(itemText(code));
    control.changeGlyph(&item);
    QCOMPARE(control.glyph(), font->getGlyph(static_cast<unsigned char>(code)));
}

void TestFontEditControl::changeGlyphWithUnknownCode()
{
    const auto font = makeFont(10);
    FontEditControl control(nullptr);
    control.setFont(font);
    control.changeGlyph(nullptr);
    SignalLog log(&control);

    QListWidgetItem item(itemText(65));
    control.changeGlyph(&item);
    QCOMPARE(control.glyph(), font->getGlyph(0));
    QVERIFY(log.entries.isEmpty());
}

void TestFontEditControl::codeFromItemText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");

    QTest::newRow("41 as the list writes it") << itemText(41) << 41;
    QTest::newRow("10 as the list writes it") << itemText(10) << 10;
    QTest::newRow("0 as the list writes it") << itemText(0) << 0;
    QTest::newRow("233 as the list writes it") << itemText(233) << 233;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("no parenthesis") << QStringLiteral("65") << 0;
    QTest::newRow("parenthesis last") << QStringLiteral("0x41 (A)") << 0;
    QTest::newRow("parenthesis and one character") << QStringLiteral(")\n") << 0;
    QTest::newRow("no number") << QStringLiteral("0x41 (A)\nabc") << 0;
    QTest::newRow("above 255 keeps the low bits") << QStringLiteral(")\n300") << 44;
    QTest::newRow("negative keeps the low bits") << QStringLiteral(")\n-1") << 255;
    QTest::newRow("beyond int") << QStringLiteral(")\n99999999999") << 0;
}

void TestFontEditControl::codeFromItemText()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QCOMPARE(int(FontEditControl::codeFromItemText(text)), code);
}

void TestFontEditControl::setFontClearsUndoOfOldFont()
{
    auto first = makeFont();
    const boost::weak_ptr<Font> firstAlive = first;
    FontEditControl control(nullptr);
    SignalLog log(&control);
    control.setFont(first);
    QVERIFY(log.entries.isEmpty()); // no font replaced yet
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    control.shiftGlyphDown();

    const auto second = makeFont();
    log.entries.clear();
    control.setFont(second);
    first.reset();
    QVERIFY(firstAlive.expired());
    QCOMPARE(log.entries, QStringList {"undo false"});
    QCOMPARE(control.glyph(), second->getGlyph(0));

    // Nothing of the old font is left to undo or redo.
    log.entries.clear();
    control.undo();
    control.redo();
    QVERIFY(log.entries.isEmpty());
    QVERIFY(!second->getGlyph(0)->isBitSet(0, 0));
    QVERIFY(!second->changed);
}

void TestFontEditControl::everythingSafeWithoutFont()
{
    FontEditControl control(nullptr);
    SignalLog log(&control);
    QListWidgetItem item(itemText(65));

    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    dragTo(&control, QPointF(15, 5), Qt::LeftButton);
    control.shiftGlyphUp();
    control.shiftGlyphDown();
    control.shiftGlyphLeft();
    control.shiftGlyphRight();
    control.undo();
    control.redo();
    control.setFieldWidth(4);
    control.setFieldHeight(4);
    control.setBaseline(2);
    control.changeGlyph(&item);
    control.setGlyph(nullptr);
    control.grab();

    QVERIFY(log.entries.isEmpty());
    QCOMPARE(control.glyph(), nullptr);
}

void TestFontEditControl::fontWithoutGlyphsShowsNothing()
{
    FontEditControl control(nullptr);
    control.setFont(makeFont());
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));

    const boost::shared_ptr<Font> empty(new Font);
    SignalLog log(&control);
    control.setFont(empty);
    QCOMPARE(control.glyph(), nullptr);
    QCOMPARE(control.size(), QSize(0, 0));

    QListWidgetItem item(itemText(0));
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    control.shiftGlyphLeft();
    control.undo();
    control.setFieldWidth(4);
    control.setBaseline(2);
    control.changeGlyph(&item);
    sendWheel(&control, 120);
    control.grab();
    QCOMPARE(log.entries, QStringList {"undo false"});

    control.setFont(boost::shared_ptr<Font>());
    control.grab();

    control.setFont(makeFont());
    QCOMPARE(control.size(), QSize(121, 121));
}

QTEST_MAIN(TestFontEditControl)
#include "tst_fonteditcontrol.moc"
