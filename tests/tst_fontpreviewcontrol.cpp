// The preview as a display: each expected frame is drawn here by the rules a
// GFX driver follows (pen, offset, advance, spacing; the cursor's row), each
// expected dot placed from the display's geometry, so that an off-by-one in a
// glyph's place, a line's place, a dot or a gap shows up as the first
// differing pixel.
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/DisplayPanel.h"
#include "widgets/FontPreviewControl.h"

#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QtTest>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Letters of height 7 with baseline 6 and a pattern of ink; '.' sits lower;
// '4' and '5' are solid blocks; 'j' hangs a column left of its pen, 'f' a
// column past its advance.
boost::shared_ptr<Font> makeFont()
{
    auto font = boost::make_shared<Font>();
    const struct
    {
        char code;
        int width;
    } letters[] = {{'A', 5}, {'B', 4}, {'i', 1}, {'m', 5}, {'t', 3}};
    for (const auto& letter : letters) {
        auto* glyph = new Glyph(letter.code, QSize(letter.width, 7));
        glyph->setBaseline(6);
        for (int x = 0; x < letter.width; ++x)
            glyph->setBit(x, x % 7);
        glyph->setBit(0, 6);
        font->addGlyph(glyph);
    }
    auto* dot = new Glyph('.', QSize(2, 7));
    dot->setBaseline(3);
    dot->setBit(1, 6);
    font->addGlyph(dot);
    for (char digit : {'4', '5'}) {
        auto* block = new Glyph(digit, QSize(3, 5));
        block->setBaseline(5);
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 5; ++y)
                block->setBit(x, y);
        }
        font->addGlyph(block);
    }
    auto* j = new Glyph('j', QSize(3, 9));
    j->setBaseline(6);
    for (int y = 2; y < 9; ++y)
        j->setBit(2, y);
    j->setBit(0, 8);
    j->setBit(1, 8);
    j->setBit(2, 0);
    j->setPenMetrics(2, -1);
    font->addGlyph(j);
    auto* f = new Glyph('f', QSize(4, 7));
    f->setBaseline(6);
    for (int y = 0; y < 7; ++y)
        f->setBit(1, y);
    f->setBit(2, 0);
    f->setBit(3, 0);
    f->setBit(0, 2);
    f->setPenMetrics(3, 0);
    font->addGlyph(f);
    return font;
}

struct Line
{
    QString text;
    std::optional<QPoint> position; // none: where the preview sets it
};

// The display as a GFX driver leaves it, '#' for a lit pixel: glyph column c
// at the pen plus its offset plus c, glyph row r on the cursor's row plus r
// minus the baseline plus 1; the pen steps by advance + spacing.
QStringList expectedFrame(const Font& font, const QList<QPair<QString, QPoint>>& lines, int spacing,
                          const QSize& size)
{
    QStringList rows(size.height(), QString(size.width(), QLatin1Char('.')));
    for (const auto& line : lines) {
        int pen = line.second.x();
        for (const QChar character : line.first) {
            const Glyph* glyph =
                character.unicode() <= 0xFF ? font.getGlyph(character.toLatin1()) : nullptr;
            if (!glyph)
                continue;
            for (int c = 0; c < glyph->size.width(); ++c) {
                for (int r = 0; r < glyph->size.height(); ++r) {
                    const int x = pen + glyph->offset() + c;
                    const int y = line.second.y() + r - int(glyph->baseline) + 1;
                    if (glyph->isBitSet(c, r) && x >= 0 && y >= 0 && x < size.width() &&
                        y < size.height())
                        rows[y][x] = QLatin1Char('#');
                }
            }
            pen += glyph->advance() + spacing;
        }
    }
    return rows;
}

QStringList frameRows(const DisplayFrame& frame)
{
    QStringList rows;
    for (int y = 0; y < frame.height(); ++y) {
        QString row;
        for (int x = 0; x < frame.width(); ++x)
            row += frame.isLit(x, y) ? QLatin1Char('#') : QLatin1Char('.');
        rows << row;
    }
    return rows;
}

int gapOf(int scale)
{
    return scale >= 3 ? 1 : 0;
}

