/*
 * Runs a Qt Test suite against FontEditControl, the zoomable pixel-grid glyph editor, by sending
 * it synthetic mouse and wheel events and calling its slots, then checking glyph bits, the undo
 * stack, the signals it emits and in what order, and the pixels it paints. Helpers in the
 * anonymous namespace build fonts, deliver events synchronously, and predict the picture from cell
 * geometry alone: a cell is 10 × zoom pixels and the canvas is width × cell + 1 pixels across, the
 * extra column holding the closing grid line. SignalLog and PaintLog record what the control
 * announces and repaints. Two DrawingTool subclasses stand in for real tools. Each test builds its
 * own font and control, so tests share no state.
 */
#include "GlyphPicture.h"
#include "document/SetBitCommand.h"
#include "drawing/DrawingContext.h"
#include "drawing/DrawingTool.h"
#include "drawing/ToolPreview.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/FontEditControl.h"
#include "widgets/ImageFactory.h"

#include <QApplication>
#include <QGridLayout>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <memory>

namespace {

// Opaque ARGB values compared exactly with pixels of grabbed images: ink cells are Black and the
// cursor ring is Blue.
const QRgb Black = 0xFF000000;
const QRgb Blue = 0xFF0000FF;

// Glyphs 0 .. count - 1 of 8 x 8, baseline 7, as New makes them.
boost::shared_ptr<Font> makeFont(int count = 256)
{
    boost::shared_ptr<Font> font(new Font);
    for (int code = 0; code < count; ++code)
        font->addGlyph(new Glyph(static_cast<unsigned char>(code), QSize(8, 8)));
    // Resetting the flag here means a later `changed` of true can only come from the edit under
    // test.
    font->setChanged(false);
    return font;
}

// The text the glyph list gives the item of a code.
QString itemText(int code)
{
    // Code 65 gives "0x41 (A)\n65". Code 41 gives "0x29 ())\n41", with two closing parentheses,
    // and code 10 puts a line feed inside the parentheses. A parser must therefore read the number
    // after the final ")\n" and not stop at the first parenthesis or line break.
    return QStringLiteral("0x") + QString::number(code, 16) + QStringLiteral(" (") +
        QChar::fromLatin1(char(code)) + QStringLiteral(")\n") + QString::number(code);
}

// Cell centres stay clear of grid lines, so rounding with toPoint still lands inside the cell. For
// example, cell (3, 5) at zoom 1.5 has s = 15 and gives (52.5, 82.5).
QPointF cellCentre(const QPoint& cell, double zoom = 1.0)
{
    const double s = 10.0 * zoom;
    return QPointF(cell.x() * s + s / 2, cell.y() * s + s / 2);
}

// sendEvent delivers the event synchronously, so the control's state can be checked on the next
// line. The event's button and buttons are set separately, so a release can carry Qt::NoButton in
// buttons.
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

// The angle delta is vertical only, and 120 is one notch. The return value tells whether the
// control accepted the wheel. An accepted event does not travel on to an enclosing scroll area.
bool sendWheel(QWidget* widget, int delta, const QPointF& position = QPointF(2, 2))
{
    QWheelEvent event(position, widget->mapToGlobal(position), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

// Each notch is one zoom step of 0.5, and the sign of `steps` picks the direction. For example, −1
// from the default 1.0 gives 0.5, and 0 sends nothing.
void zoomBy(QWidget* widget, int steps)
{
    for (int i = 0; i < qAbs(steps); ++i)
        sendWheel(widget, steps > 0 ? 120 : -120);
}

// grab() renders the widget afresh into a pixmap, so this works on a control that was never shown.
// It says nothing about what partial repaints left on screen.
QRgb renderedPixel(QWidget* widget, const QPoint& position)
{
    return widget->grab().toImage().pixel(position);
}

// A font of one glyph (code 0) of the given size with ink in a pattern that
// has runs, gaps and single pixels in every row.
boost::shared_ptr<Font> patternFont(const QSize& size, unsigned int baseline)
{
    boost::shared_ptr<Font> font(new Font);
    auto* glyph = new Glyph(0, size);
    for (int x = 0; x < size.width(); ++x) {
        for (int y = 0; y < size.height(); ++y) {
            // Roughly two columns in five get ink from the first term, and the second adds a
            // diagonal every 11 cells. For example, (0, 0) is inked (0 % 5 < 2), (1, 0) is blank
            // (7 % 5 = 2, 1 % 11 ≠ 0), and (11, 0) is inked by the diagonal.
            if ((x * 7 + y * 3) % 5 < 2 || (x + y) % 11 == 0)
                glyph->setBit(unsigned(x), unsigned(y));
        }
    }
    // The baseline may not exceed the height. For the 0 × 0 rows the baseline is 0, and for 1 × 1
    // with baseline 1 it stays 1, on the closing line.
    glyph->setBaseline(std::min(baseline, quint32(size.height())));
    font->addGlyph(glyph);
    font->setChanged(false);
    return font;
}

// The editor picture's pixel at (x, y), from the cell geometry alone: grid
// lines white, interiors grey where column + row is even, ink black; then the
// yellow baseline, the red outermost ring, the blue ring inside the cursor cell.
QRgb expectedPixel(const Glyph& glyph, int s, const QPoint& cursor, int x, int y)
{
    // The order of the checks below is the painting order reversed. The cursor ring wins over the
    // frame, the frame over the baseline, and the baseline over the grid lines and cell interiors.
    const int w = glyph.size.width();
    const int h = glyph.size.height();
    const int right = w * s;
    const int bottom = h * s;
    // The ring sits one pixel inside the cursor cell. For cursor (3, 2) at s = 10 it runs from
    // (31, 21) to (39, 29). With a cursor beyond the glyph it lands outside the widget and is
    // never sampled.
    const int left = cursor.x() * s + 1;
    const int top = cursor.y() * s + 1;
    const int cursorRight = left + s - 2;
    const int cursorBottom = top + s - 2;
    if (x >= left && x <= cursorRight && y >= top && y <= cursorBottom &&
        (x == left || x == cursorRight || y == top || y == cursorBottom))
        return Blue;
    // The frame lies on the outermost pixels: x = 0, y = 0, x = w·s and y = h·s. An 8-wide glyph
    // at zoom 1 closes at x = 80, the 81st column.
    if (x == 0 || y == 0 || x == right || y == bottom)
        return 0xFFFF0000;
    // The baseline is drawn on the top grid line of row `baseline`, so baseline 7 at s = 10 is y =
    // 70. It stops before x = right so the frame keeps its corner pixel.
    if (y == s * int(glyph.baseline) && x < right)
        return 0xFFFFFF00;
    if (x % s == 0 || y % s == 0)
        return 0xFFFFFFFF;
    const int i = x / s;
    const int j = y / s;
    if (glyph.isBitSet(unsigned(i), unsigned(j)))
        return Black;
    // Cell interiors alternate between grey and white like a checkerboard, keyed on the cell
    // indices. For example, cell (2, 3) has an odd sum and is white, which is why the press test
    // uses it.
    return (i + j) % 2 == 0 ? 0xFFE1E1E1 : 0xFFFFFFFF;
}

// Names the first pixel of `actual` (showing `area` of the picture) that
// differs from `expected`, or gives an empty text.
template<typename Expected>
QString firstDifference(const QImage& actual, const QRect& area, Expected expected)
{
    // The size is checked first so that pixel() below is never read outside `actual`. A size
    // mismatch is reported in place of a pixel.
    if (actual.size() != area.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(area.width())
            .arg(area.height());
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            // `actual` holds only the grabbed part, so its (x, y) is moved by area's top-left
            // corner into picture coordinates before asking `expected`. The scan is row-major and
            // stops at the first mismatch.
            const QRgb want = expected(area.left() + x, area.top() + y);
            if (actual.pixel(x, y) != want)
                return QStringLiteral("pixel (%1, %2) is #%3, expected #%4")
                    .arg(area.left() + x)
                    .arg(area.top() + y)
                    .arg(actual.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(want, 8, 16, QLatin1Char('0'));
        }
    }
    return QString();
}

QImage editorImage(const boost::shared_ptr<Font>& font, const FontEditControl& control,
                   const QPoint& cursor)
{
    // The cell size handed to ImageFactory is 10 × zoom truncated to whole pixels. For example,
    // zoom 1.5 gives 15 and zoom 0.5 gives 5.
    ImageFactory factory(font, unsigned(10 * control.zoom()));
    // The returned pixmap is held by unique_ptr so it is deleted when the function returns.
    std::unique_ptr<QPixmap> pixmap(factory.createEditorImage(control.glyph()->code, cursor));
    // The conversion gives the reference the same RGB32 format as the grabs and screen images it
    // is compared with.
    return pixmap->toImage().convertToFormat(QImage::Format_RGB32);
}

// What a shown top-level widget has on screen: its backing store, as the
// partial repaints left it.
QImage onScreen(QWidget* widget)
{
    // Pending paint events are handled first, so the grab sees the latest partial repaints.
    // grabWindow reads the window's pixels instead of rendering anew, so areas a repaint forgot
    // show up as stale.
    QCoreApplication::processEvents();
    return widget->screen()
        ->grabWindow(widget->windowHandle()->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The regions of the paint events a widget receives.
struct PaintLog : QObject
{
    QList<QRegion> regions;

    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }

    // Returning false lets the paint event reach the widget as usual. The filter only copies each
    // paint event's region. It is installed after the first full paint so that paint is not
    // logged.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// The canvas where the window puts it: centred by spacers in the contents
// of a resizable scroll area without a frame.
struct CanvasInScrollArea
{
    QScrollArea area;
    FontEditControl* canvas;

    // Spacers above, below, left and right of the middle grid cell centre the box that holds the
    // canvas. The frame is removed so the viewport is exactly the area's size, which the fit tests
    // compare against. The font is set and the area resized before it is shown, so the first
    // layout already knows both.
    CanvasInScrollArea(const boost::shared_ptr<Font>& font, const QSize& size)
    {
        area.setFrameShape(QFrame::NoFrame);
        area.setWidgetResizable(true);
        area.setAlignment(Qt::AlignCenter);
        auto* contents = new QWidget;
        auto* grid = new QGridLayout(contents);
        grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
        grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
        auto* box = new QVBoxLayout;
        box->setSizeConstraint(QLayout::SetMaximumSize);
        box->setContentsMargins(-1, 0, -1, -1);
        grid->addLayout(box, 1, 1);
        grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
        grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
        canvas = new FontEditControl(contents);
        canvas->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        box->addWidget(canvas);
        area.setWidget(contents);
        canvas->setFont(font);
        area.resize(size);
    }

    bool show()
    {
        area.show();
        return QTest::qWaitForWindowExposed(&area);
    }

    QWidget* viewport() const { return area.viewport(); }

    // The cell of the glyph under a point of the viewport.
    QPoint cellUnder(const QPoint& inViewport) const
    {
        // floor rather than truncation makes points left of or above the canvas give negative
        // cells. For example, x = −5 at s = 10 gives column −1, not 0.
        const QPoint position = canvas->mapFrom(area.viewport(), inViewport);
        const double s = 10.0 * canvas->zoom();
        return QPoint(int(std::floor(position.x() / s)), int(std::floor(position.y() / s)));
    }

    void wheelAt(const QPoint& inViewport, int delta)
    {
        // The wheel goes to the canvas itself, so the viewport point is first mapped into canvas
        // coordinates.
        sendWheel(canvas, delta, canvas->mapFrom(area.viewport(), inViewport));
    }

    // This returns true when either bar sits at its minimum or maximum, which includes a bar with
    // range 0. Tests accept a moved cell only then, because scrolling could not go further.
    bool scrolledToLimit() const
    {
        for (const QScrollBar* bar : {area.horizontalScrollBar(), area.verticalScrollBar()}) {
            if (bar->value() == bar->minimum() || bar->value() == bar->maximum())
                return true;
        }
        return false;
    }
};

// zoomIn and zoomOut move in steps of 0.5, so every target used here is a multiple of 0.5 between
// 0.5 and 8. For example, going from 1.0 to 4.0 takes six zoomIn calls.
void zoomTo(FontEditControl* control, float zoom)
{
    while (control->zoom() < zoom)
        control->zoomIn();
    while (control->zoom() > zoom)
        control->zoomOut();
}

// Records every signal of the control, in emission order, in one list.
struct SignalLog
{
    QStringList entries;

    // A single list keeps the relative order of different signals, which separate QSignalSpy
    // objects cannot. The control is the context of each connection, so the lambdas disconnect
    // when it is destroyed. A null glyph is recorded as −1.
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

// A tool that writes down what the canvas hands it; on release it inks the
// cells the pointer went through, as one command, when asked to.
struct RecordingTool : DrawingTool
{
    // Each event is a line of text with the cell and button values as integers. Qt::LeftButton is
    // 1, so a left press at (2, 3) reads "press 2,3 button 1 buttons 1".
    QStringList events;
    bool active = false;
    bool inkOnRelease = false;
    std::vector<QPoint> path;

    QString name() const override { return QStringLiteral("Recorder"); }
    const char* id() const override { return "recorder"; }
    QKeySequence shortcut() const override { return {}; }
    QString toolTip() const override { return name(); }
    void press(DrawingContext&, const QPoint& cell, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers) override
    {
        active = true;
        // A press starts a new path at the pressed cell, dropping whatever the previous gesture
        // left behind.
        path = {cell};
        events << QStringLiteral("press %1,%2 button %3 buttons %4")
                      .arg(cell.x())
                      .arg(cell.y())
                      .arg(int(button))
                      .arg(int(buttons));
    }
    void move(DrawingContext&, const QPoint& cell, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers) override
    {
        path.push_back(cell);
        events << QStringLiteral("move %1,%2 buttons %3")
                      .arg(cell.x())
                      .arg(cell.y())
                      .arg(int(buttons));
    }
    void release(DrawingContext& context, const QPoint& cell, Qt::MouseButton button,
                 Qt::MouseButtons buttons, Qt::KeyboardModifiers) override
    {
        active = false;
        events << QStringLiteral("release %1,%2 button %3 buttons %4")
                      .arg(cell.x())
                      .arg(cell.y())
                      .arg(int(button))
                      .arg(int(buttons));
        // The whole path becomes one SetBitCommand that sets value 1, pushed on the document's
        // stack. It makes a single undo step no matter how many cells were crossed.
        if (inkOnRelease)
            context.document()->push(
                new SetBitCommand(context.document(), path, context.glyph(), 1));
    }
    // The control calls cancel when a gesture is cut short. The tool drops its preview and records
    // "cancel", which the gesture tests read as the last event.
    void cancel(DrawingContext& context) override
    {
        active = false;
        context.clearPreview();
        events << QStringLiteral("cancel");
    }
    bool isActive() const override { return active; }
};

// A tool that shows a preview while its button is held: ink at (1, 1), a
// blank at (3, 3) and a selection around (5, 5) to (6, 6); nothing pushed.
struct PreviewTool : RecordingTool
{
    void press(DrawingContext& context, const QPoint& cell, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override
    {
        RecordingTool::press(context, cell, button, buttons, modifiers);
        // The preview is built after the base class has recorded the press, so the events list
        // reads the same as for RecordingTool. The marquee QRect(5, 5, 2, 2) covers cells 5 and 6
        // on both axes.
        ToolPreview preview;
        preview.setCell(QPoint(1, 1), true);
        preview.setCell(QPoint(3, 3), false);
        preview.setMarquee(QRect(5, 5, 2, 2));
        context.setPreview(preview);
    }
    void release(DrawingContext& context, const QPoint& cell, Qt::MouseButton button,
                 Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override
    {
        RecordingTool::release(context, cell, button, buttons, modifiers);
        // The preview is cleared after recording, so the control repaints its cells back to the
        // glyph's own picture.
        context.clearPreview();
    }
};

} // namespace

// Qt Test runs the private slots in the order declared, and each slot named X_data supplies rows
// that X reads with QFETCH. The class must use Q_OBJECT, and the .moc is included at the end,
// because it is defined in this .cpp file.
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

    // What the canvas paints, and what it repaints.
    void pictureMatchesEditorImage_data();
    void pictureMatchesEditorImage();
    void largeGlyphPaintsExposedPartOnly();
    void repaintsOnlyWhatChanged();
    void screenFollowsEdits_data();
    void screenFollowsEdits();

    // Strokes.
    void fastDragPaintsEveryCell_data();
    void fastDragPaintsEveryCell();
    void fastDragFromOutsideTheGlyph();

    // Zoom.
    void wheelZoomKeepsCellUnderPointer_data();
    void wheelZoomKeepsCellUnderPointer();
    void zoomSlotsKeepVisibleCentre();
    void zoomLimitsAndSignal();
    void fitToView_data();
    void fitToView();
    void fitToViewUsesLargestGlyph();
    void fitToViewWaitsForTheWindow();
    void fitFollowsTheWindowUntilZoomedByHand();

    // Drawing tools.
    void toolGetsThePointerInCells_data();
    void toolGetsThePointerInCells();
    void toolPushesOneStepOnRelease();
    void toolPreviewIsShownAndTakenAway();
    void gestureEndsWhenTheGlyphGoes_data();
    void gestureEndsWhenTheGlyphGoes();
};

void TestFontEditControl::cellMapping_data()
{
    QTest::addColumn<int>("zoomSteps");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QPoint>("cell");

    // At zoom 1, cells are 10 px wide, so (34, 57) lands in cell (3, 5), while x = 80 is the
    // closing grid line of an 8-wide glyph and counts as outside.
    QTest::newRow("1.0 origin") << 0 << QPointF(0, 0) << true << QPoint(0, 0);
    QTest::newRow("1.0 last pixel of first cell") << 0 << QPointF(9.9, 9.9) << true << QPoint(0, 0);
    QTest::newRow("1.0 second column") << 0 << QPointF(10, 0) << true << QPoint(1, 0);
    QTest::newRow("1.0 middle") << 0 << QPointF(34, 57) << true << QPoint(3, 5);
    QTest::newRow("1.0 last cell") << 0 << QPointF(79, 79) << true << QPoint(7, 7);
    QTest::newRow("1.0 closing grid line") << 0 << QPointF(80, 40) << false << QPoint();
    // These rows expect points less than one cell left of or above the glyph to land in row or
    // column 0. For example, −9.5 / 10 = −0.95 gives 0, while −10 / 10 = −1 is outside. The "1.5
    // slightly above" row does the same with −14 / 15.
    QTest::newRow("1.0 slightly left and above") << 0 << QPointF(-5, -9.5) << true << QPoint(0, 0);
    QTest::newRow("1.0 one cell left") << 0 << QPointF(-10, 5) << false << QPoint();
    QTest::newRow("1.5 first cell") << 1 << QPointF(14, 14) << true << QPoint(0, 0);
    QTest::newRow("1.5 second column") << 1 << QPointF(15, 0) << true << QPoint(1, 0);
    QTest::newRow("1.5 middle") << 1 << QPointF(50, 76) << true << QPoint(3, 5);
    QTest::newRow("1.5 last cell") << 1 << QPointF(119, 119) << true << QPoint(7, 7);
    QTest::newRow("1.5 closing grid line") << 1 << QPointF(120, 0) << false << QPoint();
    QTest::newRow("1.5 slightly above") << 1 << QPointF(20, -14) << true << QPoint(1, 0);
    // Zoom step −1 gives 0.5 and cells of 5, so (17, 26) is cell (3, 5).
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

    // A single left press is sent directly, with no move before it. The glyph must therefore take
    // the press on its own.
    sendMouse(&control, QEvent::MouseButtonPress, position, Qt::LeftButton, Qt::LeftButton);

    const Glyph* glyph = font->getGlyph(0);
    int set = 0;
    // Counting every set bit checks that exactly one pixel changed, the one under the press, and
    // that none changed for an outside press.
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

    // The expected size is 8 × s + 1: zoom 1 gives 81, 1.5 gives 121, 0.5 gives 41 and 8 gives
    // 641. It takes 14 steps to go from 1.0 to 8.0, so the extra steps in the last row show the
    // upper limit holds.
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
    // Equal minimum, maximum and current sizes show the control fixes its size to the picture and
    // does not stretch in a layout.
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
    // The glyph is resized before the control is built, so the constructor must take its size from
    // the glyph: 3 × 2 gives 31 × 21.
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
    // With no font, the wheel is still accepted and stored as a zoom. A zero delta then changes
    // nothing. setFont later uses the stored 1.5, so 8 cells give 121 px.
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
    // Four notches from 1.0 reach 3.0. The 241 px canvas is larger than the 100 × 100 area, so the
    // vertical bar has a range to scroll.
    zoomBy(control, 4); // 241 x 241
    area.setWidget(control);
    area.resize(100, 100);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QScrollBar* bar = area.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum() / 2);
    const int before = bar->value();

    // Zooming out then back in leaves the bar where it was. This shows the accepted wheel went no
    // further than the control.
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
    // The held buttons decide, not the pressed one. Left held paints and right alone erases, so
    // "both on clear" paints even though the right button was the one pressed. The middle button
    // does nothing. When the bit is already as wanted, nothing is pushed.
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
    // `changed` is true only when a step was pushed. A press that leaves the bit as it was marks
    // nothing.
    QCOMPARE(font->changed, pushed);
    // The change is shown as it is made, then the step it made can be undone.
    const QStringList expected =
        pushed ? QStringList {"image 0", "undo true"} : QStringList {"image 0"};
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

    // (5, 15) is cell (0, 1). The next move stays in that cell, and the loop then crosses columns
    // 1 to 4 of row 1.
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 15));
    dragTo(&control, QPointF(8, 16), Qt::LeftButton); // same cell again: nothing to do
    for (int x = 1; x < 5; ++x)
        dragTo(&control, cellCentre(QPoint(x, 1)), Qt::LeftButton);
    // Off the glyph: the cells on the way to the edge are painted too.
    dragTo(&control, QPointF(200, 15), Qt::LeftButton);
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier, QPoint(200, 15));

    for (int x = 0; x < 8; ++x)
        QVERIFY(glyph->isBitSet(unsigned(x), 1));
    QVERIFY(undoSpy.count() >= 1);
    QCOMPARE(undoSpy.last().at(0).toBool(), true);
    // The press, then every move that changed a pixel.
    QCOMPARE(imageSpy.count(), 6);
    // The cursor followed the drag.
    QCOMPARE(renderedPixel(&control, QPoint(41, 11)), Blue);
    QCOMPARE(control.document()->undoStack()->count(), 1);
    QCOMPARE(control.document()->undoStack()->undoText(), QStringLiteral("Paint"));

    // One undo takes back the whole stroke.
    undoSpy.clear();
    control.undo();
    for (int x = 0; x < 8; ++x)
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
    // Undoing the erase brings columns 0 and 1 back. Together with columns 2 to 4, which the erase
    // never reached, the whole checked range is set again.
    control.undo();
    for (int x = 0; x < 5; ++x)
        QVERIFY(glyph->isBitSet(unsigned(x), 1));
    // The next press starts a new stroke.
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, cellCentre(QPoint(6, 6)).toPoint());
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier,
                        cellCentre(QPoint(6, 6)).toPoint());
    // Two steps, not three: pushing the new stroke after the undo drops the undone erase from the
    // stack, as QUndoStack does with redoable commands on push.
    QCOMPARE(control.document()->undoStack()->count(), 2);
}

