// X11 PCF fonts: the distribution's own, compared glyph by glyph with the BDF
// that pcf2bdf makes of each; every layout X's font compiler writes; and
// damaged files.
#include "BitmapFontTools.h"
#include "io/FontFileReader.h"
#include "io/PcfFontLoader.h"
#include "model/Font.h"
#include "model/Glyph.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace BitmapFontTools;

namespace {

// The misc directory of the distribution's X11 fonts. initTestCase fails outright when 6x13 is not
// in it, while distributionFonts only skips a row whose own font is missing.
const QString MiscFonts = QStringLiteral("/usr/share/fonts/X11/misc/");

// The table of contents: a table's format, size and offset by its type.
struct TableEntry
{
    quint32 format = 0;
    quint32 size = 0;
    quint32 offset = 0;
    // Stays -1 when tableOf finds no entry of the type. Entries start at byte 8, so a positive
    // value proves the table is listed.
    qint64 at = -1; // where its entry is in the table of contents
};

// Reads four bytes from `at` as a little-endian unsigned value, the order in which the table of
// contents is read here. It checks no bounds: `at + 3` must lie inside `bytes`.
quint32 le32(const QByteArray& bytes, qint64 at)
{
    return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 |
        quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24;
}

// Writes `value` at `at` low byte first, the inverse of le32. The damaged-file rows use it to
// patch the entry count and table-of-contents fields.
void setLe32(QByteArray& bytes, qint64 at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

// Walks the table of contents: the entry count sits at byte 4, then come 16-byte entries from byte
// 8 holding type, format, size and offset. For example, the third entry sits at 8 + 16 * 2 = 40,
// with its offset field at 52. Returns the first entry of the type, or a default TableEntry whose
// `at` of -1 marks it absent.
TableEntry tableOf(const QByteArray& bytes, quint32 type)
{
    const quint32 count = le32(bytes, 4);
    for (quint32 i = 0; i < count; ++i) {
        const qint64 at = 8 + 16 * qint64(i);
        if (le32(bytes, at) == type)
            return {le32(bytes, at + 4), le32(bytes, at + 8), le32(bytes, at + 12), at};
    }
    return {};
}

// Table types as single bits, the values found in the type field of each table-of-contents entry.
// tableOf matches them exactly, not as a mask.
constexpr quint32 AcceleratorsType = 1u << 1;
constexpr quint32 MetricsType = 1u << 2;
constexpr quint32 BitmapsType = 1u << 3;
constexpr quint32 EncodingsType = 1u << 5;
constexpr quint32 BdfAcceleratorsType = 1u << 8;

// Writes the 32-bit or 16-bit value at `at` of a table in its byte order.
void setInTable(QByteArray& bytes, const TableEntry& table, qint64 at, quint32 value, int size)
{
    // Bit 2 of a table's format word picks most significant byte first. Without that bit, the
    // table's values are little-endian.
    const bool bigEndian = (table.format & 4) != 0;
    for (int i = 0; i < size; ++i) {
        // For a 2-byte big-endian value, byte 0 takes shift 8 and byte 1 shift 0; little-endian
        // reverses this. For example, 300 written big-endian as two bytes is 0x01, 0x2C.
        const int shift = 8 * (bigEndian ? size - 1 - i : i);
        // `at` counts from the table's start, so callers pass positions inside the table, not
        // inside the file.
        bytes[table.offset + at + i] = char(value >> shift);
    }
}

} // namespace

class TestPcfFontLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void distributionFonts_data();
    void distributionFonts();
    void otherCodesOnly_data();
    void otherCodesOnly();
    void layouts_data();
    void layouts();
    void damagedFiles_data();
    void damagedFiles();

private:
    // The sample font compiled by bdftopcf with these options.
    QByteArray compiled(const QByteArray& bdf, const QStringList& options);
    void compareWithBdf(const Font& font, const BdfFont& bdf, int mappedCodes);

    // Holds sample.bdf, sample.pcf and distribution.bdf. Every data row overwrites these same
    // names.
    QTemporaryDir dir;
};

void TestPcfFontLoader::initTestCase()
{
    // Missing files or tools fail the whole test case with an install hint instead of skipping it.
    QVERIFY(dir.isValid());
    QVERIFY2(QFile::exists(MiscFonts + QStringLiteral("6x13.pcf.gz")),
             "install the Debian package xfonts-base");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pcf2bdf")).isEmpty(),
             "install the Debian package pcf2bdf");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("bdftopcf")).isEmpty(),
             "install the Debian package xfonts-utils");
}

