// GNU Unifont's .hex files: codes 0 to 255 of the distribution's Unifont
// against a small parse of the test's own, wide glyphs, the reading that
// stops once it has them, and files that are odd or damaged.
#include "BitmapFontTools.h"
#include "GlyphPicture.h"
#include "io/FontFileReader.h"
#include "io/HexFontLoader.h"
#include "model/Font.h"
#include "model/Glyph.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace BitmapFontTools;

namespace {

// initTestCase fails the whole run when nothing is at this path, and every Unifont test then works
// from the bytes it read once into the unifont field.
const QString Unifont = QStringLiteral("/usr/share/unifont/unifont.hex");

// A glyph's picture as GlyphPicture.h draws one, from the hex digits of its
// 16 rows, each row's bits left to right.
QString picture(const QByteArray& digits)
{
    // Digits per row, since every glyph has 16 rows: 32 digits give 2 per row (8 pixels), and 64
    // give 4 per row (16 pixels).
    const qsizetype perRow = digits.size() / 16;
    QString text;
    for (int y = 0; y < 16; ++y) {
        const QByteArray row = QByteArray::fromHex(digits.mid(y * perRow, perRow));
        // x / 8 picks the byte and 0x80 >> (x % 8) picks the bit, most significant first. For
        // example, x = 9 tests bit 0x40 of the row's second byte.
        for (int x = 0; x < perRow * 4; ++x)
            text += quint8(row[x / 8]) & (0x80 >> (x % 8)) ? QLatin1Char('#') : QLatin1Char('.');
        text += QLatin1Char('\n');
    }
    return text;
}

// Each code's digits, the first line of a code kept.
std::map<uint, QByteArray> glyphLines(const QByteArray& text)
{
    std::map<uint, QByteArray> lines;
    // Lines without a colon are skipped, and the code before the colon is read as hex.
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const uint code = line.left(colon).toUInt(nullptr, 16);
        // Only the first line of a code is kept, matching the loader's rule that the first line of
        // a code wins.
        if (!lines.count(code))
            lines[code] = line.mid(colon + 1).trimmed();
    }
    return lines;
}

// Counts what is read from it, to see how far a reader went.
class CountingBuffer : public QBuffer
{
public:
    using QBuffer::QBuffer;
    // Sums the bytes readData handed out. A negative return (an error) is clamped to 0 so it never
    // lowers the count.
    qint64 taken = 0;

protected:
    qint64 readData(char* data, qint64 maximum) override
    {
        const qint64 got = QBuffer::readData(data, maximum);
        taken += qMax<qint64>(got, 0);
        return got;
    }
};

// Wraps the bytes in a read-only QBuffer. A null font means failure, with the reason in error.
// damaged() relies on mappedCodes being left alone on failure.
boost::shared_ptr<Font> loadText(const QByteArray& text, QString* error, int* mappedCodes = nullptr)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return HexFontLoader().load(buffer, error, mappedCodes);
}

// 32 hex digits, the narrowest bitmap: 16 rows of 8 pixels.
const QByteArray DigitsA = "0000000018242442427E424242420000";
const QByteArray DigitsB = "000000007C4242427C424242427C0000";

} // namespace

class TestHexFontLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void unifontCodes();
    void stopsOnceItHasThem();
    void wideGlyphs();
    void tolerated_data();
    void tolerated();
    void damaged_data();
    void damaged();
    void recognised_data();
    void recognised();

private:
    // The whole Unifont file, read once in initTestCase and shared by unifontCodes,
    // stopsOnceItHasThem, wideGlyphs and recognised.
    QByteArray unifont;
};

void TestHexFontLoader::initTestCase()
{
    QVERIFY2(QFile::exists(Unifont), "install the Debian package unifont");
    unifont = readFile(Unifont);
    // Rejects a file of a million bytes or fewer, which could not be the full Unifont.
    QVERIFY(unifont.size() > 1000000);
}

