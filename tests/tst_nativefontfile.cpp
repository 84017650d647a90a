/*
 * Tests the native font format against a reference encoder and decoder written value by value with
 * QDataStream: a QString name, then 256 records of code, width, height and baseline bytes followed
 * by width × height pixel bytes in column order, optionally followed by tagged blocks. Fonts come
 * from blankFont, or from randomFont driven by the seeded Dice, so every row is the same on every
 * run. Each font is written to a buffer, through the static encoder, or to a file, and read back
 * from memory, from a TrickleDevice handing over the bytes in pieces, or from a file. The cases
 * pin exact bytes, round trips, damaged and foreign input, one-byte limits, failed saves, and the
 * pen metric and line advance blocks.
 */
#include "TrickleDevice.h"
#include "io/NativeFontLoader.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using FontPtr = boost::shared_ptr<Font>;

// Adds one glyph of `size` for each of the 256 codes; as exactBytesOfABlankFont shows, a new 8 × 8
// glyph is written with baseline 7.
FontPtr blankFont(const QString& name, QSize size = QSize(8, 8))
{
    auto font = boost::make_shared<Font>();
    font->setName(name);
    for (int code = 0; code < 256; ++code)
        font->addGlyph(new Glyph(code, size));
    return font;
}

// Returns an empty array when the saver fails, so callers can test for failure with isEmpty().
QByteArray encode(const FontPtr& font)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!NativeFontSaver().save(font, buffer))
        return {};
    return bytes;
}

// The loader's result is returned as it is: a null pointer when it refuses the bytes.
FontPtr decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return NativeFontLoader().load(buffer);
}

// Builds one record by hand: record(65, 5, 7, 9) is the four header bytes 41 05 07 09 and then 35
// zero pixel bytes.
QByteArray record(quint8 code, quint8 width, quint8 height, quint8 baseline, QByteArray pixels = {})
{
    QByteArray bytes;
    bytes.append(char(code)).append(char(width)).append(char(height)).append(char(baseline));
    // Only a null argument (the default) is replaced, so an explicit empty array gives a record
    // with no pixel bytes whatever its size.
    if (pixels.isNull())
        pixels = QByteArray(width * height, '\0');
    return bytes + pixels;
}

// A file of 256 records whose record `replaced` is swapped for `replacement`.
QByteArray fileWith(int replaced, const QByteArray& replacement)
{
    // FFFFFFFF is QDataStream's encoding of a null QString, so the file has a null name, then 256
    // records of 1 × 1 glyphs, 5 bytes each, except the one replaced.
    QByteArray bytes = QByteArray::fromHex("ffffffff");
    for (int code = 0; code < 256; ++code)
        bytes += code == replaced ? replacement : record(code, 1, 1, 0);
    return bytes;
}

// The format written the plain way, through QDataStream and the glyph's own
// accessors, one value at a time: what the saver's output must equal byte for
// byte. A code the font lacks is stored as a blank 1 x 1 glyph.
QByteArray referenceEncode(const Font& font)
{
    // QDataStream writes big-endian, so the name becomes a 4-byte byte count followed by UTF-16
    // code units, and each bool below becomes one byte, 0 or 1.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << font.name;
    for (int code = 0; code < 256; ++code) {
        const Glyph blank(code, QSize(1, 1));
        // Default baseline of a 1 × 1 glyph is 0, which is what missingCodeIsWrittenBlank expects
        // from the saver.
        const Glyph* glyph = font.getGlyph(code) ? font.getGlyph(code) : &blank;
        const int width = glyph->size.width();
        const int height = glyph->size.height();
        out << quint8(glyph->code) << quint8(width) << quint8(height) << quint8(glyph->baseline);
        // x in the outer loop makes pixel (x, y) byte x * height + y: in a 3 × 2 glyph, (2, 0) is
        // byte 4 and (0, 1) is byte 1.
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y)
                out << glyph->isBitSet(x, y);
        }
    }
    return bytes;
}

