// The scaler against Qt's own smooth scaling of the whole picture, on
// pictures of every colour (not only the greys of a glyph's cells), drawn
// here from a few random rows.
#include "widgets/RepeatedRowScaler.h"

#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

#include <vector>

namespace {

// Each picture row y is drawn as rows[rowOf[y]]: rows holds the distinct rows, all of one width,
// and rowOf is as long as the picture is high, so that rowOf {0, 0, 1} with two rows of 4 pixels
// is a 4 x 3 picture.
struct Picture
{
    std::vector<std::vector<QRgb>> rows;
    std::vector<int> rowOf;
};

// `kinds` distinct rows of random opaque colours, each used by runs of rows
// of random length, so that rows repeat as a glyph's do (and single rows
// stand between them as its grid lines do).
Picture randomPicture(const QSize& size, int kinds, quint32 seed)
{
    QRandomGenerator random(seed);
    Picture picture;
    for (int kind = 0; kind < kinds; ++kind) {
        std::vector<QRgb> row(size_t(size.width()));
        // Alpha is forced to 0xFF over a random 24-bit colour, so no pixel is translucent and Qt's
        // scaling and the scaler see the same colours.
        for (QRgb& pixel : row)
            pixel = 0xFF000000u | random.bounded(0x1000000u);
        picture.rows.push_back(row);
    }
    // A kind may be drawn twice in a row, so runs can be longer than 12, and some kinds may never
    // be used; the last run is cut short at the picture's height.
    while (int(picture.rowOf.size()) < size.height()) {
        const int kind = int(random.bounded(kinds));
        const int run = 1 + int(random.bounded(12));
        for (int i = 0; i < run && int(picture.rowOf.size()) < size.height(); ++i)
            picture.rowOf.push_back(kind);
    }
    return picture;
}

QImage wholePicture(const Picture& picture)
{
    // Takes the width from the first row, so the picture must have at least one kind.
    const int width = int(picture.rows.front().size());
    QImage image(width, int(picture.rowOf.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const std::vector<QRgb>& row = picture.rows[size_t(picture.rowOf[size_t(y)])];
        // A Format_RGB32 scan line holds exactly width QRgb values, which the row's pixels fill.
        std::copy(row.begin(), row.end(), reinterpret_cast<QRgb*>(image.scanLine(y)));
    }
    return image;
}

} // namespace

class TestRepeatedRowScaler : public QObject
{
    Q_OBJECT

private slots:
    void sameAsQt_data();
    void sameAsQt();
    void refusesWhatItDoesNotDraw_data();
    void refusesWhatItDoesNotDraw();
};

void TestRepeatedRowScaler::sameAsQt_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("kinds");

    // A glyph's list images at the icon's size, and every ratio between a
    // pixel less and a few pixels out of thousands.
    QTest::newRow("501 x 501 to 64 x 64") << QSize(501, 501) << QSize(64, 64) << 51;
    QTest::newRow("501 x 301 to 64 x 38") << QSize(501, 301) << QSize(64, 38) << 31;
    QTest::newRow("71 x 61 to 64 x 54") << QSize(71, 61) << QSize(64, 54) << 7;
    QTest::newRow("2551 x 2551 to 64 x 64") << QSize(2551, 2551) << QSize(64, 64) << 256;
    QTest::newRow("2551 x 11 to 64 x 1") << QSize(2551, 11) << QSize(64, 1) << 2;
    QTest::newRow("one pixel less") << QSize(65, 65) << QSize(64, 64) << 5;
    QTest::newRow("to one pixel") << QSize(300, 200) << QSize(1, 1) << 9;
    QTest::newRow("down to a few") << QSize(2551, 1001) << QSize(3, 2) << 40;
    QTest::newRow("two to one") << QSize(2, 2) << QSize(1, 1) << 2;
    QTest::newRow("one distinct row") << QSize(333, 77) << QSize(17, 9) << 1;
    QTest::newRow("every row its own") << QSize(97, 89) << QSize(41, 33) << 89;
    QTest::newRow("thin across") << QSize(1001, 3) << QSize(640, 2) << 3;
    QTest::newRow("thin down") << QSize(3, 1001) << QSize(2, 640) << 30;
    QTest::newRow("ratios just below one") << QSize(1000, 999) << QSize(999, 998) << 13;
    // Ratios whose fixed-point steps do not divide evenly.
    QTest::newRow("601 x 457 to 63 x 47") << QSize(601, 457) << QSize(63, 47) << 46;
    QTest::newRow("1237 x 523 to 127 x 97") << QSize(1237, 523) << QSize(127, 97) << 53;
}

