// The canvas's drawing tools through real mouse and key events, at several
// zooms: where lines and rectangles land, where a fill stops, how a selection
// moves and is undone, the preview while dragging, and the columns beside a
// glyph whose pen guides fall beyond its bitmap.
#include "GlyphPicture.h"
#include "document/FontDocument.h"
#include "drawing/DrawingTool.h"
#include "drawing/SelectTool.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/FontEditControl.h"
#include "widgets/ImageFactory.h"

#include <QApplication>
#include <QGridLayout>
#include <QMargins>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Expected colour of a cell the preview or the glyph inks, read from the grabbed canvas.
const QRgb Black = 0xFF000000;
// Colours of the pen origin guide, the advance guide and the bitmap's frame lines, as read in
// penGuideMargins and penGuideMarginMapsClicks.
const QRgb PenOrigin = 0xFF00A000;
const QRgb Advance = 0xFFD000D0;
const QRgb Red = 0xFFFF0000;

using Cells = std::set<std::pair<int, int>>;

// One glyph (code 0) drawn as rows of '#' and '.'.
boost::shared_ptr<Font> fontOf(const QStringList& rows)
{
    // The bitmap's width comes from the first row, its height from the number of rows; any
    // character but '#' is left blank.
    boost::shared_ptr<Font> font(new Font);
    auto* glyph = new Glyph(0, QSize(int(rows.first().size()), int(rows.size())));
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] == QLatin1Char('#'))
                glyph->setBit(unsigned(x), unsigned(y));
        }
    }
    font->addGlyph(glyph);
    // Cleared after building, so a later check of font->changed sees only edits made through the
    // control.
    font->setChanged(false);
    return font;
}

// One glyph (code 0) of the given size, blank or all ink.
boost::shared_ptr<Font> plainFont(const QSize& size, bool ink = false)
{
    // Rows of '#' or '.' handed to fontOf, so both builders give the same glyph layout.
    QStringList rows;
    for (int y = 0; y < size.height(); ++y)
        rows << QString(size.width(), ink ? QLatin1Char('#') : QLatin1Char('.'));
    return fontOf(rows);
}

// The form the tests compare with picture(): every row, the last too, ends in a newline.
QString rowsText(const QStringList& rows)
{
    return rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The centre of a glyph cell in canvas coordinates; `left`: the columns the
// canvas shows left of the bitmap.
QPointF centreOf(const QPoint& cell, double zoom, int left = 0)
{
    // A cell is 10 pixels at zoom 1: at zoom 2.5 it is 25, and cell (3, 1) has its centre at
    // (87.5, 37.5); left = 2 moves it two cells right, to (137.5, 37.5).
    const double s = 10.0 * zoom;
    return QPointF((cell.x() + left) * s + s / 2, cell.y() * s + s / 2);
}

// The top-left corner of a cell: for cells left of or above the canvas the
// one point that lies in them whichever way the canvas rounds.
QPointF cornerOf(const QPoint& cell, double zoom)
{
    // Cell (-3, -2) at zoom 1 gives (-30, -20), which lies in that cell whether the canvas rounds
    // down or toward zero.
    const double s = 10.0 * zoom;
    return QPointF(cell.x() * s, cell.y() * s);
}

// Sent straight to the widget and handled before returning, so it works on a hidden canvas and
// needs no event loop.
void sendMouse(QWidget* widget, QEvent::Type type, const QPointF& position, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, position, widget->mapToGlobal(position), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Press at `from`, move through `via` to `to`, release there.
void drag(QWidget* widget, const QPointF& from, const QList<QPointF>& via, const QPointF& to,
          Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The press carries its button in both fields; moves carry NoButton with the button held; the
    // release clears the held buttons.
    sendMouse(widget, QEvent::MouseButtonPress, from, button, button, modifiers);
    for (const QPointF& point : via)
        sendMouse(widget, QEvent::MouseMove, point, Qt::NoButton, button, modifiers);
    // The end point also arrives as a move, so the tool sees it before the release.
    sendMouse(widget, QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
    sendMouse(widget, QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
}

// Steps until the zoom is at or above the target, then back while above it: from 1 toward 2.2 with
// steps 2 and 2.5 it ends on 2.
void zoomTo(FontEditControl* control, float zoom)
{
    while (control->zoom() < zoom)
        control->zoomIn();
    while (control->zoom() > zoom)
        control->zoomOut();
}

// Tools are matched by their id string; nullptr when none has it.
DrawingTool* toolNamed(FontEditControl& control, const char* id)
{
    for (DrawingTool* tool : control.tools()) {
        if (qstrcmp(tool->id(), id) == 0)
            return tool;
    }
    return nullptr;
}

// The cells whose state differs between two pictures of one size.
Cells differences(const QString& before, const Glyph& glyph)
{
    Cells cells;
    const QStringList rows = before.split(QLatin1Char('\n'));
    for (int y = 0; y < glyph.size.height(); ++y) {
        for (int x = 0; x < glyph.size.width(); ++x) {
            if ((rows[y][x] == QLatin1Char('#')) != glyph.isBitSet(unsigned(x), unsigned(y)))
                cells.insert({x, y});
        }
    }
    // Ordered by x, then y, as cellsText prints them.
    return cells;
}

QString cellsText(const Cells& cells)
{
    // Used only in failure messages, listing every changed cell.
    QStringList parts;
    for (const auto& [x, y] : cells)
        parts << QStringLiteral("(%1, %2)").arg(x).arg(y);
    return parts.join(QLatin1Char(' '));
}

// The pixel a shown widget has on screen.
QRgb pixelOf(QWidget* widget, const QPointF& position)
{
    // grab() renders the widget into a pixmap; the position is rounded to the nearest pixel.
    return widget->grab().toImage().pixel(position.toPoint());
}

// The regions of the paint events a widget receives.
struct PaintLog : QObject
{
    // Filled by the filter; the tests read it after processEvents has delivered the paints.
    QList<QRegion> regions;

    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent*>(event)->region();
        // Returning false lets each paint event reach the widget as usual.
        return false;
    }
};

// At 0.5 a cell is 5 pixels, at 8 it is 80.
const QList<float> Zooms {0.5f, 1.0f, 2.5f, 8.0f};

QByteArray zoomName(float zoom)
{
    // Prefix of the data row names, such as "zoom 2.5, ".
    return "zoom " + QByteArray::number(double(zoom)) + ", ";
}

} // namespace

class TestDrawingTools : public QObject
{
    Q_OBJECT

private slots:
    void toolsHaveTheirKeys();
    void lineEndsWherePressedAndReleased_data();
    void lineEndsWherePressedAndReleased();
    void rectangleSpansPressAndRelease_data();
    void rectangleSpansPressAndRelease();
    void shapePreviewGoesWithEscape_data();
    void shapePreviewGoesWithEscape();
    void shapePreviewRepaintsWhatItCovers();
    void shiftDuringTheDragFillsTheRectangle();
    void fillStopsAtInk_data();
    void fillStopsAtInk();
    void selectionMovedByMouse_data();
    void selectionMovedByMouse();
    void selectionMovedByKeys_data();
    void selectionMovedByKeys();
    void floatingPixelsUncoverWhatTheyPass();
    void clickOutsideDropsTheSelection();
    void deleteClearsTheSelection();
    void undoWhileFloatingTakesTheMoveBack();
    void pasteFloatsAtPointerOrTopLeftOfView();
    void otherGlyphPutsTheSelectionDown();
    void penGuideMargins_data();
    void penGuideMargins();
    void penGuideMarginMapsClicks_data();
    void penGuideMarginMapsClicks();
    void fitCountsPenGuideMargins();
};

// Tools are listed in a fixed order, each with a one-letter shortcut that its tool tip names in
// parentheses.
void TestDrawingTools::toolsHaveTheirKeys()
{
    FontEditControl control(nullptr);
    QStringList keys;
    QStringList ids;
    for (DrawingTool* tool : control.tools()) {
        keys << tool->shortcut().toString();
        ids << QLatin1String(tool->id());
        QVERIFY(tool->toolTip().contains(QStringLiteral("(%1)").arg(keys.last())));
    }
    QCOMPARE(ids, (QStringList {"pencil", "line", "rectangle", "fill", "select"}));
    QCOMPARE(keys, (QStringList {"P", "L", "R", "F", "S"}));
    QVERIFY(toolNamed(control, "rectangle")->toolTip().contains(QLatin1String("Shift")));
    // A new control starts with the pencil.
    QCOMPARE(control.tool(), toolNamed(control, "pencil"));

    QSignalSpy chosen(&control, &FontEditControl::toolChanged);
    control.setTool(toolNamed(control, "line"));
    // Choosing the current tool again emits nothing.
    control.setTool(toolNamed(control, "line"));
    // nullptr goes back to the pencil, which is a change, so the spy ends with two signals and the
    // last carries the pencil.
    control.setTool(nullptr);
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.last().first().value<DrawingTool*>(), toolNamed(control, "pencil"));
}

// Rows are repeated for each zoom, so rounding at 5 and at 25 pixels a cell is covered too.
void TestDrawingTools::lineEndsWherePressedAndReleased_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QPointF>("from"); // in cells, may lie beyond the glyph
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QList<QPointF>>("via");
    QTest::addColumn<bool>("erase");

    // A glyph of 16 x 12. Points are cell centres unless they lie left of
    // or above the glyph (then cell corners).
    for (float zoom : Zooms) {
        const QByteArray z = zoomName(zoom);
        QTest::newRow(z + "shallow, down and right")
            << zoom << QPointF(1, 2) << QPointF(14, 7) << QList<QPointF> {} << false;
        QTest::newRow(z + "steep, up and left")
            << zoom << QPointF(12, 11) << QPointF(9, 0) << QList<QPointF> {} << false;
        QTest::newRow(z + "the path between does not count")
            << zoom << QPointF(3, 9) << QPointF(13, 3)
            << QList<QPointF> {{0, 0}, {15, 11}, {7, 7}} << false;
        QTest::newRow(z + "one cell") << zoom << QPointF(5, 5) << QPointF(5, 5)
                                      << QList<QPointF> {{9, 9}} << false;
        // Erasing starts from an all-ink glyph, so the erased cells are the differences.
        QTest::newRow(z + "erasing") << zoom << QPointF(15, 1) << QPointF(0, 10)
                                     << QList<QPointF> {} << true;
        QTest::newRow(z + "ends beyond the right edge: clipped")
            << zoom << QPointF(4, 4) << QPointF(23, 9) << QList<QPointF> {} << false;
        QTest::newRow(z + "ends beyond the bottom edge: clipped")
            << zoom << QPointF(2, 2) << QPointF(9, 30) << QList<QPointF> {} << false;
        QTest::newRow(z + "ends above and left: clipped")
            << zoom << QPointF(11, 9) << QPointF(-4, -3) << QList<QPointF> {} << false;
        QTest::newRow(z + "erasing, ends beyond the glyph")
            << zoom << QPointF(8, 6) << QPointF(40, 0) << QList<QPointF> {} << true;
    }
}

