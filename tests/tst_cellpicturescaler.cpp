// The scaler against Qt's own smooth scaling of the whole picture, on
// pictures of every colour (not only the greys of a glyph's cells) whose
// cells are runs of random length, drawn here in full.
#include "widgets/CellPictureScaler.h"

#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

#include <vector>

namespace {

using Picture = CellPictureScaler::Picture;

// Runs of random length (1 to 12 pixels, so that single lines stand between
// them as a glyph's grid lines do) of `kinds` kinds in random order.
std::vector<int> randomRuns(int length, int kinds, QRandomGenerator& random)
{
    // One kind index per pixel along the axis, filled run by run until it holds length entries.
    // The inner loop's second check cuts the last run short, so a length of 5 with runs of 3 and 4
    // ends as three of one kind and two of the next. A length of 0 returns an empty vector without
    // drawing a number.
    std::vector<int> kindOf;
    while (int(kindOf.size()) < length) {
        // Two runs in a row may draw the same kind and so join into one longer run, and some kinds
        // may never be drawn. bounded(kinds) yields 0 to kinds - 1, so kinds must be at least 1.
        const int kind = int(random.bounded(kinds));
        const int run = 1 + int(random.bounded(12));
        for (int i = 0; i < run && int(kindOf.size()) < length; ++i)
            kindOf.push_back(kind);
    }
    return kindOf;
}

// Every random value comes from one generator seeded here, so a seed always gives the same
// picture. The columns are drawn first, then the rows, then the colours; changing that order
// changes the picture a seed gives.
Picture randomPicture(const QSize& size, const QSize& kinds, quint32 seed)
{
    QRandomGenerator random(seed);
    Picture picture;
    picture.columnOf = randomRuns(size.width(), kinds.width(), random);
    picture.rowOf = randomRuns(size.height(), kinds.height(), random);
    // The colour of row kind r and column kind c sits at r * columnKinds + c, the index
    // wholePicture uses. The table therefore holds kinds.width() * kinds.height() entries, 65536
    // for 256 x 256 kinds.
    picture.columnKinds = kinds.width();
    picture.colours.resize(size_t(kinds.width()) * size_t(kinds.height()));
    for (QRgb& colour : picture.colours)
        colour = 0xFF000000u | random.bounded(0x1000000u);
    return picture;
}

// Builds the reference the scaler is checked against: pixel (x, y) takes the colour of row kind
// rowOf[y] and column kind columnOf[x].
QImage wholePicture(const Picture& picture)
{
    QImage image(picture.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* colours =
            picture.colours.data() + size_t(picture.rowOf[size_t(y)] * picture.columnKinds);
        // Each row is written through its own scanLine pointer rather than one offset from the
        // first row, so padding between lines never matters.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = colours[picture.columnOf[size_t(x)]];
    }
    return image;
}

} // namespace

// Holds two data-driven checks. The scaler must match Qt pixel for pixel on every size pair it
// accepts. It must return a null image for size pairs it refuses, and for pictures whose indices
// or colours do not fit.
class TestCellPictureScaler : public QObject
{
    Q_OBJECT

private slots:
    void sameAsQt_data();
    void sameAsQt();
    void refusesWhatItDoesNotDraw_data();
    void refusesWhatItDoesNotDraw();
};

void TestCellPictureScaler::sameAsQt_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QSize>("kinds"); // of column, of row

    // A glyph's list images at the icon's size, and every ratio between a
    // pixel less and a few pixels out of thousands.
    QTest::newRow("501 x 501 to 64 x 64") << QSize(501, 501) << QSize(64, 64) << QSize(51, 51);
    QTest::newRow("501 x 301 to 64 x 38") << QSize(501, 301) << QSize(64, 38) << QSize(51, 31);
    QTest::newRow("71 x 61 to 64 x 54") << QSize(71, 61) << QSize(64, 54) << QSize(8, 7);
    QTest::newRow("2551 x 2551 to 64 x 64")
        << QSize(2551, 2551) << QSize(64, 64) << QSize(256, 256);
    // Eleven source rows shrink to a single one, which must blend both row kinds.
    QTest::newRow("2551 x 11 to 64 x 1") << QSize(2551, 11) << QSize(64, 1) << QSize(256, 2);
    QTest::newRow("one pixel less") << QSize(65, 65) << QSize(64, 64) << QSize(5, 5);
    // The whole 300 x 200 picture blends into one pixel.
    QTest::newRow("to one pixel") << QSize(300, 200) << QSize(1, 1) << QSize(9, 9);
    QTest::newRow("down to a few") << QSize(2551, 1001) << QSize(3, 2) << QSize(40, 40);
    QTest::newRow("two to one") << QSize(2, 2) << QSize(1, 1) << QSize(2, 2);
    // With one kind each way the picture is a single colour, so every scaled pixel blends only
    // that colour.
    QTest::newRow("one colour") << QSize(333, 77) << QSize(17, 9) << QSize(1, 1);
    QTest::newRow("one kind of row") << QSize(333, 77) << QSize(17, 9) << QSize(30, 1);
    QTest::newRow("one kind of column") << QSize(333, 77) << QSize(17, 9) << QSize(1, 30);
    QTest::newRow("every line its own") << QSize(97, 89) << QSize(41, 33) << QSize(97, 89);
    // Only 3 rows go to 2, while 1001 columns go to 640.
    QTest::newRow("thin across") << QSize(1001, 3) << QSize(640, 2) << QSize(100, 3);
    QTest::newRow("thin down") << QSize(3, 1001) << QSize(2, 640) << QSize(3, 30);
    QTest::newRow("ratios just below one") << QSize(1000, 999) << QSize(999, 998) << QSize(13, 13);
    // Ratios whose fixed-point steps do not divide evenly.
    QTest::newRow("601 x 457 to 63 x 47") << QSize(601, 457) << QSize(63, 47) << QSize(61, 46);
    // Few column kinds against many row kinds, so the two axes mix very differently.
    QTest::newRow("1237 x 523 to 127 x 97") << QSize(1237, 523) << QSize(127, 97) << QSize(7, 53);
}

