// Font-wide trims: the rows every glyph needs, the baseline kept so that
// text still lines up; each glyph's columns cut to its ink, its pen metrics
// keeping set text where it was; and a clock font imported with its metrics
// exported afterwards in the pages it needs.
#include "TestFonts.h"
#include "document/FontDocument.h"
#include "export/FontExporter.h"
#include "io/OutlineImportOptions.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "model/GlyphTransform.h"
#include "widgets/TextLine.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <map>
#include <utility>

namespace {

using Pixels = QSet<std::pair<int, int>>;

// The ink of a glyph, each pixel by its column and its row counted from the
// baseline (negative above it).
Pixels fromBaseline(const Glyph& glyph)
{
    Pixels pixels;
    for (int x = 0; x < glyph.size.width(); ++x) {
        for (int y = 0; y < glyph.size.height(); ++y) {
            if (glyph.isBitSet(x, y))
                pixels.insert({x, y - int(glyph.baseline)});
        }
    }
    return pixels;
}

// Every ink pixel of a line of text where a display draws it: its column
// from the first pen position, its row from the baseline.
Pixels setText(const Font& font, const QString& text, int spacing)
{
    const TextLine line(font, text, spacing);
    Pixels pixels;
    for (const TextLine::Placed& placed : line.glyphs()) {
        const Glyph& glyph = *placed.glyph;
        for (int x = 0; x < glyph.size.width(); ++x) {
            for (int y = 0; y < glyph.size.height(); ++y) {
                if (glyph.isBitSet(x, y))
                    pixels.insert({placed.x + x - line.origin(), placed.y + y - line.ascent()});
            }
        }
    }
    return pixels;
}

struct Drawn
{
    int code;
    QSize size;
    int baseline;
    std::initializer_list<const char*> rows;
};

// 256 blank glyphs of 6 x 10 with the baseline at 8, and some drawn apart:
// ink high and low, a descender, glyphs of other cells and baselines.
boost::shared_ptr<Font> mixedFont()
{
    auto font = boost::make_shared<Font>();
    font->setName(QStringLiteral("mixed"));
    for (int code = 0; code < 256; ++code) {
        auto* glyph = new Glyph(code, QSize(6, 10));
        glyph->setBaseline(8);
        font->addGlyph(glyph);
    }
    const Drawn drawn[] = {
        // "A": rows 3 to 7, on the baseline.
        {65, QSize(6, 10), 8, {"", "", "", ".##...", "#..#..", "####..", "#..#..", "#..#.."}},
        // "g": a descender, one row below the baseline.
        {103,
         QSize(6, 10),
         8,
         {"", "", "", "", "", ".###..", "#..#..", ".###..", "...#..", ".##..."}},
        // "'": high, in a taller cell with its baseline lower.
        {39, QSize(4, 14), 12, {"", "", "", "", "", "", ".#..", ".#.."}},
        // ".": in a short cell whose baseline is its bottom edge.
        {46, QSize(3, 3), 3, {"", "", ".#."}},
    };
    for (const Drawn& d : drawn) {
        Glyph* glyph = font->getGlyph(d.code);
        glyph->setSize(d.size);
        glyph->setBaseline(d.baseline);
        TestFonts::draw(glyph, d.rows);
    }
    return font;
}

std::map<int, Glyph> copyOf(const Font& font)
{
    std::map<int, Glyph> glyphs;
    for (const auto& [code, glyph] : font.glyphs)
        glyphs.emplace(int(code), *glyph);
    return glyphs;
}

// The number of pages the pages layout gives the codes.
int pagesOf(const Font& font, int first, int last)
{
    ExportOptions options;
    options.firstCode = first;
    options.lastCode = last;
    QByteArray header;
    const ExportResult result =
        FontExporter::encode(font, QStringLiteral("pages"), options, &header);
    if (!result.ok())
        return -1;
    static const QRegularExpression pages(QStringLiteral(" rows in (\\d+) pages?"));
    const QRegularExpressionMatch match = pages.match(result.summary);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class TestFontTrim : public QObject
{
    Q_OBJECT

private slots:
    void rowsOfTheWholeFont();
    void rowsOfTheSelection();
    void rowsWithNothingToTrim();
    void columnsKeepSetText_data();
    void columnsKeepSetText();
    void clockFontExportsThePagesItNeeds();
};

// Ink reaches 6 rows above the baseline ("'"; "A" 5) and 2 below ("g"):
// every glyph becomes 8 rows with its baseline at 6, each pixel as far from
// it as before; widths stay. One undo gives every glyph back.
void TestFontTrim::rowsOfTheWholeFont()
{
    auto font = mixedFont();
    const auto before = copyOf(*font);
    FontDocument document(font);

    QCOMPARE(document.trimRowsToInk(), 256);
    QCOMPARE(document.undoStack()->count(), 1);
    QCOMPARE(document.undoStack()->undoText(), QStringLiteral("Trim rows"));
    for (const auto& [code, original] : before) {
        const Glyph& trimmed = *font->getGlyph(code);
        QCOMPARE(trimmed.size, QSize(original.size.width(), 8));
        QCOMPARE(trimmed.baseline, 6u);
        QCOMPARE(fromBaseline(trimmed), fromBaseline(original));
    }
    // The apostrophe's top row and the g's bottom row are the cell's edges.
    QVERIFY(font->getGlyph(39)->isBitSet(1, 0));
    QVERIFY(font->getGlyph(103)->isBitSet(1, 7));

    document.undoStack()->undo();
    for (const auto& [code, original] : before)
        QVERIFY(GlyphTransform::sameGlyph(*font->getGlyph(code), original));
}

// With more than one glyph selected, the rows are theirs, and the others
// stay as they were.
void TestFontTrim::rowsOfTheSelection()
{
    auto font = mixedFont();
    const auto before = copyOf(*font);
    FontDocument document(font);
    document.setCurrentGlyph(font->getGlyph(65));
    document.setSelectedGlyphs({font->getGlyph(46)});

    QCOMPARE(document.trimRowsToInk(), 2);
    // "A" reaches 5 rows above its baseline, "." 1; neither goes below.
    QCOMPARE(font->getGlyph(65)->size, QSize(6, 5));
    QCOMPARE(font->getGlyph(65)->baseline, 5u);
    QCOMPARE(font->getGlyph(46)->size, QSize(3, 5));
    QCOMPARE(font->getGlyph(46)->baseline, 5u);
    QVERIFY(font->getGlyph(46)->isBitSet(1, 4));
    for (int code : {65, 46})
        QCOMPARE(fromBaseline(*font->getGlyph(code)), fromBaseline(before.at(code)));
    for (int code : {39, 103, 0})
        QVERIFY(GlyphTransform::sameGlyph(*font->getGlyph(code), before.at(code)));
}

void TestFontTrim::rowsWithNothingToTrim()
{
    // Trimmed once, a second trim changes nothing and records nothing.
    auto font = mixedFont();
    FontDocument document(font);
    QVERIFY(document.trimRowsToInk() > 0);
    QCOMPARE(document.trimRowsToInk(), 0);
    QCOMPARE(document.undoStack()->count(), 1);

    // A font without ink has no rows to keep.
    auto blank = boost::make_shared<Font>();
    for (int code = 0; code < 256; ++code)
        blank->addGlyph(new Glyph(code, QSize(5, 7)));
    FontDocument empty(blank);
    QCOMPARE(empty.trimRowsToInk(), 0);
    QCOMPARE(empty.undoStack()->count(), 0);

    // Ink a glyph cannot hold: refused, with the reason.
    auto tall = boost::make_shared<Font>();
    auto* high = new Glyph(1, QSize(1, 200));
    high->setBaseline(200);
    high->setBit(0, 0);
    auto* low = new Glyph(2, QSize(1, 200));
    low->setBaseline(0);
    low->setBit(0, 199);
    tall->addGlyph(high);
    tall->addGlyph(low);
    FontDocument refused(tall);
    QString why;
    QCOMPARE(refused.trimRowsToInk(&why), 0);
    QVERIFY2(why.contains(QStringLiteral("255")), qPrintable(why));
    QCOMPARE(high->size, QSize(1, 200));
}

void TestFontTrim::columnsKeepSetText_data()
{
    QTest::addColumn<int>("spacing");
    QTest::newRow("no spacing") << 0;
    QTest::newRow("one blank column") << 1;
    QTest::newRow("three") << 3;
}

// Text set before and after the trim puts every ink pixel in the same place:
// glyphs with blank columns either side, one with its own offset left of
// the pen, one whose ink overhangs its advance, blank glyphs left as they are.
void TestFontTrim::columnsKeepSetText()
{
    QFETCH(int, spacing);
    auto font = mixedFont();
    font->getGlyph(103)->setPenMetrics(5, -1); // "g" starts left of the pen
    Glyph* f = font->getGlyph(102);
    TestFonts::draw(f, {"", "", "", "...###", "...#..", ".#####", "...#..", "...#.."});
    f->setPenMetrics(4, 0); // "f" overhangs its advance
    const QString text = QStringLiteral("fg A'.f gA");
    const Pixels before = setText(*font, text, spacing);
    const auto glyphs = copyOf(*font);
    FontDocument document(font);

    QCOMPARE(document.trimColumnsToInk(), 5);
    QCOMPARE(setText(*font, text, spacing), before);
    // Rows and baselines stay; each glyph's ink keeps its shape.
    for (const auto& [code, original] : glyphs) {
        const Glyph& trimmed = *font->getGlyph(code);
        QCOMPARE(trimmed.size.height(), original.size.height());
        QCOMPARE(trimmed.baseline, original.baseline);
        const QRect ink = GlyphTransform::inkBox(original);
        Pixels moved;
        for (const auto& [x, y] : fromBaseline(original))
            moved.insert({x - (ink.isNull() ? 0 : ink.left()), y});
        QCOMPARE(fromBaseline(trimmed), moved);
    }
    QCOMPARE(document.undoStack()->count(), 1);
    // Each glyph is as wide as its ink, its advance kept.
    QCOMPARE(font->getGlyph(65)->size, QSize(4, 10));
    QCOMPARE(font->getGlyph(65)->advance(), 6);
    QCOMPARE(font->getGlyph(65)->offset(), 0);
    QCOMPARE(font->getGlyph(39)->size, QSize(1, 14));
    QCOMPARE(font->getGlyph(39)->offset(), 1);
    QCOMPARE(font->getGlyph(103)->offset(), -1);
    QCOMPARE(font->getGlyph(102)->size, QSize(5, 10));
    QCOMPARE(font->getGlyph(102)->offset(), 1);
    QCOMPARE(font->getGlyph(102)->advance(), 4);
    // The space keeps its width: no ink to trim to.
    QCOMPARE(font->getGlyph(32)->size, QSize(6, 10));
    QVERIFY(!font->getGlyph(32)->hasPenMetrics());

    document.undoStack()->undo();
    for (const auto& [code, original] : glyphs)
        QVERIFY(GlyphTransform::sameGlyph(*font->getGlyph(code), original));
}

// The digits of DejaVu Sans imported with their metrics in a 48-row cell
// take 6 pages of 8 rows; their ink spans about 30 rows, and trimmed to it
// they take 4, each pixel where it was from the baseline.
void TestFontTrim::clockFontExportsThePagesItNeeds()
{
    if (!QFile::exists(TestFonts::DejaVuSans))
        QSKIP("fonts-dejavu-core is not installed");
    OutlineImportOptions options;
    options.firstCode = '0';
    options.lastCode = '9';
    options.keepMetrics = true;
    boost::shared_ptr<Font> font;
    // The pixel size whose cell is 48 rows.
    for (options.pixelHeight = 30; options.pixelHeight < 60; ++options.pixelHeight) {
        font = FontFileReader::read(TestFonts::DejaVuSans, options).font;
        QVERIFY(font);
        if (font->getGlyph('0')->size.height() >= 48)
            break;
    }
    QCOMPARE(font->getGlyph('0')->size.height(), 48);
    qInfo("DejaVu Sans at %d px: digits in cells of 48 rows", options.pixelHeight);
    int top = 48;
    int bottom = 0;
    for (int code = '0'; code <= '9'; ++code) {
        const QRect ink = GlyphTransform::inkBox(*font->getGlyph(code));
        top = std::min(top, ink.top());
        bottom = std::max(bottom, ink.bottom() + 1);
    }
    qInfo("their ink spans rows %d to %d", top, bottom - 1);
    QVERIFY2(bottom - top > 24 && bottom - top <= 32, qPrintable(QString::number(bottom - top)));
    QCOMPARE(pagesOf(*font, '0', '9'), 6);
    const auto before = copyOf(*font);
    const Font untrimmed(*font);

    FontDocument document(font);
    QVERIFY(document.trimRowsToInk() > 0);

    QCOMPARE(pagesOf(*font, '0', '9'), 4);
    for (int code = '0'; code <= '9'; ++code) {
        const Glyph& digit = *font->getGlyph(code);
        QCOMPARE(digit.size.height(), bottom - top);
        QCOMPARE(fromBaseline(digit), fromBaseline(before.at(code)));
        QCOMPARE(digit.advance(), before.at(code).advance());
    }
    // Set text is where it was.
    QCOMPARE(setText(*font, QStringLiteral("2045 1789"), 1),
             setText(untrimmed, QStringLiteral("2045 1789"), 1));
}

QTEST_GUILESS_MAIN(TestFontTrim)
#include "tst_fonttrim.moc"