void TestDrawingTools::lineEndsWherePressedAndReleased()
{
    QFETCH(float, zoom);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QList<QPointF>, via);
    QFETCH(bool, erase);

    const QSize size(16, 12);
    // An erase row starts from all ink, so whatever the right button clears shows up in
    // differences().
    const auto font = plainFont(size, erase);
    Glyph* glyph = font->getGlyph(0);
    const QString before = picture(*glyph);
    FontEditControl control(nullptr);
    control.setFont(font);
    zoomTo(&control, zoom);
    control.setTool(toolNamed(control, "line"));
    // toPoint rounds the cell; negative cells use the corner because their centre could land in
    // the neighbouring cell.
    const auto at = [zoom](const QPointF& cell) {
        const QPoint c = cell.toPoint();
        return c.x() < 0 || c.y() < 0 ? cornerOf(c, zoom) : centreOf(c, zoom);
    };
    QList<QPointF> path;
    for (const QPointF& cell : via)
        path << at(cell);

    // The right button erases, the left draws.
    drag(&control, at(from), path, at(to), erase ? Qt::RightButton : Qt::LeftButton);

    // One cell in each column (or row) the line crosses within the glyph,
    // none farther than half a cell from the straight line between the two
    // cells; both ends where they lie in the glyph; nothing else.
    const Cells changed = differences(before, *glyph);
    const QPoint a = from.toPoint();
    const QPoint b = to.toPoint();
    const QPoint delta = b - a;
    // The line steps along its longer axis: from (1, 2) to (14, 7) dx = 13 and dy = 5, so one cell
    // per column.
    const bool alongX = std::abs(delta.x()) >= std::abs(delta.y());
    const QRect inside(QPoint(0, 0), size);
    const auto major = [alongX](int x, int y) { return alongX ? x : y; };
    std::set<int> majors;
    for (const auto& [x, y] : changed) {
        // A second changed cell in one column (or row) fails the test.
        QVERIFY2(majors.insert(major(x, y)).second, qPrintable(cellsText(changed)));
        const int steps = std::max(std::abs(delta.x()), std::abs(delta.y()));
        // For cell x = 8 on that line t = 7 / 13, about 0.54; steps is 0 only for the one-cell
        // line, where t is 0.
        const double t = steps == 0 ? 0.0 : double(major(x, y) - major(a.x(), a.y())) /
                (alongX ? delta.x() : delta.y());
        // No cell before the start or past the end, so the via points leave no trace.
        QVERIFY2(t >= 0.0 && t <= 1.0, qPrintable(cellsText(changed)));
        // There the ideal y is 2 + 0.54 * 5, about 4.69, so only y = 5 passes, being within half a
        // cell.
        const double ideal = alongX ? a.y() + t * delta.y() : a.x() + t * delta.x();
        QVERIFY2(std::abs((alongX ? y : x) - ideal) <= 0.5, qPrintable(cellsText(changed)));
    }
    // Every column (or row) whose point of the line lies well inside the
    // glyph has its cell.
    const int steps = std::max(std::abs(delta.x()), std::abs(delta.y()));
    // Points of the line are checked only well inside the glyph, a cell from every edge, so
    // clipping and rounding at the border cannot make a false failure.
    for (int i = 0; i <= steps; ++i) {
        const double t = steps == 0 ? 0.0 : double(i) / steps;
        const QPointF point(a.x() + t * delta.x(), a.y() + t * delta.y());
        // For the glyph of 16 x 12 that inner rectangle runs from (1, 1) to (15, 11); points of
        // the line clipped beyond it are skipped.
        if (QRectF(inside).adjusted(1, 1, -1, -1).contains(point))
            QVERIFY2(majors.count(alongX ? qRound(point.x()) : qRound(point.y())),
                     qPrintable(cellsText(changed)));
    }
    // An end counts only where it lies in the glyph; a clipped end leaves no cell.
    if (inside.contains(a))
        QVERIFY2(changed.count({a.x(), a.y()}), qPrintable(cellsText(changed)));
    if (inside.contains(b))
        QVERIFY2(changed.count({b.x(), b.y()}), qPrintable(cellsText(changed)));
    QVERIFY(!changed.empty());

    // One step, undone whole.
    QUndoStack* stack = control.document()->undoStack();
    // The whole line is one undo step named "Line", and undoing it restores the picture.
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Line"));
    stack->undo();
    QCOMPARE(picture(*glyph), before);
    // The preview is gone once the drag has ended.
    QVERIFY(control.toolPreview().isEmpty());
}

