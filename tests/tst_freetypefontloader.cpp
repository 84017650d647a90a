/*
 * Tests the FreeType outline loader by loading DejaVu faces from fixed system paths and checking
 * each glyph against FreeType's own monochrome rendering of the same face, size and code.
 * initTestCase loads DejaVu Sans once at the default size into dejaVu, and many checks compare
 * other imports to that reference with compareFonts. compareFonts prints each glyph as text
 * through describe, so a mismatch shows both pictures. The tests that re-render open their own
 * face through FreeTypeFace and read its 1-bit bitmaps bit by bit, most significant bit first.
 * glyphFromBitmap is driven directly with hand-made buffers, and the metrics tests check that kept
 * cells put each pixel where the face puts it relative to pen and baseline.
 */
#include "GlyphPicture.h"
#include "io/FreetypeFontLoader.h"
#include "io/OutlineImportOptions.h"
#include "model/Font.h"
#include "model/Glyph.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Debian's fonts-dejavu-core.
const QString DejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
// Monospace and serif faces for the metrics and code-range tests; like DejaVuSans they are read
// from fixed system paths, but only DejaVuSans is checked for existence in initTestCase.
const QString DejaVuSansMono =
    QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
const QString DejaVuSerif = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");

// Renders a glyph as a header line plus one text row per pixel row, '#' for ink and '.' for blank,
// so QCOMPARE on two descriptions prints both pictures when they differ; a 2 x 1 glyph with only x
// = 0 set reads '#.'.
QString describe(const Glyph& glyph)
{
    QString text = QStringLiteral("code %1, %2 x %3, baseline %4\n")
                       .arg(glyph.code)
                       .arg(glyph.size.width())
                       .arg(glyph.size.height())
                       .arg(glyph.baseline);
    for (int y = 0; y < glyph.size.height(); ++y) {
        for (int x = 0; x < glyph.size.width(); ++x)
            text += glyph.isBitSet(x, y) ? QLatin1Char('#') : QLatin1Char('.');
        text += QLatin1Char('\n');
    }
    return text;
}

// Compares whole fonts glyph by glyph, so a failure names the first glyph that differs.
void compareFonts(const Font& actual, const Font& expected)
{
    // Equal counts plus every expected code found in actual means both fonts hold the same codes.
    // A failed check returns from this helper only, but QTest has already marked the test failed.
    QCOMPARE(actual.glyphs.size(), expected.glyphs.size());
    for (const auto& [code, glyph] : expected.glyphs) {
        const Glyph* other = actual.getGlyph(code);
        QVERIFY2(other, qPrintable(QStringLiteral("code %1 missing").arg(code)));
        QCOMPARE(describe(*other), describe(*glyph));
    }
}

// True only when no pixel is set, so a 1 x 1 glyph with its pixel clear counts as blank.
bool isBlank(const Glyph& glyph)
{
    for (int x = 0; x < glyph.size.width(); ++x) {
        for (int y = 0; y < glyph.size.height(); ++y) {
            if (glyph.isBitSet(x, y))
                return false;
        }
    }
    return true;
}

// Owns a library and face for the reference rendering, so an early return from a failed QCOMPARE
// still frees them. The face is released before the library, since FT_Done_FreeType also destroys
// the faces it still owns.
struct FreeTypeFace
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeFace()
    {
        // A handle stays null when FT_Init_FreeType or FT_New_Face failed, and then nothing is
        // released for it.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

// Lists set pixels in row-major order, top row first and left to right within a row; the FreeType
// overload uses the same order, so two lists of the same pixels compare equal with ==.
QList<QPoint> inkOf(const Glyph& glyph)
{
    QList<QPoint> ink;
    for (int y = 0; y < glyph.size.height(); ++y) {
        for (int x = 0; x < glyph.size.width(); ++x) {
            if (glyph.isBitSet(x, y))
                ink.append(QPoint(x, y));
        }
    }
    return ink;
}

// FreeType's bitmap as points relative to the pen origin on the baseline, y down.
QList<QPoint> inkOf(const FT_GlyphSlot slot)
{
    QList<QPoint> ink;
    const FT_Bitmap& bitmap = slot->bitmap;
    for (unsigned int y = 0; y < bitmap.rows; ++y) {
        // Rows are pitch bytes apart even when the width needs fewer; the offset is computed in
        // int because pitch is signed.
        const unsigned char* row = bitmap.buffer + int(y) * bitmap.pitch;
        for (unsigned int x = 0; x < bitmap.width; ++x) {
            // Pixels are packed most significant bit first: x = 9 reads byte 1 with mask 0x80 >> 1
            // = 0x40.
            if (row[x / 8] & (0x80 >> (x % 8)))
                ink.append(QPoint(slot->bitmap_left + int(x), int(y) - slot->bitmap_top));
        }
    }
    return ink;
}

} // namespace