// The same for reading, one pixel at a time: only a byte of 1 is ink, the
// first record of a code wins, a file cut short gives no font.
FontPtr referenceDecode(const QByteArray& bytes)
{
    // Bytes after the 256th record are never read, so files with blocks after the records decode
    // here as if the blocks were absent.
    QDataStream in(bytes);
    auto font = boost::make_shared<Font>();
    QString name;
    in >> name;
    font->setName(name);
    for (int record = 0; record < 256; ++record) {
        quint8 code = 0, width = 0, height = 0, baseline = 0;
        in >> code >> width >> height >> baseline;
        auto glyph = std::make_unique<Glyph>(code, QSize(width, height));
        glyph->setBaseline(baseline);
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                quint8 pixel = 0;
                in >> pixel;
                if (pixel == 1)
                    glyph->setBit(x, y);
            }
        }
        // A short read leaves the stream at ReadPastEnd, so a file cut anywhere, even in the last
        // pixel, gives a null font.
        if (in.status() != QDataStream::Ok)
            return {};
        // A later record of a code already seen is read in full, keeping the stream in step, and
        // then freed by the unique_ptr.
        if (!font->getGlyph(code))
            font->addGlyph(glyph.release());
    }
    return font;
}

// A small generator of its own, so the fonts below never change with Qt.
class Dice
{
public:
    // Multiplying the seed spreads nearby seeds apart; the + 1 keeps a seed of 0 from starting at
    // state 0.
    explicit Dice(quint32 seed) : state(seed * 2654435761u + 1) { }
    int below(int limit)
    {
        // Unsigned arithmetic wraps, so the step is taken modulo 2^32.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, whose values repeat with short periods in a step of this form; the
        // result lies in [0, limit) and needs limit > 0.
        return int((state >> 8) % quint32(limit));
    }

private:
    quint32 state;
};

using GlyphMaker = std::function<QSize(int code, Dice& dice)>;

// A full font whose glyph sizes come from `sizeOf`, with random baselines
// and ink.
FontPtr randomFont(const QString& name, quint32 seed, const GlyphMaker& sizeOf)
{
    // For each glyph the draws come in a fixed order: its size (through sizeOf), its baseline, its
    // ink, and then one draw per pixel. The same seed and sizeOf therefore always give the same
    // font.
    Dice dice(seed);
    auto font = boost::make_shared<Font>();
    font->setName(name);
    for (int code = 0; code < 256; ++code) {
        const QSize size = sizeOf(code, dice);
        auto* glyph = new Glyph(code, size);
        // The baseline may equal the height, one row below the glyph.
        glyph->setBaseline(dice.below(glyph->size.height() + 1));
        // Each glyph gets a single ink level from 0 to 100, so some glyphs are blank and some are
        // full.
        const int ink = dice.below(101); // percent
        for (int x = 0; x < glyph->size.width(); ++x) {
            for (int y = 0; y < glyph->size.height(); ++y) {
                if (dice.below(100) < ink)
                    glyph->setBit(x, y);
            }
        }
        font->addGlyph(glyph);
    }
    return font;
}

// Reads through TrickleDevice in pieces of `piece` bytes; opening it Unbuffered stops QIODevice
// from reading ahead, so the loader gets each piece as the device hands it over.
FontPtr decodeSequentially(const QByteArray& bytes, qint64 piece = 7)
{
    TrickleDevice device(bytes, piece);
    // Checks that the loader works without seeking and without knowing the size up front.
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return NativeFontLoader().load(device);
}

// Extra glyphs in `actual` show up in the count check; the loop checks only the codes of
// `expected`. A failed QCOMPARE returns from this helper only, so callers that go on check
// QTest::currentTestFailed().
void compareFonts(const Font& actual, const Font& expected)
{
    QCOMPARE(actual.name, expected.name);
    // QString compares a null string equal to an empty one, so whether the name is null is checked
    // on its own.
    QCOMPARE(actual.name.isNull(), expected.name.isNull());
    QCOMPARE(actual.glyphs.size(), expected.glyphs.size());
    for (const auto& [code, glyph] : expected.glyphs) {
        const Glyph* other = actual.getGlyph(code);
        QVERIFY2(other, qPrintable(QStringLiteral("code %1 missing").arg(code)));
        QCOMPARE(other->size, glyph->size);
        QCOMPARE(other->baseline, glyph->baseline);
        QCOMPARE(other->hasPenMetrics(), glyph->hasPenMetrics());
        QCOMPARE(other->advance(), glyph->advance());
        QCOMPARE(other->offset(), glyph->offset());
        // Compares the whole pixel field, including cells the size does not cover.
        QVERIFY2(other->field == glyph->field,
                 qPrintable(QStringLiteral("pixels of code %1").arg(code)));
    }
}

// Every glyph has the same size; only baselines and ink vary with the seed.
FontPtr sizedFont(const QString& name, quint32 seed, QSize size)
{
    return randomFont(name, seed, [size](int, Dice&) { return size; });
}

