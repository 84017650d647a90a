// Pixel checks of the three images: each test builds the expected picture
// pixel by pixel from the cell geometry (no QPainter) and compares it with
// the rendered one, so an off-by-one anywhere in a cell, the grid, a line or
// a ring shows up as the first differing pixel.
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/ImageFactory.h"

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QtTest>

#include <boost/make_shared.hpp>

#include <memory>
#include <vector>

namespace {

const QRgb White = 0xFFFFFFFF;
const QRgb Grey = 0xFFE1E1E1;
const QRgb Black = 0xFF000000;
const QRgb Yellow = 0xFFFFFF00;
const QRgb Red = 0xFFFF0000;
const QRgb Blue = 0xFF0000FF;

// A glyph of the given size whose ink is listed as (x, y) pairs.
Glyph* makeGlyph(unsigned char code, const QSize& size, unsigned int baseline,
                 const std::vector<QPoint>& ink)
{
    auto* glyph = new Glyph(code, size);
    glyph->setBaseline(baseline);
    for (const QPoint& p : ink)
        glyph->setBit(p.x(), p.y());
    return glyph;
}

QString describe(QRgb rgb)
{
    return QStringLiteral("#%1").arg(rgb, 8, 16, QLatin1Char('0'));
}

// Compares every pixel and names the first one that differs.
bool sameImage(const QImage& actual, const QImage& expected, QString* why)
{
    if (actual.size() != expected.size()) {
        *why = QStringLiteral("size %1x%2, expected %3x%4")
                   .arg(actual.width())
                   .arg(actual.height())
                   .arg(expected.width())
                   .arg(expected.height());
        return false;
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                *why = QStringLiteral("pixel (%1, %2) is %3, expected %4")
                           .arg(x)
                           .arg(y)
                           .arg(describe(actual.pixel(x, y)), describe(expected.pixel(x, y)));
                return false;
            }
        }
    }
    return true;
}

#define COMPARE_IMAGE(actual, expected)                                                            \
    do {                                                                                           \
        QString why;                                                                               \
        QVERIFY2(sameImage((actual), (expected), &why), qPrintable(why));                          \
    } while (false)

// The thumbnail: white grid lines, grey interiors where i + j is even, black
// interiors for ink.
QImage expectedListImage(const Glyph& glyph, int s)
{
    const int w = glyph.size.width();
    const int h = glyph.size.height();
    QImage image(w * s + 1, h * s + 1, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QRgb colour = White;
            const int i = x / s;
            const int j = y / s;
            if (x % s != 0 && y % s != 0 && i < w && j < h) {
                if (glyph.isBitSet(i, j))
                    colour = Black;
                else if ((i + j) % 2 == 0)
                    colour = Grey;
            }
            image.setPixel(x, y, colour);
        }
    }
    return image;
}

// The canvas image: the thumbnail, then the yellow baseline on the grid row
// above row `baseline`, the red outermost ring and the blue ring just inside
// the cursor cell's grid lines.
QImage expectedEditorImage(const Glyph& glyph, int s, const QPoint& cursor)
{
    QImage image = expectedListImage(glyph, s);
    const int w = glyph.size.width();
    const int lineY = s * int(glyph.baseline);
    for (int x = 0; x < s * w; ++x)
        image.setPixel(x, lineY, Yellow);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1)
                image.setPixel(x, y, Red);
        }
    }
    const int left = cursor.x() * s + 1;
    const int top = cursor.y() * s + 1;
    const int right = cursor.x() * s + s - 1;
    const int bottom = cursor.y() * s + s - 1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const bool ring = x == left || x == right || y == top || y == bottom;
            if (ring && image.valid(x, y))
                image.setPixel(x, y, Blue);
        }
    }
    return image;
}

// The preview of glyphs standing side by side on baseline B.
QImage expectedPreviewImage(const std::vector<const Glyph*>& line, int s)
{
    int width = 0;
    int ascent = 0;
    int descent = 0;
    for (const Glyph* g : line) {
        width += g->size.width();
        ascent = std::max(ascent, int(g->baseline));
        descent = std::max(descent, g->size.height() - int(g->baseline));
    }
    QImage image(width * s + 1, (ascent + descent) * s + 1, QImage::Format_ARGB32);
    image.fill(White);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1 ||
                y == s * ascent)
                image.setPixel(x, y, Red);
        }
    }
    int column = 0; // in glyph pixels
    for (const Glyph* g : line) {
        const int top = ascent - int(g->baseline); // in glyph pixels
        for (int i = 0; i < g->size.width(); ++i) {
            for (int j = 0; j < g->size.height(); ++j) {
                if (!g->isBitSet(i, j))
                    continue;
                for (int dy = 1; dy < s; ++dy) {
                    for (int dx = 1; dx < s; ++dx)
                        image.setPixel((column + i) * s + dx, (top + j) * s + dy, Black);
                }
            }
        }
        column += g->size.width();
    }
    return image;
}