void TestFontEditControl::moveWithoutButtonMovesCursorOnly()
{
    const auto font = makeFont();
    FontEditControl control(nullptr);
    control.setFont(font);
    SignalLog log(&control);

    // Both a test move and a direct move with no buttons must only move the cursor to (3, 2).
    QTest::mouseMove(&control, cellCentre(QPoint(3, 2)).toPoint());
    dragTo(&control, cellCentre(QPoint(3, 2)), Qt::NoButton);

    QVERIFY(log.entries.isEmpty());
    QVERIFY(!font->changed);
    const QImage image = control.grab().toImage();
    // For cursor (3, 2) at zoom 1 the ring runs from (31, 21) to (39, 29). Cell (3, 2) has an odd
    // sum, so its interior is white.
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
    // Each effective step emits the image first and then whether undo is possible. The extra redo
    // and the undo on an empty stack add nothing.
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

    // 51 is over the limit of 50, −1 is negative, and 8 is the current width. Each is ignored with
    // no signal, no resize and no change mark.
    control.setFieldWidth(51);
    control.setFieldWidth(-1);
    control.setFieldWidth(8);
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(glyph->size, QSize(8, 8));
    QVERIFY(!font->changed);

    control.setFieldWidth(50);
    // A width set through the slot does not emit fieldWidthChanged back. Only the image and undo
    // signals come, and the canvas grows to 50 × 10 + 1 = 501.
    QCOMPARE(log.entries, (QStringList {"image 0", "undo true"}));
    QCOMPARE(glyph->size, QSize(50, 8));
    QVERIFY(font->changed);
    QCOMPARE(control.size(), QSize(501, 81));
    QCOMPARE(control.grab().size(), QSize(501, 81));

    log.entries.clear();
    control.setFieldHeight(51);
    QVERIFY(log.entries.isEmpty());
    control.setFieldHeight(50);
    QCOMPARE(log.entries, (QStringList {"image 0", "undo true"}));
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

    // Baseline 9 exceeds height 8, so it is refused. The control still emits baselineChanged with
    // the current value 7 and then the image, and marks nothing changed.
    control.setBaseline(9);
    QCOMPARE(glyph->baseline, quint32(7));
    QCOMPARE(log.entries, (QStringList {"baseline 7", "image 0"}));
    QVERIFY(!font->changed);

    log.entries.clear();
    control.setBaseline(2);
    QCOMPARE(glyph->baseline, quint32(2));
    QCOMPARE(log.entries, (QStringList {"image 0", "undo true"}));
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

    // Height 5 leaves no room for baseline 7, so the baseline drops to 5, which equals the height
    // and is still allowed. The order is image, then baseline, then undo.
    control.setFieldHeight(5);
    QCOMPARE(glyph->baseline, quint32(5));
    QCOMPARE(log.entries, (QStringList {"image 0", "baseline 5", "undo true"}));
    QCOMPARE(control.size(), QSize(81, 51));

    log.entries.clear();
    // Raising the height to 12 leaves baseline 5 within range, so no baseline signal follows.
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

    // Shifting right moves the bit at (6, 0) to (7, 0). Narrowing to 4 then cuts it off, giving
    // the undo below something to bring back.
    control.shiftGlyphRight();
    QVERIFY(glyph->isBitSet(7, 0));
    control.setFieldWidth(4);
    control.setFieldHeight(3);
    QCOMPARE(control.size(), QSize(41, 31));

    SignalLog log(&control);
    control.undo();
    QCOMPARE(glyph->size, QSize(4, 8));
    // Undoing the height restores 8 and baseline 7, and announces both because they differ from
    // what the fields show. Undo stays available because two steps remain.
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
    // The shift's undo changes neither size nor baseline, so only the image and the empty stack
    // are announced.
    QCOMPARE(log.entries, (QStringList {"image 0", "undo false"}));
    QCOMPARE(renderedPixel(&control, cellCentre(QPoint(6, 0)).toPoint()), Black);
    // Redo goes forward through the same steps.
    control.redo();
    control.redo();
    control.redo();
    QCOMPARE(glyph->size, QSize(4, 3));
    // The redo replays shift, narrowing and lowering. The only ink, now at (7, 0), is cut, so (0,
    // 0) stays blank.
    QVERIFY(!glyph->isBitSet(0, 0));
}