// A file as a damaged or foreign writer might leave it: any code in any
// record (repeats, gaps), sizes from 0, baselines beyond the glyph, pixel
// bytes of any value, and bytes after the last record.
QByteArray scrambledFile(quint32 seed)
{
    // Width and height are each 0 one time in four and otherwise 0 to 60, so records with no pixel
    // bytes are common. Codes and baselines take any byte value, which gives repeats, gaps and
    // baselines below the glyph.
    Dice dice(seed);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QStringLiteral("scrambled");
    // 1 is the only ink value in these bytes, and it is two of the seven entries, so about two
    // pixels in seven are ink.
    const char oddBytes[] = {0, 1, 2, char(0x80), char(0xFF), 1, 0};
    for (int record = 0; record < 256; ++record) {
        const int width = dice.below(4) == 0 ? 0 : dice.below(61);
        const int height = dice.below(4) == 0 ? 0 : dice.below(61);
        out << quint8(dice.below(256)) << quint8(width) << quint8(height)
            << quint8(dice.below(256));
        for (int i = 0; i < width * height; ++i)
            out << qint8(oddBytes[dice.below(int(sizeof oddBytes))]);
    }
    // The text follows the 256th record, so a loader must stop there or ignore it to give the same
    // font as referenceDecode.
    bytes += "trailing bytes are not the font's";
    return bytes;
}

} // namespace

// Registers FontPtr so it can be a QTest data column.
Q_DECLARE_METATYPE(boost::shared_ptr<Font>)

class TestNativeFontFile : public QObject
{
    Q_OBJECT

private slots:
    void exactBytesOfABlankFont();
    void nameEncoding_data();
    void nameEncoding();
    void pixelsAreWrittenByColumn();
    void roundTrip();
    void savesThePlainEncoding_data();
    void savesThePlainEncoding();
    void loadsThePlainDecoding_data();
    void loadsThePlainDecoding();
    void stopsRightAfterTheFont();
    void hugeNameOnAPipeReadsOnlyWhatArrives();
    void readsRecordsAsStored();
    void firstRecordOfACodeWins();
    void damagedFilesGiveNoFont_data();
    void damagedFilesGiveNoFont();
    void refusesGlyphsBeyondOneByte_data();
    void refusesGlyphsBeyondOneByte();
    void refusesAGlyphWhoseCellsDisagreeWithItsSize();
    void missingCodeIsWrittenBlank();
    void pathErrors();
    void penMetricsFollowTheRecords();
    void blocksAfterTheRecords_data();
    void blocksAfterTheRecords();
    void failedSaveKeepsOldFile();
};

// This glyph size and name give a file small enough to spell out byte for byte.
void TestNativeFontFile::exactBytesOfABlankFont()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("A.pxro"));
    QVERIFY(NativeFontSaver().save(blankFont(QStringLiteral("A")), path));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 17414 = 6 bytes of name + 256 records × (4 header bytes + 64 pixels).
    QCOMPARE(bytes.size(), 17414);

    // A name of 2 bytes, 00 00 00 02, then 'A' as the UTF-16 unit 00 41.
    QByteArray expected = QByteArray::fromHex("000000020041");
    for (int code = 0; code < 256; ++code)
        expected += record(code, 8, 8, 7);
    QCOMPARE(bytes, expected);
}

void TestNativeFontFile::nameEncoding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("prefix");

    QTest::newRow("null") << QString() << QByteArray::fromHex("ffffffff");
    QTest::newRow("empty") << QStringLiteral("") << QByteArray::fromHex("00000000");
    // Six UTF-16 units make a byte count of 12 (0c). fromHex skips the spaces, and é and € appear
    // as single units 00e9 and 20ac.
    QTest::newRow("utf-16 big-endian") << QStringLiteral("5x7 \u00e9\u20ac")
                                       << QByteArray::fromHex("0000000c0035007800370020 00e9 20ac");
}

void TestNativeFontFile::nameEncoding()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, prefix);

    const QByteArray bytes = encode(blankFont(name, QSize(1, 1)));
    QCOMPARE(bytes.left(prefix.size()), prefix);
    // The 1 × 1 glyphs make every record exactly 5 bytes.
    QCOMPARE(bytes.size(), prefix.size() + 256 * 5);

    const FontPtr font = decode(bytes);
    QVERIFY(font);
    QCOMPARE(font->name, name);
    QCOMPARE(font->name.isNull(), name.isNull());
    // A freshly loaded font has its changed flag set.
    QVERIFY(font->changed);
}