// QTest runs each private slot as one test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestFreetypeFontLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void importsEveryCode();
    void spaceIsBlankOneByOne();
    void defaultSizeIsSixteenPixelsHigh();
    void pixelSizeChangesGlyphHeights();
    void matchesFreetypeRendering_data();
    void matchesFreetypeRendering();
    void nonAsciiFileName();
    void loadsFromMemory();
    void oversizedRenderingsAreBlank();
    void unloadableFileThrows_data();
    void unloadableFileThrows();

    void glyphFromBitmap_data();
    void glyphFromBitmap();

    void keepsMetricsAndEveryPixel_data();
    void keepsMetricsAndEveryPixel();
    void codeRange_data();
    void codeRange();
    void refusedOptions_data();
    void refusedOptions();

private:
    // Reference import of DejaVu Sans at the default size, made once in initTestCase and read by
    // the tests that compare against it.
    boost::shared_ptr<Font> dejaVu;
};

void TestFreetypeFontLoader::initTestCase()
{
    // A failure in initTestCase makes QTest skip every other test, which all need this font.
    if (!QFile::exists(DejaVuSans))
        QFAIL("DejaVuSans.ttf is missing: install the Debian package fonts-dejavu-core");
    dejaVu = FreetypeFontLoader().load(DejaVuSans);
    QVERIFY(dejaVu);
}

void TestFreetypeFontLoader::importsEveryCode()
{
    // The import holds all codes 0 to 255 whether or not the face maps them, and the map iterates
    // in ascending key order, so the counter checks that each code appears once, both as key and
    // in the glyph.
    QCOMPARE(dejaVu->glyphs.size(), std::size_t(256));
    unsigned int expectedCode = 0;
    for (const auto& [code, glyph] : dejaVu->glyphs) {
        QCOMPARE(code, expectedCode);
        QCOMPARE(unsigned(glyph->code), expectedCode);
        // The importer takes no baseline from the face.
        QCOMPARE(glyph->baseline, quint32(glyph->size.height() - 1));
        ++expectedCode;
    }
    // A fresh import carries no name and is marked changed.
    QVERIFY(dejaVu->name.isNull());
    QVERIFY(dejaVu->changed);
}

void TestFreetypeFontLoader::spaceIsBlankOneByOne()
{
    // The space renders no bitmap, so it becomes the 1 x 1 clear glyph whose baseline is height -
    // 1 = 0.
    const Glyph* space = dejaVu->getGlyph(32);
    QVERIFY(space);
    QCOMPARE(space->size, QSize(1, 1));
    QCOMPARE(space->baseline, quint32(0));
    QVERIFY(!space->isBitSet(0, 0));

    // A letter is not blank: the rendering really reached the glyphs.
    const Glyph* letter = dejaVu->getGlyph('H');
    QVERIFY(letter->size.width() > 1);
    QVERIFY(!isBlank(*letter));
}

void TestFreetypeFontLoader::defaultSizeIsSixteenPixelsHigh()
{
    FreetypeFontLoader loader;
    // A zero width makes FT_Set_Pixel_Sizes use the height for both dimensions, so QSize(0, 16)
    // must equal the default import pixel for pixel.
    const auto explicitSize = loader.load(DejaVuSans, QSize(0, 16));
    compareFonts(*dejaVu, *explicitSize);
    // Two imports of one file agree, too.
    compareFonts(*loader.load(DejaVuSans), *dejaVu);
}