void TestRepeatedRowScaler::sameAsQt()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    QFETCH(int, kinds);
    // Every row here shrinks both sides, which the scaler must accept before its result is worth
    // comparing.
    QVERIFY(RepeatedRowScaler::handles(source, target));
    // Fixed seeds keep each row's pictures the same on every run while trying three of them.
    for (quint32 seed : {1u, 2u, 3u}) {
        const Picture picture = randomPicture(source, kinds, seed);
        // The reference scales the picture built row by row in full, and the comparison below
        // needs every pixel to match exactly, not nearly.
        const QImage expected = wholePicture(picture).scaled(target, Qt::IgnoreAspectRatio,
                                                             Qt::SmoothTransformation);
        const QImage scaled = RepeatedRowScaler::scaled(picture.rows, picture.rowOf, target);
        QCOMPARE(scaled.format(), QImage::Format_RGB32);
        QCOMPARE(scaled.size(), target);
        // Converting the reference first means a difference of format alone cannot fail the
        // comparison.
        QCOMPARE(scaled, expected.convertToFormat(QImage::Format_RGB32));
    }
}

void TestRepeatedRowScaler::refusesWhatItDoesNotDraw_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QString>("fault"); // what is wrong with the rows given

    // The first four rows give sizes that handles() must refuse (a side kept, a side grown, or
    // nothing to draw), with rows that are themselves well formed.
    QTest::newRow("same width") << QSize(64, 100) << QSize(64, 50) << QString();
    QTest::newRow("same height") << QSize(100, 64) << QSize(50, 64) << QString();
    QTest::newRow("wider") << QSize(10, 100) << QSize(20, 50) << QString();
    QTest::newRow("no pixels") << QSize(100, 100) << QSize(0, 0) << QString();
    // The last four rows have sizes handles() accepts, so only the damaged rows can make scaled()
    // refuse.
    QTest::newRow("rows of two widths") << QSize(100, 100) << QSize(10, 10)
                                        << QStringLiteral("short row");
    QTest::newRow("row beyond those given") << QSize(100, 100) << QSize(10, 10)
                                            << QStringLiteral("unknown row");
    QTest::newRow("negative row") << QSize(100, 100) << QSize(10, 10)
                                  << QStringLiteral("negative row");
    QTest::newRow("no rows") << QSize(100, 100) << QSize(10, 10) << QStringLiteral("no rows");
}

void TestRepeatedRowScaler::refusesWhatItDoesNotDraw()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    QFETCH(QString, fault);
    // Three kinds and a height of 100, so rows 0 to 2 exist, index 3 is one past the last, and
    // rowOf[50] is within the picture.
    Picture picture = randomPicture(source, 3, 7);
    if (fault == QLatin1String("short row"))
        picture.rows[1].pop_back();
    else if (fault == QLatin1String("unknown row"))
        picture.rowOf[50] = 3;
    else if (fault == QLatin1String("negative row"))
        picture.rowOf[0] = -1;
    else if (fault == QLatin1String("no rows"))
        picture.rows.clear();
    else
        QVERIFY(!RepeatedRowScaler::handles(source, target));
    // Every refusal, whatever its cause, must come back as a null image rather than a partial one.
    QVERIFY(RepeatedRowScaler::scaled(picture.rows, picture.rowOf, target).isNull());
}

QTEST_GUILESS_MAIN(TestRepeatedRowScaler)
#include "tst_repeatedrowscaler.moc"