QImage grabbed(FontPreviewControl& preview)
{
    preview.resize(preview.sizeHint());
    return preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the widget painted, a display pixel at a time: each dot wholly in the
// row's ink ('#') or in the background ('.'), its gap in the background; any
// other picture gives '?'.
QStringList paintedRows(FontPreviewControl& preview)
{
    const QImage image = grabbed(preview);
    const int s = preview.shownPixelScale();
    const int gap = gapOf(s);
    const QPoint origin = preview.displayRect().topLeft();
    const DisplayLook& look = preview.look();
    const QRgb background = look.background.rgb();
    QStringList rows;
    for (int y = 0; y < preview.displaySize().height(); ++y) {
        QString row;
        const QRgb ink = look.inkOfRow(y);
        for (int x = 0; x < preview.displaySize().width(); ++x) {
            const QPoint cell = origin + QPoint(x * s, y * s);
            const QRgb dot = image.pixel(cell + QPoint(gap, gap));
            bool whole = true;
            for (int i = 0; i < s; ++i) {
                for (int j = 0; j < s; ++j) {
                    const bool inGap = i < gap || j < gap;
                    whole = whole && image.pixel(cell + QPoint(i, j)) == (inGap ? background : dot);
                }
            }
            row += !whole                          ? QLatin1Char('?')
                : (dot | 0xFF000000) == ink        ? QLatin1Char('#')
                : dot == (background | 0xFF000000) ? QLatin1Char('.')
                                                   : QLatin1Char('?');
        }
        rows << row;
    }
    return rows;
}

// The first row that differs, for a readable failure.
QString firstDifference(const QStringList& actual, const QStringList& expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("%1 rows instead of %2").arg(actual.size()).arg(expected.size());
    for (int y = 0; y < actual.size(); ++y) {
        if (actual.at(y) != expected.at(y))
            return QStringLiteral("row %1\nactual   %2\nexpected %3")
                .arg(y)
                .arg(actual.at(y), expected.at(y));
    }
    return QString();
}

#define COMPARE_ROWS(actual, expected)                                                             \
    do {                                                                                           \
        const QString difference = firstDifference(actual, expected);                              \
        QVERIFY2(difference.isEmpty(), qPrintable(difference));                                    \
    } while (false)

int floorDivide(int a, int b)
{
    return int(std::floor(double(a) / double(b)));
}

const DisplayPanel& panelNamed(const char* name)
{
    for (const DisplayPanel& panel : DisplayPanel::all()) {
        if (qstrcmp(panel.name, name) == 0)
            return panel;
    }
    return DisplayPanel::all().front();
}

} // namespace

Q_DECLARE_METATYPE(QList<Line>)

class TestFontPreviewControl : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void defaults();
    void framesAsTheDriverDraws_data();
    void framesAsTheDriverDraws();
    void linesFollowOneAnother();
    void textKeptUntilFontArrives();
    void emptyFontKeepsLastFrame();
    void glyphEditsShowAfterUpdate();
    void dragMovesByWholeDisplayPixels_data();
    void dragMovesByWholeDisplayPixels();
    void dragTakesTheTopmostLine();
    void escapePutsTheLineBack();
    void clippedWhereTheDisplayEnds();
    void typedDisplaySize_data();
    void typedDisplaySize();
    void panelColours_data();
    void panelColours();
    void twoColourOledBand();
    void pixelScale_data();
    void pixelScale();
    void fitScale_data();
    void fitScale();
    void valuesOutOfRangeAreIgnored();
    void paintsOnlyTheExposedPart();

private:
    boost::shared_ptr<Font> font;
};

void TestFontPreviewControl::init()
{
    font = makeFont();
}

void TestFontPreviewControl::defaults()
{
    const FontPreviewControl preview(nullptr);
    const DisplayPanel& first = DisplayPanel::all().front();
    QCOMPARE(QLatin1String(first.name), QLatin1String("Blue on Black"));
    QCOMPARE(preview.look().ink.rgb(), first.ink);
    QCOMPARE(preview.look().background.rgb(), first.background);
    QCOMPARE(preview.look().bandRows, 0);
    QCOMPARE(preview.look().letterSpacing, 1);
    QCOMPARE(preview.pixelScale(), 5);
    QCOMPARE(preview.displaySize(), QSize(128, 64));
    QCOMPARE(FontPreviewControl::standardDisplaySizes().front(), QSize(128, 64));
    QCOMPARE(preview.lineCount(), 1);
    QVERIFY(!preview.isLinePlaced(0));
    // The whole display and its frame, dots of 5 with their gap.
    QCOMPARE(preview.minimumSize(), QSize(128 * 5 + 1 + 12, 64 * 5 + 1 + 12));
}