void TestDrawingTools::rectangleSpansPressAndRelease_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("erase");

    // The same rectangles at every zoom.
    for (float zoom : Zooms) {
        const QByteArray z = zoomName(zoom);
        QTest::newRow(z + "outline") << zoom << QPoint(2, 1) << QPoint(9, 6) << false << false;
        QTest::newRow(z + "outline, dragged up and left")
            << zoom << QPoint(11, 10) << QPoint(4, 3) << false << false;
        QTest::newRow(z + "filled with Shift")
            << zoom << QPoint(3, 8) << QPoint(13, 2) << true << false;
        QTest::newRow(z + "erasing the outline")
            << zoom << QPoint(1, 1) << QPoint(14, 10) << false << true;
        QTest::newRow(z + "erasing, filled") << zoom << QPoint(5, 4) << QPoint(7, 9) << true << true;
        QTest::newRow(z + "one row") << zoom << QPoint(2, 5) << QPoint(12, 5) << false << false;
        QTest::newRow(z + "beyond the right and bottom edges: clipped")
            << zoom << QPoint(6, 5) << QPoint(25, 17) << false << false;
        QTest::newRow(z + "beyond the top and left edges: clipped")
            << zoom << QPoint(9, 7) << QPoint(-3, -2) << false << false;
        // From (-2, 6) to (8, 30): columns 0 to 8 of rows 6 to 11 are filled, the rest cut off.
        QTest::newRow(z + "filled, beyond two edges")
            << zoom << QPoint(-2, 6) << QPoint(8, 30) << true << false;
    }
}

void TestDrawingTools::rectangleSpansPressAndRelease()
{
    QFETCH(float, zoom);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, filled);
    QFETCH(bool, erase);

    const QSize size(16, 12);
    const auto font = plainFont(size, erase);
    Glyph* glyph = font->getGlyph(0);
    const QString before = picture(*glyph);
    FontEditControl control(nullptr);
    control.setFont(font);
    zoomTo(&control, zoom);
    control.setTool(toolNamed(control, "rectangle"));
    const auto at = [zoom](const QPoint& cell) {
        return cell.x() < 0 || cell.y() < 0 ? cornerOf(cell, zoom) : centreOf(cell, zoom);
    };

    // The path swept through the corners of the glyph; only press and release decide the
    // rectangle.
    drag(&control, at(from), {at(QPoint(0, 0)), at(QPoint(15, 11))}, at(to),
         erase ? Qt::RightButton : Qt::LeftButton,
         filled ? Qt::ShiftModifier : Qt::NoModifier);

    // The two corners in either order make the same rectangle.
    const int left = std::min(from.x(), to.x());
    const int right = std::max(from.x(), to.x());
    const int top = std::min(from.y(), to.y());
    const int bottom = std::max(from.y(), to.y());
    Cells expected;
    // Only glyph cells are expected, so edges beyond the glyph are not drawn: (6, 5) to (25, 17)
    // leaves row 5 from column 6 and column 6 from row 5.
    for (int x = 0; x < size.width(); ++x) {
        for (int y = 0; y < size.height(); ++y) {
            const bool in = x >= left && x <= right && y >= top && y <= bottom;
            const bool edge = x == left || x == right || y == top || y == bottom;
            if (in && (filled || edge))
                expected.insert({x, y});
        }
    }
    const Cells changed = differences(before, *glyph);
    QVERIFY2(changed == expected, qPrintable(picture(*glyph)));

    QUndoStack* stack = control.document()->undoStack();
    QCOMPARE(stack->count(), 1);
    // The undo text tells the filled and the outline rectangle apart.
    QCOMPARE(stack->undoText(),
             filled ? QStringLiteral("Filled rectangle") : QStringLiteral("Rectangle"));
    stack->undo();
    QCOMPARE(picture(*glyph), before);
    // Redo applies the same cells again.
    stack->redo();
    QCOMPARE(differences(before, *glyph), expected);
}

void TestDrawingTools::shapePreviewGoesWithEscape_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QByteArray>("tool");
    for (float zoom : Zooms) {
        QTest::newRow(zoomName(zoom) + "line") << zoom << QByteArray("line");
        QTest::newRow(zoomName(zoom) + "rectangle") << zoom << QByteArray("rectangle");
    }
}