QImage render(QPixmap* pixmap)
{
    std::unique_ptr<QPixmap> owned(pixmap);
    return owned->toImage();
}

} // namespace

class TestImageFactory : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void listImage_data();
    void listImage();
    void editorImage_data();
    void editorImage();
    void zeroSizedGlyph_data();
    void zeroSizedGlyph();
    void cellsOfOnePixelAreAllGrid();
    void largeGlyph();
    void drawingStepsPaintOnlyTheirCells_data();
    void drawingStepsPaintOnlyTheirCells();

    void previewCommonBaseline_data();
    void previewCommonBaseline();
    void previewWithoutGlyphs_data();
    void previewWithoutGlyphs();
    void previewLatin1Characters();

private:
    boost::shared_ptr<Font> font;
};

void TestImageFactory::init()
{
    font = boost::make_shared<Font>();
}

void TestImageFactory::listImage_data()
{
    QTest::addColumn<int>("cellSize");
    QTest::newRow("cell 5") << 5;
    QTest::newRow("cell 10") << 10;
    QTest::newRow("cell 2") << 2;
    QTest::newRow("cell 80") << 80;
}

void TestImageFactory::listImage()
{
    QFETCH(int, cellSize);
    // 3 x 2: grey cells (0, 0), (2, 0) and (1, 1); ink on a grey cell and on
    // a white one.
    font->addGlyph(makeGlyph(65, QSize(3, 2), 1, {{1, 0}, {2, 1}}));
    const Glyph& glyph = *font->getGlyph(65);

    const QImage image = render(ImageFactory(font, cellSize).createListImage(65));

    COMPARE_IMAGE(image, expectedListImage(glyph, cellSize));
    const int s = cellSize;
    QCOMPARE(image.size(), QSize(3 * s + 1, 2 * s + 1));
    // Spot checks that spell out the geometry.
    QCOMPARE(image.pixel(s, 1), White); // grid line between columns 0 and 1
    QCOMPARE(image.pixel(1, 1), Grey); // cell (0, 0), first interior pixel
    QCOMPARE(image.pixel(s - 1, s - 1), Grey); // cell (0, 0), last interior pixel
    QCOMPARE(image.pixel(s + 1, 1), Black); // ink at (1, 0)
    QCOMPARE(image.pixel(2 * s - 1, s - 1), Black);
    QCOMPARE(image.pixel(1, s + 1), White); // cell (0, 1): odd, stays white
    QCOMPARE(image.pixel(s + 1, s + 1), Grey); // cell (1, 1)
    QCOMPARE(image.pixel(3 * s, 2 * s), White); // closing grid lines
}

void TestImageFactory::editorImage_data()
{
    QTest::addColumn<int>("cellSize");
    QTest::addColumn<unsigned int>("baseline");
    QTest::addColumn<QPoint>("cursor");

    for (int s : {5, 10}) {
        const QByteArray cell = "cell " + QByteArray::number(s);
        QTest::newRow(cell + ", baseline 3, cursor inside") << s << 3u << QPoint(1, 2);
        QTest::newRow(cell + ", cursor on ink") << s << 3u << QPoint(0, 0);
        QTest::newRow(cell + ", cursor in the last cell") << s << 3u << QPoint(3, 4);
        QTest::newRow(cell + ", baseline 0 under the frame") << s << 0u << QPoint(2, 1);
        QTest::newRow(cell + ", baseline at the bottom") << s << 5u << QPoint(2, 1);
        QTest::newRow(cell + ", cursor right of the glyph") << s << 3u << QPoint(4, 0);
        QTest::newRow(cell + ", cursor below the glyph") << s << 3u << QPoint(0, 5);
        QTest::newRow(cell + ", cursor at negative cell") << s << 3u << QPoint(-1, -1);
    }
}