// Writes the BDF to sample.bdf, runs bdftopcf into sample.pcf and returns the compiled bytes. Any
// failure yields an empty result, which every caller checks with isEmpty.
QByteArray TestPcfFontLoader::compiled(const QByteArray& bdf, const QStringList& options)
{
    const QString source = dir.filePath(QStringLiteral("sample.bdf"));
    const QString target = dir.filePath(QStringLiteral("sample.pcf"));
    // Removes the previous row's output first, so a bdftopcf run that writes nothing cannot hand
    // back an older compile.
    QFile::remove(target);
    if (!writeFile(source, bdf))
        return {};
    QString output;
    if (!run(QStringLiteral("bdftopcf"),
             options + QStringList {QStringLiteral("-o"), target, source}, &output)) {
        qWarning("bdftopcf: %s", qPrintable(output));
        return {};
    }
    return readFile(target);
}

// Every code the BDF gives a glyph: the same advance and the same pixels at
// the same places from the pen and the baseline. Every other code: blank.
// Each cell spans the font's line.
void TestPcfFontLoader::compareWithBdf(const Font& font, const BdfFont& bdf, int mappedCodes)
{
    // Counts the codes from 0 to 255 that the BDF gives a glyph. At the end this count must equal
    // the number the loader reported as mapped.
    int expectedCodes = 0;
    for (int code = 0; code < 256; ++code) {
        const Glyph* glyph = font.getGlyph(code);
        // The font holds a glyph for every one of the 256 codes, blank ones included, so a null
        // here is a loader failure.
        QVERIFY(glyph);
        const auto written = bdf.glyphs.find(code);
        if (written == bdf.glyphs.end()) {
            QVERIFY2(inkOf(*glyph).empty(), qPrintable(QStringLiteral("code %1").arg(code)));
            continue;
        }
        ++expectedCodes;
        QVERIFY2(glyph->advance() == written->second.advance,
                 qPrintable(QStringLiteral("code %1: advance %2, BDF %3")
                                .arg(code)
                                .arg(glyph->advance())
                                .arg(written->second.advance)));
        QVERIFY2(inkOf(*glyph) == written->second.ink,
                 qPrintable(QStringLiteral("code %1:\n  read %2\n  BDF  %3")
                                .arg(code)
                                .arg(describe(inkOf(*glyph)), describe(written->second.ink))));
        // The cell must reach the BDF ascent above its baseline and the descent below it. With
        // ascent 10 and descent 3, a 13-row cell needs at most 10 and at least 10, so the baseline
        // is exactly 10.
        QVERIFY2(int(glyph->baseline) >= bdf.ascent &&
                     glyph->size.height() - int(glyph->baseline) >= bdf.descent,
                 qPrintable(QStringLiteral("code %1: baseline %2 of %3 rows; the line is %4 + %5")
                                .arg(code)
                                .arg(glyph->baseline)
                                .arg(glyph->size.height())
                                .arg(bdf.ascent)
                                .arg(bdf.descent)));
    }
    QCOMPARE(mappedCodes, expectedCodes);
    // The line advance is the whole BDF line, ascent plus descent.
    QCOMPARE(font.lineAdvance, bdf.ascent + bdf.descent);
}

void TestPcfFontLoader::distributionFonts_data()
{
    QTest::addColumn<QString>("file");
    // Fixed cells of ISO 10646 and Latin-1; oblique ink past the cell; a
    // proportional font; the cursor font's bearings on every side in a
    // character set of its own; a Japanese font of 19,000 glyphs in two-byte
    // rows; proportional OPEN LOOK glyphs.
    for (const char* name :
         {"5x7", "5x8", "6x13", "9x15", "10x20", "4x6", "10x20-ISO8859-1", "6x13O", "7x13B", "cu12",
          "cursor", "olgl10", "7x14-JISX0201.1976-0", "18x18ja", "clR6x12"})
        QTest::newRow(name) << MiscFonts + QLatin1String(name) + QStringLiteral(".pcf.gz");
}

void TestPcfFontLoader::distributionFonts()
{
    QFETCH(QString, file);
    if (!QFile::exists(file))
        QSKIP("the font is not installed");
    // pcf2bdf's decoding of the same file is the reference. Every row reuses this file name.
    const QString bdfPath = dir.filePath(QStringLiteral("distribution.bdf"));
    QString output;
    QVERIFY2(run(QStringLiteral("pcf2bdf"), {QStringLiteral("-o"), bdfPath, file}, &output),
             qPrintable(output));
    const BdfFont bdf = parseBdf(readFile(bdfPath));
    QVERIFY(bdf.ok);

    const FontFileReader::Result result = FontFileReader::read(file);
    QVERIFY2(result.font, qPrintable(result.error));
    QCOMPARE(result.format, FontFileReader::Format::Pcf);
    // The PCF loader leaves the font name empty.
    QVERIFY(result.font->name.isEmpty());
    compareWithBdf(*result.font, bdf, result.mappedCodes);
}

