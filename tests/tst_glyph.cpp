/*
 * Unit tests for Glyph, checked through its public fields and through picture(), which renders a
 * glyph as text rows with '#' for a set cell and '.' for a clear one. The _data slots fill a QTest
 * table, and the test of the same name fetches one row at a time. The fill helper sets every cell,
 * so resizing and copying can be checked against a fully inked glyph. The tests cover the
 * construction rules, column-by-column storage, range checks that throw std::out_of_range,
 * baseline clamping on resize, and deep copy and assignment.
 */
#include "GlyphPicture.h"
#include "model/Glyph.h"

#include <QTest>

#include <stdexcept>

namespace {

// Sets every cell, with x running across the width and y down the height; with a zero width or
// height the loops set nothing.
void fill(Glyph& glyph)
{
    for (int x = 0; x < glyph.size.width(); ++x) {
        for (int y = 0; y < glyph.size.height(); ++y)
            glyph.setBit(x, y);
    }
}

} // namespace

class TestGlyph : public QObject
{
    Q_OBJECT

private slots:
    void construction_data();
    void construction();
    void pixelsAreStoredByColumn();
    void outOfRangeAccessThrows_data();
    void outOfRangeAccessThrows();
    void onlyOneCountsAsSet();
    void resizeKeepsTopLeftAndClampsBaseline();
    void resizeToZeroWidth();
    void baselineRange();
    void copyIsDeep();
    void assignmentCopiesEverything();
    void selfAssignmentChangesNothing();
};

// Each row gives the requested size, then the size and baseline the glyph ends up with. A zero
// width or height becomes 1, and the baseline starts at height - 1, so 7 rows give 6 and 1 row
// gives 0.
void TestGlyph::construction_data()
{
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<uint>("baseline");

    QTest::newRow("5x7") << QSize(5, 7) << QSize(5, 7) << 6u;
    QTest::newRow("0x0 becomes 1x1") << QSize(0, 0) << QSize(1, 1) << 0u;
    QTest::newRow("0x8 becomes 1x8") << QSize(0, 8) << QSize(1, 8) << 7u;
    QTest::newRow("8x0 becomes 8x1") << QSize(8, 0) << QSize(8, 1) << 0u;
}

void TestGlyph::construction()
{
    QFETCH(QSize, requested);
    QFETCH(QSize, size);
    QFETCH(uint, baseline);

    const Glyph glyph(65, requested);
    QCOMPARE(glyph.code, 65);
    QCOMPARE(glyph.size, size);
    QCOMPARE(glyph.baseline, baseline);
    // The field's shape is indexed width first, then height, which matches the field[x][y] access
    // used below.
    QCOMPARE(int(glyph.field.shape()[0]), size.width());
    QCOMPARE(int(glyph.field.shape()[1]), size.height());
    // A new glyph is blank: its picture has no '#' at all.
    QVERIFY(!picture(glyph).contains(QLatin1Char('#')));
}

void TestGlyph::pixelsAreStoredByColumn()
{
    Glyph glyph(0, QSize(3, 2));
    // In a 3 x 2 glyph, cell (1, 0) has flat index x * height + y = 1 * 2 + 0 = 2, which is what
    // the data() check expects.
    glyph.setBit(1, 0);
    // Default storage order: the cells of one column lie next to each other.
    QCOMPARE(glyph.field.data()[2], 1);
    QCOMPARE(glyph.field[1][0], 1);
    QCOMPARE(picture(glyph), QStringLiteral(".#.\n...\n"));
    glyph.unsetBit(1, 0);
    QVERIFY(!glyph.isBitSet(1, 0));
}

void TestGlyph::outOfRangeAccessThrows_data()
{
    QTest::addColumn<uint>("x");
    QTest::addColumn<uint>("y");

    // Each row is one coordinate just outside a 5 x 7 glyph; uint(-1) wraps to the largest
    // unsigned value, so it is out of range too.
    QTest::newRow("x == width") << 5u << 0u;
    QTest::newRow("y == height") << 0u << 7u;
    QTest::newRow("negative x as unsigned") << uint(-1) << 0u;
}

void TestGlyph::outOfRangeAccessThrows()
{
    QFETCH(uint, x);
    QFETCH(uint, y);

    Glyph glyph(65, QSize(5, 7));
    // The glyph is filled first, so the final picture comparison would show any cell that a
    // throwing call still changed.
    fill(glyph);
    const QString before = picture(glyph);

    QVERIFY(!glyph.isValidCoordinate(x, y));
    // Operations 0, 1 and 2 are setBit, unsetBit and isBitSet. Each must throw before QFAIL is
    // reached, and the message must match exactly.
    for (int operation = 0; operation < 3; ++operation) {
        try {
            if (operation == 0)
                glyph.setBit(x, y);
            else if (operation == 1)
                glyph.unsetBit(x, y);
            else
                (void)glyph.isBitSet(x, y);
            QFAIL("no exception");
        } catch (const std::out_of_range& error) {
            QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("boohoo :("));
        }
    }
    QCOMPARE(picture(glyph), before);
}