void TestImageFactory::editorImage()
{
    QFETCH(int, cellSize);
    QFETCH(unsigned int, baseline);
    QFETCH(QPoint, cursor);
    font->addGlyph(makeGlyph(7, QSize(4, 5), baseline, {{0, 0}, {1, 2}, {3, 4}}));
    const Glyph& glyph = *font->getGlyph(7);
    QCOMPARE(glyph.baseline, baseline);

    const QImage image = render(ImageFactory(font, cellSize).createEditorImage(7, cursor));

    COMPARE_IMAGE(image, expectedEditorImage(glyph, cellSize, cursor));
    const int s = cellSize;
    const int lineY = s * int(baseline);
    if (baseline > 0 && baseline < 5) {
        QCOMPARE(image.pixel(0, lineY), Red); // the frame covers its first pixel
        QCOMPARE(image.pixel(1, lineY), Yellow);
        QCOMPARE(image.pixel(4 * s - 1, lineY), Yellow);
        QCOMPARE(image.pixel(4 * s, lineY), Red);
    } else {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, lineY), Red);
    }
}

void TestImageFactory::zeroSizedGlyph_data()
{
    QTest::addColumn<int>("cellSize");
    QTest::addColumn<QSize>("size");
    for (int s : {5, 10}) {
        const QByteArray cell = "cell " + QByteArray::number(s);
        QTest::newRow(cell + ", width 0") << s << QSize(0, 3);
        QTest::newRow(cell + ", height 0") << s << QSize(3, 0);
        QTest::newRow(cell + ", 0 x 0") << s << QSize(0, 0);
    }
}

void TestImageFactory::zeroSizedGlyph()
{
    QFETCH(int, cellSize);
    QFETCH(QSize, size);
    auto* glyph = makeGlyph(1, QSize(3, 3), 2, {{0, 0}, {2, 2}});
    if (size.width() == 0)
        glyph->setWidth(0);
    if (size.height() == 0)
        glyph->setHeight(0);
    QCOMPARE(glyph->size, size);
    font->addGlyph(glyph);
    ImageFactory factory(font, cellSize);
    const QSize expectedSize(size.width() * cellSize + 1, size.height() * cellSize + 1);

    const QImage list = render(factory.createListImage(1));
    QCOMPARE(list.size(), expectedSize);
    COMPARE_IMAGE(list, expectedListImage(*glyph, cellSize));

    // The frame alone covers a one pixel wide (or high) image.
    const QImage editor = render(factory.createEditorImage(1, QPoint(0, 0)));
    QCOMPARE(editor.size(), expectedSize);
    for (int y = 0; y < editor.height(); ++y) {
        for (int x = 0; x < editor.width(); ++x) {
            if (x == 0 || y == 0 || x == editor.width() - 1 || y == editor.height() - 1)
                QCOMPARE(editor.pixel(x, y), Red);
        }
    }
}

void TestImageFactory::previewCommonBaseline_data()
{
    QTest::addColumn<int>("cellSize");
    QTest::newRow("cell 5") << 5;
    QTest::newRow("cell 10") << 10;
}

void TestImageFactory::previewCommonBaseline()
{
    QFETCH(int, cellSize);
    const int s = cellSize;
    // 'A': 5 wide, baseline 7 of 8 (descent 1); 'g': 4 wide, baseline 5 of 8
    // (descent 3). '?' is not in the font.
    font->addGlyph(makeGlyph('A', QSize(5, 8), 7, {{0, 0}, {4, 6}, {2, 7}}));
    font->addGlyph(makeGlyph('g', QSize(4, 8), 5, {{0, 0}, {3, 7}}));
    const Glyph* a = font->getGlyph('A');
    const Glyph* g = font->getGlyph('g');

    const QImage image = render(ImageFactory(font, s).createFontPreviewImage("A?g"));

    // B = 7, D = 3: ten cells high; the missing character takes no room.
    QCOMPARE(image.size(), QSize(9 * s + 1, 10 * s + 1));
    COMPARE_IMAGE(image, expectedPreviewImage({a, g}, s));
    // The red baseline runs along the grid line at B to the last column.
    QCOMPARE(image.pixel(1, 7 * s), Red);
    QCOMPARE(image.pixel(9 * s, 7 * s), Red);
    // 'A' starts in the top row; 'g' starts two cells lower, right after 'A'.
    QCOMPARE(image.pixel(1, 1), Black);
    QCOMPARE(image.pixel(5 * s + 1, 1), White);
    QCOMPARE(image.pixel(5 * s + 1, 2 * s + 1), Black);
    QCOMPARE(image.pixel(5 * s - 1, 2 * s + 1), White);
    // No checkerboard in the preview.
    QCOMPARE(image.pixel(s + 1, s + 1), White);
}