void TestFontPreviewControl::framesAsTheDriverDraws_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QSize>("size");

    const QSize oled(128, 64);
    // The first line's cursor row is the font's tallest reach above the
    // baseline (6) less one; each next line one tallest glyph (9) and a row lower.
    QTest::newRow("one line at its place") << QList<Line> {{"AB", {}}} << 1 << oled;
    QTest::newRow("hanging left of the pen") << QList<Line> {{"ij", QPoint(1, 10)}} << 1 << oled;
    QTest::newRow("ink past the advance") << QList<Line> {{"fAf", QPoint(3, 10)}} << 0 << oled;
    QTest::newRow("spacing 4") << QList<Line> {{"45.5", QPoint(0, 20)}} << 4 << oled;
    QTest::newRow("three lines below one another")
        << QList<Line> {{"Am", {}}, {"tB", {}}, {"4j5", {}}} << 1 << oled;
    QTest::newRow("a placed line leads those after it")
        << QList<Line> {{"A", {}}, {"B", QPoint(10, 30)}, {"45", {}}} << 1 << oled;
    QTest::newRow("cut off left and above") << QList<Line> {{"AB", QPoint(-2, 2)}} << 1 << oled;
    QTest::newRow("cut off right and below")
        << QList<Line> {{"mAB.", QPoint(120, 62)}} << 1 << oled;
    QTest::newRow("wholly beyond the display")
        << QList<Line> {{"AB", QPoint(200, 100)}} << 1 << oled;
    QTest::newRow("a small display") << QList<Line> {{"mAt", {}}, {"ij", {}}} << 1 << QSize(14, 12);
    QTest::newRow("what the font lacks takes no room")
        << QList<Line> {{QStringLiteral("A\u0141zB"), QPoint(0, 6)}} << 1 << oled;
    QTest::newRow("empty lines keep their place")
        << QList<Line> {{"", {}}, {"", {}}, {"A", {}}} << 1 << oled;
}

// The frame holds what the driver would draw, and the widget paints the frame.
void TestFontPreviewControl::framesAsTheDriverDraws()
{
    QFETCH(QList<Line>, lines);
    QFETCH(int, spacing);
    QFETCH(QSize, size);
    FontPreviewControl preview(nullptr, font);
    preview.setDisplaySize(size);
    preview.setLetterSpacing(spacing);
    QStringList texts;
    for (int i = 0; i < lines.size(); ++i) {
        texts << lines.at(i).text;
        if (lines.at(i).position)
            preview.setLinePosition(i, *lines.at(i).position);
    }
    preview.setText(texts.join(QLatin1Char('\n')));
    QCOMPARE(preview.lineCount(), lines.size());

    // Where the lines stand: placed, or one line advance below the line before.
    QList<QPair<QString, QPoint>> cursors;
    QPoint cursor(0, 5);
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).position)
            cursor = *lines.at(i).position;
        else if (i > 0)
            cursor.ry() += 10;
        QCOMPARE(preview.linePosition(i), cursor);
        QCOMPARE(preview.isLinePlaced(i), lines.at(i).position.has_value());
        cursors.append({lines.at(i).text, cursor});
    }
    const QStringList expected = expectedFrame(*font, cursors, spacing, size);
    COMPARE_ROWS(frameRows(preview.frame()), expected);
    for (int scale : {1, 2, 5}) {
        preview.setPixelScale(scale);
        COMPARE_ROWS(paintedRows(preview), expected);
    }
}

// A font's own line advance spaces the lines; a placed line takes the ones
// after it along, and moving it moves them.
void TestFontPreviewControl::linesFollowOneAnother()
{
    font->lineAdvance = 12;
    FontPreviewControl preview(nullptr, font);
    preview.setText(QStringLiteral("A\nB\nt"));
    QCOMPARE(preview.linePosition(0), QPoint(0, 5));
    QCOMPARE(preview.linePosition(1), QPoint(0, 17));
    QCOMPARE(preview.linePosition(2), QPoint(0, 29));
    QSignalSpy moved(&preview, &FontPreviewControl::linePositionChanged);
    preview.setLinePosition(1, QPoint(7, 20));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).toInt(), 1);
    QCOMPARE(moved.at(0).at(1).toPoint(), QPoint(7, 20));
    QCOMPARE(preview.linePosition(2), QPoint(7, 32));
    // The same place again is no move.
    preview.setLinePosition(1, QPoint(7, 20));
    QCOMPARE(moved.count(), 1);
    // A line to come keeps its place until the text has it.
    preview.setLinePosition(5, QPoint(1, 2));
    QCOMPARE(preview.lineCount(), 3);
    preview.setText(QStringLiteral("A\nB\nt\n\n\nm"));
    QCOMPARE(preview.linePosition(5), QPoint(1, 2));
    preview.resetLinePositions();
    QCOMPARE(preview.linePosition(5), QPoint(0, 5 + 5 * 12));
    QVERIFY(!preview.isLinePlaced(1));
}