void TestFreetypeFontLoader::pixelSizeChangesGlyphHeights()
{
    // Doubling the pixel height must give a taller 'H', and at the default 16 px its height must
    // lie from 9 to 16 rows.
    const auto large = FreetypeFontLoader().load(DejaVuSans, QSize(0, 32));
    const int smallHeight = dejaVu->getGlyph('H')->size.height();
    const int largeHeight = large->getGlyph('H')->size.height();
    QVERIFY2(largeHeight > smallHeight,
             qPrintable(QStringLiteral("%1 vs %2").arg(largeHeight).arg(smallHeight)));
    QVERIFY(smallHeight > 8 && smallHeight <= 16);
}

void TestFreetypeFontLoader::matchesFreetypeRendering_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // Each row gives a face and a pixel size; a zero width means the width follows the height.
    QTest::newRow("sans 16") << DejaVuSans << QSize(0, 16);
    QTest::newRow("sans 7") << DejaVuSans << QSize(0, 7);
    // Width and height are set separately here, so glyphs are rendered 20 px wide per em but 12 px
    // high.
    QTest::newRow("sans 20 x 12") << DejaVuSans << QSize(20, 12);
    // The bold monospace face is not checked for existence before it is loaded.
    QTest::newRow("mono bold 24") << QStringLiteral(
                                         "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf")
                                  << QSize(0, 24);
}

// Every glyph bit for bit against FreeType's own monochrome rendering of its code.
void TestFreetypeFontLoader::matchesFreetypeRendering()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const auto font = FreetypeFontLoader().load(path, size);

    FreeTypeFace ft;
    // FreeType returns 0 on success, so each setup call is compared with 0.
    QCOMPARE(FT_Init_FreeType(&ft.library), 0);
    // encodeName converts the path to the local 8-bit encoding that FT_New_Face takes.
    QCOMPARE(FT_New_Face(ft.library, QFile::encodeName(path).constData(), 0, &ft.face), 0);
    QCOMPARE(FT_Set_Pixel_Sizes(ft.face, size.width(), size.height()), 0);

    QCOMPARE(font->glyphs.size(), std::size_t(256));
    int unmapped = 0;
    for (unsigned int code = 0; code < 256; ++code) {
        // FT_LOAD_RENDER with FT_LOAD_TARGET_MONO yields a 1-bit bitmap; the next check confirms
        // the mode before the bytes are read as packed bits.
        QCOMPARE(FT_Load_Char(ft.face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
        const FT_Bitmap& bitmap = ft.face->glyph->bitmap;
        QCOMPARE(bitmap.pixel_mode, FT_PIXEL_MODE_MONO);
        const Glyph* glyph = font->getGlyph(code);
        QVERIFY(glyph);
        // A code without a character is blank, not the face's missing-glyph box.
        if (FT_Get_Char_Index(ft.face, code) == 0) {
            ++unmapped;
            QCOMPARE(glyph->size, QSize(1, 1));
            QVERIFY(isBlank(*glyph));
            continue;
        }
        // A mapped code with an empty rendering is a 1 x 1 glyph with its one pixel clear.
        if (bitmap.rows == 0 || bitmap.width == 0) {
            QCOMPARE(glyph->size, QSize(1, 1));
            QVERIFY(!glyph->isBitSet(0, 0));
            continue;
        }
        // A rendered glyph takes exactly the bitmap's size, neither trimmed nor padded.
        QCOMPARE(glyph->size, QSize(int(bitmap.width), int(bitmap.rows)));
        for (unsigned int y = 0; y < bitmap.rows; ++y) {
            const unsigned char* row = bitmap.buffer + int(y) * bitmap.pitch;
            for (unsigned int x = 0; x < bitmap.width; ++x) {
                const bool ink = row[x / 8] & (0x80 >> (x % 8));
                // Stops at the first differing pixel and prints the glyph, instead of one failure
                // per pixel.
                if (glyph->isBitSet(x, y) != ink)
                    QFAIL(qPrintable(
                        QStringLiteral("code %1 differs at (%2, %3)\n").arg(code).arg(x).arg(y) +
                        describe(*glyph)));
            }
        }
    }
    // DejaVu has no characters for the control codes 0-31 and 127-159.
    QCOMPARE(unmapped, 65);
}

void TestFreetypeFontLoader::nonAsciiFileName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file name holds a non-ASCII letter, so the loader must hand the path on in an encoding
    // the file system accepts.
    const QString copy = dir.filePath(QStringLiteral("Schrift-ü.ttf"));
    QVERIFY(QFile::copy(DejaVuSans, copy));

    boost::shared_ptr<Font> font;
    // An invalid_argument from the loader becomes a test failure carrying its message, instead of
    // escaping the slot.
    try {
        font = FreetypeFontLoader().load(copy);
    } catch (const std::invalid_argument& error) {
        QFAIL(error.what());
    }
    QVERIFY(font);
    compareFonts(*font, *dejaVu);
}

