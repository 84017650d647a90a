#include "model/GlyphCell.h"

#include <QTest>

class TestGlyphCell : public QObject
{
    Q_OBJECT

private slots:
    void placesInk_data();
    void placesInk();
};

void TestGlyphCell::placesInk_data()
{
    QTest::addColumn<int>("advance");
    QTest::addColumn<int>("ascent");
    QTest::addColumn<int>("descent");
    QTest::addColumn<QRect>("ink"); // left, top (rows above the baseline), width, height
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("baseline");
    QTest::addColumn<QPoint>("inkAt");
    QTest::addColumn<int>("offset"); // the cell's left edge from the pen

    // Inside the cell: the ink at its bearings, the baseline at the ascent.
    QTest::newRow("ink inside") << 10 << 15 << 4 << QRect(1, 11, 8, 11) << QSize(10, 19) << 15
                                << QPoint(1, 4) << 0;
    QTest::newRow("descender") << 10 << 15 << 4 << QRect(1, 8, 8, 11) << QSize(10, 19) << 15
                               << QPoint(1, 7) << 0;
    QTest::newRow("no ink: the line's cell")
        << 10 << 15 << 4 << QRect(3, 5, 0, 0) << QSize(10, 19) << 15 << QPoint(0, 0) << 0;
    // Sideways overhang widens the cell and keeps the ink where it is from
    // the pen: the cell starts left of the pen, or runs past the advance.
    QTest::newRow("negative left bearing")
        << 3 << 15 << 4 << QRect(-1, 12, 3, 15) << QSize(4, 19) << 15 << QPoint(0, 3) << -1;
    QTest::newRow("ink beyond the advance")
        << 7 << 12 << 3 << QRect(1, 9, 7, 9) << QSize(8, 15) << 12 << QPoint(1, 3) << 0;
    QTest::newRow("both sides") << 4 << 12 << 3 << QRect(-2, 9, 8, 9) << QSize(8, 15) << 12
                                << QPoint(0, 3) << -2;
    QTest::newRow("ink wider than the advance")
        << 9 << 15 << 4 << QRect(0, 9, 10, 9) << QSize(10, 19) << 15 << QPoint(0, 6) << 0;
    // Ink above the ascent or below the descent grows the cell; the
    // baseline keeps its place relative to the ink.
    QTest::newRow("above the ascent")
        << 6 << 5 << 2 << QRect(0, 8, 4, 8) << QSize(6, 10) << 8 << QPoint(0, 0) << 0;
    QTest::newRow("below the descent")
        << 6 << 5 << 2 << QRect(0, 2, 4, 6) << QSize(6, 9) << 5 << QPoint(0, 3) << 0;
    // A BDF glyph has no line of its own: ink and baseline make the cell.
    QTest::newRow("bitmap above the baseline")
        << 4 << 0 << 0 << QRect(1, 8, 2, 3) << QSize(4, 8) << 8 << QPoint(1, 0) << 0;
    QTest::newRow("bitmap below the baseline")
        << 5 << 0 << 0 << QRect(0, -1, 5, 1) << QSize(5, 2) << 0 << QPoint(0, 1) << 0;
    QTest::newRow("across the baseline: w x h, baseline b")
        << 5 << 0 << 0 << QRect(0, 6, 5, 9) << QSize(5, 9) << 6 << QPoint(0, 0) << 0;
    QTest::newRow("negative metrics count as 0")
        << -3 << -2 << -1 << QRect(0, 0, 0, 0) << QSize(0, 0) << 0 << QPoint(0, 0) << 0;
}

void TestGlyphCell::placesInk()
{
    QFETCH(int, advance);
    QFETCH(int, ascent);
    QFETCH(int, descent);
    QFETCH(QRect, ink);
    QFETCH(QSize, size);
    QFETCH(int, baseline);
    QFETCH(QPoint, inkAt);
    QFETCH(int, offset);

    GlyphCell::Ink box;
    box.left = ink.x();
    box.top = ink.y();
    box.width = ink.width();
    box.height = ink.height();
    const GlyphCell cell(advance, ascent, descent, box);
    QCOMPARE(QSize(int(cell.width), int(cell.height)), size);
    QCOMPARE(int(cell.baseline), baseline);
    QCOMPARE(int(cell.offset), offset);
    QCOMPARE(int(cell.advance), std::max(advance, 0));
    if (!ink.isEmpty()) {
        QCOMPARE(QPoint(int(cell.inkX), int(cell.inkY)), inkAt);
        // Never cut: the whole ink lies in the cell.
        QVERIFY(cell.inkX >= 0 && cell.inkX + box.width <= cell.width);
        QVERIFY(cell.inkY >= 0 && cell.inkY + box.height <= cell.height);
    }
    QVERIFY(cell.fitsIn(qMax(size.width(), size.height())));
    QVERIFY(!cell.fitsIn(qMax(size.width(), size.height()) - 1));
}

QTEST_GUILESS_MAIN(TestGlyphCell)
#include "tst_glyphcell.moc"