void TestFontPreviewControl::textKeptUntilFontArrives()
{
    FontPreviewControl preview(nullptr);
    preview.setText(QStringLiteral("AB"));
    preview.updateImage(nullptr);
    const QStringList dark = expectedFrame(*font, {}, 1, QSize(128, 64));
    COMPARE_ROWS(paintedRows(preview), dark);

    preview.setFont(font);
    COMPARE_ROWS(paintedRows(preview),
                 expectedFrame(*font, {{"AB", QPoint(0, 5)}}, 1, QSize(128, 64)));
}

void TestFontPreviewControl::emptyFontKeepsLastFrame()
{
    FontPreviewControl preview(nullptr, font);
    preview.setText(QStringLiteral("AB"));
    const QStringList last = frameRows(preview.frame());
    QVERIFY(last.join(QString()).contains(QLatin1Char('#')));

    preview.setFont(boost::shared_ptr<Font>());
    // Holding no font, the text and look change but the frame stays.
    preview.setText(QStringLiteral("ABm"));
    preview.setLetterSpacing(3);
    preview.updateImage(nullptr);
    COMPARE_ROWS(frameRows(preview.frame()), last);
    COMPARE_ROWS(paintedRows(preview), last);

    preview.setFont(font);
    COMPARE_ROWS(frameRows(preview.frame()),
                 expectedFrame(*font, {{"ABm", QPoint(0, 5)}}, 3, QSize(128, 64)));
}

// Whatever glyph it is given, an update draws the text from the font as it is.
void TestFontPreviewControl::glyphEditsShowAfterUpdate()
{
    FontPreviewControl preview(nullptr, font);
    preview.setText(QStringLiteral("Ai"));
    Glyph* a = font->getGlyph('A');
    a->setBit(2, 5);
    const Glyph stray('q', QSize(9, 9));
    for (const Glyph* glyph :
         {static_cast<const Glyph*>(nullptr), static_cast<const Glyph*>(a), &stray}) {
        a->setBit(3, 4);
        preview.updateImage(glyph);
        COMPARE_ROWS(frameRows(preview.frame()),
                     expectedFrame(*font, {{"Ai", QPoint(0, 5)}}, 1, QSize(128, 64)));
        a->unsetBit(3, 4);
    }
    // A wider glyph pushes the next one along.
    a->setWidth(8);
    preview.updateImage(a);
    COMPARE_ROWS(frameRows(preview.frame()),
                 expectedFrame(*font, {{"Ai", QPoint(0, 5)}}, 1, QSize(128, 64)));
}

void TestFontPreviewControl::dragMovesByWholeDisplayPixels_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QPoint>("move");
    for (int scale : {1, 2, 5, 8}) {
        QTest::addRow("scale %d, right and down", scale) << scale << QPoint(17, 9);
        QTest::addRow("scale %d, left and up", scale) << scale << QPoint(-23, -4);
        QTest::addRow("scale %d, within a dot", scale) << scale << QPoint(scale / 2, 0);
    }
}