void TestHexFontLoader::unifontCodes()
{
    const std::map<uint, QByteArray> lines = glyphLines(unifont);
    // Goes through format detection by path, so the result must also say Hex.
    const FontFileReader::Result result = FontFileReader::read(Unifont);
    QVERIFY2(result.font, qPrintable(result.error));
    QCOMPARE(result.format, FontFileReader::Format::Hex);
    int present = 0;
    for (uint code = 0; code < 256; ++code) {
        const Glyph* glyph = result.font->getGlyph(code);
        // Every one of the 256 codes is 16 high on baseline 14, whether the file has it or it was
        // filled in blank.
        QCOMPARE(glyph->size.height(), 16);
        QCOMPARE(glyph->baseline, 14u);
        QVERIFY(!glyph->hasPenMetrics());
        const auto line = lines.find(code);
        if (line == lines.end()) {
            // A code the file lacks must match 32 zero digits: a blank 8 x 16 glyph.
            QCOMPARE(picture(*glyph), picture(QByteArray(32, '0')));
            continue;
        }
        ++present;
        QCOMPARE(picture(*glyph), picture(line->second));
    }
    // mappedCodes counts only the codes the file supplied, not the blanks filled in.
    QCOMPARE(result.mappedCodes, present);
    QCOMPARE(result.font->lineAdvance, 16);
    // "x" stands on the baseline, "g" hangs below it.
    const auto lowest = [](const Glyph& glyph) {
        // Keeps the largest y that holds a set pixel, since y only grows. An empty glyph gives -1.
        int row = -1;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < glyph.size.width(); ++x)
                row = glyph.isBitSet(x, y) ? y : row;
        }
        return row;
    };
    // Row 13 is the last row above baseline 14, so 'x' ends exactly on the baseline.
    QCOMPARE(lowest(*result.font->getGlyph('x')), 13);
    QVERIFY(lowest(*result.font->getGlyph('g')) > 13);
}

// All 256 codes come first in Unifont: what follows is never read.
void TestHexFontLoader::stopsOnceItHasThem()
{
    // Stands in for a plain QBuffer so that taken shows how many bytes the loader pulled.
    CountingBuffer buffer;
    buffer.setData(unifont);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QString error;
    int mappedCodes = 0;
    QVERIFY2(HexFontLoader().load(buffer, &error, &mappedCodes), qPrintable(error));
    QCOMPARE(mappedCodes, 256);
    // Reading less than an eighth of the file shows that the loader stopped once code 255 was in,
    // instead of scanning to the end.
    QVERIFY2(
        buffer.taken < unifont.size() / 8,
        qPrintable(QStringLiteral("read %1 of %2 bytes").arg(buffer.taken).arg(unifont.size())));
}

// Unifont's wide characters, put at codes a font holds, and wider ones still.
void TestHexFontLoader::wideGlyphs()
{
    const std::map<uint, QByteArray> lines = glyphLines(unifont);
    QByteArray text;
    int code = 'A';
    QList<QByteArray> digits;
    // Four wide Unifont glyphs, checked to exist before use, are put at codes 'A' to 'D'.
    for (const uint wide : {0x3042u, 0x4E00u, 0xAC00u, 0x2603u}) {
        QVERIFY(lines.count(wide));
        digits << lines.at(wide);
    }
    // 64 digits means 16 rows of 4 digits: 16 pixels wide.
    QCOMPARE(digits.first().size(), 64);
    // 96 F's make 24 set pixels per row. The 16-digit pattern repeated 8 times makes 128 digits, 8
    // per row, so rows alternate between the leftmost and the rightmost of 32 pixels set.
    digits << QByteArray(96, 'F') << QByteArray("8000000000000001").repeated(8);
    for (const QByteArray& glyph : digits)
        text += QByteArray::number(code++, 16).rightJustified(4, '0') + ':' + glyph + '\n';

    QString error;
    const auto font = loadText(text, &error);
    QVERIFY2(font, qPrintable(error));
    for (int i = 0; i < digits.size(); ++i) {
        const Glyph* glyph = font->getGlyph('A' + i);
        // Width is digits / 4: digits × 4 bits spread over 16 rows. For example, 96 / 4 = 24.
        QCOMPARE(glyph->size, QSize(int(digits.at(i).size()) / 4, 16));
        QCOMPARE(picture(*glyph), picture(digits.at(i)));
    }
    QCOMPARE(font->getGlyph('A' + 4)->size.width(), 24);
    QCOMPARE(font->getGlyph('A' + 5)->size.width(), 32);
}