void TestNativeFontFile::pixelsAreWrittenByColumn()
{
    auto font = blankFont(QStringLiteral("A"));
    font->getGlyph(0)->setBit(1, 0);
    Glyph* wide = font->getGlyph(1);
    wide->setSize(QSize(3, 2));
    wide->setBit(2, 0);
    wide->setBit(0, 1);

    const QByteArray bytes = encode(font);
    // Record 0 begins after the 6-byte name prefix and takes 4 + 64 bytes.
    const QByteArray first = bytes.mid(6, 68);
    QByteArray expectedPixels(64, '\0');
    // x = 1, y = 0 with height 8 gives byte 8.
    expectedPixels[8] = 1; // pixel (1, 0) is byte x * height + y
    QCOMPARE(first, record(0, 8, 8, 7, expectedPixels));
    // The resized glyph is written with baseline 2. Its set pixels (2, 0) and (0, 1) are bytes 4
    // and 1 of "000100000100".
    QCOMPARE(bytes.mid(6 + 68, 10), record(1, 3, 2, 2, QByteArray::fromHex("000100000100")));
}

void TestNativeFontFile::roundTrip()
{
    auto font = boost::make_shared<Font>();
    font->setName(QStringLiteral("mixed"));
    // The fixed seed gives the same glyphs on every run with the same Qt version.
    QRandomGenerator random(2026);
    for (int code = 0; code < 256; ++code) {
        const QSize size(1 + random.bounded(50), 1 + random.bounded(50));
        auto* glyph = new Glyph(code, size);
        glyph->setBaseline(random.bounded(size.height() + 1));
        for (int x = 0; x < size.width(); ++x) {
            for (int y = 0; y < size.height(); ++y) {
                if (random.bounded(2))
                    glyph->setBit(x, y);
            }
        }
        font->addGlyph(glyph);
    }
    // The largest glyphs the format holds.
    font->getGlyph(254)->setSize(QSize(255, 1));
    font->getGlyph(255)->setSize(QSize(255, 255));
    font->getGlyph(255)->setBaseline(255);
    font->getGlyph(255)->setBit(254, 254);
    // Clearing the flag first lets the check after save() show that the saver leaves it alone.
    font->setChanged(false);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mixed.pxro"));
    QVERIFY(NativeFontSaver().save(font, path));
    QVERIFY(!font->changed); // the caller clears the flag, not the saver

    const FontPtr loaded = NativeFontLoader().load(path);
    QVERIFY(loaded);
    compareFonts(*loaded, *font);
    // Whatever the saved font's flag was, the loaded one is marked changed.
    QVERIFY(loaded->changed);
}

void TestNativeFontFile::savesThePlainEncoding_data()
{
    QTest::addColumn<FontPtr>("font");

    QTest::newRow("blank 8 x 8") << blankFont(QStringLiteral("A"));
    QTest::newRow("5 x 8 with ink") << sizedFont(QStringLiteral("5x7"), 1, QSize(5, 8));
    QTest::newRow("50 x 50 with ink") << sizedFont(QStringLiteral("large"), 2, QSize(50, 50));
    // Writes 1 into every cell of the field directly, through data() and num_elements(), for all
    // 256 glyphs.
    QTest::newRow("all ink") << [] {
        auto font = blankFont(QStringLiteral("ink"), QSize(13, 7));
        for (const auto& entry : font->glyphs)
            std::fill_n(entry.second->field.data(), entry.second->field.num_elements(), 1);
        return font;
    }();
    QTest::newRow("mixed sizes") << randomFont(QStringLiteral("mixed"), 3, [](int, Dice& dice) {
        return QSize(1 + dice.below(50), 1 + dice.below(50));
    });
    QTest::newRow("rows, columns and the largest glyphs")
        << randomFont(QStringLiteral("edges"), 4, [](int code, Dice&) {
               const QSize sizes[] = {{1, 1}, {1, 50}, {50, 1}, {255, 1}, {1, 255}, {255, 3}};
               // The first 253 codes cycle through the six sizes by code % 6, and codes 253 to 255
               // are 255 × 255.
               return code >= 253 ? QSize(255, 255) : sizes[code % 6];
           });
    QTest::newRow("zero width or height") << [] {
        auto font = sizedFont(QStringLiteral("flat"), 5, QSize(6, 9));
        // Every third code from 0 gets width 0, and every third code from 1 gets height 0, so no
        // record has pixel bytes for those glyphs.
        for (int code = 0; code < 256; code += 3)
            font->getGlyph(code)->setWidth(0);
        for (int code = 1; code < 256; code += 3)
            font->getGlyph(code)->setHeight(0);
        return font;
    }();
    QTest::newRow("null name, codes missing") << [] {
        auto font = sizedFont(QString(), 6, QSize(7, 7));
        for (int code = 0; code < 256; code += 2) {
            // The font stores glyphs by pointer, so each one is deleted before its map entry is
            // erased; the saver must write the 128 missing even codes as blank records.
            delete font->getGlyph(code);
            font->glyphs.erase(code);
        }
        return font;
    }();
    QTest::newRow("name beyond Latin-1")
        << sizedFont(QStringLiteral("\u03a9mega \U0001D518 \u00e9"), 7, QSize(3, 4));
}