void TestDrawingTools::shapePreviewGoesWithEscape()
{
    QFETCH(float, zoom);
    QFETCH(QByteArray, tool);

    // An 8 x 8 glyph with one ink cell at (3, 3), kept black after the preview is cleared.
    const auto font = fontOf({"........", "........", "........", "...#....", "........",
                              "........", "........", "........"});
    Glyph* glyph = font->getGlyph(0);
    const QString before = picture(*glyph);
    FontEditControl control(nullptr);
    control.setFont(font);
    zoomTo(&control, zoom);
    control.setTool(toolNamed(control, tool.constData()));
    // Shown, so the grabbed pixels are what the canvas paints.
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    // Colours of two blank cells before the drag, compared with those after the preview is
    // cleared.
    const QRgb blank = pixelOf(&control, centreOf(QPoint(6, 1), zoom));
    const QRgb grey = pixelOf(&control, centreOf(QPoint(7, 7), zoom));
    // Neither reads as Black, so a later Black there can only come from the preview.
    QVERIFY(blank != Black && grey != Black);
    QSignalSpy images(&control, &FontEditControl::imageChanged);

    // Dragged from (1, 1) to (6, 1), the shape shows over the glyph...
    sendMouse(&control, QEvent::MouseButtonPress, centreOf(QPoint(1, 1), zoom), Qt::LeftButton,
              Qt::LeftButton);
    sendMouse(&control, QEvent::MouseMove, centreOf(QPoint(6, 1), zoom), Qt::NoButton,
              Qt::LeftButton);
    // The end and a middle cell of the row from (1, 1) to (6, 1) show ink, for the line and the
    // rectangle alike.
    QCOMPARE(pixelOf(&control, centreOf(QPoint(6, 1), zoom)), Black);
    QCOMPARE(pixelOf(&control, centreOf(QPoint(3, 1), zoom)), Black);
    // ...and not in it: nothing pushed, nothing said.
    QCOMPARE(picture(*glyph), before);
    QCOMPARE(control.document()->undoStack()->count(), 0);
    QCOMPARE(images.count(), 1); // the press inside the glyph, as ever
    QVERIFY(!font->changed);

    // Escape takes it away; the rest of the drag and the release do nothing.
    control.setFocus();
    QTest::keyClick(&control, Qt::Key_Escape);
    QVERIFY(control.toolPreview().isEmpty());
    QCOMPARE(pixelOf(&control, centreOf(QPoint(6, 1), zoom)), blank);
    // The glyph's own ink still shows once the preview is gone.
    QCOMPARE(pixelOf(&control, centreOf(QPoint(3, 3), zoom)), Black);
    sendMouse(&control, QEvent::MouseMove, centreOf(QPoint(7, 7), zoom), Qt::NoButton,
              Qt::LeftButton);
    sendMouse(&control, QEvent::MouseButtonRelease, centreOf(QPoint(7, 7), zoom), Qt::LeftButton,
              Qt::NoButton);
    QVERIFY(control.toolPreview().isEmpty());
    QCOMPARE(picture(*glyph), before);
    QCOMPARE(control.document()->undoStack()->count(), 0);
    // (7, 7), where the drag ended, keeps its earlier colour.
    QCOMPARE(pixelOf(&control, centreOf(QPoint(7, 7), zoom)), grey);

    // A release that went elsewhere ends the drag the same way.
    sendMouse(&control, QEvent::MouseButtonPress, centreOf(QPoint(1, 1), zoom), Qt::LeftButton,
              Qt::LeftButton);
    // A move that reports no buttons held while the tool is dragging means the release went
    // elsewhere.
    sendMouse(&control, QEvent::MouseMove, centreOf(QPoint(5, 5), zoom), Qt::NoButton,
              Qt::LeftButton);
    QVERIFY(!control.toolPreview().isEmpty());
    sendMouse(&control, QEvent::MouseMove, centreOf(QPoint(5, 6), zoom), Qt::NoButton,
              Qt::NoButton);
    QVERIFY(control.toolPreview().isEmpty());
    QCOMPARE(picture(*glyph), before);
    QCOMPARE(control.document()->undoStack()->count(), 0);
}

// After one move of the line's end, the repaints must cover the cells the line leaves and enters,
// and nothing beyond the rows between its ends.
void TestDrawingTools::shapePreviewRepaintsWhatItCovers()
{
    const auto font = plainFont(QSize(30, 30));
    FontEditControl control(nullptr);
    control.setFont(font);
    zoomTo(&control, 2.0f); // cells of 20
    control.setTool(toolNamed(control, "line"));
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    // A run of cells in pixels, with one more pixel for the closing grid line: cells(12, 5, 1, 1)
    // is QRect(240, 100, 21, 21).
    const auto cells = [](int left, int top, int width, int height) {
        return QRect(left * 20, top * 20, width * 20 + 1, height * 20 + 1);
    };

    sendMouse(&control, QEvent::MouseButtonPress, centreOf(QPoint(2, 4), 2.0), Qt::LeftButton,
              Qt::LeftButton);
    sendMouse(&control, QEvent::MouseMove, centreOf(QPoint(12, 4), 2.0), Qt::NoButton,
              Qt::LeftButton);
    // Delivers the paints of the first move before logging starts, so only the second move's
    // paints are counted.
    QCoreApplication::processEvents();
    PaintLog paints(&control);

    // The end moves down a row: the cells of the line before and after, no
    // more than the two rows between its ends (the cursor's cell aside).
    sendMouse(&control, QEvent::MouseMove, centreOf(QPoint(12, 5), 2.0), Qt::NoButton,
              Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!paints.regions.isEmpty());
    QRegion painted;
    for (const QRegion& region : paints.regions)
        painted += region;
    // Rows 4 and 5 from column 2 to 12: every cell of the line from (2, 4) to (12, 4) or to (12,
    // 5).
    const QRegion allowed = QRegion(cells(2, 4, 11, 2)) + cells(12, 4, 1, 1);
    QVERIFY((painted - allowed).isEmpty());
    // Each cell is shrunk by a pixel, so only its inside, not the shared grid lines, must be
    // repainted.
    QVERIFY(painted.contains(cells(12, 5, 1, 1).adjusted(1, 1, -1, -1)));
    // On the new line column 11 falls at y = 4.9, so row 5, and the old line's cell (11, 4) must
    // be repainted to clear it.
    QVERIFY(painted.contains(cells(11, 4, 1, 1).adjusted(1, 1, -1, -1)));
}

void TestDrawingTools::shiftDuringTheDragFillsTheRectangle()
{
    const auto font = plainFont(QSize(6, 6));
    Glyph* glyph = font->getGlyph(0);
    FontEditControl control(nullptr);
    control.setFont(font);
    control.setTool(toolNamed(control, "rectangle"));
    control.setFocus();
    // The checks read 1 for a cell the preview inks and -1 for the outline's inside, which it
    // leaves alone.
    const auto shown = [&control](int x, int y) { return control.toolPreview().cell(x, y); };

    sendMouse(&control, QEvent::MouseButtonPress, centreOf(QPoint(1, 1), 1.0), Qt::LeftButton,
              Qt::LeftButton);
    sendMouse(&control, QEvent::MouseMove, centreOf(QPoint(4, 4), 1.0), Qt::NoButton,
              Qt::LeftButton);
    QCOMPARE(shown(2, 2), -1);
    QCOMPARE(shown(1, 2), 1);
    // Shift down without moving: filled; up again: the outline.
    QTest::keyPress(&control, Qt::Key_Shift);
    QCOMPARE(shown(2, 2), 1);
    QTest::keyRelease(&control, Qt::Key_Shift);
    QCOMPARE(shown(2, 2), -1);
    // Released with Shift held, as the modifier on the release shows, the rectangle is drawn
    // filled.
    QTest::keyPress(&control, Qt::Key_Shift);
    sendMouse(&control, QEvent::MouseButtonRelease, centreOf(QPoint(4, 4), 1.0), Qt::LeftButton,
              Qt::NoButton, Qt::ShiftModifier);
    QTest::keyRelease(&control, Qt::Key_Shift);
    // The filled rectangle covers cells (1, 1) to (4, 4).
    QCOMPARE(picture(*glyph),
             QStringLiteral("......\n.####.\n.####.\n.####.\n.####.\n......\n"));
    QCOMPARE(control.document()->undoStack()->count(), 1);
}