void TestHexFontLoader::tolerated_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("mappedCodes");

    const QByteArray plain = "0041:" + DigitsA + "\n0042:" + DigitsB + "\n";
    QTest::newRow("plain") << plain << 2;
    QTest::newRow("CRLF") << QByteArray(plain).replace("\n", "\r\n") << 2;
    QTest::newRow("no final line end") << plain.chopped(1) << 2;
    QTest::newRow("blank lines and trailing blanks") << "\n0041:" + DigitsA +
            "  \n\n\t\n0042:" + DigitsB + "\t\n" << 2;
    QTest::newRow("lower-case digits") << plain.toLower() << 2;
    // Six-digit codes are accepted, while the nine-digit code in damaged_data is refused.
    QTest::newRow("six-digit codes") << "000041:" + DigitsA + "\n000042:" + DigitsB + "\n" << 2;
    // Codes above 255 are skipped without checking their bitmaps, even a bitmap that is not hex.
    QTest::newRow("other codes passed over unread")
        << "4E00:not even hex\n0041:" + DigitsA + "\n1F600:" + DigitsB + "\n0042:" + DigitsB + "\n"
        << 2;
    QTest::newRow("a code twice: the first wins") << plain + "0041:" + QByteArray(32, 'F') + "\n"
                                                  << 2;
    // Once all 256 are there the rest is not read.
    QByteArray all;
    for (int code = 0; code < 256; ++code)
        all += QByteArray::number(code, 16).rightJustified(4, '0') + ':' +
            (code == 'A'       ? DigitsA
                 : code == 'B' ? DigitsB
                               : QByteArray(32, '0')) +
            '\n';
    // The noise line comes after code 255, so it is never reached and causes no error.
    QTest::newRow("all 256, then noise") << all + "this is no glyph\n" << 256;
}

void TestHexFontLoader::tolerated()
{
    QFETCH(QByteArray, text);
    QFETCH(int, mappedCodes);

    QString error;
    int mapped = 0;
    const auto font = loadText(text, &error, &mapped);
    QVERIFY2(font, qPrintable(error));
    QVERIFY(error.isEmpty());
    QCOMPARE(mapped, mappedCodes);
    // The font always holds 256 glyphs, whatever mappedCodes says.
    QCOMPARE(font->glyphs.size(), std::size_t(256));
    QCOMPARE(picture(*font->getGlyph('A')), picture(DigitsA));
    QCOMPARE(picture(*font->getGlyph('B')), picture(DigitsB));
    // Codes the file lacks are blank 8 x 16 glyphs on the same baseline.
    const Glyph* blank = font->getGlyph('C');
    QCOMPARE(blank->size, QSize(8, 16));
    QCOMPARE(blank->baseline, 14u);
}