void TestFontEditControl::undoOfShrinkBringsBackCutPixels()
{
    const auto font = makeFont();
    Glyph* glyph = font->getGlyph(0);
    FontEditControl control(nullptr);
    control.setFont(font);

    // Two clicks make two undo steps, one per pixel.
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, cellCentre(QPoint(7, 7)).toPoint());
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, cellCentre(QPoint(1, 1)).toPoint());
    control.setFieldWidth(4);
    // Width 0 removes every column, so widening back to 8 brings no ink with it. The three width
    // changes stand as one step, which the next undo takes back whole.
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
    // A press on glyph 0 leaves a step on the stack, which the undo below uses to return to that
    // glyph.
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(font->getGlyph(0)->isBitSet(0, 0));

    SignalLog log(&control);
    QListWidgetItem item(itemText(41));
    control.changeGlyph(&item);

    QCOMPARE(control.glyph(), target);
    // A switch announces the new glyph's image, width, height and baseline, in that order. No undo
    // signal is sent because the history is unchanged.
    QCOMPARE(log.entries, (QStringList {"image 41", "width 5", "height 7", "baseline 4"}));
    QCOMPARE(control.size(), QSize(51, 71));
    QCOMPARE(control.grab().size(), QSize(51, 71));

    // The history stays: undo goes back to the glyph it changed.
    log.entries.clear();
    control.undo();
    QCOMPARE(log.entries,
             (QStringList {"image 0", "width 8", "height 8", "baseline 7", "undo false"}));
    // The undo step belongs to glyph 0, so undoing it makes glyph 0 current again and announces
    // its fields.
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
    // The control is first moved to another glyph, so the switch to `code` is visible. Code 1
    // picks 2 so the first switch never targets the code itself.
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
    // A null item is ignored. The unknown code 65, in a font with codes 0 to 9, leaves glyph 0
    // current with no signal.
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
    // These rows expect only the low eight bits of the parsed number to be kept. 300 − 256 gives
    // 44, and −1 gives 255. A number beyond int range fails to convert and gives 0.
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
    // The weak pointer expires only if nothing else holds the old font, including any undo
    // commands still on the stack.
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
    // Replacing a font announces the emptied history. The first setFont, with no previous font,
    // announced nothing.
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

    // Every slot and event is tried with no font. Passing means no signal was emitted and no glyph
    // appeared.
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
    // A font with no glyphs leaves the control at 0 × 0 with no current glyph.
    QCOMPARE(control.size(), QSize(0, 0));

    QListWidgetItem item(itemText(0));
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    control.shiftGlyphLeft();
    control.undo();
    control.setFieldWidth(4);
    control.setBaseline(2);
    control.changeGlyph(&item);
    // The wheel still changes the stored zoom to 1.5 with no glyph. That is why the font set at
    // the end gives 121 × 121.
    sendWheel(&control, 120);
    control.grab();
    QCOMPARE(log.entries, QStringList {"undo false"});

    // A null font is accepted, and grabbing afterwards paints nothing.
    control.setFont(boost::shared_ptr<Font>());
    control.grab();

    control.setFont(makeFont());
    QCOMPARE(control.size(), QSize(121, 121));
}