// Pressing on a line's glyphs takes hold of it; the display pixel under the
// pointer stays under it, so the line moves by whole display pixels.
void TestFontPreviewControl::dragMovesByWholeDisplayPixels()
{
    QFETCH(int, scale);
    QFETCH(QPoint, move);
    FontPreviewControl preview(nullptr, font);
    preview.setPixelScale(scale);
    preview.setText(QStringLiteral("AB\n45"));
    preview.setLinePosition(0, QPoint(20, 20));
    preview.resize(preview.sizeHint());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QSignalSpy grabbed(&preview, &FontPreviewControl::lineGrabbed);
    QSignalSpy moved(&preview, &FontPreviewControl::linePositionChanged);

    // On "A" (its column 0 and row 1, on the line whose cursor row is 20:
    // display pixel (20, 16)), at the right edge of the dot.
    const QPoint origin = preview.displayRect().topLeft();
    const QPoint press = origin + QPoint(20 * scale + scale - 1, 16 * scale);
    const QPoint release = press + move;
    QTest::mousePress(&preview, Qt::LeftButton, Qt::NoModifier, press);
    QCOMPARE(grabbed.count(), 1);
    QCOMPARE(grabbed.at(0).at(0).toInt(), 0);
    QTest::mouseMove(&preview, release);
    QTest::mouseRelease(&preview, Qt::LeftButton, Qt::NoModifier, release);

    const QPoint step(
        (floorDivide(release.x() - origin.x(), scale) - floorDivide(press.x() - origin.x(), scale)),
        (floorDivide(release.y() - origin.y(), scale) -
         floorDivide(press.y() - origin.y(), scale)));
    const QPoint moved0 = QPoint(20, 20) + step;
    QCOMPARE(preview.linePosition(0), moved0);
    QVERIFY(preview.isLinePlaced(0));
    if (step.isNull()) {
        QCOMPARE(moved.count(), 0);
    } else {
        QVERIFY(moved.count() >= 1);
        QCOMPARE(moved.last().at(0).toInt(), 0);
        QCOMPARE(moved.last().at(1).toPoint(), moved0);
    }
    // The next line follows, one line advance lower.
    QCOMPARE(preview.linePosition(1), moved0 + QPoint(0, 10));
    COMPARE_ROWS(
        frameRows(preview.frame()),
        expectedFrame(*font, {{"AB", moved0}, {"45", moved0 + QPoint(0, 10)}}, 1, QSize(128, 64)));

    // Pressing where no glyph is takes hold of nothing.
    const QPoint empty = origin + QPoint(100 * scale, 60 * scale);
    QTest::mousePress(&preview, Qt::LeftButton, Qt::NoModifier, empty);
    QTest::mouseMove(&preview, empty + QPoint(-30, -30));
    QTest::mouseRelease(&preview, Qt::LeftButton, Qt::NoModifier, empty + QPoint(-30, -30));
    QCOMPARE(grabbed.count(), 1);
    QCOMPARE(preview.linePosition(0), moved0);
}

// Where lines overlap, the one drawn last is on top and is taken.
void TestFontPreviewControl::dragTakesTheTopmostLine()
{
    FontPreviewControl preview(nullptr, font);
    preview.setPixelScale(2);
    preview.setText(QStringLiteral("4\n5"));
    preview.setLinePosition(0, QPoint(10, 10));
    preview.setLinePosition(1, QPoint(11, 10));
    preview.resize(preview.sizeHint());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QSignalSpy grabbed(&preview, &FontPreviewControl::lineGrabbed);
    const QPoint pixel = preview.displayRect().topLeft() + QPoint(12 * 2, 8 * 2);
    QTest::mousePress(&preview, Qt::LeftButton, Qt::NoModifier, pixel);
    QTest::mouseMove(&preview, pixel + QPoint(0, 10));
    QTest::mouseRelease(&preview, Qt::LeftButton, Qt::NoModifier, pixel + QPoint(0, 10));
    QCOMPARE(grabbed.count(), 1);
    QCOMPARE(grabbed.at(0).at(0).toInt(), 1);
    QCOMPARE(preview.linePosition(0), QPoint(10, 10));
    QCOMPARE(preview.linePosition(1), QPoint(11, 15));
}

// Escape during a drag puts the line back, placed or not as it was.
void TestFontPreviewControl::escapePutsTheLineBack()
{
    FontPreviewControl preview(nullptr, font);
    preview.setPixelScale(3);
    preview.setText(QStringLiteral("mAt"));
    preview.resize(preview.sizeHint());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const QPoint start = preview.linePosition(0);
    QVERIFY(!preview.isLinePlaced(0));
    const QPoint press = preview.displayRect().topLeft() + QPoint(1, 1 + 5 * 3);
    QTest::mousePress(&preview, Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(&preview, press + QPoint(30, 12));
    QCOMPARE(preview.linePosition(0), start + QPoint(10, 4));
    QTest::keyClick(&preview, Qt::Key_Escape);
    QCOMPARE(preview.linePosition(0), start);
    QVERIFY(!preview.isLinePlaced(0));
    // The release after it moves nothing.
    QTest::mouseRelease(&preview, Qt::LeftButton, Qt::NoModifier, press + QPoint(30, 12));
    QCOMPARE(preview.linePosition(0), start);
    QVERIFY(!preview.isLinePlaced(0));
}

// Past the display's edge the text is cut off: round the panel only the
// module's frame shows, never ink.
void TestFontPreviewControl::clippedWhereTheDisplayEnds()
{
    FontPreviewControl preview(nullptr, font);
    preview.setPanel(panelNamed("White on Black"));
    preview.setPixelScale(4);
    preview.setText(QStringLiteral("45454545\n5454"));
    preview.setLinePosition(0, QPoint(110, 3));
    preview.setLinePosition(1, QPoint(-5, 66));
    const QImage image = grabbed(preview);
    const QRect panel = preview.displayRect();
    QCOMPARE(panel.size(), QSize(128 * 4 + 1, 64 * 4 + 1));
    const QRgb frameColour = image.pixel(0, 0);
    QVERIFY(frameColour != preview.look().ink.rgb());
    QVERIFY(frameColour != preview.look().background.rgb());
    int framePixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (panel.contains(x, y))
                continue;
            QCOMPARE(image.pixel(x, y), frameColour);
            ++framePixels;
        }
    }
    QVERIFY(framePixels > 0);
    // The dots along the edges are lit where the text crosses them.
    QVERIFY(preview.frame().isLit(127, 0));
    QVERIFY(preview.frame().isLit(0, 63));
    COMPARE_ROWS(paintedRows(preview),
                 expectedFrame(*font, {{"45454545", QPoint(110, 3)}, {"5454", QPoint(-5, 66)}}, 1,
                               QSize(128, 64)));
}