void TestFreetypeFontLoader::loadsFromMemory()
{
    QFile file(DejaVuSans);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole file goes through the byte-array overload, which must match the reference at 16 px
    // and the file import at 32 px.
    const QByteArray bytes = file.readAll();
    compareFonts(*FreetypeFontLoader().load(bytes, QSize(0, 16)), *dejaVu);

    const auto large = FreetypeFontLoader().load(bytes, QSize(0, 32));
    compareFonts(*large, *FreetypeFontLoader().load(DejaVuSans, QSize(0, 32)));
    // An import from memory is unnamed and marked changed, like one from a file.
    QVERIFY(large->name.isNull());
    QVERIFY(large->changed);
}

// Glyphs taller than a native file can hold come out blank; the rest as rendered.
void TestFreetypeFontLoader::oversizedRenderingsAreBlank()
{
    // At 400 px many glyphs exceed 255 pixels in at least one dimension.
    const QSize size(0, 400);
    const auto font = FreetypeFontLoader().load(DejaVuSans, size);
    QCOMPARE(font->glyphs.size(), std::size_t(256));

    FreeTypeFace ft;
    QCOMPARE(FT_Init_FreeType(&ft.library), 0);
    QCOMPARE(FT_New_Face(ft.library, QFile::encodeName(DejaVuSans).constData(), 0, &ft.face), 0);
    QCOMPARE(FT_Set_Pixel_Sizes(ft.face, 0, 400), 0);
    int oversized = 0;
    for (unsigned int code = 0; code < 256; ++code) {
        QCOMPARE(FT_Load_Char(ft.face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
        const FT_Bitmap& bitmap = ft.face->glyph->bitmap;
        const Glyph* glyph = font->getGlyph(code);
        // No imported glyph may exceed 255 pixels in either dimension.
        QVERIFY(glyph->size.width() <= 255 && glyph->size.height() <= 255);
        // A rendering wider or taller than 255 becomes a 1 x 1 blank glyph, not a cut-off one.
        if (bitmap.width > 255 || bitmap.rows > 255) {
            ++oversized;
            QCOMPARE(glyph->size, QSize(1, 1));
            QVERIFY(isBlank(*glyph));
        } else if (bitmap.rows > 0 && bitmap.width > 0) {
            QCOMPARE(glyph->size, QSize(int(bitmap.width), int(bitmap.rows)));
        }
    }
    // 'H' is about 290 pixels high at this size, '.' about 60.
    QVERIFY(oversized > 50);
    // 'H' is therefore replaced by a blank glyph, while '.' keeps its ink.
    QCOMPARE(font->getGlyph('H')->size, QSize(1, 1));
    QVERIFY(!isBlank(*font->getGlyph('.')));
}

void TestFreetypeFontLoader::unloadableFileThrows_data()
{
    // Each row gives file content and whether to write it; the missing-file row writes nothing,
    // and its empty content is what the memory load receives.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("create");
    QTest::newRow("text file") << QByteArray("not a font at all\n") << true;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("truncated font") << QByteArray("\x00\x01\x00\x00\x00\x0c", 6) << true;
    QTest::newRow("missing file") << QByteArray() << false;
}

void TestFreetypeFontLoader::unloadableFileThrows()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, create);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("font.ttf"));
    if (create) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // QFile::write returns the count of bytes written, so a short write fails the setup.
        QCOMPARE(file.write(content), content.size());
    }

    boost::shared_ptr<Font> font;
    try {
        // QFAIL is reached only if load returns; font then stays null, because the assignment
        // never completes when load throws.
        font = FreetypeFontLoader().load(path);
        QFAIL("no exception");
    } catch (const std::invalid_argument& error) {
        // The message is one fixed text for every failure, naming neither the path nor the cause.
        QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("Could not load font"));
    }
    QVERIFY(!font);

    // The same bytes from memory fail the same way.
    try {
        // The same content as bytes, empty for the missing-file row, must fail with the same
        // message.
        font = FreetypeFontLoader().load(content, QSize(0, 16));
        QFAIL("no exception from memory");
    } catch (const std::invalid_argument& error) {
        QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("Could not load font"));
    }
    QVERIFY(!font);
}