void TestNativeFontFile::savesThePlainEncoding()
{
    QFETCH(FontPtr, font);
    const QByteArray expected = referenceEncode(*font);

    // The static encoder, the buffer path and the file path must all give the reference bytes.
    QCOMPARE(NativeFontSaver::encode(*font), expected);
    QCOMPARE(encode(font), expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("font.pxro"));
    QVERIFY(NativeFontSaver().save(font, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected);
}

void TestNativeFontFile::loadsThePlainDecoding_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("blank 8 x 8") << referenceEncode(*blankFont(QStringLiteral("A")));
    QTest::newRow("5 x 8 with ink")
        << referenceEncode(*sizedFont(QStringLiteral("5x7"), 11, QSize(5, 8)));
    QTest::newRow("50 x 50 with ink")
        << referenceEncode(*sizedFont(QStringLiteral("large"), 12, QSize(50, 50)));
    QTest::newRow("mixed sizes, the largest included")
        << referenceEncode(*randomFont(QStringLiteral("mixed"), 13, [](int code, Dice& dice) {
               return code >= 254 ? QSize(255, 255) : QSize(1 + dice.below(60), 1 + dice.below(60));
           }));
    // 1,500,000 UTF-16 units make a name of 3,000,000 bytes, far more than one read of 4093 bytes
    // on the piecewise device.
    QTest::newRow("long name") << referenceEncode(
        *sizedFont(QString(1500000, QChar(0x263A)), 14, QSize(2, 2)));
    // Scrambled files use seeds 1 to 4; referenceDecode decides what they hold.
    for (quint32 seed = 1; seed <= 4; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("scrambled %1").arg(seed))) << scrambledFile(seed);
}

void TestNativeFontFile::loadsThePlainDecoding()
{
    QFETCH(QByteArray, bytes);
    const FontPtr expected = referenceDecode(bytes);
    QVERIFY(expected);

    const FontPtr fromMemory = decode(bytes);
    QVERIFY(fromMemory);
    compareFonts(*fromMemory, *expected);
    // Stops at the first mismatch, so one error is not reported again for each source.
    if (QTest::currentTestFailed())
        return;

    // 4093 bytes per piece is not a multiple of any record size here, so records are split across
    // pieces.
    const FontPtr fromPipe = decodeSequentially(bytes, 4093);
    QVERIFY(fromPipe);
    compareFonts(*fromPipe, *expected);
    if (QTest::currentTestFailed())
        return;

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("font.pxro")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    file.close();
    const FontPtr fromFile = NativeFontLoader().load(file.fileName());
    QVERIFY(fromFile);
    compareFonts(*fromFile, *expected);
}