void TestFontPreviewControl::typedDisplaySize_data()
{
    QTest::addColumn<QSize>("typed");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("100 x 20") << QSize(100, 20) << QSize(100, 20);
    QTest::newRow("one pixel") << QSize(1, 1) << QSize(1, 1);
    QTest::newRow("the largest") << QSize(1024, 3) << QSize(1024, 3);
    QTest::newRow("no width") << QSize(0, 10) << QSize(128, 64);
    QTest::newRow("too wide") << QSize(1025, 5) << QSize(128, 64);
    QTest::newRow("negative") << QSize(-4, -4) << QSize(128, 64);
}

void TestFontPreviewControl::typedDisplaySize()
{
    QFETCH(QSize, typed);
    QFETCH(QSize, shown);
    FontPreviewControl preview(nullptr, font);
    preview.setPixelScale(2);
    preview.setText(QStringLiteral("mAt\nBij"));
    preview.setDisplaySize(typed);
    QCOMPARE(preview.displaySize(), shown);
    QCOMPARE(preview.frame().size(), shown);
    QCOMPARE(preview.minimumSize(), shown * 2 + QSize(12, 12));
    QCOMPARE(preview.sizeHint(), preview.minimumSize());
    COMPARE_ROWS(paintedRows(preview),
                 expectedFrame(*font, {{"mAt", QPoint(0, 5)}, {"Bij", QPoint(0, 15)}}, 1, shown));
}

void TestFontPreviewControl::panelColours_data()
{
    QTest::addColumn<int>("panel");
    const QStringList names {QStringLiteral("Blue on Black"),
                             QStringLiteral("White on Black"),
                             QStringLiteral("Yellow and Blue on Black"),
                             QStringLiteral("Amber on Black"),
                             QStringLiteral("White on Green"),
                             QStringLiteral("White on Blue"),
                             QStringLiteral("Black on White"),
                             QStringLiteral("Black on Red"),
                             QStringLiteral("Black on Yellow"),
                             QStringLiteral("Black on Green")};
    QCOMPARE(int(DisplayPanel::all().size()), names.size());
    for (int i = 0; i < names.size(); ++i)
        QTest::newRow(qPrintable(names.at(i))) << i;
}