void TestFontEditControl::pictureMatchesEditorImage_data()
{
    QTest::addColumn<QSize>("glyphSize");
    QTest::addColumn<unsigned int>("baseline");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QRect>("exposed"); // an empty rectangle: the whole widget

    const QRect whole;
    // Cell sizes for these zooms are 5, 10, 15, 40 and 80.
    for (float zoom : {0.5f, 1.0f, 1.5f, 4.0f, 8.0f}) {
        const QByteArray z = "zoom " + QByteArray::number(double(zoom));
        QTest::newRow(z + ", 8 x 8, whole") << QSize(8, 8) << 7u << zoom << QPoint(3, 2) << whole;
        QTest::newRow(z + ", 0 wide") << QSize(0, 5) << 2u << zoom << QPoint(0, 0) << whole;
        QTest::newRow(z + ", 0 x 0") << QSize(0, 0) << 0u << zoom << QPoint(0, 0) << whole;
        QTest::newRow(z + ", 1 x 1") << QSize(1, 1) << 1u << zoom << QPoint(0, 0) << whole;
        QTest::newRow(z + ", 5 x 7, cursor outside")
            << QSize(5, 7) << 6u << zoom << QPoint(6, 9) << whole;
        // Rectangles that start and end inside cells, on grid lines, on the
        // baseline, the frame and the cursor's ring.
        const int s = int(10 * zoom);
        // At zoom 1 (s = 10) this rectangle is QRect(33, 22, 41, 29), starting and ending
        // mid-cell.
        QTest::newRow(z + ", 50 x 50, inside cells")
            << QSize(50, 50) << 40u << zoom << QPoint(3, 4)
            << QRect(3 * s + s / 3, 2 * s + 2, 4 * s + 1, 3 * s - 1);
        QTest::newRow(z + ", 50 x 50, from grid line to grid line")
            << QSize(50, 50) << 40u << zoom << QPoint(3, 4)
            << QRect(2 * s, 3 * s, 3 * s + 1, 2 * s + 1);
        // At s = 10 the rectangle runs from (463, 380) to the frame at x = 500 and y = 500. It
        // crosses the baseline at y = 400 and the cursor cell (48, 39).
        QTest::newRow(z + ", 50 x 50, over the baseline and the frame")
            << QSize(50, 50) << 40u << zoom << QPoint(48, 39)
            << QRect(46 * s + 3, 38 * s, 4 * s - 2, 12 * s + 1);
        QTest::newRow(z + ", 50 x 50, one pixel")
            << QSize(50, 50) << 40u << zoom << QPoint(3, 4) << QRect(3 * s + 1, 4 * s + 1, 1, 1);
        QTest::newRow(z + ", 50 x 50, whole")
            << QSize(50, 50) << 40u << zoom << QPoint(49, 49) << whole;
    }
}

