/*
 * Tests Font as a store of glyphs keyed by code: lookup, order by code, the first glyph of a code
 * staying, deep copy, assignment, self-assignment, and filling missing codes with blanks. makeFont
 * builds fonts of 2 by 2 glyphs from a list of codes, and codesOf reads the codes back in map
 * order, so a test can compare a whole font in one list. Some checks depend on who owns a glyph:
 * the font keeps a glyph it takes, and the test in firstGlyphOfACodeWins keeps one the font
 * refused.
 */
#include "model/Font.h"
#include "model/Glyph.h"

#include <QTest>

#include <vector>

namespace {

// Codes may come in any order, as lookupAndOrder needs; each one gets a new blank 2 by 2 glyph.
Font makeFont(const std::vector<unsigned char>& codes)
{
    Font font;
    for (const unsigned char code : codes)
        font.addGlyph(new Glyph(code, QSize(2, 2)));
    return font;
}

// Codes come out in the order of font.glyphs, so {200, 3, 100} reads back as {3, 100, 200}.
std::vector<unsigned int> codesOf(const Font& font)
{
    std::vector<unsigned int> codes;
    // A glyph filed under another code than its own shows as code 256+, which
    // no comparison with real codes accepts.
    for (const auto& entry : font.glyphs)
        codes.push_back(entry.second->code == entry.first ? entry.first : 256 + entry.first);
    return codes;
}

} // namespace

class TestFont : public QObject
{
    Q_OBJECT

private slots:
    void newFont();
    void lookupAndOrder();
    void firstGlyphOfACodeWins();
    void copyIsDeep();
    void assignmentReplacesGlyphs();
    void selfAssignmentKeepsEverything();
    void blanksFillOnlyMissingCodes();
};

void TestFont::newFont()
{
    const Font font;
    // A new font has a null name, says changed, and holds no glyph, so looking up code 0 gives
    // null.
    QVERIFY(font.name.isNull());
    QVERIFY(font.changed);
    QVERIFY(font.glyphs.empty());
    QCOMPARE(font.getGlyph(0), nullptr);
}

void TestFont::lookupAndOrder()
{
    Font font;
    auto* a = new Glyph(65, QSize(1, 1));
    auto* b = new Glyph(66, QSize(1, 1));
    font.addGlyph(a);
    font.addGlyph(b);
    QCOMPARE(font.getGlyph(65), a);
    QCOMPARE(font.getGlyph(66), b);
    QCOMPARE(font.getGlyph(67), nullptr);

    // Added as 200, 3 and 100; they must come back in ascending order.
    Font unordered = makeFont({200, 3, 100});
    QCOMPARE(codesOf(unordered), (std::vector<unsigned int> {3, 100, 200}));

    font.setName(QStringLiteral("5x7"));
    font.setChanged(false);
    QCOMPARE(font.name, QStringLiteral("5x7"));
    QVERIFY(!font.changed);
}

void TestFont::firstGlyphOfACodeWins()
{
    Font font;
    auto* first = new Glyph(65, QSize(1, 1));
    Glyph second(65, QSize(3, 3));
    font.addGlyph(first);
    font.addGlyph(&second); // not taken over: the font must not delete it
    // The 1 by 1 glyph stays filed under 65, and there is still one entry.
    QCOMPARE(font.getGlyph(65), first);
    QCOMPARE(font.glyphs.size(), size_t(1));
}

void TestFont::copyIsDeep()
{
    Font source;
    source.setName(QStringLiteral("source"));
    source.setChanged(false);
    for (int code = 0; code < 256; ++code)
        source.addGlyph(new Glyph(code, QSize(code % 7 + 1, 8)));
    source.getGlyph(42)->setBit(0, 3);

    // The copy keeps the name and the changed flag, here false, and gets new glyph objects equal
    // in code, size, baseline and bits.
    Font copy(source);
    QCOMPARE(copy.name, source.name);
    QCOMPARE(copy.changed, false);
    QCOMPARE(copy.glyphs.size(), size_t(256));
    for (int code = 0; code < 256; ++code) {
        const Glyph* mine = copy.getGlyph(code);
        const Glyph* theirs = source.getGlyph(code);
        QVERIFY(mine != theirs);
        QCOMPARE(mine->code, theirs->code);
        QCOMPARE(mine->size, theirs->size);
        QCOMPARE(mine->baseline, theirs->baseline);
        QVERIFY(mine->field == theirs->field);
    }

    // The source had only (0, 3) set in glyph 42; a bit set in the copy must not reach it.
    copy.getGlyph(42)->setBit(0, 0);
    QVERIFY(!source.getGlyph(42)->isBitSet(0, 0));
}

void TestFont::assignmentReplacesGlyphs()
{
    Font source = makeFont({1, 2});
    source.setName(QStringLiteral("two"));
    Font target = makeFont({7, 8, 9});
    target.setChanged(false);

    // Glyphs 7 to 9 are dropped; the changed flag comes from source, true since a new font says
    // changed, and the glyphs are copies.
    target = source;
    QCOMPARE(codesOf(target), (std::vector<unsigned int> {1, 2}));
    QCOMPARE(target.name, QStringLiteral("two"));
    QVERIFY(target.changed);
    QVERIFY(target.getGlyph(1) != source.getGlyph(1));
}

void TestFont::selfAssignmentKeepsEverything()
{
    Font font = makeFont({5, 6});
    font.setName(QStringLiteral("self"));
    font.setChanged(false);
    Glyph* five = font.getGlyph(5);
    // The alias makes the assignment go to the font itself; glyph 5 keeping its address shows the
    // glyphs were not deleted and copied again.
    Font& alias = font;
    font = alias;
    QCOMPARE(font.name, QStringLiteral("self"));
    QVERIFY(!font.changed);
    QCOMPARE(font.getGlyph(5), five);
    QCOMPARE(codesOf(font), (std::vector<unsigned int> {5, 6}));
}

// A file's missing codes get blank glyphs of the size given; the glyphs it
// has stay as they are.
void TestFont::blanksFillOnlyMissingCodes()
{
    Font font;
    auto* a = new Glyph(65, QSize(2, 2));
    a->setBit(1, 1);
    font.addGlyph(a);
    // 255 blank glyphs of 3 by 5 with baseline 4 fill every code but 65, making 256 in all.
    font.addBlankGlyphs(QSize(3, 5), 4);
    QCOMPARE(font.glyphs.size(), size_t(256));
    QCOMPARE(font.getGlyph(65), a);
    QCOMPARE(a->size, QSize(2, 2));
    QVERIFY(a->isBitSet(1, 1));
    // Codes on both sides of 65 and at both ends of the range.
    for (const unsigned char code : {0, 64, 66, 255}) {
        const Glyph* blank = font.getGlyph(code);
        QVERIFY(blank);
        QCOMPARE(blank->size, QSize(3, 5));
        QCOMPARE(blank->baseline, quint32(4));
        for (unsigned int y = 0; y < 5; ++y) {
            for (unsigned int x = 0; x < 3; ++x)
                QVERIFY(!blank->isBitSet(x, y));
        }
    }
}

QTEST_GUILESS_MAIN(TestFont)
#include "tst_font.moc"