void TestHexFontLoader::damaged_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");

    const QByteArray a = "0041:" + DigitsA + "\n";
    // An empty file and a file of only high codes fail with the same message.
    QTest::newRow("empty") << QByteArray()
                           << QStringLiteral("it holds no glyph with a code from 0 to 255");
    QTest::newRow("only other codes") << "4E00:" + QByteArray(64, '0') +
            "\n" << QStringLiteral("it holds no glyph with a code from 0 to 255");
    QTest::newRow("cut inside a bitmap")
        << a + "0042:" + DigitsB.left(20)
        << QStringLiteral("line 2: the glyph of U+0042 has 20 hex digits; 16 rows of 8, 16, 24 "
                          "or 32 pixels take 32, 64, 96 or 128");
    QTest::newRow("odd number of digits")
        << a + "0042:" + DigitsB + "0\n"
        << QStringLiteral("line 2: the glyph of U+0042 has 33 hex digits; 16 rows of 8, 16, 24 "
                          "or 32 pixels take 32, 64, 96 or 128");
    QTest::newRow("40 pixels wide")
        << "0041:" + QByteArray(160, '0') + "\n"
        << QStringLiteral("line 1: the glyph of U+0041 has 160 hex digits; 16 rows of 8, 16, 24 "
                          "or 32 pixels take 32, 64, 96 or 128");
    QTest::newRow("not hex") << a + "0042:" + DigitsB.left(31) + "G\n"
                             << QStringLiteral(
                                    "line 2: \"0042:000000007C4242427C424242427C000G\" is "
                                    "not a glyph in hex digits");
    QTest::newRow("no colon") << a + "BDF font\n"
                              << QStringLiteral(
                                     "line 2: \"BDF font\" is not a glyph line (a code in "
                                     "hex, a colon, the bitmap in hex)");
    // Lines too long to quote in full are quoted by their first 40 characters plus an ellipsis.
    // The 37-character line in "not hex" is quoted whole.
    QTest::newRow("code of nine digits")
        << a + "000000041:" + DigitsB + "\n"
        << QStringLiteral("line 2: \"000000041:000000007C4242427C424242427C00\u2026\" is not a "
                          "glyph line (a code in hex, a colon, the bitmap in hex)");
    QTest::newRow("line too long") << a + QByteArray(5000, '0') + "\n"
                                   << QStringLiteral("line 2: the line is longer than 1024 "
                                                     "characters");
    // Three million digits with no line end must fail at the 1024-character limit, the same as a
    // terminated long line.
    QTest::newRow("endless line") << a + QByteArray(3000000, '0')
                                  << QStringLiteral("line 2: the line is longer than 1024 "
                                                    "characters");
}

void TestHexFontLoader::damaged()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);

    QString reason;
    // -1 is a sentinel; the check at the end proves a failed load leaves mappedCodes untouched.
    int mappedCodes = -1;
    QVERIFY(!loadText(text, &reason, &mappedCodes));
    QCOMPARE(reason, error);
    QCOMPARE(mappedCodes, -1);
}

void TestHexFontLoader::recognised_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<bool>("hex");

    // A null array marks the Unifont row; recognised() swaps in the file's first 4096 bytes. The
    // "empty" row below uses "\n", which is not null.
    QTest::newRow("Unifont") << QByteArray() << true;
    QTest::newRow("a wide glyph first") << "3042:" + QByteArray(64, '0') + "\n" << true;
    QTest::newRow("blank lines first") << "\n\r\n0041:" + DigitsA + "\r\n" << true;
    // 32 digits with no line end are enough for a file to be recognised.
    QTest::newRow("cut off after enough digits") << "0041:" + DigitsA.left(32) << true;
    // Four digits are too few to be a bitmap, so the line is not taken as hex.
    QTest::newRow("too few digits") << QByteArray("0041:00FF\n") << false;
    QTest::newRow("a C array") << QByteArray("0x41, 0x42,\n") << false;
    QTest::newRow("text") << QByteArray("12:45 is the time\n") << false;
    QTest::newRow("BDF") << QByteArray("STARTFONT 2.1\n") << false;
    QTest::newRow("empty") << QByteArray() + "\n" << false;
}

void TestHexFontLoader::recognised()
{
    QFETCH(QByteArray, start);
    QFETCH(bool, hex);
    if (start.isNull())
        start = unifont.left(4096);
    QCOMPARE(HexFontLoader::looksLikeHex(start), hex);
}

QTEST_GUILESS_MAIN(TestHexFontLoader)
#include "tst_hexfontloader.moc"