// Each panel lights its dots in its ink and leaves the rest in its
// background; the names say which is which.
void TestFontPreviewControl::panelColours()
{
    QFETCH(int, panel);
    const DisplayPanel& chosen = DisplayPanel::all().at(size_t(panel));
    QCOMPARE(DisplayPanel::find(QLatin1String(chosen.name)), &chosen);
    QVERIFY(qAlpha(chosen.ink) == 255 && qAlpha(chosen.background) == 255);

    FontPreviewControl preview(nullptr, font);
    preview.setText(QStringLiteral("4"));
    preview.setLinePosition(0, QPoint(2, 40));
    preview.setPanel(chosen);
    QCOMPARE(preview.look().ink.rgb(), chosen.ink);
    QCOMPARE(preview.look().background.rgb(), chosen.background);
    QCOMPARE(preview.look().bandRows, chosen.bandRows);
    const QImage image = grabbed(preview);
    const QPoint origin = preview.displayRect().topLeft();
    // A gap, a dot of the block's (display pixel (2, 36)), a dark dot.
    QCOMPARE(image.pixel(origin), chosen.background);
    QCOMPARE(image.pixel(origin + QPoint(2 * 5 + 2, 36 * 5 + 2)), chosen.ink);
    QCOMPARE(image.pixel(origin + QPoint(1 * 5 + 2, 36 * 5 + 2)), chosen.background);
    COMPARE_ROWS(paintedRows(preview),
                 expectedFrame(*font, {{"4", QPoint(2, 40)}}, 1, QSize(128, 64)));
    // Plain colours are a panel of one colour.
    preview.setColors(QColor::fromRgb(chosen.ink), QColor::fromRgb(chosen.background));
    QCOMPARE(preview.look().bandRows, 0);

    // The words of the name: ink on background, each light or dark as named.
    const QStringList words = QString::fromLatin1(chosen.name).split(QLatin1Char(' '));
    const auto lightness = [](QRgb rgb) { return QColor::fromRgb(rgb).lightness(); };
    if (words.first() == QLatin1String("Black"))
        QVERIFY(lightness(chosen.ink) < 60 && lightness(chosen.background) > 100);
    if (words.first() == QLatin1String("White"))
        QVERIFY(lightness(chosen.ink) > 200);
    if (words.last() == QLatin1String("Black"))
        QVERIFY(lightness(chosen.background) < 30);
    const QColor background = QColor::fromRgb(chosen.background);
    const QColor ink = QColor::fromRgb(chosen.ink);
    if (words.last() == QLatin1String("Blue"))
        QVERIFY(background.blue() > background.red() + 80);
    if (words.first() == QLatin1String("Blue") || words.contains(QLatin1String("and")))
        QVERIFY(ink.blue() > ink.red() + 80);
    if (words.first() == QLatin1String("Amber"))
        QVERIFY(ink.red() > 200 && ink.green() > 120 && ink.blue() < 60);
    if (words.last() == QLatin1String("Green"))
        QVERIFY(background.green() > background.blue() + 60);
    if (words.last() == QLatin1String("Red"))
        QVERIFY(background.red() > background.green() + 80);
    if (words.last() == QLatin1String("Yellow"))
        QVERIFY(background.red() > 180 && background.green() > 180 && background.blue() < 120);
    // Only the two-colour OLED has a band: 16 rows of yellow.
    if (words.contains(QLatin1String("and"))) {
        QCOMPARE(chosen.bandRows, 16);
        const QColor band = QColor::fromRgb(chosen.bandInk);
        QVERIFY(band.red() > 200 && band.green() > 160 && band.blue() < 80);
    } else {
        QCOMPARE(chosen.bandRows, 0);
    }
}

// The two-colour OLED lights rows 0 to 15 yellow and the rest blue: a block
// standing across row 16 shows both.
void TestFontPreviewControl::twoColourOledBand()
{
    const DisplayPanel& twoColour = panelNamed("Yellow and Blue on Black");
    QCOMPARE(QLatin1String(twoColour.name), QLatin1String("Yellow and Blue on Black"));
    FontPreviewControl preview(nullptr, font);
    preview.setPanel(twoColour);
    preview.setText(QStringLiteral("4"));
    // The block's rows 0 to 4 on display rows 13 to 17.
    preview.setLinePosition(0, QPoint(30, 17));
    for (int scale : {1, 3, 6}) {
        preview.setPixelScale(scale);
        const QImage image = grabbed(preview);
        const QPoint origin = preview.displayRect().topLeft();
        const int gap = gapOf(scale);
        for (int row = 11; row <= 19; ++row) {
            for (int column = 29; column <= 33; ++column) {
                const bool lit = row >= 13 && row <= 17 && column >= 30 && column <= 32;
                const QRgb expected = !lit ? twoColour.background
                    : row < 16             ? twoColour.bandInk
                                           : twoColour.ink;
                const QPoint dot = origin + QPoint(column * scale + gap, row * scale + gap);
                QVERIFY2(image.pixel(dot) == expected,
                         qPrintable(QStringLiteral("scale %1, row %2, column %3")
                                        .arg(scale)
                                        .arg(row)
                                        .arg(column)));
            }
        }
    }
    COMPARE_ROWS(paintedRows(preview),
                 expectedFrame(*font, {{"4", QPoint(30, 17)}}, 1, QSize(128, 64)));
}

void TestFontPreviewControl::pixelScale_data()
{
    QTest::addColumn<int>("scale");
    for (int scale = 1; scale <= 8; ++scale)
        QTest::addRow("%d", scale) << scale;
}