void TestFontEditControl::pictureMatchesEditorImage()
{
    QFETCH(QSize, glyphSize);
    QFETCH(unsigned int, baseline);
    QFETCH(float, zoom);
    QFETCH(QPoint, cursor);
    QFETCH(QRect, exposed);

    const auto font = patternFont(glyphSize, baseline);
    FontEditControl control(nullptr);
    control.setFont(font);
    zoomTo(&control, zoom);
    QCOMPARE(control.zoom(), zoom);
    // The cursor goes where the pointer is; one beyond the glyph is put there
    // by shrinking the glyph under it.
    const Glyph* glyph = control.glyph();
    // A cursor inside the glyph is reached by a move with no buttons. One outside is reached by
    // enlarging the field until the pointer can go there, moving, and then undoing both resizes,
    // which leaves the cursor beyond the glyph.
    if (cursor.x() < glyphSize.width() && cursor.y() < glyphSize.height()) {
        dragTo(&control, cellCentre(cursor, zoom), Qt::NoButton);
    } else if (glyphSize.width() > 0 && glyphSize.height() > 0) {
        control.setFieldWidth(cursor.x() + 1);
        control.setFieldHeight(cursor.y() + 1);
        dragTo(&control, cellCentre(cursor, zoom), Qt::NoButton);
        control.undo();
        control.undo();
        QCOMPARE(glyph->size, glyphSize);
    } else {
        cursor = QPoint(0, 0);
    }
    if (exposed.isNull())
        exposed = control.rect();

    const QImage reference = editorImage(font, control, cursor);
    QCOMPARE(reference.size(), control.size());
    // Only `exposed` is grabbed, so the control must paint any sub-rectangle exactly as it appears
    // in the whole picture.
    const QImage shown = control.grab(exposed).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), exposed.size());
    const QString fromReference =
        firstDifference(shown, exposed, [&](int x, int y) { return reference.pixel(x, y); });
    QVERIFY2(fromReference.isEmpty(), qPrintable(fromReference));
    // A second, independent reference built from expectedPixel checks ImageFactory and the control
    // against the same geometry rules.
    const QString difference = firstDifference(shown, exposed, [&](int x, int y) {
        return expectedPixel(*glyph, int(10 * zoom), cursor, x, y);
    });
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestFontEditControl::largeGlyphPaintsExposedPartOnly()
{
    // 255 x 255 at zoom 8: a widget of 20401 x 20401 whose whole picture
    // would take 1.6 GB. Parts of it are painted on their own.
    const auto font = patternFont(QSize(255, 255), 200);
    FontEditControl control(nullptr);
    control.setFont(font);
    zoomTo(&control, 8.0f);
    QCOMPARE(control.size(), QSize(20401, 20401));
    const QPoint cursor(254, 199);
    // The cursor (254, 199) sits in the last column, one row above baseline 200. Its ring, the
    // yellow line at y = 16000 and the right frame at x = 20400 all fall inside the second
    // rectangle.
    dragTo(&control, cellCentre(cursor, 8.0), Qt::NoButton);

    const QList<QRect> parts {
        QRect(0, 0, 170, 170), // the frame's corner
        QRect(20401 - 250, 199 * 80 - 90, 250, 260), // cursor, baseline, frame
        QRect(10000, 20401 - 97, 333, 97), // the bottom edge
        QRect(9999, 9999, 3, 3),
    };
    for (const QRect& part : parts) {
        const QImage shown = control.grab(part).toImage().convertToFormat(QImage::Format_RGB32);
        const QString difference = firstDifference(shown, part, [&](int x, int y) {
            return expectedPixel(*control.glyph(), 80, cursor, x, y);
        });
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
}

void TestFontEditControl::repaintsOnlyWhatChanged()
{
    const auto font = makeFont(1);
    Glyph* glyph = font->getGlyph(0);
    FontEditControl control(nullptr);
    control.setFont(font);
    zoomTo(&control, 4.0f); // cells of 40
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    // The cursor is moved and its repaint processed before logging, so the log starts clean.
    dragTo(&control, cellCentre(QPoint(1, 1), 4.0), Qt::NoButton);
    QCoreApplication::processEvents();
    PaintLog paints(&control);
    SignalLog log(&control);
    // A cell's region is 41 px square because it includes both of its grid lines. For example,
    // cell (1, 1) at zoom 4 covers x and y from 40 to 80 inclusive.
    const auto cellRect = [](int x, int y) { return QRect(x * 40, y * 40, 41, 41); };

    // A cursor move: the cell left and the cell entered.
    dragTo(&control, cellCentre(QPoint(5, 3), 4.0), Qt::NoButton);
    QCoreApplication::processEvents();
    QCOMPARE(paints.regions.size(), 1);
    // The two updates are merged into one paint event before processEvents delivers it, so the log
    // holds a single region covering both cells.
    QCOMPARE(paints.regions.first(), QRegion(cellRect(1, 1)) + cellRect(5, 3));

    // A pixel set under the cursor: its cell.
    paints.regions.clear();
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier,
                      cellCentre(QPoint(5, 3), 4.0).toPoint());
    QCoreApplication::processEvents();
    QVERIFY(glyph->isBitSet(5, 3));
    // The press sets a pixel under the cursor, which is already on (5, 3), so only that cell is
    // repainted.
    QCOMPARE(paints.regions, QList<QRegion> {QRegion(cellRect(5, 3))});

    // Dragging within the cell and back over it changes nothing: no repaint,
    // no signal.
    paints.regions.clear();
    log.entries.clear();
    dragTo(&control, cellCentre(QPoint(5, 3), 4.0) + QPointF(7, 3), Qt::LeftButton);
    dragTo(&control, cellCentre(QPoint(5, 3), 4.0), Qt::LeftButton);
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier,
                        cellCentre(QPoint(5, 3), 4.0).toPoint());
    QCoreApplication::processEvents();
    QVERIFY(paints.regions.isEmpty());
    QVERIFY(log.entries.isEmpty());
}

void TestFontEditControl::screenFollowsEdits_data()
{
    QTest::addColumn<float>("zoom");
    QTest::newRow("0.5") << 0.5f;
    QTest::newRow("1.5") << 1.5f;
    QTest::newRow("4") << 4.0f;
}

void TestFontEditControl::screenFollowsEdits()
{
    // After moves, strokes, undo and shifts, each repainting only part of the
    // canvas, the screen shows exactly the picture of the glyph.
    QFETCH(float, zoom);
    const auto font = patternFont(QSize(12, 9), 6);
    FontEditControl control(nullptr);
    control.setFont(font);
    zoomTo(&control, zoom);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    const auto at = [zoom](int x, int y) { return cellCentre(QPoint(x, y), zoom); };
    const auto check = [&](const QPoint& cursor, const char* step) {
        const QImage screen = onScreen(&control);
        QVERIFY2(screen.size() == control.size(), step);
        // Comparing the on-screen pixels with a freshly built full picture catches any cell a
        // partial repaint left stale.
        QVERIFY2(screen == editorImage(font, control, cursor), step);
    };

    dragTo(&control, at(4, 4), Qt::NoButton);
    check(QPoint(4, 4), "cursor moved");
    dragTo(&control, at(11, 0), Qt::NoButton);
    check(QPoint(11, 0), "cursor moved again");
    // The stroke goes from (0, 8) up to (11, 2), then straight down to (11, 8). The release
    // carries no buttons, as a real one does.
    sendMouse(&control, QEvent::MouseButtonPress, at(0, 8), Qt::LeftButton, Qt::LeftButton);
    dragTo(&control, at(11, 2), Qt::LeftButton);
    dragTo(&control, at(11, 8), Qt::LeftButton);
    sendMouse(&control, QEvent::MouseButtonRelease, at(11, 8), Qt::LeftButton, Qt::NoButton);
    check(QPoint(11, 8), "stroke");
    sendMouse(&control, QEvent::MouseButtonPress, at(11, 8), Qt::RightButton, Qt::RightButton);
    dragTo(&control, at(0, 0), Qt::RightButton);
    sendMouse(&control, QEvent::MouseButtonRelease, at(0, 0), Qt::RightButton, Qt::NoButton);
    check(QPoint(0, 0), "erasing stroke");
    // Undo takes back the erasing stroke. The shift and baseline that follow repaint the whole
    // glyph rather than single cells.
    control.undo();
    check(QPoint(0, 0), "undo");
    control.shiftGlyphRight();
    check(QPoint(0, 0), "shift");
    control.setBaseline(2);
    check(QPoint(0, 0), "baseline");
}

void TestFontEditControl::fastDragPaintsEveryCell_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("erase");

    for (float zoom : {0.5f, 1.0f, 4.0f, 8.0f}) {
        const QByteArray z = "zoom " + QByteArray::number(double(zoom)) + ", ";
        QTest::newRow(z + "horizontal") << zoom << QPoint(1, 5) << QPoint(18, 5) << false;
        QTest::newRow(z + "horizontal, leftwards")
            << zoom << QPoint(18, 7) << QPoint(0, 7) << false;
        QTest::newRow(z + "vertical") << zoom << QPoint(3, 0) << QPoint(3, 19) << false;
        QTest::newRow(z + "diagonal") << zoom << QPoint(0, 0) << QPoint(19, 19) << false;
        QTest::newRow(z + "diagonal, up and right")
            << zoom << QPoint(2, 17) << QPoint(14, 5) << false;
        // "Shallow" is a line with 19 steps across and 7 down, so the painted row may not simply
        // round toward either end.
        QTest::newRow(z + "shallow") << zoom << QPoint(0, 2) << QPoint(19, 9) << false;
        QTest::newRow(z + "steep, erasing") << zoom << QPoint(16, 19) << QPoint(9, 0) << true;
        QTest::newRow(z + "horizontal, erasing") << zoom << QPoint(19, 11) << QPoint(0, 11) << true;
    }
}