void TestFreetypeFontLoader::glyphFromBitmap_data()
{
    // Each row feeds glyphFromBitmap a hand-made bitmap: rows, width in pixels, pitch in bytes per
    // row and the packed bytes, with the expected glyph size and set pixels.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QPoint>>("ink");

    // Bits are read most significant first: 0xC0 sets x = 0 and 1, and 0x40 in the second byte
    // sets its second bit, x = 8 + 1 = 9.
    QTest::newRow("ten pixels: 0xC0 0x40")
        << 1 << 10 << 2 << QByteArray("\xC0\x40", 2) << QSize(10, 1)
        << QList<QPoint> {{0, 0}, {1, 0}, {9, 0}};
    // 0x7F in the second byte sets x = 9 to 15, but only x = 9 lies within the 10-pixel width, so
    // the result matches the row above.
    QTest::newRow("bits beyond the width are ignored")
        << 1 << 10 << 2 << QByteArray("\xC0\x7F", 2) << QSize(10, 1)
        << QList<QPoint> {{0, 0}, {1, 0}, {9, 0}};
    // With pitch 4 each row starts four bytes on; the 0xFF bytes after each row's two pixel bytes
    // set nothing, and row 1's 0x01 and 0x80 give x = 7 and 8.
    QTest::newRow("padded rows: pitch wider than the row")
        << 2 << 10 << 4 << QByteArray("\x80\x40\xFF\xFF\x01\x80\xFF\xFF", 8) << QSize(10, 2)
        << QList<QPoint> {{0, 0}, {9, 0}, {7, 1}, {8, 1}};
    QTest::newRow("top row first") << 3 << 3 << 1 << QByteArray("\xE0\x40\x40", 3) << QSize(3, 3)
                                   << QList<QPoint> {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}};
    // With pitch -1 the first byte in memory is the bottom row, so the reversed bytes must give
    // the same picture as the top-row-first row.
    QTest::newRow("negative pitch: bottom row stored first")
        << 3 << 3 << -1 << QByteArray("\x40\x40\xE0", 3) << QSize(3, 3)
        << QList<QPoint> {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}};
    // With pitch 1 only one byte is read per row, so columns 8 to 11 stay clear though the width
    // is 12.
    QTest::newRow("pitch narrower than the width")
        << 1 << 12 << 1 << QByteArray("\xFF", 1) << QSize(12, 1)
        << QList<QPoint> {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}};
    QTest::newRow("empty rendering")
        << 0 << 0 << 0 << QByteArray() << QSize(1, 1) << QList<QPoint> {};
    // Zero width with four rows gives a glyph one pixel wide and four high with every pixel clear,
    // despite the 0xFF bytes.
    QTest::newRow("rows but no width")
        << 4 << 0 << 2 << QByteArray(8, '\xFF') << QSize(1, 4) << QList<QPoint> {};
    // A null buffer keeps the stated size but sets no pixel.
    QTest::newRow("no buffer") << 2 << 8 << 1 << QByteArray() << QSize(8, 2) << QList<QPoint> {};
    // Any dimension above 255 yields the 1 x 1 blank glyph, whatever the bytes.
    QTest::newRow("wider than a native file holds")
        << 1 << 256 << 32 << QByteArray(32, '\xFF') << QSize(1, 1) << QList<QPoint> {};
    QTest::newRow("taller than a native file holds")
        << 256 << 1 << 1 << QByteArray(256, '\xFF') << QSize(1, 1) << QList<QPoint> {};
    // 255 is still accepted: each row's 0x80 sets its only pixel, giving the full column built by
    // the lambda.
    QTest::newRow("as large as a native file holds")
        << 255 << 1 << 1 << QByteArray(255, '\x80') << QSize(1, 255) << [] {
               QList<QPoint> column;
               for (int y = 0; y < 255; ++y)
                   column.append(QPoint(0, y));
               return column;
           }();
}