// Each display pixel is a square of `scale` device pixels: from 3 up, a dot
// of scale - 1 after a gap of one.
void TestFontPreviewControl::pixelScale()
{
    QFETCH(int, scale);
    FontPreviewControl preview(nullptr, font);
    preview.setText(QStringLiteral("m"));
    preview.setPixelScale(scale);
    QCOMPARE(preview.pixelScale(), scale);
    QCOMPARE(preview.shownPixelScale(), scale);
    const int gap = gapOf(scale);
    QCOMPARE(preview.displayRect().size(), QSize(128 * scale + gap, 64 * scale + gap));
    QCOMPARE(preview.minimumSize(), QSize(128 * scale + gap + 12, 64 * scale + gap + 12));

    // The first dot of "m": column 0, row 0 of the glyph, display pixel (0, 0).
    const QImage image = grabbed(preview);
    const QRect panel = preview.displayRect();
    QRect dot;
    for (int y = panel.top(); y < panel.top() + scale + gap; ++y) {
        for (int x = panel.left(); x < panel.left() + scale + gap; ++x) {
            if (image.pixel(x, y) == preview.look().ink.rgb())
                dot |= QRect(x, y, 1, 1);
        }
    }
    QCOMPARE(dot, QRect(panel.left() + gap, panel.top() + gap, scale - gap, scale - gap));
    QCOMPARE(preview.dotRect(0, 0), dot);
}

void TestFontPreviewControl::fitScale_data()
{
    QTest::addColumn<QSize>("room");
    QTest::addColumn<int>("expected");
    // 128 x 64 and the frame of 6 on each side.
    QTest::newRow("room for the largest") << QSize(2000, 2000) << 8;
    QTest::newRow("just enough for 3") << QSize(128 * 3 + 1 + 12, 64 * 3 + 1 + 12) << 3;
    QTest::newRow("one row short of 3") << QSize(128 * 3 + 1 + 12, 64 * 3 + 12) << 2;
    QTest::newRow("one column short of 3") << QSize(128 * 3 + 12, 64 * 3 + 1 + 12) << 2;
    QTest::newRow("no room") << QSize(20, 20) << 1;
}

void TestFontPreviewControl::fitScale()
{
    QFETCH(QSize, room);
    QFETCH(int, expected);
    FontPreviewControl preview(nullptr, font);
    preview.setText(QStringLiteral("A"));
    preview.setPixelScale(FontPreviewControl::FitPixelScale);
    preview.setFitSize(room);
    QCOMPARE(preview.pixelScale(), int(FontPreviewControl::FitPixelScale));
    QCOMPARE(preview.shownPixelScale(), expected);
    // Text does not change the scale; the display's size does.
    preview.setText(QStringLiteral("AB\nmm"));
    QCOMPARE(preview.shownPixelScale(), expected);
    preview.setDisplaySize(QSize(64, 32));
    QVERIFY(preview.shownPixelScale() >= expected);
}

void TestFontPreviewControl::valuesOutOfRangeAreIgnored()
{
    FontPreviewControl preview(nullptr, font);
    preview.setText(QStringLiteral("AB"));
    preview.setLetterSpacing(2);
    preview.setPixelScale(3);
    const QSize size = preview.minimumSize();
    for (int spacing : {-1, 5, 1000})
        preview.setLetterSpacing(spacing);
    for (int scale : {-1, -3, 9})
        preview.setPixelScale(scale);
    QCOMPARE(preview.look().letterSpacing, 2);
    QCOMPARE(preview.pixelScale(), 3);
    QCOMPARE(preview.minimumSize(), size);
    COMPARE_ROWS(frameRows(preview.frame()),
                 expectedFrame(*font, {{"AB", QPoint(0, 5)}}, 2, QSize(128, 64)));
}

// Painting a part draws that part as the whole widget shows it.
void TestFontPreviewControl::paintsOnlyTheExposedPart()
{
    FontPreviewControl preview(nullptr, font);
    preview.setText(QStringLiteral("mAt.Bi45\nj45f"));
    const QImage whole = grabbed(preview);
    for (const QRect& part : {QRect(0, 0, 7, 9), QRect(13, 6, 40, 21), QRect(61, 0, 3, 46),
                              QRect(whole.width() - 9, whole.height() - 4, 9, 4)}) {
        QImage image(part.size(), QImage::Format_RGB32);
        image.fill(Qt::transparent);
        preview.render(&image, QPoint(), QRegion(part));
        QCOMPARE(image, whole.copy(part));
    }
}

QTEST_MAIN(TestFontPreviewControl)
#include "tst_fontpreviewcontrol.moc"