void TestNativeFontFile::stopsRightAfterTheFont()
{
    // A 9 × 11 font with random ink gives records of 4 + 99 bytes.
    const QByteArray font = encode(sizedFont(QStringLiteral("A"), 21, QSize(9, 11)));
    const QByteArray after = QByteArrayLiteral("what follows the font");

    QBuffer buffer;
    buffer.setData(font + after);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QVERIFY(NativeFontLoader().load(buffer));
    // The loader leaves the buffer positioned exactly at the first byte after the font.
    QCOMPARE(buffer.pos(), qint64(font.size()));

    // Pieces of 1 byte, 5 bytes and 1 MiB: the loader must not read past the font with any of
    // them, so readAll() returns exactly the text that follows it.
    for (const qint64 piece : {qint64(1), qint64(5), qint64(1) << 20}) {
        TrickleDevice pipe(font + after, piece);
        QVERIFY(pipe.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        QVERIFY(NativeFontLoader().load(pipe));
        QCOMPARE(pipe.readAll(), after);
    }
}

void TestNativeFontFile::hugeNameOnAPipeReadsOnlyWhatArrives()
{
    // The length claims almost 4 GB; a pipe cannot tell how much will come,
    // so the loader must not ask for (and make room for) all of it at once.
    TrickleDevice pipe(QByteArray::fromHex("fffffff0") + QByteArray(100000, 'x'), 1 << 20);
    QVERIFY(pipe.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    QVERIFY(!NativeFontLoader().load(pipe));
    // Caps the largest single request at 16 MiB, far below the length the file claims.
    QVERIFY2(pipe.largestRequest <= 16 << 20, qPrintable(QString::number(pipe.largestRequest)));
}

void TestNativeFontFile::readsRecordsAsStored()
{
    // A 5 x 7 glyph whose baseline 9 lies below its bottom keeps height - 1.
    QByteArray pixels(35, '\0');
    // Pixel bytes are 0 for (0, 0), 1 for (0, 1) and 34 = 4 * 7 + 6 for (4, 6); only the first
    // holds a 1.
    pixels[0] = 1;
    pixels[1] = 2;
    pixels[34] = char(0xFF);
    FontPtr font = decode(fileWith(65, record(65, 5, 7, 9, pixels)));
    QVERIFY(font);
    const Glyph* a = font->getGlyph(65);
    QCOMPARE(a->size, QSize(5, 7));
    QCOMPARE(a->baseline, 6u);
    QVERIFY(a->isBitSet(0, 0));
    QVERIFY(!a->isBitSet(0, 1)); // 02 reads as clear
    QVERIFY(!a->isBitSet(4, 6)); // FF reads as clear

    // Width 0 has no pixel bytes; the next record starts right after the header.
    font = decode(fileWith(66, record(66, 0, 8, 3)));
    // The record for 66 has width 0 and no pixel bytes. It loads as a 1 × 8 glyph, and record 67
    // is still found where it should be.
    QVERIFY(font);
    QCOMPARE(font->glyphs.size(), size_t(256));
    QCOMPARE(font->getGlyph(66)->size, QSize(1, 8));
    QCOMPARE(font->getGlyph(66)->baseline, 3u);
    QCOMPARE(font->getGlyph(67)->size, QSize(1, 1));
}

void TestNativeFontFile::firstRecordOfACodeWins()
{
    // Record 66 claims code 65 again, with pixels: it is read in full and dropped.
    const FontPtr font = decode(fileWith(66, record(65, 2, 2, 0, QByteArray::fromHex("01010101"))));
    QVERIFY(font);
    QCOMPARE(font->glyphs.size(), size_t(255));
    QCOMPARE(font->getGlyph(65)->size, QSize(1, 1));
    QCOMPARE(font->getGlyph(66), nullptr);
    QCOMPARE(font->getGlyph(67)->size, QSize(1, 1));
}

void TestNativeFontFile::damagedFilesGiveNoFont_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray whole = encode(blankFont(QStringLiteral("A")));
    QTest::newRow("empty file") << QByteArray();
    // Three bytes end inside the 4-byte name length; five end inside the 2-byte name "A".
    QTest::newRow("inside the name length") << whole.left(3);
    QTest::newRow("inside the name") << whole.left(5);
    // 6 + 68 is where record 1 starts; +2 ends inside its header, and +30 ends inside its 64 pixel
    // bytes.
    QTest::newRow("inside a record header") << whole.left(6 + 68 + 2);
    QTest::newRow("inside the pixels") << whole.left(6 + 68 + 30);
    QTest::newRow("last pixel missing") << whole.left(whole.size() - 1);
    QTest::newRow("name length beyond the file")
        << QByteArray::fromHex("fffffff0") + QByteArray(16, 'x');
    // A name of 1 byte cannot be UTF-16, which needs an even count, so the file is refused even
    // though every record follows it.
    QTest::newRow("odd name length") << QByteArray::fromHex("00000001") + whole.mid(4);
}

void TestNativeFontFile::damagedFilesGiveNoFont()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!decode(bytes));
    QVERIFY(!decodeSequentially(bytes));

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("damaged.pxro")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QVERIFY(!NativeFontLoader().load(file.fileName()));
}

void TestNativeFontFile::refusesGlyphsBeyondOneByte_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<uint>("baseline");

    // 256 does not fit in a byte, so the saver must refuse the glyph and not write it truncated.
    QTest::newRow("width 256") << QSize(256, 1) << 0u;
    QTest::newRow("height and baseline 256") << QSize(1, 256) << 256u;
}