void TestDrawingTools::fillStopsAtInk_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<bool>("erase");
    QTest::addColumn<QStringList>("filled"); // empty: nothing changes

    // The box's ring of ink splits its inside from the blank around it.
    const QStringList box {"........", ".######.", ".#....#.", ".#....#.", ".#....#.",
                           ".######.", "........"};
    const QStringList diamond {"....#....", "...#.#...", "..#...#..", ".#.....#.",
                               "..#...#..", "...#.#...", "....#....", "........."};
    const QStringList twoShapes {"##......", "##......", "..##....", "..##....", "........"};
    for (float zoom : Zooms) {
        const QByteArray z = zoomName(zoom);
        QTest::newRow(z + "inside a box")
            << zoom << box << QPoint(3, 3) << false
            << QStringList {"........", ".######.", ".######.", ".######.", ".######.",
                            ".######.", "........"};
        QTest::newRow(z + "round a box") << zoom << box << QPoint(0, 6) << false
                                         << QStringList {"########", "########", "##....##",
                                                         "##....##", "##....##", "########",
                                                         "########"};
        // The diamond's edge cells touch only at corners; the fill spreads only across shared
        // sides, so it stays inside.
        QTest::newRow(z + "diagonal gaps do not leak")
            << zoom << diamond << QPoint(4, 3) << false
            << QStringList {"....#....", "...###...", "..#####..", ".#######.", "..#####..",
                            "...###...", "....#....", "........."};
        // The two blocks touch only at a corner, from (1, 1) to (2, 2), so clearing the first
        // leaves the second.
        QTest::newRow(z + "erasing stops at blank pixels")
            << zoom << twoShapes << QPoint(1, 0) << true
            << QStringList {"........", "........", "..##....", "..##....", "........"};
        // A fill on a cell that already has its colour changes nothing and pushes no step.
        QTest::newRow(z + "ink on ink: nothing")
            << zoom << box << QPoint(1, 1) << false << QStringList {};
        QTest::newRow(z + "blank on blank: nothing")
            << zoom << box << QPoint(3, 3) << true << QStringList {};
    }
}

void TestDrawingTools::fillStopsAtInk()
{
    QFETCH(float, zoom);
    QFETCH(QStringList, rows);
    QFETCH(QPoint, cell);
    QFETCH(bool, erase);
    QFETCH(QStringList, filled);

    const auto font = fontOf(rows);
    Glyph* glyph = font->getGlyph(0);
    FontEditControl control(nullptr);
    control.setFont(font);
    zoomTo(&control, zoom);
    control.setTool(toolNamed(control, "fill"));
    const Qt::MouseButton button = erase ? Qt::RightButton : Qt::LeftButton;

    // Clicked with QTest at the rounded centre of the cell.
    QTest::mouseClick(&control, button, Qt::NoModifier, centreOf(cell, zoom).toPoint());

    QUndoStack* stack = control.document()->undoStack();
    // No change: the picture is as built and the stack stays empty.
    if (filled.isEmpty()) {
        QCOMPARE(picture(*glyph), rowsText(rows));
        QCOMPARE(stack->count(), 0);
        return;
    }
    QCOMPARE(picture(*glyph), rowsText(filled));
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Fill"));
    stack->undo();
    QCOMPARE(picture(*glyph), rowsText(rows));
}

// Each row selects a marquee, drags it by the offset from grab to drop, then checks the picture
// after it is put down.
void TestDrawingTools::selectionMovedByMouse_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QPoint>("corner");   // the marquee from here...
    QTest::addColumn<QPoint>("opposite"); // ...to here
    QTest::addColumn<QPoint>("grab");     // then dragged from here...
    QTest::addColumn<QPoint>("drop");     // ...to here
    QTest::addColumn<QStringList>("moved");

    // Parts of a 7 moved: the pixels they land on are covered, blank ones
    // too, and where they were is blank.
    for (float zoom : Zooms) {
        const QByteArray z = zoomName(zoom);
        // From (1, 0) to (5, 2) moved by (3, 1): the block's blank cell from (1, 2) lands on (4,
        // 3) and clears its ink, while (4, 4) stays.
        QTest::newRow(z + "down and right")
            << zoom << QPoint(1, 0) << QPoint(5, 2) << QPoint(3, 1) << QPoint(6, 2)
            << QStringList {"..........", "....#####.", "........#.", ".......#..",
                            "....#.....", "..........", "..........", "#........."};
        QTest::newRow(z + "marquee dragged backwards, moved up and left")
            << zoom << QPoint(5, 5) << QPoint(3, 3) << QPoint(4, 4) << QPoint(2, 2)
            << QStringList {".#####....", "..#..#....", "..#.#.....", "..........",
                            "..........", "..........", "..........", "#........."};
        // The block moves by (-3, 2): (4, 4) lands on (1, 6), and (0, 7) would land at (-3, 9) and
        // is lost.
        QTest::newRow(z + "partly off the glyph: the rest is cut off")
            << zoom << QPoint(0, 4) << QPoint(6, 7) << QPoint(4, 5) << QPoint(1, 7)
            << QStringList {".#####....", ".....#....", "....#.....", "....#.....",
                            "..........", "..........", ".#........", ".........."};
    }
}

void TestDrawingTools::selectionMovedByMouse()
{
    QFETCH(float, zoom);
    QFETCH(QPoint, corner);
    QFETCH(QPoint, opposite);
    QFETCH(QPoint, grab);
    QFETCH(QPoint, drop);
    QFETCH(QStringList, moved);

    const QStringList seven {".#####....", ".....#....", "....#.....", "....#.....",
                             "....#.....", "..........", "..........", "#........."};
    const auto font = fontOf(seven);
    Glyph* glyph = font->getGlyph(0);
    FontEditControl control(nullptr);
    control.setFont(font);
    zoomTo(&control, zoom);
    control.setTool(toolNamed(control, "select"));
    QSignalSpy selections(&control, &FontEditControl::selectionChanged);
    QUndoStack* stack = control.document()->undoStack();

    drag(&control, centreOf(corner, zoom), {}, centreOf(opposite, zoom));
    QVERIFY(control.hasSelection());
    QCOMPARE(selections.count(), 1);
    // The marquee spans both corners whichever way it was dragged.
    QCOMPARE(control.toolPreview().marqueeCells(),
             QRect(QPoint(std::min(corner.x(), opposite.x()), std::min(corner.y(), opposite.y())),
                   QPoint(std::max(corner.x(), opposite.x()),
                          std::max(corner.y(), opposite.y()))));
    // Selecting alone pushes no step.
    QCOMPARE(stack->count(), 0);

    // Moved in two drags, through cells off the glyph, then put down.
    const QPoint halfway = grab + (drop - grab) / 2;
    drag(&control, centreOf(grab, zoom), {centreOf(QPoint(-3, 30), zoom)},
         centreOf(halfway, zoom));
    drag(&control, centreOf(halfway, zoom), {centreOf(QPoint(20, -5), zoom)},
         centreOf(drop, zoom));
    control.setFocus();
    QTest::keyClick(&control, Qt::Key_Escape);
    QVERIFY(!control.hasSelection());
    // Putting down emits the second selectionChanged.
    QCOMPARE(selections.count(), 2);
    QVERIFY(control.toolPreview().isEmpty());

    QCOMPARE(picture(*glyph), rowsText(moved));
    // Both drags and the putting down make a single step.
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Move selection"));
    stack->undo();
    QCOMPARE(picture(*glyph), rowsText(seven));
    stack->redo();
    QCOMPARE(picture(*glyph), rowsText(moved));
}

void TestDrawingTools::selectionMovedByKeys_data()
{
    QTest::addColumn<float>("zoom");
    for (float zoom : Zooms)
        QTest::newRow(zoomName(zoom)) << zoom;
}