void TestFreetypeFontLoader::glyphFromBitmap()
{
    QFETCH(int, rows);
    QFETCH(int, width);
    QFETCH(int, pitch);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QList<QPoint>, ink);

    // An empty byte array is passed as a null pointer, which the rows with no buffer or no pixels
    // use.
    const auto* buffer =
        bytes.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(bytes.constData());
    const std::unique_ptr<Glyph> glyph =
        FreetypeFontLoader::glyphFromBitmap(65, unsigned(rows), unsigned(width), pitch, buffer);
    QVERIFY(glyph);
    QCOMPARE(glyph->code, static_cast<unsigned char>(65));
    QCOMPARE(glyph->size, size);
    // Every glyph built this way has its baseline on its bottom row, height - 1.
    QCOMPARE(glyph->baseline, quint32(size.height() - 1));
    for (int x = 0; x < size.width(); ++x) {
        for (int y = 0; y < size.height(); ++y)
            QVERIFY2(
                glyph->isBitSet(x, y) == ink.contains(QPoint(x, y)),
                qPrintable(QStringLiteral("pixel (%1, %2)\n").arg(x).arg(y) + describe(*glyph)));
    }
}

void TestFreetypeFontLoader::keepsMetricsAndEveryPixel_data()
{
    // Rows pair a face and pixel height with whether at least one glyph's ink leaves its
    // advance-by-line cell; the monospace face at 16 px has none.
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<bool>("overhangs"); // whether some glyph's ink leaves its cell

    QTest::newRow("mono 12") << DejaVuSansMono << 12 << true;
    QTest::newRow("mono 16") << DejaVuSansMono << 16 << false;
    QTest::newRow("sans 16") << DejaVuSans << 16 << true;
    QTest::newRow("sans 7") << DejaVuSans << 7 << true;
    QTest::newRow("serif 24") << DejaVuSerif << 24 << true;
}