void TestNativeFontFile::refusesGlyphsBeyondOneByte()
{
    QFETCH(QSize, size);
    QFETCH(uint, baseline);

    auto font = blankFont(QStringLiteral("big"));
    font->getGlyph(100)->setSize(size);
    font->getGlyph(100)->setBaseline(baseline);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.pxro"));
    QVERIFY(!NativeFontSaver().save(font, path));
    QVERIFY(!QFile::exists(path));
}

void TestNativeFontFile::refusesAGlyphWhoseCellsDisagreeWithItsSize()
{
    // The cells are copied as a block: a size that claims more pixels than
    // the field holds must not make the saver read beyond it.
    auto font = blankFont(QStringLiteral("odd"));
    // Assigning the size directly leaves the 8 × 8 field of 64 cells in place while the size
    // claims 900.
    font->getGlyph(9)->size = QSize(30, 30);
    QVERIFY(NativeFontSaver::encode(*font).isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("odd.pxro"));
    QVERIFY(!NativeFontSaver().save(font, path));
    QVERIFY(!QFile::exists(path));
}

void TestNativeFontFile::missingCodeIsWrittenBlank()
{
    auto font = boost::make_shared<Font>();
    auto* a = new Glyph(65, QSize(5, 7));
    a->setBit(4, 6);
    font->addGlyph(a);

    const QByteArray bytes = encode(font);
    // 4 name bytes, 255 blank 1 × 1 records of 5 bytes, and glyph 65's record of 4 + 35 bytes.
    QCOMPARE(bytes.size(), 4 + 255 * 5 + 4 + 35);
    // The record of code 0 comes right after the 4 name bytes.
    QCOMPARE(bytes.mid(4, 5), record(0, 1, 1, 0));

    const FontPtr loaded = decode(bytes);
    QVERIFY(loaded);
    QCOMPARE(loaded->glyphs.size(), size_t(256));
    QVERIFY(loaded->getGlyph(65)->isBitSet(4, 6));
    QCOMPARE(loaded->getGlyph(66)->size, QSize(1, 1));
}

void TestNativeFontFile::pathErrors()
{
    QTemporaryDir dir;
    QVERIFY(!NativeFontLoader().load(dir.filePath(QStringLiteral("missing.pxro"))));
    // Both loads fail and return null.
    QVERIFY(!NativeFontLoader().load(dir.path())); // a directory is no font

    const QString inMissingDir = dir.filePath(QStringLiteral("nowhere/font.pxro"));
    QVERIFY(!NativeFontSaver().save(blankFont(QStringLiteral("A")), inMissingDir));
    // The saver does not create missing folders.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
}