void TestDrawingTools::selectionMovedByKeys()
{
    QFETCH(float, zoom);

    const QStringList seven {".#####....", ".....#....", "....#.....", "....#.....",
                             "....#.....", "..........", "..........", "#........."};
    const auto font = fontOf(seven);
    Glyph* glyph = font->getGlyph(0);
    FontEditControl control(nullptr);
    control.setFont(font);
    zoomTo(&control, zoom);
    control.setTool(toolNamed(control, "select"));
    control.setFocus();
    QUndoStack* stack = control.document()->undoStack();

    // The stem of the 7: three to the right and one up, one key at a time,
    // one step back left on the way.
    drag(&control, centreOf(QPoint(4, 2), zoom), {}, centreOf(QPoint(4, 4), zoom));
    // Right, right, up, right, left, right: three right and one up in all, so the stem of rows 2
    // to 4 at column 4 ends at column 7, rows 1 to 3.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_Right,
                              Qt::Key_Left, Qt::Key_Right})
        QTest::keyClick(&control, key);
    QCOMPARE(control.toolPreview().marqueeCells(), QRect(7, 1, 1, 3));
    QTest::keyClick(&control, Qt::Key_Escape);

    const QStringList moved {".#####....", ".....#.#..", ".......#..", ".......#..",
                             "..........", "..........", "..........", "#........."};
    QCOMPARE(picture(*glyph), rowsText(moved));
    // Every key press and the Escape together are one step.
    QCOMPARE(stack->count(), 1);
    stack->undo();
    QCOMPARE(picture(*glyph), rowsText(seven));
    stack->redo();
    QCOMPARE(picture(*glyph), rowsText(moved));

    // Without a selection the arrows are not the tool's.
    QTest::keyClick(&control, Qt::Key_Right);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(picture(*glyph), rowsText(moved));
}

void TestDrawingTools::floatingPixelsUncoverWhatTheyPass()
{
    // The 2 x 2 block's top row is ink and its bottom row blank; the lone pixel sits at (3, 2).
    const QStringList rows {"##......", "........", "...#....", "........"};
    const auto font = fontOf(rows);
    Glyph* glyph = font->getGlyph(0);
    FontEditControl control(nullptr);
    control.setFont(font);
    control.setTool(toolNamed(control, "select"));
    control.setFocus();

    // The 2 x 2 block of the top-left corner, moved over the lone pixel:
    // covered (the block's blank pixels too), then shown again as it goes on.
    drag(&control, centreOf(QPoint(0, 0), 1.0), {}, centreOf(QPoint(1, 1), 1.0));
    QTest::keyClick(&control, Qt::Key_Right);
    QTest::keyClick(&control, Qt::Key_Right);
    QTest::keyClick(&control, Qt::Key_Down);
    QTest::keyClick(&control, Qt::Key_Down);
    // At (2, 2) the block's ink row covers the lone pixel and its blank row lies on row 3.
    QCOMPARE(picture(*glyph), rowsText({"........", "........", "..##....", "........"}));
    QTest::keyClick(&control, Qt::Key_Right);
    QTest::keyClick(&control, Qt::Key_Right);
    QTest::keyClick(&control, Qt::Key_Right);
    // Three cells further right the block sits at columns 5 and 6, and the lone pixel at (3, 2)
    // shows again.
    QCOMPARE(picture(*glyph), rowsText({"........", "........", "...#.##.", "........"}));
    QTest::keyClick(&control, Qt::Key_Escape);
    QCOMPARE(control.document()->undoStack()->count(), 1);

    // Lifted and put back where it was: no step at all.
    drag(&control, centreOf(QPoint(5, 2), 1.0), {}, centreOf(QPoint(6, 3), 1.0));
    // Left, down, up, right: the block ends where it began.
    QTest::keyClick(&control, Qt::Key_Left);
    QTest::keyClick(&control, Qt::Key_Down);
    QTest::keyClick(&control, Qt::Key_Up);
    QTest::keyClick(&control, Qt::Key_Right);
    QTest::keyClick(&control, Qt::Key_Escape);
    QCOMPARE(control.document()->undoStack()->count(), 1);
    QCOMPARE(picture(*glyph), rowsText({"........", "........", "...#.##.", "........"}));
}

// Moves the 2 x 2 block by one cell right and one down, then ends the selection with a click
// outside it.
void TestDrawingTools::clickOutsideDropsTheSelection()
{
    const QStringList rows {"##......", "##......", "........", "........"};
    const auto font = fontOf(rows);
    Glyph* glyph = font->getGlyph(0);
    FontEditControl control(nullptr);
    control.setFont(font);
    control.setTool(toolNamed(control, "select"));
    control.setFocus();

    drag(&control, centreOf(QPoint(0, 0), 1.0), {}, centreOf(QPoint(1, 1), 1.0));
    // Over the selection the pointer says it would move it.
    sendMouse(&control, QEvent::MouseMove, centreOf(QPoint(1, 0), 1.0), Qt::NoButton,
              Qt::NoButton);
    // The pointer shape tells whether a press would move the selection or start a new marquee.
    QCOMPARE(control.cursor().shape(), Qt::SizeAllCursor);
    sendMouse(&control, QEvent::MouseMove, centreOf(QPoint(2, 0), 1.0), Qt::NoButton,
              Qt::NoButton);
    QCOMPARE(control.cursor().shape(), Qt::ArrowCursor);
    QTest::keyClick(&control, Qt::Key_Right);
    QTest::keyClick(&control, Qt::Key_Down);
    // A click outside: put down, nothing selected, one step.
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier,
                      centreOf(QPoint(6, 3), 1.0).toPoint());
    QVERIFY(!control.hasSelection());
    QVERIFY(control.toolPreview().isEmpty());
    // The block now covers (1, 1) to (2, 2).
    QCOMPARE(picture(*glyph), rowsText({"........", ".##.....", ".##.....", "........"}));
    QCOMPARE(control.document()->undoStack()->count(), 1);
    // The arrows now move nothing.
    QTest::keyClick(&control, Qt::Key_Right);
    QCOMPARE(control.document()->undoStack()->count(), 1);
}

void TestDrawingTools::deleteClearsTheSelection()
{
    const QStringList rows {"####", "####", "####"};
    const auto font = fontOf(rows);
    Glyph* glyph = font->getGlyph(0);
    FontEditControl control(nullptr);
    control.setFont(font);
    control.setTool(toolNamed(control, "select"));
    control.setFocus();

    // Selects the middle two columns of the top two rows.
    drag(&control, centreOf(QPoint(1, 0), 1.0), {}, centreOf(QPoint(2, 1), 1.0));
    QTest::keyClick(&control, Qt::Key_Delete);
    QCOMPARE(picture(*glyph), rowsText({"#..#", "#..#", "####"}));
    // The emptied selection stays, so it can still be moved.
    QVERIFY(control.hasSelection());
    QUndoStack* stack = control.document()->undoStack();
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Delete"));

    // Floating pixels are put down first; the delete is a step of its own.
    drag(&control, centreOf(QPoint(0, 2), 1.0), {}, centreOf(QPoint(3, 2), 1.0));
    // Row 2 moved up one covers row 1 and leaves row 2 blank.
    QTest::keyClick(&control, Qt::Key_Up);
    QCOMPARE(picture(*glyph), rowsText({"#..#", "####", "...."}));
    QTest::keyClick(&control, Qt::Key_Delete);
    QCOMPARE(picture(*glyph), rowsText({"#..#", "....", "...."}));
    // Delete, the move and the second delete: three steps, undone in reverse order below.
    QCOMPARE(stack->count(), 3);
    stack->undo();
    QCOMPARE(picture(*glyph), rowsText({"#..#", "####", "...."}));
    stack->undo();
    QCOMPARE(picture(*glyph), rowsText({"#..#", "#..#", "####"}));
    stack->undo();
    QCOMPARE(picture(*glyph), rowsText(rows));
}