// Fonts of two-byte character sets without a row 0 have no codes a Pixaro
// font holds: the reason says which codes they have.
void TestPcfFontLoader::otherCodesOnly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");
    // Both fonts' codes start at 0x2121, past the 0 to 255 a Pixaro font holds. Only their last
    // codes differ.
    QTest::newRow("JIS X 0208") << MiscFonts + QStringLiteral("jiskan16.pcf.gz")
                                << QStringLiteral("it holds no glyph for a code from 0 to 255; "
                                                  "its codes run from 0x2121 to 0x747e");
    QTest::newRow("KS C 5601") << MiscFonts + QStringLiteral("hanglg16.pcf.gz")
                               << QStringLiteral("it holds no glyph for a code from 0 to 255; "
                                                 "its codes run from 0x2121 to 0x7d7e");
}

void TestPcfFontLoader::otherCodesOnly()
{
    QFETCH(QString, file);
    QFETCH(QString, error);
    if (!QFile::exists(file))
        QSKIP("the font is not installed");
    const FontFileReader::Result result = FontFileReader::read(file);
    // No font comes back, yet the format is still reported as PCF, and the error is the loader's
    // reason word for word.
    QVERIFY(!result.font);
    QCOMPARE(result.format, FontFileReader::Format::Pcf);
    QCOMPARE(result.error, error);
}

void TestPcfFontLoader::layouts_data()
{
    QTest::addColumn<bool>("wideMetrics");
    QTest::addColumn<QStringList>("options");
    // Rows padded to 1, 2 or 4 bytes, swapped in units no larger than that.
    // (X's font compiler also takes -p8, and units larger than the padding,
    // but then writes bitmaps that lose bytes: pcf2bdf reads them wrong too.)
    for (const bool wide : {false, true}) {
        for (const int pad : {1, 2, 4}) {
            for (const int unit : {1, 2, 4}) {
                // Skips units larger than the padding, such as -p2 -u4. That leaves 6 pad/unit
                // pairs, each with 2 bit orders, 2 byte orders and 2 metric kinds: 48 rows besides
                // the two below.
                if (unit > pad)
                    continue;
                for (const char* bits : {"-m", "-l"}) {
                    for (const char* bytes : {"-M", "-L"}) {
                        const QStringList options {QStringLiteral("-p%1").arg(pad),
                                                   QStringLiteral("-u%1").arg(unit),
                                                   QLatin1String(bits), QLatin1String(bytes)};
                        // Row names look like "compressed metrics -p4 -u2 -m -L".
                        QTest::addRow("%s metrics %s", wide ? "wide" : "compressed",
                                      qPrintable(options.join(QLatin1Char(' '))))
                            << wide << options;
                    }
                }
            }
        }
    }
    // Glyphs padded to the font's cell, without ink metrics.
    QTest::newRow("terminal font") << false << QStringList {QStringLiteral("-t")};
    QTest::newRow("no ink metrics") << true << QStringList {QStringLiteral("-i")};
}

// The test's own BDF compiled by X's font compiler in each of its layouts.
void TestPcfFontLoader::layouts()
{
    QFETCH(bool, wideMetrics);
    QFETCH(QStringList, options);

    // Ascent 10 and descent 3 make a 13-pixel line, which the checks on the blank glyph below
    // depend on.
    const QByteArray bdf = bdfText(sampleGlyphs(wideMetrics), 10, 3);
    const QByteArray pcf = compiled(bdf, options);
    QVERIFY(!pcf.isEmpty());
    // The layout asked for is the one written.
    const TableEntry metrics = tableOf(pcf, MetricsType);
    // Bit 8 (0x100) of the metrics table's format marks compressed metrics. It must be set exactly
    // when the sample does not ask for wide metrics.
    QCOMPARE(bool(metrics.format & 0x100), !wideMetrics);

    QString error;
    int mappedCodes = 0;
    // load reports the error text and the mapped count through the two pointers.
    const auto font = PcfFontLoader().load(pcf, &error, &mappedCodes);
    QVERIFY2(font, qPrintable(error));
    // A successful load leaves the error text empty.
    QVERIFY(error.isEmpty());
    QCOMPARE(font->glyphs.size(), std::size_t(256));
    compareWithBdf(*font, parseBdf(bdf), mappedCodes);
    // Blank codes are cells as wide as the space, on the line.
    const Glyph* blank = font->getGlyph('B');
    // "B" comes out as a blank cell: 4 wide like the space and 13 rows, the 10 + 3 line.
    QCOMPARE(blank->size, QSize(4, 13));
    QCOMPARE(blank->baseline, 10u);
    QVERIFY(!blank->hasPenMetrics());
}