// Each row is tried with three seeds. QCOMPARE on two QImages demands equal pixels, so the scaler
// must reproduce Qt's smooth scaling exactly, not approximately. Format and size are compared
// first, so a mismatch there is reported as such rather than as differing pixels.
void TestCellPictureScaler::sameAsQt()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    QFETCH(QSize, kinds);
    // Every size pair in the table must be one that handles() accepts; otherwise the row fails
    // before any picture is drawn.
    QVERIFY(CellPictureScaler::handles(source, target));
    for (quint32 seed : {1u, 2u, 3u}) {
        const Picture picture = randomPicture(source, kinds, seed);
        const QImage expected =
            wholePicture(picture).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage scaled = CellPictureScaler::scaled(picture, target);
        QCOMPARE(scaled.format(), QImage::Format_RGB32);
        QCOMPARE(scaled.size(), target);
        // Converting Qt's result first makes the comparison one of pixels alone, whatever format
        // Qt's scaling returns.
        QCOMPARE(scaled, expected.convertToFormat(QImage::Format_RGB32));
    }
}

// There are two groups of rows. Size pairs with an empty fault are ones that handles() must
// refuse. The accepted pair 100 x 100 to 10 x 10 comes with one named fault, which the test then
// puts into an otherwise valid picture.
void TestCellPictureScaler::refusesWhatItDoesNotDraw_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QString>("fault"); // what is wrong with the picture given

    // These four rows expect handles() to refuse a target that is not smaller than the source on
    // both axes, and an empty target.
    QTest::newRow("same width") << QSize(64, 100) << QSize(64, 50) << QString();
    QTest::newRow("same height") << QSize(100, 64) << QSize(50, 64) << QString();
    QTest::newRow("wider") << QSize(10, 100) << QSize(20, 50) << QString();
    QTest::newRow("no pixels") << QSize(100, 100) << QSize(0, 0) << QString();
    QTest::newRow("column beyond the kinds")
        << QSize(100, 100) << QSize(10, 10) << QStringLiteral("unknown column");
    QTest::newRow("row beyond the kinds")
        << QSize(100, 100) << QSize(10, 10) << QStringLiteral("unknown row");
    QTest::newRow("negative row") << QSize(100, 100) << QSize(10, 10)
                                  << QStringLiteral("negative row");
    QTest::newRow("colours short of a row")
        << QSize(100, 100) << QSize(10, 10) << QStringLiteral("short colours");
    QTest::newRow("no kinds of column")
        << QSize(100, 100) << QSize(10, 10) << QStringLiteral("no columns");
}

void TestCellPictureScaler::refusesWhatItDoesNotDraw()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    QFETCH(QString, fault);
    // Three kinds each way with seed 7: valid kind indices are 0 to 2 and the table holds nine
    // colours, so each fault below breaks exactly one of these bounds.
    Picture picture = randomPicture(source, QSize(3, 3), 7);
    if (fault == QLatin1String("unknown column"))
        picture.columnOf[50] = 3;
    else if (fault == QLatin1String("unknown row"))
        picture.rowOf[50] = 3;
    else if (fault == QLatin1String("negative row"))
        picture.rowOf[0] = -1;
    else if (fault == QLatin1String("short colours"))
        picture.colours.pop_back();
    else if (fault == QLatin1String("no columns"))
        picture.columnKinds = 0;
    else
        QVERIFY(!CellPictureScaler::handles(source, target));
    // Whatever the fault, scaled() must answer with a null QImage.
    QVERIFY(CellPictureScaler::scaled(picture, target).isNull());
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no window system.
QTEST_GUILESS_MAIN(TestCellPictureScaler)
#include "tst_cellpicturescaler.moc"