void TestDrawingTools::undoWhileFloatingTakesTheMoveBack()
{
    const QStringList rows {"#...", "....", "...."};
    const auto font = fontOf(rows);
    Glyph* glyph = font->getGlyph(0);
    FontEditControl control(nullptr);
    control.setFont(font);
    control.setTool(toolNamed(control, "select"));
    control.setFocus();

    // Selects the top row, whose only ink is (0, 0), and moves it two rows down.
    drag(&control, centreOf(QPoint(0, 0), 1.0), {}, centreOf(QPoint(1, 0), 1.0));
    QTest::keyClick(&control, Qt::Key_Down);
    QTest::keyClick(&control, Qt::Key_Down);
    QCOMPARE(picture(*glyph), rowsText({"....", "....", "#..."}));
    // Undo before the pixels are put down: the move goes, and the
    // selection with it.
    control.undo();
    QCOMPARE(picture(*glyph), rowsText(rows));
    QVERIFY(!control.hasSelection());
    QVERIFY(control.toolPreview().isEmpty());
    // The selection went with the undo, so the arrow moves nothing.
    QTest::keyClick(&control, Qt::Key_Down);
    QCOMPARE(picture(*glyph), rowsText(rows));
    // Redo brings the move back in full.
    control.redo();
    QCOMPARE(picture(*glyph), rowsText({"....", "....", "#..."}));
}

// Pasting floats the pixels at the pointer when it is over the canvas, otherwise at the first
// whole cell in view, and switches to the select tool.
void TestDrawingTools::pasteFloatsAtPointerOrTopLeftOfView()
{
    // A canvas of 40 x 40 cells at zoom 2 in a small scroll area.
    QScrollArea area;
    area.resize(300, 250);
    auto* canvas = new FontEditControl;
    area.setWidget(canvas);
    const auto font = plainFont(QSize(40, 40));
    Glyph* glyph = font->getGlyph(0);
    canvas->setFont(font);
    zoomTo(canvas, 2.0f);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // An L of three pixels: (0, 0), (0, 1) and (1, 1).
    const auto pixels = fontOf({"#.", "##"});
    const Glyph& block = *pixels->getGlyph(0);
    QUndoStack* stack = canvas->document()->undoStack();

    // Scrolled by 5.5 cells right and 3 down: the first whole cell in view
    // is (6, 3).
    area.horizontalScrollBar()->setValue(110);
    area.verticalScrollBar()->setValue(60);
    canvas->pasteFloating(block);
    QCOMPARE(canvas->tool(), static_cast<DrawingTool*>(canvas->selectTool()));
    // The L's three pixels land at (6, 3), (6, 4) and (7, 4).
    QVERIFY(glyph->isBitSet(6, 3) && glyph->isBitSet(6, 4) && glyph->isBitSet(7, 4));
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Paste"));

    // The pointer over the canvas: there. The float before is put down.
    QTest::mouseMove(canvas, centreOf(QPoint(12, 9), 2.0).toPoint());
    canvas->pasteFloating(block);
    QVERIFY(glyph->isBitSet(12, 9) && glyph->isBitSet(12, 10) && glyph->isBitSet(13, 10));
    // The first paste stays where it was put down.
    QVERIFY(glyph->isBitSet(6, 3));
    QCOMPARE(stack->count(), 2);
    // The marquee covers the 2 x 2 pasted block.
    QCOMPARE(canvas->toolPreview().marqueeCells(), QRect(12, 9, 2, 2));
    // Still floating: the arrows move it, in the same step.
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Left);
    // One cell left, the L covers (11, 9), (11, 10) and (12, 10), and clears the cells it left.
    QVERIFY(glyph->isBitSet(11, 9) && !glyph->isBitSet(12, 9) && !glyph->isBitSet(13, 10));
    QCOMPARE(stack->count(), 2);
    stack->undo();
    // Undo removes the second paste and its move as one step; the first stays.
    QVERIFY(!glyph->isBitSet(11, 9) && !glyph->isBitSet(12, 9) && glyph->isBitSet(6, 3));
}

// Changing glyphs ends a floating selection and keeps its move in the glyph it came from.
void TestDrawingTools::otherGlyphPutsTheSelectionDown()
{
    boost::shared_ptr<Font> font(new Font);
    for (int code = 0; code < 2; ++code)
        font->addGlyph(new Glyph(static_cast<unsigned char>(code), QSize(4, 4)));
    font->getGlyph(0)->setBit(0, 0);
    FontEditControl control(nullptr);
    control.setFont(font);
    control.setTool(toolNamed(control, "select"));
    control.setFocus();
    QSignalSpy selections(&control, &FontEditControl::selectionChanged);

    drag(&control, centreOf(QPoint(0, 0), 1.0), {}, centreOf(QPoint(1, 1), 1.0));
    QTest::keyClick(&control, Qt::Key_Right);
    control.setGlyph(font->getGlyph(1));
    QVERIFY(!control.hasSelection());
    // Making the selection and putting it down: two signals.
    QCOMPARE(selections.count(), 2);
    // The move of one cell right is kept in glyph 0.
    QVERIFY(font->getGlyph(0)->isBitSet(1, 0));
    // The arrows in the other glyph start nothing.
    QTest::keyClick(&control, Qt::Key_Right);
    QCOMPARE(picture(*font->getGlyph(1)), QStringLiteral("....\n....\n....\n....\n"));
    QCOMPARE(control.document()->undoStack()->count(), 1);
}

// In every row left = max(0, offset) and right = max(0, advance − offset − width): the pen origin
// lies `offset` columns left of the bitmap and the advance `advance` columns right of the origin.
void TestDrawingTools::penGuideMargins_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("advance");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");

    QTest::newRow("no metrics of its own") << 5 << 5 << 0 << 0 << 0;
    QTest::newRow("guides within the bitmap") << 6 << 4 << -1 << 0 << 0;
    QTest::newRow("origin 2 left of the bitmap") << 5 << 7 << 2 << 2 << 0;
    QTest::newRow("advance 3 beyond the width") << 5 << 8 << 0 << 0 << 3;
    // Width 4, advance 9, offset 1: the origin is one column left of the bitmap and the advance
    // ends 9 − 1 − 4 = 4 columns right of it.
    QTest::newRow("both") << 4 << 9 << 1 << 1 << 4;
    QTest::newRow("pen right of the bitmap") << 3 << 2 << -5 << 0 << 4;
    // Offset 2 puts the origin two columns left; advance 0 ends there too, so no column is needed
    // on the right.
    QTest::newRow("zero advance, pen left of it") << 3 << 0 << 2 << 2 << 0;
}