void TestGlyph::onlyOneCountsAsSet()
{
    Glyph glyph(0, QSize(2, 1));
    // Cells hold integers, not just 0 and 1; only the value 1 reads as set, so 2 and 0xFFFF both
    // read as clear.
    glyph.field[0][0] = 2;
    glyph.field[1][0] = 0xFFFF;
    QVERIFY(!glyph.isBitSet(0, 0));
    QVERIFY(!glyph.isBitSet(1, 0));
}

void TestGlyph::resizeKeepsTopLeftAndClampsBaseline()
{
    Glyph glyph(0, QSize(8, 8));
    fill(glyph);

    // Going from 8 x 8 to 4 x 10 drops the right four columns and adds two clear rows at the
    // bottom; the baseline 7 still fits within 10 rows and stays.
    glyph.setSize(QSize(4, 10));
    QCOMPARE(glyph.size, QSize(4, 10));
    QCOMPARE(glyph.baseline, 7u);
    QCOMPARE(picture(glyph),
             QStringLiteral("####\n").repeated(8) + QStringLiteral("....\n").repeated(2));

    // Columns that were cut off do not come back: widening again gives clear cells on the right.
    glyph.setSize(QSize(8, 8));
    QCOMPARE(picture(glyph), QStringLiteral("####....\n").repeated(8));

    // Shrinking the height to 5 pulls the baseline from 7 down to 5, since the baseline may equal
    // the height. Growing to 12 afterwards leaves it at 5.
    glyph.setHeight(5);
    QCOMPARE(glyph.baseline, 5u);
    glyph.setHeight(12);
    QCOMPARE(glyph.baseline, 5u);
    glyph.setWidth(3);
    QCOMPARE(glyph.size, QSize(3, 12));
}

void TestGlyph::resizeToZeroWidth()
{
    Glyph glyph(0, QSize(8, 8));
    // Unlike the constructor, setWidth accepts 0: the size keeps the 0, the field holds no cells,
    // and so every coordinate is out of range.
    glyph.setWidth(0);
    QCOMPARE(glyph.size, QSize(0, 8));
    QCOMPARE(glyph.field.num_elements(), size_t(0));
    QVERIFY(!glyph.isValidCoordinate(0, 0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, glyph.setBit(0, 0));

    // Height 0 clamps the baseline to 0, and growing back to 2 x 2 gives only clear cells.
    glyph.setHeight(0);
    QCOMPARE(glyph.baseline, 0u);
    glyph.setSize(QSize(2, 2));
    QCOMPARE(picture(glyph), QStringLiteral("..\n..\n"));
}

void TestGlyph::baselineRange()
{
    Glyph glyph(0, QSize(5, 7));
    // The baseline may equal the height (7 for 7 rows); asking for 8 leaves it at 7.
    glyph.setBaseline(7);
    QCOMPARE(glyph.baseline, 7u);
    glyph.setBaseline(8);
    QCOMPARE(glyph.baseline, 7u);
    glyph.setBaseline(0);
    QCOMPARE(glyph.baseline, 0u);
}

void TestGlyph::copyIsDeep()
{
    Glyph source(7, QSize(4, 4));
    source.setBit(0, 0);
    source.setBaseline(2);

    // Once copied, edits to the copy must not reach the source, so the two glyphs cannot share
    // pixel storage.
    Glyph copy(source);
    QCOMPARE(copy.code, source.code);
    QCOMPARE(copy.size, source.size);
    QCOMPARE(copy.baseline, 2u);
    QCOMPARE(picture(copy), picture(source));

    copy.setBit(1, 1);
    copy.unsetBit(0, 0);
    QVERIFY(!source.isBitSet(1, 1));
    QVERIFY(source.isBitSet(0, 0));
}

void TestGlyph::assignmentCopiesEverything()
{
    Glyph source(10, QSize(3, 3));
    source.setBit(2, 1);
    source.setBaseline(1);
    // The target starts larger and fully inked, so any size or cell left over from it would show
    // after the assignment.
    Glyph target(20, QSize(8, 8));
    fill(target);

    target = source;
    QCOMPARE(target.code, 10);
    QCOMPARE(target.size, QSize(3, 3));
    QCOMPARE(target.baseline, 1u);
    // Bit (2, 1) is column 2 of row 1, the right end of the middle line.
    QCOMPARE(picture(target), QStringLiteral("...\n..#\n...\n"));

    target.setBit(0, 0);
    QVERIFY(!source.isBitSet(0, 0));
}

void TestGlyph::selfAssignmentChangesNothing()
{
    Glyph glyph(3, QSize(2, 3));
    glyph.setBit(1, 2);
    glyph.setBaseline(1);
    Glyph& alias = glyph;
    // Assigning the glyph to itself through a reference must leave the code, size, baseline and
    // pixels as they were.
    glyph = alias;
    QCOMPARE(glyph.code, 3);
    QCOMPARE(glyph.size, QSize(2, 3));
    QCOMPARE(glyph.baseline, 1u);
    QCOMPARE(picture(glyph), QStringLiteral("..\n..\n.#\n"));
}

QTEST_GUILESS_MAIN(TestGlyph)
#include "tst_glyph.moc"