// Against FreeType's own rendering: the cell, the ink at its bearings on the
// common baseline, and never a pixel lost when the ink leaves the cell.
void TestFreetypeFontLoader::keepsMetricsAndEveryPixel()
{
    QFETCH(QString, path);
    QFETCH(int, pixelHeight);
    QFETCH(bool, overhangs);

    OutlineImportOptions options;
    options.pixelHeight = pixelHeight;
    // keepMetrics asks for cells built from the face's advance and line metrics instead of ink
    // boxes, and the out-parameter receives the count of codes the face maps.
    options.keepMetrics = true;
    // -1 can never equal that count, so a load that leaves it unset fails the final comparison.
    int mappedCodes = -1;
    const auto font = FreetypeFontLoader().load(path, options, &mappedCodes);
    QCOMPARE(font->glyphs.size(), std::size_t(256));

    FreeTypeFace ft;
    QCOMPARE(FT_Init_FreeType(&ft.library), 0);
    QCOMPARE(FT_New_Face(ft.library, QFile::encodeName(path).constData(), 0, &ft.face), 0);
    QCOMPARE(FT_Set_Pixel_Sizes(ft.face, 0, pixelHeight), 0);
    // Size metrics are 26.6 fixed point; adding 63 before shifting by 6 rounds up to whole pixels,
    // so an ascender of 909 (14.2 px) becomes (909 + 63) >> 6 = 15.
    const int ascent = int(ft.face->size->metrics.ascender + 63) >> 6;
    // The descender is negative, so it is negated before the same rounding up.
    const int descent = int(-ft.face->size->metrics.descender + 63) >> 6;
    const QSize line(0, ascent + descent);

    // The space is loaded without rendering only for its advance, which sizes the blank cell of
    // unmapped codes.
    QCOMPARE(FT_Load_Char(ft.face, ' ', FT_LOAD_TARGET_MONO), 0);
    // Adding 32 rounds the 26.6 advance to the nearest pixel: 630 (9.84 px) gives (630 + 32) >> 6
    // = 10.
    const QSize blankCell(int(ft.face->glyph->advance.x + 32) >> 6, line.height());

    int mapped = 0;
    int overhanging = 0;
    for (unsigned int code = 0; code < 256; ++code) {
        const Glyph* glyph = font->getGlyph(code);
        // The glyph's header and picture go into each failure message.
        const QString shown = QStringLiteral("code %1, %2 x %3, baseline %4\n")
                                  .arg(code)
                                  .arg(glyph->size.width())
                                  .arg(glyph->size.height())
                                  .arg(glyph->baseline) +
            picture(*glyph);
        if (FT_Get_Char_Index(ft.face, code) == 0) {
            // An unmapped code gets the blank cell with no ink and its baseline at the ascent.
            QVERIFY2(glyph->size == blankCell && inkOf(*glyph).isEmpty(), qPrintable(shown));
            QCOMPARE(glyph->baseline, quint32(ascent));
            continue;
        }
        ++mapped;
        QCOMPARE(FT_Load_Char(ft.face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
        const int advance = int(ft.face->glyph->advance.x + 32) >> 6;
        const QList<QPoint> ink = inkOf(ft.face->glyph);
        // The union of one-pixel rects is the ink's bounding box, relative to pen and baseline; it
        // stays empty for a glyph without ink.
        QRect box;
        for (const QPoint& point : ink)
            box |= QRect(point, QSize(1, 1));
        // Ink fits when its box lies within x from 0 to advance - 1 and y from -ascent to descent
        // - 1.
        const bool inside = box.isEmpty() ||
            (box.left() >= 0 && box.right() < advance && box.top() >= -ascent &&
             box.bottom() < descent);
        if (inside) {
            // A fitting glyph is exactly advance by line height, has no pen metrics, and its ink
            // only moves down by the ascent: with ascent 15 a pixel at y = -11 lands on row 4.
            QVERIFY2(glyph->size == QSize(advance, line.height()), qPrintable(shown));
            QVERIFY2(!glyph->hasPenMetrics(), qPrintable(shown));
            QCOMPARE(glyph->baseline, quint32(ascent));
            QList<QPoint> placed;
            for (const QPoint& point : ink)
                placed.append(point + QPoint(0, ascent));
            QVERIFY2(inkOf(*glyph) == placed, qPrintable(shown));
            continue;
        }
        ++overhanging;
        // The cell grows to the ink, and every pixel stays where the face
        // puts it from the pen and the baseline: the glyph keeps the face's
        // advance, with the cell's left edge as its offset from the pen.
        QCOMPARE(glyph->advance(), advance);
        // A non-positive offset means the cell starts at or left of the pen, so ink with a
        // negative left bearing is kept.
        QVERIFY(glyph->offset() <= 0);
        QList<QPoint> placed;
        for (const QPoint& point : inkOf(*glyph))
            placed.append(point + QPoint(glyph->offset(), -int(glyph->baseline)));
        QVERIFY2(placed == ink, qPrintable(shown));
        // An overhanging cell may grow but never below the height of a line.
        QVERIFY(glyph->size.height() >= line.height());
    }
    QCOMPARE(mappedCodes, mapped);
    qInfo("%d of %d glyphs overhang their cell", overhanging, mapped);
    // The row's overhangs flag must match whether any glyph overhung.
    QCOMPARE(overhanging > 0, overhangs);
}

void TestFreetypeFontLoader::codeRange_data()
{
    // Codes outside the range are blank either way: 1 x 1 for ink-box imports, a full cell when
    // metrics are kept.
    QTest::addColumn<bool>("keepMetrics");
    QTest::addColumn<QSize>("blank");
    QTest::newRow("ink boxes") << false << QSize(1, 1);
    QTest::newRow("metrics") << true << QSize(10, 19);
}

void TestFreetypeFontLoader::codeRange()
{
    QFETCH(bool, keepMetrics);
    QFETCH(QSize, blank);

    OutlineImportOptions options;
    // Only 'A' to 'F' are rendered; the other codes still exist as blank glyphs.
    options.firstCode = 'A';
    options.lastCode = 'F';
    options.keepMetrics = keepMetrics;
    int mappedCodes = -1;
    QFile file(DejaVuSansMono);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto font = FreetypeFontLoader().load(file.readAll(), options, &mappedCodes);
    // The face maps all six codes from 'A' to 'F'.
    QCOMPARE(mappedCodes, 6);
    // The reference copies the same options inside a lambda and widens the copy to 0..255, so
    // options itself keeps the narrow range.
    const auto whole = FreetypeFontLoader().load(DejaVuSansMono, [&] {
        OutlineImportOptions all = options;
        all.firstCode = 0;
        all.lastCode = 255;
        return all;
    }());
    for (int code = 0; code < 256; ++code) {
        const Glyph* glyph = font->getGlyph(code);
        if (code >= 'A' && code <= 'F') {
            // Glyphs inside the range must equal those of the full import.
            QCOMPARE(describe(*glyph), describe(*whole->getGlyph(code)));
        } else {
            QCOMPARE(glyph->size, blank);
            QVERIFY(isBlank(*glyph));
        }
    }
}

void TestFreetypeFontLoader::refusedOptions_data()
{
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<int>("firstCode");
    QTest::addColumn<int>("lastCode");
    QTest::addColumn<QString>("error");

    // One message is shared by the three rows with a bad code range.
    const QString range =
        QStringLiteral("the codes must run from a first to a last code within 0 to 255");
    // Heights 0 and 256 lie outside 1 to 255.
    QTest::newRow("height 0") << 0 << 0 << 255
                              << QStringLiteral("the pixel height must be from 1 to 255");
    QTest::newRow("height 256") << 256 << 0 << 255
                                << QStringLiteral("the pixel height must be from 1 to 255");
    // A range running backwards, one ending above 255 and one starting below 0.
    QTest::newRow("range backwards") << 16 << 66 << 65 << range;
    QTest::newRow("code 256") << 16 << 0 << 256 << range;
    QTest::newRow("code -1") << 16 << -1 << 255 << range;
    // DejaVu Sans: ascender 0.928 em, descender 0.236 em.
    QTest::newRow("cells taller than a glyph")
        << 230 << 0 << 255
        << QStringLiteral("230 pixels high, the font's lines are 269 pixels from ascender to "
                          "descender, more than the 255 a glyph holds");
}

void TestFreetypeFontLoader::refusedOptions()
{
    QFETCH(int, pixelHeight);
    QFETCH(int, firstCode);
    QFETCH(int, lastCode);
    QFETCH(QString, error);

    OutlineImportOptions options;
    options.pixelHeight = pixelHeight;
    options.firstCode = firstCode;
    options.lastCode = lastCode;
    options.keepMetrics = true;
    try {
        FreetypeFontLoader().load(DejaVuSans, options);
        QFAIL("no exception");
    } catch (const std::invalid_argument& failure) {
        // The message must match exactly; for the last row, 230 × 0.928 ≈ 213.4 and 230 × 0.236 ≈
        // 54.3 round up to 214 and 55, a 269-pixel line, above 255.
        QCOMPARE(QString::fromStdString(failure.what()), error);
    }
}

// Builds main on QCoreApplication, with no GUI; the moc include compiles this class's Q_OBJECT
// code in this file.
QTEST_GUILESS_MAIN(TestFreetypeFontLoader)
#include "tst_freetypefontloader.moc"