void TestImageFactory::previewWithoutGlyphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty text") << QString();
    QTest::newRow("no character in the font") << QStringLiteral("xyz");
    QTest::newRow("beyond Latin-1 only") << QStringLiteral("\u0141\u20AC");
}

void TestImageFactory::previewWithoutGlyphs()
{
    QFETCH(QString, text);
    // Glyph 0 is present, so a character without an 8-bit code must not be
    // taken for it.
    font->addGlyph(makeGlyph(0, QSize(3, 3), 2, {{1, 1}}));
    font->addGlyph(makeGlyph('A', QSize(3, 3), 2, {{1, 1}}));

    const std::unique_ptr<QPixmap> pixmap(ImageFactory(font, 5).createFontPreviewImage(text));

    QVERIFY(pixmap);
    QVERIFY(pixmap->isNull());
    QCOMPARE(pixmap->size(), QSize(0, 0));
}

void TestImageFactory::previewLatin1Characters()
{
    font->addGlyph(makeGlyph(0, QSize(2, 2), 2, {{0, 0}}));
    font->addGlyph(makeGlyph(0xE9, QSize(3, 2), 2, {{2, 1}}));

    // U+00E9 is glyph 233; U+0141 has no 8-bit code and is skipped.
    const QImage image =
        render(ImageFactory(font, 5).createFontPreviewImage(QStringLiteral("\u00E9\u0141")));

    COMPARE_IMAGE(image, expectedPreviewImage({font->getGlyph(0xE9)}, 5));
}

void TestImageFactory::cellsOfOnePixelAreAllGrid()
{
    font->addGlyph(makeGlyph(65, QSize(3, 2), 1, {{0, 0}, {2, 1}}));
    const QImage image = render(ImageFactory(font, 1).createListImage(65));
    QImage white(4, 3, QImage::Format_ARGB32);
    white.fill(White);
    COMPARE_IMAGE(image, white);
}

// The largest glyph the editor makes, every pixel of it, and the editor
// image drawn over it.
void TestImageFactory::largeGlyph()
{
    std::vector<QPoint> ink;
    for (int x = 0; x < 50; ++x) {
        for (int y = 0; y < 50; ++y) {
            if ((x * 7 + y * 3) % 5 == 0 || x == y)
                ink.emplace_back(x, y);
        }
    }
    font->addGlyph(makeGlyph(7, QSize(50, 50), 40, ink));
    const Glyph& glyph = *font->getGlyph(7);
    COMPARE_IMAGE(render(ImageFactory(font, 10).createListImage(7)), expectedListImage(glyph, 10));
    COMPARE_IMAGE(render(ImageFactory(font, 10).createEditorImage(7, QPoint(49, 3))),
                  expectedEditorImage(glyph, 10, QPoint(49, 3)));
}

void TestImageFactory::drawingStepsPaintOnlyTheirCells_data()
{
    QTest::addColumn<int>("cellSize");
    QTest::newRow("cell 2") << 2;
    QTest::newRow("cell 5") << 5;
    QTest::newRow("cell 10") << 10;
}

// Each step paints its own cells over whatever the pixmap holds and leaves
// every other pixel as it was.
void TestImageFactory::drawingStepsPaintOnlyTheirCells()
{
    QFETCH(int, cellSize);
    const int s = cellSize;
    font->addGlyph(makeGlyph(65, QSize(4, 3), 2, {{1, 0}, {0, 0}, {3, 2}}));
    const Glyph& glyph = *font->getGlyph(65);
    const QRgb paper = 0xFF336699;
    QPixmap pixmap(4 * s + 1, 3 * s + 1);
    pixmap.fill(QColor::fromRgb(paper));
    ImageFactory factory(font, unsigned(s));

    factory.drawCheckerboard(&pixmap, &glyph);
    QImage expected(pixmap.size(), QImage::Format_ARGB32);
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const bool interior = x % s != 0 && y % s != 0 && x / s < 4 && y / s < 3;
            expected.setPixel(x, y, interior && (x / s + y / s) % 2 == 0 ? Grey : paper);
        }
    }
    COMPARE_IMAGE(pixmap.toImage(), expected);

    factory.drawGlyph(&pixmap, &glyph);
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const bool interior = x % s != 0 && y % s != 0 && x / s < 4 && y / s < 3;
            if (interior && glyph.isBitSet(x / s, y / s))
                expected.setPixel(x, y, Black);
        }
    }
    COMPARE_IMAGE(pixmap.toImage(), expected);
}

QTEST_MAIN(TestImageFactory)
#include "tst_imagefactory.moc"