void TestFontEditControl::fastDragPaintsEveryCell()
{
    QFETCH(float, zoom);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, erase);

    boost::shared_ptr<Font> font(new Font);
    auto* glyph = new Glyph(0, QSize(20, 20));
    font->addGlyph(glyph);
    if (erase) {
        for (int x = 0; x < 20; ++x) {
            for (int y = 0; y < 20; ++y)
                glyph->setBit(unsigned(x), unsigned(y));
        }
    }
    const QString before = picture(*glyph);
    FontEditControl control(nullptr);
    control.setFont(font);
    zoomTo(&control, zoom);
    const Qt::MouseButton button = erase ? Qt::RightButton : Qt::LeftButton;
    SignalLog log(&control);

    // Press at one end, one move to the other, release.
    sendMouse(&control, QEvent::MouseButtonPress, cellCentre(from, zoom), button, button);
    dragTo(&control, cellCentre(to, zoom), button);
    sendMouse(&control, QEvent::MouseButtonRelease, cellCentre(to, zoom), button, Qt::NoButton);

    // One cell in each column (or row) the line crosses, each next to the
    // last, none farther than half a cell from the straight line.
    const QPoint delta = to - from;
    // The line is walked along its longer axis, one step per column or row. `steps` is that axis's
    // length, so a line has steps + 1 cells.
    const bool alongX = std::abs(delta.x()) >= std::abs(delta.y());
    const int steps = std::max(std::abs(delta.x()), std::abs(delta.y()));
    QList<QPoint> changed;
    for (int x = 0; x < 20; ++x) {
        for (int y = 0; y < 20; ++y) {
            if (glyph->isBitSet(unsigned(x), unsigned(y)) != erase)
                changed << QPoint(x, y);
        }
    }
    // Exactly steps + 1 changed cells, with one found at every major coordinate below, means one
    // cell per column (or row). Pigeonhole rules out a column with two.
    QCOMPARE(changed.size(), steps + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        // This is the exact line's minor coordinate at step i. For "shallow" (0, 2) to (19, 9) at
        // i = 10, ideal = 2 + 10 × 7 / 19 ≈ 5.68. Only row 6 lies within 0.5 of it, since row 5 is
        // 0.68 away.
        const double ideal = alongX ? from.y() + t * delta.y() : from.x() + t * delta.x();
        const int major =
            alongX ? from.x() + (delta.x() < 0 ? -i : i) : from.y() + (delta.y() < 0 ? -i : i);
        const auto found = std::find_if(changed.begin(), changed.end(), [&](const QPoint& cell) {
            return (alongX ? cell.x() : cell.y()) == major;
        });
        QVERIFY2(found != changed.end(), qPrintable(picture(*glyph)));
        const int minor = alongX ? found->y() : found->x();
        QVERIFY2(std::abs(minor - ideal) <= 0.5, qPrintable(picture(*glyph)));
    }
    // Shown once for the press, once for the move.
    QCOMPARE(log.entries.filter(QStringLiteral("image")), (QStringList {"image 0", "image 0"}));
    // The press made the step: shown, then undoable.
    QCOMPARE(log.entries.mid(0, 2), (QStringList {"image 0", "undo true"}));

    // The whole line is one step.
    QCOMPARE(control.document()->undoStack()->count(), 1);
    control.undo();
    QCOMPARE(picture(*glyph), before);
}

void TestFontEditControl::fastDragFromOutsideTheGlyph()
{
    const auto font = makeFont(1);
    Glyph* glyph = font->getGlyph(0);
    FontEditControl control(nullptr);
    control.setFont(font);
    zoomTo(&control, 2.0f); // cells of 20

    // From far left of the glyph to beyond its right edge, across row 3: the
    // cells on the glyph are painted, the rest is skipped.
    sendMouse(&control, QEvent::MouseButtonPress, QPointF(-200, 70), Qt::LeftButton,
              Qt::LeftButton);
    QVERIFY(!font->changed);
    dragTo(&control, QPointF(400, 70), Qt::LeftButton);
    // Then round the outside: nothing more.
    dragTo(&control, QPointF(400, -100), Qt::LeftButton);
    dragTo(&control, QPointF(-300, -100), Qt::LeftButton);
    // Nonsense coordinates come to no harm.
    dragTo(&control, QPointF(-1e12, 1e12), Qt::LeftButton);
    sendMouse(&control, QEvent::MouseButtonRelease, QPointF(-1e12, 1e12), Qt::LeftButton,
              Qt::NoButton);

    QCOMPARE(picture(*glyph),
             QStringLiteral("........\n........\n........\n########\n"
                            "........\n........\n........\n........\n"));
    // The stroke begun outside the glyph still produces one step.
    QCOMPARE(control.document()->undoStack()->count(), 1);
}

void TestFontEditControl::wheelZoomKeepsCellUnderPointer_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QPointF>("scrolled"); // share of each scroll bar's range
    QTest::addColumn<QPoint>("pointer"); // in the viewport
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("mustStay"); // false: may give way at the scroll limits

    const QPointF start(0, 0);
    const QPointF middle(0.5, 0.5);
    const QPointF end(1, 1);
    // The viewport is 300 x 200; the glyph 50 x 50 (501 px at zoom 1).
    QTest::newRow("in, 1, middle") << 1.0f << middle << QPoint(150, 100) << 120 << true;
    QTest::newRow("in, 1, top left") << 1.0f << start << QPoint(15, 16) << 120 << true;
    QTest::newRow("in, 1, bottom right") << 1.0f << end << QPoint(285, 185) << 120 << true;
    QTest::newRow("in, 2, near left edge") << 2.0f << middle << QPoint(2, 120) << 120 << true;
    QTest::newRow("in, 4, near right edge") << 4.0f << middle << QPoint(280, 30) << 120 << true;
    QTest::newRow("in, 7.5, scrolled to the end") << 7.5f << end << QPoint(200, 150) << 120 << true;
    QTest::newRow("in, 1.5, off centre")
        << 1.5f << QPointF(0.2, 0.7) << QPoint(77, 33) << 120 << true;
    QTest::newRow("out, 4, middle") << 4.0f << middle << QPoint(150, 100) << -120 << true;
    QTest::newRow("out, 8, off centre")
        << 8.0f << QPointF(0.3, 0.6) << QPoint(40, 170) << -120 << true;
    // These rows may give way. At the start there is nothing left to scroll, and at 0.5 the 251 px
    // canvas is narrower than 300, so it is centred by the spacers instead of scrolled.
    QTest::newRow("out, 2, at the start") << 2.0f << start << QPoint(250, 150) << -120 << false;
    QTest::newRow("out, 1, to centred") << 1.0f << middle << QPoint(100, 60) << -120 << false;
    QTest::newRow("in, 0.5, centred") << 0.5f << middle << QPoint(150, 100) << 120 << false;
}

void TestFontEditControl::wheelZoomKeepsCellUnderPointer()
{
    QFETCH(float, zoom);
    QFETCH(QPointF, scrolled);
    QFETCH(QPoint, pointer);
    QFETCH(int, delta);
    QFETCH(bool, mustStay);

    CanvasInScrollArea rig(makeFont(1), QSize(300, 200));
    QVERIFY(rig.show());
    // Resizing the glyph does not reach the control by itself. Handing the same glyph back through
    // setGlyph makes it adopt the new size.
    rig.canvas->glyph()->setSize(QSize(50, 50));
    rig.canvas->setGlyph(rig.canvas->glyph());
    zoomTo(rig.canvas, zoom);
    QCoreApplication::processEvents();
    QScrollBar* horizontal = rig.area.horizontalScrollBar();
    QScrollBar* vertical = rig.area.verticalScrollBar();
    // Scroll positions are given as shares of each bar's range. For example, 0.5 of a maximum of
    // 1061 is 531 after qRound.
    horizontal->setValue(qRound(horizontal->maximum() * scrolled.x()));
    vertical->setValue(qRound(vertical->maximum() * scrolled.y()));
    QVERIFY(rig.viewport()->rect().contains(pointer));
    const QPoint cell = rig.cellUnder(pointer);
    QVERIFY(QRect(0, 0, 50, 50).contains(cell));
    QSignalSpy zoomSpy(rig.canvas, &FontEditControl::zoomChanged);

    rig.wheelAt(pointer, delta);

    // One notch is one step of 0.5, and the canvas must already have the new size of 50 × s + 1
    // when the call returns.
    const float zoomed = zoom + (delta > 0 ? 0.5f : -0.5f);
    QCOMPARE(rig.canvas->zoom(), zoomed);
    QCOMPARE(zoomSpy.count(), 1);
    QCOMPARE(zoomSpy.first().first().toFloat(), zoomed);
    const int s = int(10 * zoomed);
    QCOMPARE(rig.canvas->size(), QSize(50 * s + 1, 50 * s + 1));
    // Settled at once: processing what is pending changes nothing more.
    const QPoint after = rig.cellUnder(pointer);
    // Pending events are processed and the cell is read again. A change here would mean a layout
    // or scroll that was deferred until after the zoom.
    QCoreApplication::processEvents();
    QCOMPARE(rig.cellUnder(pointer), after);
    if (mustStay)
        QCOMPARE(after, cell);
    else
        QVERIFY(after == cell || rig.scrolledToLimit());
}