void TestPcfFontLoader::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    // A wide-metrics sample compiled with bdftopcf's defaults. Every damaged row is this file with
    // a single change.
    const QByteArray sound = compiled(bdfText(sampleGlyphs(true), 10, 3), {});
    QVERIFY(!sound.isEmpty());
    const TableEntry metrics = tableOf(sound, MetricsType);
    const TableEntry bitmaps = tableOf(sound, BitmapsType);
    const TableEntry encodings = tableOf(sound, EncodingsType);
    const TableEntry accelerators = tableOf(sound, BdfAcceleratorsType);
    // The rows below patch positions taken from these entries, so every table they touch must be
    // listed.
    QVERIFY(metrics.at > 0 && bitmaps.at > 0 && encodings.at > 0 && accelerators.at > 0);
    // The plain accelerators table is present next to the BDF accelerators table that the
    // line-height row patches.
    QVERIFY(tableOf(sound, AcceleratorsType).at > 0);
    // Copies `sound`, applies one change and returns the copy. This leaves `sound` untouched for
    // the next row.
    const auto changed = [&](const std::function<void(QByteArray&)>& change) {
        QByteArray bytes = sound;
        change(bytes);
        return bytes;
    };

    QTest::newRow("empty") << QByteArray()
                           << QStringLiteral("it does not begin as a PCF file does");
    QTest::newRow("magic only") << sound.left(4)
                                << QStringLiteral("it does not begin as a PCF file does");
    // 20 bytes hold the 8-byte header and only 12 of the first entry's 16 bytes.
    QTest::newRow("cut in the table of contents")
        << sound.left(20)
        << QStringLiteral("its table of contents of %1 entries does not fit in the file")
               .arg(le32(sound, 4));
    // 10^9 entries would need 8 + 16 * 10^9 bytes, far beyond the file.
    QTest::newRow("a billion tables") << changed([](QByteArray& b) { setLe32(b, 4, 1000000000); })
                                      << QStringLiteral("its table of contents of 1000000000 "
                                                        "entries does not fit in the file");
    QTest::newRow("no tables") << changed([](QByteArray& b) { setLe32(b, 4, 0); })
                               << QStringLiteral("its table of contents of 0 entries does not "
                                                 "fit in the file");
    // In the file, metrics come first, then bitmaps, then encodings. Cutting at the encodings
    // leaves the first two whole, and cutting halfway into the bitmaps leaves the metrics whole,
    // so each cut hits only the table its row names.
    QVERIFY(encodings.offset > bitmaps.offset && bitmaps.offset > metrics.offset);
    QTest::newRow("cut inside the encoding table")
        << sound.left(encodings.offset + 8) << QStringLiteral("the encoding table is cut short");
    QTest::newRow("cut inside the bitmaps") << sound.left(bitmaps.offset + bitmaps.size / 2)
                                            << QStringLiteral("the bitmaps table is cut short");
    // Retypes the encodings entry as 1 << 12, a bit none of the type constants uses, so no entry
    // answers to the encodings type any more.
    QTest::newRow("no encoding table")
        << changed([&](QByteArray& b) { setLe32(b, encodings.at, 1u << 12); })
        << QStringLiteral("it has no encoding table");
    QTest::newRow("no metrics table")
        << changed([&](QByteArray& b) { setLe32(b, metrics.at, 1u << 12); })
        << QStringLiteral("it has no metrics table");
    // Byte 12 of an entry is its table's offset. 0x7FFFFFF0 lies about 2 GB into the file.
    QTest::newRow("table beyond the file")
        << changed([&](QByteArray& b) { setLe32(b, metrics.at + 12, 0x7FFFFFF0); })
        << QStringLiteral("the metrics table lies beyond the end of the file");
    // In a wide metrics table, offset 4, after the format word, holds the 32-bit entry count.
    // 16777215 entries of 12 bytes would need about 200 MB.
    QTest::newRow("more metrics than the table holds")
        << changed([&](QByteArray& b) { setInTable(b, metrics, 4, 0x00FFFFFF, 4); })
        << QStringLiteral("the metrics table tells of 16777215 entries; it is too short for "
                          "them");
    // The bitmaps count at offset 4 is read as signed, so 0xFFFFFFF0 is -16.
    QTest::newRow("negative glyph count")
        << changed([&](QByteArray& b) { setInTable(b, bitmaps, 4, 0xFFFFFFF0, 4); })
        << QStringLiteral("the bitmaps table tells of -16 entries; it is too short for them");
    // Only 3 bitmaps are claimed against the sample's 12 metrics.
    QTest::newRow("bitmaps and metrics disagree")
        << changed([&](QByteArray& b) { setInTable(b, bitmaps, 4, 3, 4); })
        << QStringLiteral("it has bitmaps for 3 glyphs and metrics for 12");
    // The first glyph is the space, the second "A": its bitmap sent far away.
    QTest::newRow("bitmap offset beyond the data")
        << changed([&](QByteArray& b) { setInTable(b, bitmaps, 8 + 4, 0x00100000, 4); })
        << QStringLiteral("the bitmap of the glyph of code 65 lies beyond the bitmap data");
    // The entries follow five 16-bit values, from the first column on.
    const int firstColumn = (encodings.format & 4)
        ? quint8(sound[encodings.offset + 4]) << 8 | quint8(sound[encodings.offset + 5])
        : quint8(sound[encodings.offset + 5]) << 8 | quint8(sound[encodings.offset + 4]);
    // The first column is read in the table's byte order from offset 4, and code 65's entry is
    // then at 14 + 2 * (65 - firstColumn). With columns starting at 32 that is byte 80. The value
    // 500 names a glyph past the 12.
    QTest::newRow("encoding beyond the glyphs") << changed([&](QByteArray& b) {
        setInTable(b, encodings, 14 + 2 * ('A' - firstColumn), 500, 2);
    }) << QStringLiteral("the encoding table gives code 65 glyph 500; the font has 12");
    // Sets the first column at offset 4 to 300, past the last column, 255.
    QTest::newRow("encoding range backwards")
        << changed([&](QByteArray& b) { setInTable(b, encodings, 4, 300, 2); })
        << QStringLiteral("its encoding table covers columns 300 to 255 of rows 0 to 38, which "
                          "is no range");
    // Byte 1 of the metrics format word becomes 0x7F, turning format 0e into 7f0e, which the
    // loader rejects as unknown.
    QTest::newRow("unknown metrics format")
        << changed([&](QByteArray& b) { b[metrics.offset + 1] = 0x7F; })
        << QStringLiteral("its metrics table is of an unknown kind (format 7f0e)");
    // Each wide metric is six 16-bit values, 12 bytes, after 8 bytes of format word and count. So
    // 8 + 12 is A's entry, and + 2 its second value, the right bearing.
    QTest::newRow("glyph wider than 255")
        << changed([&](QByteArray& b) { setInTable(b, metrics, 8 + 12 + 2, 300, 2); })
        << QStringLiteral("the glyph of code 65 would be 300 x 13 pixels, more than the "
                          "255 x 255 a glyph holds");
    // 0xFFF0 as a signed 16-bit value is -16, which gives A a negative width.
    QTest::newRow("glyph of negative size")
        << changed([&](QByteArray& b) { setInTable(b, metrics, 8 + 12 + 2, 0xFFF0, 2); })
        << QStringLiteral("the glyph of code 65 has a negative size, -16 x 8");
    // Offset 12 of the accelerators table, past the 4-byte format word and eight one-byte flags,
    // is the 32-bit ascent. 300 plus the descent of 3 makes 303.
    QTest::newRow("line taller than 255")
        << changed([&](QByteArray& b) { setInTable(b, accelerators, 12, 300, 4); })
        << QStringLiteral("its lines are 303 pixels from ascent to descent, more than the 255 "
                          "a glyph holds");
}

void TestPcfFontLoader::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);

    QString reason;
    int mappedCodes = -1;
    // The loader must fail and leave mappedCodes at the -1 set above, so it writes no count for a
    // file it rejects.
    QVERIFY(!PcfFontLoader().load(bytes, &reason, &mappedCodes));
    QCOMPARE(reason, error);
    QCOMPARE(mappedCodes, -1);
}

QTEST_GUILESS_MAIN(TestPcfFontLoader)
#include "tst_pcffontloader.moc"