void TestDrawingTools::penGuideMargins()
{
    QFETCH(int, width);
    QFETCH(int, advance);
    QFETCH(int, offset);
    QFETCH(int, left);
    QFETCH(int, right);

    const auto font = plainFont(QSize(width, 6));
    Glyph* glyph = font->getGlyph(0);
    // Sets the advance and the pen's offset from the bitmap.
    glyph->setPenMetrics(advance, offset);
    QCOMPARE(ImageFactory::penGuideMargins(*glyph), QMargins(left, 0, right, 0));

    for (float zoom : {0.5f, 1.0f, 2.5f, 8.0f}) {
        FontEditControl control(nullptr);
        control.setFont(font);
        zoomTo(&control, zoom);
        const int s = int(10 * zoom);
        // The canvas is its columns and rows of cells plus one closing grid line: "both" at zoom
        // 2.5 is (4 + 1 + 4) * 25 + 1 = 226 by 151.
        QCOMPARE(control.size(), QSize((width + left + right) * s + 1, 6 * s + 1));
        const QImage shown = control.grab().toImage();
        // The pen origin and the advance on their grid lines, unless the
        // bitmap's frame, where the bitmap begins and ends, lies there.
        const int originX = (left - offset) * s;
        const int endX = originX + advance * s;
        const auto frame = [&](int x) { return x == left * s || x == (left + width) * s; };
        if (glyph->hasPenMetrics()) {
            // The frame's red wins where a guide falls on it; a zero advance, which puts both
            // guides on one line, shows the advance colour.
            QCOMPARE(QColor(shown.pixel(originX, s / 2)),
                     QColor(frame(originX) ? Red : endX == originX ? Advance : PenOrigin));
            QCOMPARE(QColor(shown.pixel(endX, s / 2)), QColor(frame(endX) ? Red : Advance));
        }
        // The frame is read one pixel below the guides' sample row, at both ends of the bitmap.
        QCOMPARE(QColor(shown.pixel(left * s, s / 2 + 1)), QColor(Red));
        QCOMPARE(QColor(shown.pixel((left + width) * s, s / 2 + 1)), QColor(Red));
        // The bitmap's own first cell is the grey one of its checkerboard.
        QCOMPARE(QColor(shown.pixel(left * s + s / 2, s / 2)), QColor(0xFFE1E1E1));
        // The picture is the editor image.
        ImageFactory factory(font, unsigned(s));
        // An editor image made with the same cell size has the canvas's size, margins included.
        const std::unique_ptr<QPixmap> image(factory.createEditorImage(0, QPoint(0, 0)));
        QCOMPARE(image->size(), control.size());
    }
}

void TestDrawingTools::penGuideMarginMapsClicks_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QByteArray>("tool");
    for (float zoom : Zooms) {
        QTest::newRow(zoomName(zoom) + "pencil") << zoom << QByteArray("pencil");
        QTest::newRow(zoomName(zoom) + "line") << zoom << QByteArray("line");
    }
}

void TestDrawingTools::penGuideMarginMapsClicks()
{
    QFETCH(float, zoom);
    QFETCH(QByteArray, tool);

    // A glyph of 5 x 7 whose bitmap starts 2 columns right of the pen.
    const auto font = plainFont(QSize(5, 7));
    Glyph* glyph = font->getGlyph(0);
    // Advance 7, offset 2: two columns on the left, none on the right (7 − 2 − 5 = 0).
    glyph->setPenMetrics(7, 2);
    FontEditControl control(nullptr);
    control.setFont(font);
    zoomTo(&control, zoom);
    control.setTool(toolNamed(control, tool.constData()));
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    const int s = int(10 * zoom);

    // The origin guide 2 cells left of the bitmap's frame.
    QCOMPARE(QColor(pixelOf(&control, QPointF(0, 3 * s + s / 2))), QColor(PenOrigin));
    QCOMPARE(QColor(pixelOf(&control, QPointF(2 * s, 3 * s + s / 2))), QColor(Red));

    // Canvas column 3 is the bitmap's column 1; column 1 lies beyond it.
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier,
                      centreOf(QPoint(1, 4), zoom, 2).toPoint());
    QCOMPARE(picture(*glyph),
             QStringLiteral(".....\n.....\n.....\n.....\n.#...\n.....\n.....\n"));
    QCOMPARE(pixelOf(&control, centreOf(QPoint(1, 4), zoom, 2)), Black);
    // Canvas column 1 lies in the margin: no cell changes, and the stack still holds only the
    // first click.
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier,
                      centreOf(QPoint(-1, 2), zoom, 2).toPoint());
    QCOMPARE(control.document()->undoStack()->count(), 1);

    // A drag from the margin into the bitmap: the part on the bitmap.
    drag(&control, centreOf(QPoint(-2, 0), zoom, 2), {}, centreOf(QPoint(4, 0), zoom, 2));
    QCOMPARE(picture(*glyph),
             QStringLiteral("#####\n.....\n.....\n.....\n.#...\n.....\n.....\n"));
}

void TestDrawingTools::fitCountsPenGuideMargins()
{
    // Two glyphs of 10 x 10; the second's pen stands 10 columns left of its
    // bitmap, so its canvas is twice as wide and sets the fit.
    boost::shared_ptr<Font> font(new Font);
    for (int code = 0; code < 2; ++code)
        font->addGlyph(new Glyph(static_cast<unsigned char>(code), QSize(10, 10)));
    // Offset 10 puts the origin ten columns left of the bitmap; 10 − 10 − 10 is negative, so no
    // right margin, and the canvas is 20 columns wide.
    font->getGlyph(1)->setPenMetrics(10, 10);
    QScrollArea area;
    area.setWidgetResizable(true);
    area.setFrameShape(QFrame::NoFrame);
    auto* contents = new QWidget;
    auto* grid = new QGridLayout(contents);
    grid->setContentsMargins(0, 0, 0, 0);
    // In a grid inside a resizable scroll area, so the area's size decides the fit.
    auto* canvas = new FontEditControl(contents);
    grid->addWidget(canvas, 0, 0);
    area.setWidget(contents);
    canvas->setFont(font);
    area.resize(450, 450);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    canvas->fitToView();
    // 20 columns of 20 pixels and the closing line fit 450; of 25 they would not.
    QCOMPARE(canvas->zoom(), 2.0f);
    // The second glyph's canvas is the wider one the fit was chosen for.
    canvas->setGlyph(font->getGlyph(1));
    // 20 columns and 10 rows of 20 pixels plus the closing line: 401 by 201.
    QCOMPARE(canvas->size(), QSize(401, 201));
    QCoreApplication::processEvents();
    // No horizontal scrolling: the wide canvas fits the 450-pixel view.
    QCOMPARE(area.horizontalScrollBar()->maximum(), 0);
}

// The canvas is a widget, so this test needs a full application object.
QTEST_MAIN(TestDrawingTools)
#include "tst_drawingtools.moc"