void TestFontEditControl::zoomSlotsKeepVisibleCentre()
{
    CanvasInScrollArea rig(makeFont(1), QSize(300, 200));
    QVERIFY(rig.show());
    rig.canvas->glyph()->setSize(QSize(50, 50));
    rig.canvas->setGlyph(rig.canvas->glyph());
    zoomTo(rig.canvas, 2.0f);
    QCoreApplication::processEvents();
    rig.area.horizontalScrollBar()->setValue(333);
    rig.area.verticalScrollBar()->setValue(222);
    const QPoint centre = rig.viewport()->rect().center();
    const QPoint cell = rig.cellUnder(centre);
    QSignalSpy zoomSpy(rig.canvas, &FontEditControl::zoomChanged);

    // Slots have no pointer to anchor on, so they keep the viewport's centre on the same cell. 2.0
    // → 2.5 → 3.0 → 3.5 → 3.0 is four changes and four signals.
    rig.canvas->zoomIn();
    QCOMPARE(rig.canvas->zoom(), 2.5f);
    QCOMPARE(rig.cellUnder(centre), cell);
    rig.canvas->zoomIn();
    rig.canvas->zoomIn();
    QCOMPARE(rig.cellUnder(centre), cell);
    rig.canvas->zoomOut();
    QCOMPARE(rig.canvas->zoom(), 3.0f);
    QCOMPARE(rig.cellUnder(centre), cell);
    QCOMPARE(zoomSpy.count(), 4);
}

void TestFontEditControl::zoomLimitsAndSignal()
{
    FontEditControl control(nullptr);
    QSignalSpy zoomSpy(&control, &FontEditControl::zoomChanged);
    // Before a font the zoom changes too, and says so.
    control.zoomOut();
    QCOMPARE(control.zoom(), 0.5f);
    control.zoomOut();
    sendWheel(&control, -120);
    QCOMPARE(control.zoom(), 0.5f);
    QCOMPARE(zoomSpy.count(), 1);

    control.setFont(makeFont(1));
    QCOMPARE(control.size(), QSize(41, 41));
    zoomSpy.clear();
    for (int i = 0; i < 20; ++i)
        control.zoomIn();
    QCOMPARE(control.zoom(), 8.0f);
    QCOMPARE(control.size(), QSize(641, 641));
    // 0.5 to 8.0 is 15 steps of 0.5, so the other five zoomIn calls and the wheel at 8 emit
    // nothing.
    QCOMPARE(zoomSpy.count(), 15);
    sendWheel(&control, 120);
    QCOMPARE(zoomSpy.count(), 15);
    QCOMPARE(zoomSpy.last().first().toFloat(), 8.0f);
    sendWheel(&control, -120);
    QCOMPARE(zoomSpy.last().first().toFloat(), 7.5f);
}

void TestFontEditControl::fitToView_data()
{
    QTest::addColumn<QSize>("glyphSize");
    QTest::addColumn<QSize>("viewport");
    QTest::addColumn<float>("zoom"); // 0: the largest step that fits, worked out here

    QTest::newRow("5 x 8 in 700 x 800") << QSize(5, 8) << QSize(700, 800) << 8.0f;
    // Rows with 0 are worked out by the test. For example, 5 × 8 at 8 is 641 px high, too tall for
    // 500 with the margins.
    QTest::newRow("5 x 8 in 700 x 500") << QSize(5, 8) << QSize(700, 500) << 0.0f;
    // 641 px high at 8: the viewport holds it, not with the margins around it.
    QTest::newRow("5 x 8 in 700 x 650") << QSize(5, 8) << QSize(700, 650) << 7.5f;
    QTest::newRow("1 x 1, never above 8") << QSize(1, 1) << QSize(700, 500) << 8.0f;
    // At zoom 1, 50 cells make 501 px, over 500, so only 0.5 fits. At 0.5 the canvas is 251 px.
    QTest::newRow("50 x 50 in 700 x 500") << QSize(50, 50) << QSize(700, 500) << 0.5f;
    QTest::newRow("50 x 50 in 1200 x 1000") << QSize(50, 50) << QSize(1200, 1000) << 0.0f;
    QTest::newRow("wide in 700 x 500") << QSize(40, 3) << QSize(700, 500) << 0.0f;
    QTest::newRow("255 x 255, never below 0.5") << QSize(255, 255) << QSize(700, 500) << 0.5f;
}

void TestFontEditControl::fitToView()
{
    QFETCH(QSize, glyphSize);
    QFETCH(QSize, viewport);
    QFETCH(float, zoom);

    CanvasInScrollArea rig(makeFont(1), viewport);
    rig.canvas->glyph()->setSize(glyphSize);
    rig.canvas->setGlyph(rig.canvas->glyph());
    QVERIFY(rig.show());
    // With no frame and no scroll bars yet, the viewport takes the whole area, so the sizes in the
    // rows are viewport sizes.
    QCOMPARE(rig.area.maximumViewportSize(), viewport);
    // What the contents add around the canvas: the margins of their layout.
    const QMargins around = rig.area.widget()->layout()->contentsMargins();
    const QSize margins(around.left() + around.right(), around.top() + around.bottom());
    QVERIFY(margins.width() > 0 && margins.height() > 0);
    const auto fits = [&](float z) {
        // This mirrors the canvas size rule of cells × 10 × zoom + 1. For example, 5 × 8 at 7.5
        // gives 376 × 601.
        const QSize size(int(10.0f * float(glyphSize.width()) * z + 1.0f),
                         int(10.0f * float(glyphSize.height()) * z + 1.0f));
        return size.width() + margins.width() <= viewport.width() &&
            size.height() + margins.height() <= viewport.height();
    };
    if (zoom == 0.0f) {
        zoom = 8.0f;
        // Stepping down from 8 finds the largest step that fits with margins. The check after the
        // loop makes sure the row is not simply at a limit.
        while (zoom > 0.5f && !fits(zoom))
            zoom -= 0.5f;
        QVERIFY(zoom > 0.5f && zoom < 8.0f);
    }
    QSignalSpy zoomSpy(rig.canvas, &FontEditControl::zoomChanged);

    rig.canvas->fitToView();

    QCOMPARE(rig.canvas->zoom(), zoom);
    QCOMPARE(zoomSpy.count(), 1);
    QCOMPARE(zoomSpy.first().first().toFloat(), zoom);
    QCoreApplication::processEvents();
    if (fits(zoom)) {
        // Whole, without scroll bars; one step more would not be.
        QCOMPARE(rig.area.horizontalScrollBar()->maximum(), 0);
        QCOMPARE(rig.area.verticalScrollBar()->maximum(), 0);
        QVERIFY(rig.viewport()->rect().contains(
            QRect(rig.canvas->mapTo(rig.viewport(), QPoint(0, 0)), rig.canvas->size())));
        // The zoom chosen must be the largest that fits: either the top step, or one where the
        // next step up no longer fits.
        QVERIFY(zoom == 8.0f || !fits(zoom + 0.5f));
    } else {
        // When nothing fits, the lowest zoom is used even though scroll bars appear.
        QCOMPARE(zoom, 0.5f);
    }

    // Fitting again changes nothing and says nothing.
    rig.canvas->fitToView();
    QCOMPARE(zoomSpy.count(), 1);
}

void TestFontEditControl::fitToViewUsesLargestGlyph()
{
    const auto font = makeFont(2);
    font->getGlyph(0)->setSize(QSize(5, 8));
    font->getGlyph(1)->setSize(QSize(20, 30));
    CanvasInScrollArea rig(font, QSize(700, 500));
    QVERIFY(rig.show());
    // The shown glyph is the small 5 × 8 one, which alone would fit at a much higher zoom. The
    // result of 1.5 shows the fit is sized for glyph 1.
    QCOMPARE(rig.canvas->glyph(), font->getGlyph(0));

    rig.canvas->fitToView();

    // 30 rows fit 500 px (less the margins) at 1.5, not at 2.
    QCOMPARE(rig.canvas->zoom(), 1.5f);
}

void TestFontEditControl::fitToViewWaitsForTheWindow()
{
    CanvasInScrollArea rig(makeFont(1), QSize(700, 800));
    rig.canvas->glyph()->setSize(QSize(5, 8));
    rig.canvas->setGlyph(rig.canvas->glyph());
    QSignalSpy zoomSpy(rig.canvas, &FontEditControl::zoomChanged);

    // Before the area is shown there is no viewport size to fit to, so the zoom stays at 1.0. The
    // fit is applied when the window appears, giving a single signal.
    rig.canvas->fitToView();
    QCOMPARE(rig.canvas->zoom(), 1.0f);
    QVERIFY(rig.show());
    QCOMPARE(rig.canvas->zoom(), 8.0f);
    QCOMPARE(zoomSpy.count(), 1);

    // A zoom chosen before the window shows wins over a waiting fit.
    CanvasInScrollArea other(makeFont(1), QSize(700, 800));
    other.canvas->fitToView();
    // A zoomIn before the window appears drops the waiting fit, so showing leaves the zoom at 1.0
    // + 0.5.
    other.canvas->zoomIn();
    QVERIFY(other.show());
    QCOMPARE(other.canvas->zoom(), 1.5f);
}