void TestNativeFontFile::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.pxro"));
    QVERIFY(NativeFontSaver().save(blankFont(QStringLiteral("old")), path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    auto tooWide = blankFont(QStringLiteral("new"));
    // A width of 300 needs more than a byte, so this save must fail.
    tooWide->getGlyph(7)->setWidth(300);
    QVERIFY(!NativeFontSaver().save(tooWide, path));

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // No other file, hidden ones included, is left next to the old one after the failed save.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList {QStringLiteral("keep.pxro")});
}

// Glyphs whose ink hangs outside their advance, and a line advance: blocks
// after the 256 records, which a reader of the first layout never reaches.
void TestNativeFontFile::penMetricsFollowTheRecords()
{
    // 'f' and 'j' get their own metrics, and codes 0 and 255 get the extreme values 255 and -255.
    const FontPtr font = sizedFont(QStringLiteral("italic"), 7, QSize(9, 12));
    font->getGlyph('j')->setPenMetrics(6, -2);
    font->getGlyph('f')->setPenMetrics(5, 0);
    font->getGlyph(255)->setPenMetrics(255, 255);
    font->getGlyph(0)->setPenMetrics(0, -255);
    font->lineAdvance = 300;
    const QByteArray bytes = encode(font);
    const QByteArray plain = referenceEncode(*font);

    // The records are the first layout's, byte for byte; the blocks follow.
    QVERIFY(bytes.startsWith(plain));
    // "PXpm" is followed by a big-endian length of 20: four entries of 5 bytes in ascending code
    // order, each a code byte, a 16-bit advance and a signed 16-bit offset. Offset -255 is ff01
    // and -2 is fffe. "PXla" follows with 2 bytes holding 300 (012c).
    QCOMPARE(bytes.mid(plain.size()),
             QByteArray("PXpm") + QByteArray::fromHex("00000014" "0000 00ff01" "66 0005 0000"
                                                      "6a 0006 fffe" "ff 00ff 00ff") +
                 QByteArray("PXla") + QByteArray::fromHex("00000002 012c"));
    // Reading from memory and reading piece by piece must both restore each glyph's metrics.
    compareFonts(*decode(bytes), *font);
    compareFonts(*decodeSequentially(bytes), *font);
    QCOMPARE(decode(bytes)->lineAdvance, 300);

    // A program that reads the first layout gets every glyph's pixels.
    compareFonts(*referenceDecode(bytes), *referenceDecode(plain));

    // A font without them is written as it always was, and reads back without.
    font->getGlyph('j')->clearPenMetrics();
    // An advance equal to the glyph's width of 9 with offset 0 is written as no metrics, so this
    // glyph adds no entry.
    font->getGlyph('f')->setPenMetrics(9, 0); // its width: nothing of its own
    font->getGlyph(255)->clearPenMetrics();
    font->getGlyph(0)->clearPenMetrics();
    font->lineAdvance = 0;
    // With no glyph metrics and a line advance of 0, no block is written at all.
    QCOMPARE(encode(font), plain);
    QCOMPARE(decode(plain)->lineAdvance, 0);
}

void TestNativeFontFile::blocksAfterTheRecords_data()
{
    QTest::addColumn<QByteArray>("blocks");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("advanceOfA"); // -1: none of its own

    // Each block is its 4-byte tag, then the payload size as 4 big-endian bytes, then the payload.
    const auto block = [](const char* tag, const QByteArray& payload) {
        QByteArray bytes(tag);
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((payload.size() >> shift) & 0xFF));
        return bytes + payload;
    };
    // Code 'A' (41), advance 3, offset -1 (ffff).
    const QByteArray a = QByteArray::fromHex("41 0003 ffff");
    QTest::newRow("pen metrics") << block("PXpm", a) << true << 3;
    // A block with an unknown tag is skipped by its length, and the PXpm block after it is still
    // read.
    QTest::newRow("a later program's block, skipped")
        << block("PXzz", "whatever it holds") + block("PXpm", a) << true << 3;
    // Trailing bytes that do not form a block, or an unknown block cut short, leave the font
    // loading without metrics. A damaged or inconsistent PXpm or PXla block makes the whole load
    // fail.
    QTest::newRow("bytes that are no block, ignored") << QByteArray("\x01\x02 junk") << true << -1;
    QTest::newRow("a block cut short, ignored") << block("PXzz", "abc").chopped(1) << true << -1;
    QTest::newRow("pen metrics cut short") << block("PXpm", a).chopped(1) << false << -1;
    // A PXpm payload must be a whole number of 5-byte entries, with codes strictly ascending.
    QTest::newRow("pen metrics of an odd length") << block("PXpm", a + "x") << false << -1;
    QTest::newRow("codes out of order")
        << block("PXpm", QByteArray::fromHex("42 0003 0000") + a) << false << -1;
    QTest::newRow("a code twice") << block("PXpm", a + a) << false << -1;
    QTest::newRow("advance beyond 255")
        << block("PXpm", QByteArray::fromHex("41 0100 0000")) << false << -1;
    // ff00 is -256, one beyond the offsets a byte can hold.
    QTest::newRow("offset beyond 255")
        << block("PXpm", QByteArray::fromHex("41 0003 ff00")) << false << -1;
    QTest::newRow("line advance of three bytes")
        << block("PXla", QByteArray::fromHex("000a0b")) << false << -1;
}

void TestNativeFontFile::blocksAfterTheRecords()
{
    QFETCH(QByteArray, blocks);
    QFETCH(bool, loads);
    QFETCH(int, advanceOfA);

    const QByteArray bytes = encode(blankFont(QStringLiteral("A"))) + blocks;
    // Reading from memory and reading piece by piece must agree on every row.
    for (const FontPtr& font : {decode(bytes), decodeSequentially(bytes)}) {
        QCOMPARE(bool(font), loads);
        if (!font)
            continue;
        const Glyph* glyph = font->getGlyph('A');
        // Only 'A' is given metrics in these rows, so its advance and offset come from the block.
        QCOMPARE(glyph->hasPenMetrics(), advanceOfA >= 0);
        if (advanceOfA >= 0) {
            QCOMPARE(glyph->advance(), advanceOfA);
            QCOMPARE(glyph->offset(), -1);
        }
    }
}

QTEST_GUILESS_MAIN(TestNativeFontFile)
#include "tst_nativefontfile.moc"