void TestFontEditControl::fitFollowsTheWindowUntilZoomedByHand()
{
    CanvasInScrollArea rig(makeFont(1), QSize(300, 300));
    rig.canvas->glyph()->setSize(QSize(5, 8));
    rig.canvas->setGlyph(rig.canvas->glyph());
    rig.canvas->fitToView();
    QVERIFY(rig.show());
    const float small = rig.canvas->zoom();

    // The window takes its real size after it is shown (restored, maximised):
    // the glyph is fitted to it again.
    rig.area.resize(700, 800);
    // QTRY_COMPARE keeps processing events until the resize has been delivered and the refit has
    // run.
    QTRY_COMPARE(rig.canvas->zoom(), 8.0f);
    QVERIFY(small < 8.0f);

    // Once zoomed by hand, a resize leaves the zoom alone.
    rig.canvas->zoomOut();
    // After the manual zoomOut from 8.0 to 7.5, shrinking the window does not refit.
    rig.area.resize(300, 300);
    QCoreApplication::processEvents();
    QCOMPARE(rig.canvas->zoom(), 7.5f);
}

void TestFontEditControl::toolGetsThePointerInCells_data()
{
    QTest::addColumn<float>("zoom");
    for (float zoom : {0.5f, 1.0f, 4.0f, 8.0f})
        QTest::addRow("zoom %g", double(zoom)) << zoom;
}

void TestFontEditControl::toolGetsThePointerInCells()
{
    QFETCH(float, zoom);
    const auto font = makeFont(2);
    FontEditControl control(nullptr);
    control.setFont(font);
    zoomTo(&control, zoom);
    RecordingTool tool;
    control.setTool(&tool);
    QCOMPARE(control.tool(), &tool);

    const Qt::MouseButtons left = Qt::LeftButton;
    sendMouse(&control, QEvent::MouseButtonPress, cellCentre(QPoint(2, 3), zoom), Qt::LeftButton,
              left);
    dragTo(&control, cellCentre(QPoint(7, 0), zoom), left);
    // Beyond the glyph on either side: cells the glyph does not have.
    dragTo(&control, cellCentre(QPoint(11, 9), zoom), left);
    // At any zoom this point is 2.5 cells left and 1.5 cells down. The recorded text expects
    // "-2,1", and the tool receives it even though the glyph has no such cell.
    dragTo(&control, QPointF(-25 * zoom, 15 * zoom), left);
    sendMouse(&control, QEvent::MouseButtonRelease, cellCentre(QPoint(4, 4), zoom), Qt::LeftButton,
              Qt::NoButton);
    // A move without a button is the cursor's, not the tool's.
    dragTo(&control, cellCentre(QPoint(1, 1), zoom), Qt::NoButton);

    // The release reports the pressed button with no buttons held. The move without a button after
    // it does not reach the tool.
    QCOMPARE(
        tool.events,
        (QStringList {"press 2,3 button 1 buttons 1", "move 7,0 buttons 1", "move 11,9 buttons 1",
                      "move -2,1 buttons 1", "release 4,4 button 1 buttons 0"}));
    // The tool changed nothing, so nothing is to be undone.
    QCOMPARE(control.document()->undoStack()->count(), 0);

    // Null gives the pencil back.
    control.setTool(nullptr);
    QVERIFY(control.tool() != &tool);
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier,
                      cellCentre(QPoint(6, 6), zoom).toPoint());
    QVERIFY(font->getGlyph(0)->isBitSet(6, 6));
}

void TestFontEditControl::toolPushesOneStepOnRelease()
{
    const auto font = makeFont(2);
    FontEditControl control(nullptr);
    control.setFont(font);
    RecordingTool tool;
    tool.inkOnRelease = true;
    control.setTool(&tool);
    SignalLog log(&control);

    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, cellCentre(QPoint(1, 1)).toPoint());
    dragTo(&control, cellCentre(QPoint(2, 1)), Qt::LeftButton);
    dragTo(&control, cellCentre(QPoint(3, 2)), Qt::LeftButton);
    // Nothing is drawn before the release.
    QCOMPARE(picture(*font->getGlyph(0)).count(QLatin1Char('#')), 0);
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier,
                        cellCentre(QPoint(3, 2)).toPoint());

    const Glyph* glyph = font->getGlyph(0);
    QVERIFY(glyph->isBitSet(1, 1) && glyph->isBitSet(2, 1) && glyph->isBitSet(3, 2));
    QCOMPARE(control.document()->undoStack()->count(), 1);
    // The press in the glyph shows it, the step shows the change.
    QCOMPARE(log.entries, (QStringList {"image 0", "image 0", "undo true"}));
    QCOMPARE(renderedPixel(&control, cellCentre(QPoint(3, 2)).toPoint()), Black);
    control.undo();
    QCOMPARE(picture(*glyph).count(QLatin1Char('#')), 0);
    QVERIFY(renderedPixel(&control, cellCentre(QPoint(3, 2)).toPoint()) != Black);
}

void TestFontEditControl::toolPreviewIsShownAndTakenAway()
{
    const auto font = makeFont(1);
    Glyph* glyph = font->getGlyph(0);
    glyph->setBit(3, 3);
    FontEditControl control(nullptr);
    control.setFont(font);
    zoomTo(&control, 4.0f); // cells of 40
    PreviewTool tool;
    control.setTool(&tool);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QCoreApplication::processEvents();
    PaintLog paints(&control);
    // `at` gives a cell's centre at zoom 4 (cells of 40). The press at (7, 7) is outside every
    // previewed cell.
    const auto at = [](int x, int y) { return QPoint(x * 40 + 20, y * 40 + 20); };

    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, at(7, 7));
    QImage shown = onScreen(&control);
    // Only the cells the preview covers are painted again.
    const QRegion covered = QRegion(40, 40, 41, 41) + QRegion(120, 120, 41, 41) +
        QRegion(200, 200, 2 * 40 + 1, 2 * 40 + 1);
    QCOMPARE(paints.regions, QList<QRegion> {covered});
    QCOMPARE(shown.pixel(at(1, 1)), Black);
    QVERIFY(shown.pixel(at(3, 3)) != Black); // blank over the glyph's ink
    // x = 200 and x = 280 are the marquee's left and right edges at the height of row 5 and row 6,
    // so the outline is drawn on the grid lines around cells 5 to 6.
    QCOMPARE(shown.pixel(5 * 40, 5 * 40 + 20), QRgb(0xFF0080FF)); // the selection's outline
    QCOMPARE(shown.pixel(7 * 40, 6 * 40 + 20), QRgb(0xFF0080FF));
    QVERIFY(shown.pixel(at(5, 5)) != QRgb(0xFF0080FF)); // inside stays as it was
    // The glyph itself is untouched.
    QVERIFY(!glyph->isBitSet(1, 1) && glyph->isBitSet(3, 3));

    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier, at(7, 7));
    shown = onScreen(&control);
    // Releasing lets PreviewTool clear the preview, so the cells show the glyph again: (1, 1) is
    // blank, (3, 3) inked, and the marquee's line is plain grid again.
    QVERIFY(control.toolPreview().isEmpty());
    QVERIFY(shown.pixel(at(1, 1)) != Black);
    QCOMPARE(shown.pixel(at(3, 3)), Black);
    QCOMPARE(shown.pixel(5 * 40, 5 * 40 + 20), QRgb(0xFFFFFFFF)); // a grid line again
    QCOMPARE(control.document()->undoStack()->count(), 0);
}

void TestFontEditControl::gestureEndsWhenTheGlyphGoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("another glyph chosen") << QStringLiteral("choose");
    QTest::newRow("an undo under the gesture") << QStringLiteral("undo");
    QTest::newRow("another tool") << QStringLiteral("tool");
    QTest::newRow("another document") << QStringLiteral("document");
}

void TestFontEditControl::gestureEndsWhenTheGlyphGoes()
{
    QFETCH(QString, how);
    const auto font = makeFont(2);
    FontEditControl control(nullptr);
    control.setFont(font);
    // The shift gives the stack a step, so the "undo" row has something to undo while the gesture
    // is held.
    control.shiftGlyphDown(); // a step to undo
    PreviewTool tool;
    control.setTool(&tool);

    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, cellCentre(QPoint(2, 2)).toPoint());
    QVERIFY(tool.isActive());
    QVERIFY(!control.toolPreview().isEmpty());
    // The other document is created before the branch so it exists when setDocument is called with
    // it.
    FontDocument other(makeFont(1));
    if (how == QLatin1String("choose"))
        control.document()->setCurrentGlyph(font->getGlyph(1));
    else if (how == QLatin1String("undo"))
        control.undo();
    else if (how == QLatin1String("tool"))
        control.setTool(nullptr);
    else
        control.setDocument(&other);

    // Each of the four ways of taking the glyph or tool away must call the tool's cancel. The tool
    // then stops being active and the preview it set is cleared.
    QCOMPARE(tool.events.last(), QStringLiteral("cancel"));
    QVERIFY(!tool.isActive());
    QVERIFY(control.toolPreview().isEmpty());
}

// QTEST_MAIN supplies main(), which creates the application object and runs every private slot of
// the class.
QTEST_MAIN(TestFontEditControl)
#include "tst_fonteditcontrol.moc"
