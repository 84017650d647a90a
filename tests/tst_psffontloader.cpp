// Linux console fonts: PSF made by Debian's bdf2psf from X11 fonts, compared
// with the BDF they came from; the distribution's console fonts placed by
// their Unicode tables as the kbd tools read them; the table's rules on small
// fonts of the test's own; damaged files.
#include "BitmapFontTools.h"
#include "GlyphPicture.h"
#include "io/FontFileReader.h"
#include "io/PsfFontLoader.h"
#include "model/Font.h"
#include "model/Glyph.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <vector>

using namespace BitmapFontTools;

namespace {

// Sources for bdf2psf, converted to BDF by pcf2bdf first.
const QString MiscFonts = QStringLiteral("/usr/share/fonts/X11/misc/");
// The distribution's console fonts, each gzip-compressed.
const QString ConsoleFonts = QStringLiteral("/usr/share/consolefonts/");
// bdf2psf's equivalents file and character set files.
const QString SetFiles = QStringLiteral("/usr/share/bdf2psf/");

// The characters each glyph position shows, as psfgettable (kbd) lists
// them: single characters only, sequences left out.
std::map<int, std::vector<uint>> tableOf(const QString& psf)
{
    // Keys are glyph positions, parsed from the hex after "0x" at the start of a line; values are
    // the single characters listed there. The map is empty when psfgettable fails, which
    // consoleFonts catches by requiring a non-empty table.
    std::map<int, std::vector<uint>> table;
    QString output;
    if (!run(QStringLiteral("psfgettable"), {psf, QStringLiteral("-")}, &output))
        return table;
    static const QRegularExpression line(QStringLiteral("^0x([0-9a-fA-F]+)\\s+(.*)$"));
    for (const QString& text : output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text.trimmed());
        if (!match.hasMatch())
            continue;
        // operator[] creates the entry even when no single character follows. A position listing
        // only sequences is therefore present with an empty list, which consoleFonts treats like
        // an absent one.
        std::vector<uint>& characters = table[match.captured(1).toInt(nullptr, 16)];
        for (const QString& word : match.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // Words with a comma are sequences and are skipped. Otherwise the "U+" is cut off and
            // the rest read as hex, so "U+00e9" gives 0xE9.
            if (word.startsWith(QStringLiteral("U+")) && !word.contains(QLatin1Char(',')))
                characters.push_back(word.mid(2).toUInt(nullptr, 16));
        }
    }
    return table;
}

// The first position the table gives a character, or -1.
int positionOf(const std::map<int, std::vector<uint>>& table, uint character)
{
    // std::map iterates in ascending position order, so when two positions list a character the
    // lower position is returned.
    for (const auto& [position, characters] : table) {
        for (const uint listed : characters) {
            if (listed == character)
                return position;
        }
    }
    return -1;
}

// The raw glyphs of an unpacked PSF file, by position: its rows of bits.
struct RawFont
{
    int width = 0;
    int height = 0;
    int count = 0;
    QByteArray bytes;
    // Byte offset of glyph 0 in `bytes`.
    qint64 glyphsAt = 0;
    // Bytes per glyph: its rows times the bytes per row.
    qint64 glyphBytes = 0;

    // The glyph as rows of '#' and '.'.
    QString picture(int position) const
    {
        QString text;
        // Each row is padded to whole bytes, with the leftmost pixel in the high bit. With width
        // 10, a row takes 2 bytes and pixel 9 is bit 0x40 of the second byte.
        const qint64 rowBytes = (width + 7) / 8;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto byte =
                    quint8(bytes[glyphsAt + position * glyphBytes + y * rowBytes + x / 8]);
                text += byte & (0x80 >> (x % 8)) ? QLatin1Char('#') : QLatin1Char('.');
            }
            text += QLatin1Char('\n');
        }
        return text;
    }
};

quint32 le32(const QByteArray& bytes, qint64 at)
{
    return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 |
        quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24;
}

RawFont rawFont(const QByteArray& bytes)
{
    RawFont font;
    font.bytes = bytes;
    // PSF 1: byte 2 is the mode, whose bit 0 means 512 glyphs, and byte 3 is the height. Glyphs
    // are 8 pixels wide, one byte per row, starting at byte 4.
    if (bytes.startsWith("\x36\x04")) {
        font.width = 8;
        font.height = quint8(bytes[3]);
        font.count = quint8(bytes[2]) & 1 ? 512 : 256;
        font.glyphsAt = 4;
        font.glyphBytes = font.height;
    } else {
        // PSF 2: little-endian header fields give the glyph start at 8, the count at 16, bytes per
        // glyph at 20, the height at 24 and the width at 28. These fields are taken as given,
        // unchecked.
        font.glyphsAt = le32(bytes, 8);
        font.count = int(le32(bytes, 16));
        font.glyphBytes = le32(bytes, 20);
        font.height = int(le32(bytes, 24));
        font.width = int(le32(bytes, 28));
    }
    return font;
}

bool isBlank(const Glyph& glyph)
{
    return inkOf(glyph).empty();
}

// The bottom row with ink, or -1.
int lowestInkRow(const Glyph& glyph)
{
    // Scans from the bottom row upwards, so the first set pixel found lies in the lowest row with
    // ink.
    for (int y = glyph.size.height() - 1; y >= 0; --y) {
        for (int x = 0; x < glyph.size.width(); ++x) {
            if (glyph.isBitSet(x, y))
                return y;
        }
    }
    return -1;
}

// Small PSF files of the test's own: glyph i has row 0 set to i and the
// rest clear, so each glyph tells where it came from.
QByteArray psf2(int count, int width, int height, const QByteArray& table)
{
    const int rowBytes = (width + 7) / 8;
    // The four magic bytes, then 28 zero header bytes for `put` to fill. The version at byte 4
    // stays 0.
    QByteArray bytes = QByteArray::fromHex("72b54a86") + QByteArray(28, '\0');
    const auto put = [&](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(value >> (8 * i));
    };
    put(8, 32);
    // A null table leaves the flags word at 12 at zero; any other table sets flag 1, which
    // announces a Unicode table after the glyphs.
    put(12, table.isNull() ? 0 : 1);
    put(16, quint32(count));
    // Bytes per glyph: width 10 and height 3 give 2 * 3 = 6.
    put(20, quint32(rowBytes * height));
    put(24, quint32(height));
    put(28, quint32(width));
    for (int i = 0; i < count; ++i) {
        QByteArray glyph(rowBytes * height, '\0');
        // char(i) wraps past 255; every caller asks for at most 256 glyphs, so each glyph's value
        // is unique.
        glyph[0] = char(i);
        bytes += glyph;
    }
    // The table follows the last glyph directly, where the header's start, count and size place
    // its end.
    return bytes + table;
}

QByteArray psf1(int mode, int height, const QByteArray& table)
{
    // Mode bit 0 doubles the count to 512 glyphs, as rawFont reads it.
    const int count = mode & 1 ? 512 : 256;
    QByteArray bytes = QByteArray::fromHex("3604");
    // The mode byte and the height byte complete the 4-byte header.
    bytes += char(mode);
    bytes += char(height);
    for (int i = 0; i < count; ++i) {
        QByteArray glyph(height, '\0');
        // In a 512-glyph font, glyphs 256 to 511 repeat the row values 0 to 255.
        glyph[0] = char(i);
        bytes += glyph;
    }
    return bytes + table;
}

// A PSF 1 table entry: 16-bit characters, then sequences, then the end.
QByteArray entry16(std::initializer_list<uint> characters,
                   std::initializer_list<std::initializer_list<uint>> sequences = {})
{
    QByteArray bytes;
    const auto put = [&](uint value) {
        bytes += char(value & 0xFF);
        bytes += char(value >> 8);
    };
    // Each character is a little-endian 16-bit value; 0xE9, for example, becomes E9 00.
    for (const uint c : characters)
        put(c);
    for (const auto& sequence : sequences) {
        // 0xFFFE starts each sequence, and 0xFFFF below ends the entry.
        put(0xFFFE);
        for (const uint c : sequence)
            put(c);
    }
    put(0xFFFF);
    return bytes;
}

// A PSF 2 table entry: UTF-8 characters, then sequences after 0xFE, then 0xFF.
QByteArray entry8(std::initializer_list<uint> characters,
                  std::initializer_list<std::initializer_list<uint>> sequences = {})
{
    QByteArray bytes;
    const auto put = [&](uint value) {
        // Turns one code point into its UTF-8 bytes: 0xE9 gives C3 A9, and 0x20AC gives E2 82 AC.
        bytes += QString::fromUcs4(reinterpret_cast<const char32_t*>(&value), 1).toUtf8();
    };
    for (const uint c : characters)
        put(c);
    for (const auto& sequence : sequences) {
        // 0xFE starts a sequence and 0xFF ends an entry; neither byte can occur in UTF-8.
        bytes += char(0xFE);
        for (const uint c : sequence)
            put(c);
    }
    bytes += char(0xFF);
    return bytes;
}

} // namespace

class TestPsfFontLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void madeByBdf2psf_data();
    void madeByBdf2psf();
    void consoleFonts_data();
    void consoleFonts();
    void withoutTable();
    void tableRules_data();
    void tableRules();
    void damagedFiles_data();
    void damagedFiles();

private:
    // Holds the BDF, PSF, .sfm and unpacked copies; rows reuse or rename them per font.
    QTemporaryDir dir;
};

void TestPsfFontLoader::initTestCase()
{
    QVERIFY(dir.isValid());
    // Fails the whole test case, naming the first tool not found on the path.
    for (const char* tool : {"pcf2bdf", "bdf2psf", "psfgettable", "psfxtable", "gzip"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is missing: install the Debian packages pcf2bdf, "
                                           "console-setup-linux (bdf2psf), kbd and gzip")
                                .arg(QLatin1String(tool))));
    QVERIFY2(QFile::exists(ConsoleFonts + QStringLiteral("Lat15-Fixed16.psf.gz")),
             "install the Debian package console-setup-linux");
}

void TestPsfFontLoader::madeByBdf2psf_data()
{
    QTest::addColumn<QString>("x11Font");
    QTest::addColumn<bool>("framebuffer"); // bdf2psf --fb: PSF 2, any width
    QTest::addColumn<int>("glyphs");
    QTest::addColumn<QByteArray>("magic");

    // The two PSF 1 rows differ only in mode bit 0, the 512-glyph bit rawFont reads. PSF 2 rows
    // carry a four-byte magic instead.
    QTest::newRow("PSF 1, 8 x 13, 256 glyphs")
        << "8x13" << false << 256 << QByteArray("\x36\x04\x02", 3);
    QTest::newRow("PSF 1, 8 x 13, 512 glyphs")
        << "8x13" << false << 512 << QByteArray("\x36\x04\x03", 3);
    QTest::newRow("PSF 2, 6 x 13") << "6x13" << true << 256 << QByteArray("\x72\xb5\x4a\x86");
    QTest::newRow("PSF 2, 10 x 20, 512 glyphs")
        << "10x20" << true << 512 << QByteArray("\x72\xb5\x4a\x86");
    QTest::newRow("PSF 2, 9 x 15 bold") << "9x15B" << true << 256 << QByteArray("\x72\xb5\x4a\x86");
}

// Every code of 0 to 255 the font's table gives a glyph has the pixels of
// that character in the BDF, at the same place from the baseline; the
// others are blank. The plain and the gzip-compressed file read alike.
void TestPsfFontLoader::madeByBdf2psf()
{
    QFETCH(QString, x11Font);
    QFETCH(bool, framebuffer);
    QFETCH(int, glyphs);
    QFETCH(QByteArray, magic);

    const QString bdfPath = dir.filePath(x11Font + QStringLiteral(".bdf"));
    // The file name carries the glyph count, so the two 8x13 rows write separate PSF files.
    const QString psfPath = dir.filePath(QStringLiteral("%1-%2.psf").arg(x11Font).arg(glyphs));
    const QString sfmPath = psfPath + QStringLiteral(".sfm");
    QString output;
    QVERIFY2(run(QStringLiteral("pcf2bdf"),
                 {QStringLiteral("-o"), bdfPath, MiscFonts + x11Font + QStringLiteral(".pcf.gz")},
                 &output),
             qPrintable(output));
    QStringList arguments;
    if (framebuffer)
        arguments << QStringLiteral("--fb");
    // Next come the sets joined into one argument, the glyph count, the PSF to write and the .sfm
    // file, where bdf2psf lists which characters it put at each position.
    arguments << bdfPath << SetFiles + QStringLiteral("standard.equivalents")
              << SetFiles + QStringLiteral("ascii.set+") + SetFiles +
            QStringLiteral("fontsets/Lat15.256+:") + SetFiles + QStringLiteral("useful.set")
              << QString::number(glyphs) << psfPath << sfmPath;
    QVERIFY2(run(QStringLiteral("bdf2psf"), arguments, &output), qPrintable(output));
    // The leading bytes prove bdf2psf wrote the PSF version and glyph count the row asks for.
    QVERIFY(readFile(psfPath).startsWith(magic));
    // -k keeps the plain file beside the .gz so both can be read, and -f overwrites a .gz left by
    // an earlier run.
    QVERIFY2(
        run(QStringLiteral("gzip"), {QStringLiteral("-k"), QStringLiteral("-f"), psfPath}, &output),
        qPrintable(output));

    const BdfFont bdf = parseBdf(readFile(bdfPath));
    QVERIFY(bdf.ok);
    // Which characters bdf2psf put where, as it says itself.
    std::map<int, std::vector<uint>> table;
    // Each .sfm line holds a position in hex, then U+ characters. Lines with fewer than two words
    // list nothing and are skipped.
    for (const QByteArray& line : readFile(sfmPath).split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 2)
            continue;
        std::vector<uint>& characters = table[words.first().toInt(nullptr, 16)];
        for (qsizetype i = 1; i < words.size(); ++i)
            characters.push_back(words.at(i).mid(2).toUInt(nullptr, 16));
    }

    const FontFileReader::Result plain = FontFileReader::read(psfPath);
    QVERIFY2(plain.font, qPrintable(plain.error));
    QCOMPARE(plain.format, FontFileReader::Format::Psf);
    const FontFileReader::Result packed = FontFileReader::read(psfPath + QStringLiteral(".gz"));
    QVERIFY2(packed.font, qPrintable(packed.error));
    QCOMPARE(packed.format, FontFileReader::Format::Psf);
    // The plain and the compressed file must report the same mapped count.
    QCOMPARE(packed.mappedCodes, plain.mappedCodes);

    int placed = 0;
    for (int code = 0; code < 256; ++code) {
        const Glyph* glyph = plain.font->getGlyph(code);
        QCOMPARE(picture(*packed.font->getGlyph(code)), picture(*glyph));
        // Every glyph, blank or not, has its baseline at the BDF ascent.
        QCOMPARE(glyph->baseline, quint32(bdf.ascent));
        // A code none of bdf2psf's positions lists must come out blank.
        const int position = positionOf(table, uint(code));
        if (position < 0) {
            QVERIFY2(isBlank(*glyph), qPrintable(QStringLiteral("code %1").arg(code)));
            continue;
        }
        ++placed;
        // bdf2psf draws a position with one of the characters it lists there.
        bool drawn = false;
        for (const uint character : table[position]) {
            const auto source = bdf.glyphs.find(long(character));
            // One listed character whose BDF ink equals the glyph's is enough, since the
            // characters at a position share its glyph.
            drawn = drawn || (source != bdf.glyphs.end() && source->second.ink == inkOf(*glyph));
        }
        QVERIFY2(drawn, qPrintable(QStringLiteral("code %1:\n%2").arg(code).arg(picture(*glyph))));
    }
    // The count must match the loader's. It must also reach 191: 95 codes from 0x20 to 0x7E plus
    // 96 from 0xA0 to 0xFF.
    QCOMPARE(plain.mappedCodes, placed);
    // Latin-1's printable characters are all in these fonts.
    QVERIFY2(placed >= 191, qPrintable(QString::number(placed)));
}

void TestPsfFontLoader::consoleFonts_data()
{
    QTest::addColumn<QString>("file");
    for (const char* name : {"Lat15-Fixed16", "Lat15-VGA8", "Lat15-Fixed13", "Lat2-Terminus16",
                             "Lat15-Terminus20x10", "Lat15-TerminusBold32x16", "Uni1-Fixed16",
                             "Uni3-Terminus24x12", "CyrKoi-Fixed16", "Greek-VGA16"})
        QTest::newRow(name) << ConsoleFonts + QLatin1String(name) + QStringLiteral(".psf.gz");
}

// The distribution's console fonts: code c shows the glyph psfgettable
// lists for U+00c; "g" descends below the baseline, which lies under "H".
void TestPsfFontLoader::consoleFonts()
{
    QFETCH(QString, file);
    if (!QFile::exists(file))
        QSKIP("the font is not installed");
    // The unpacked copy lets psfgettable and rawFont read the raw bytes, while the loader reads
    // the original .gz.
    const QString unpacked = dir.filePath(QStringLiteral("console.psf"));
    // Clears the previous row's file. gzip -d then removes the copied .gz, so the next row's
    // QFile::copy finds no target in its way.
    QFile::remove(unpacked);
    QString output;
    QVERIFY(QFile::copy(file, unpacked + QStringLiteral(".gz")));
    QVERIFY2(run(QStringLiteral("gzip"),
                 {QStringLiteral("-d"), QStringLiteral("-f"), unpacked + QStringLiteral(".gz")},
                 &output),
             qPrintable(output));
    const std::map<int, std::vector<uint>> table = tableOf(unpacked);
    QVERIFY(!table.empty());
    // The raw glyphs by position, which the expected pictures below are taken from.
    const RawFont raw = rawFont(readFile(unpacked));

    const FontFileReader::Result result = FontFileReader::read(file);
    QVERIFY2(result.font, qPrintable(result.error));
    QCOMPARE(result.format, FontFileReader::Format::Psf);
    // At least the 95 printable ASCII codes are mapped.
    QVERIFY(result.mappedCodes >= 95);
    int placed = 0;
    for (int code = 0; code < 256; ++code) {
        const Glyph* glyph = result.font->getGlyph(code);
        // Every cell, blank ones included, has the font's full size.
        QCOMPARE(glyph->size, QSize(raw.width, raw.height));
        const int position = positionOf(table, uint(code));
        if (position >= 0) {
            ++placed;
            QCOMPARE(picture(*glyph), raw.picture(position));
        } else if (!table.count(code) || table.at(code).empty()) {
            // Nothing the table says about code c or glyph c: glyph c, if any.
            QCOMPARE(picture(*glyph),
                     code < raw.count ? raw.picture(code) : picture(Glyph(0, glyph->size)));
            // Code c counts as placed only when the font has a glyph c to show.
            placed += code < raw.count;
        } else {
            // Position c lists other characters but not c, so code c stays blank.
            QVERIFY(isBlank(*glyph));
        }
    }
    QCOMPARE(result.mappedCodes, placed);

    const Glyph* h = result.font->getGlyph('H');
    const Glyph* g = result.font->getGlyph('g');
    // The baseline is the row just below H's lowest ink, so H's bottom row is baseline - 1.
    QCOMPARE(lowestInkRow(*h), int(h->baseline) - 1);
    // "g" has ink on the baseline row or below it.
    QVERIFY2(lowestInkRow(*g) >= int(g->baseline), qPrintable(picture(*g)));
    // The line advance is the glyph height.
    QCOMPARE(result.font->lineAdvance, raw.height);
}

// Without a Unicode table (kbd's psfxtable takes it out) glyph c is code c.
void TestPsfFontLoader::withoutTable()
{
    // The one console font initTestCase requires.
    const QString packed = ConsoleFonts + QStringLiteral("Lat15-Fixed16.psf.gz");
    const QString unpacked = dir.filePath(QStringLiteral("lat15.psf"));
    const QString stripped = dir.filePath(QStringLiteral("lat15-no-table.psf"));
    QFile::remove(unpacked);
    QVERIFY(QFile::copy(packed, unpacked + QStringLiteral(".gz")));
    QString output;
    QVERIFY2(run(QStringLiteral("gzip"),
                 {QStringLiteral("-d"), QStringLiteral("-f"), unpacked + QStringLiteral(".gz")},
                 &output),
             qPrintable(output));
    // -nt writes the font again without its Unicode table.
    QVERIFY2(
        run(QStringLiteral("psfxtable"),
            {QStringLiteral("-i"), unpacked, QStringLiteral("-o"), stripped, QStringLiteral("-nt")},
            &output),
        qPrintable(output));
    const QByteArray bytes = readFile(stripped);
    // Byte 2 is the PSF 1 mode; with bits 0x06 clear, the stripped file declares no table.
    QCOMPARE(quint8(bytes[2]) & 0x06, 0);
    const RawFont raw = rawFont(bytes);

    const FontFileReader::Result result = FontFileReader::read(stripped);
    QVERIFY2(result.font, qPrintable(result.error));
    // Without a table, each of the 256 codes shows the glyph of its own number.
    QCOMPARE(result.mappedCodes, 256);
    for (int code = 0; code < 256; ++code)
        QCOMPARE(picture(*result.font->getGlyph(code)), raw.picture(code));
}

void TestPsfFontLoader::tableRules_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each code's glyph: the glyph's position, or -1 for a blank.
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<int>("mappedCodes");

    // Glyph 0 is "A" and "Å"'s decomposition; glyph 1 "é" and "e" + acute;
    // glyph 2 only a sequence; glyph 3 nothing; glyph 4 "A" too (the first
    // glyph keeps it) and "B"; glyph 5 shows U+0005; glyph 6 is "€".
    const QList<int> expected {-1, -1, -1, 3, -1, 5, -1, 7};
    QByteArray table8 = entry8({'A'}, {{'A', 0x30A}}) + entry8({0xE9}, {{'e', 0x301}}) +
        entry8({}, {{'c', 0x327}}) + entry8({}) + entry8({'A', 'B'}) + entry8({5}) +
        entry8({0x20AC});
    QByteArray table16 = entry16({'A'}, {{'A', 0x30A}}) + entry16({0xE9}, {{'e', 0x301}}) +
        entry16({}, {{'c', 0x327}}) + entry16({}) + entry16({'A', 'B'}) + entry16({5}) +
        entry16({0x20AC});
    // The rest of the glyphs have no entries of their own.
    for (int i = 7; i < 256; ++i)
        table8 += entry8({}), table16 += entry16({});
    // Of the 256 codes, 251 get a glyph. Codes 0, 1, 2, 4 and 6 stay blank because their positions
    // list other characters or only a sequence. Codes 65, 66, 233 and 5 come from the table; code
    // 3 and the rest of 7 to 255 come from their empty entries.
    QTest::newRow("PSF 2") << psf2(256, 8, 4, table8) << expected << 251;
    // Mode 0x02, 256 glyphs, with the same entries in 16-bit form.
    QTest::newRow("PSF 1") << psf1(0x02, 4, table16) << expected << 251;
    // Mode 0x06 adds bit 2 to 0x02; the same table, sequences included, must give the same codes.
    QTest::newRow("PSF 1 with sequences") << psf1(0x06, 4, table16) << expected << 251;
}

void TestPsfFontLoader::tableRules()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, expected);
    QFETCH(int, mappedCodes);

    QString error;
    int mapped = 0;
    const auto font = PsfFontLoader().load(bytes, &error, &mapped);
    QVERIFY2(font, qPrintable(error));
    QCOMPARE(mapped, mappedCodes);
    // Row 0 of glyph i holds i: its eight pixels tell where a glyph came from.
    const auto position = [](const Glyph& glyph) {
        int value = 0;
        // Rebuilds byte i from the eight pixels of row 0, leftmost as the high bit: glyph 5's row
        // 00000101 gives 5.
        for (int x = 0; x < 8; ++x)
            value |= glyph.isBitSet(x, 0) ? 0x80 >> x : 0;
        return value;
    };
    for (int code = 0; code < expected.size(); ++code) {
        const Glyph& glyph = *font->getGlyph(code);
        // A blank cell and glyph 0 both read 0, since glyph 0's row 0 holds 0, so either one
        // passes.
        if (expected.at(code) < 0)
            QVERIFY2(isBlank(glyph) || position(glyph) == 0,
                     qPrintable(QStringLiteral("code %1").arg(code)));
        else
            QCOMPARE(position(glyph), expected.at(code));
    }
    // Glyph 0 lists "A" first; glyph 4's later "A" does not take it.
    QCOMPARE(position(*font->getGlyph('A')), 0);
    // "B" is listed only by glyph 4.
    QCOMPARE(position(*font->getGlyph('B')), 4);
    // é comes from glyph 1's single character, not from its e + acute sequence.
    QCOMPARE(position(*font->getGlyph(0xE9)), 1);
    // Glyph 0 is "A": code 0 has nothing of its own.
    QVERIFY(isBlank(*font->getGlyph(0)));
    // No position lists U+00C8, and glyph 200's entry is empty, so code 200 shows glyph 200.
    QCOMPARE(position(*font->getGlyph(200)), 200);
}

void TestPsfFontLoader::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    // 4 glyphs of 10 x 3 pixels have 2-byte rows, so 6 bytes each and 24 after the 32-byte header.
    // The 6-byte table follows: "A" and "B" take two bytes each with their 0xFF ends, plus two
    // lone 0xFF. That makes 62 bytes, the size the errors below quote.
    const QByteArray sound =
        psf2(4, 10, 3, entry8({'A'}) + entry8({'B'}) + entry8({}) + entry8({}));
    // The unchanged file must load, so that each row's failure comes from its single change.
    QVERIFY(PsfFontLoader().load(sound));
    // Overwrites one little-endian 32-bit header field at `at` on a copy of `sound`.
    const auto changed = [&](int at, quint32 value) {
        QByteArray bytes = sound;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(value >> (8 * i));
        return bytes;
    };

    QTest::newRow("no bytes") << QByteArray()
                              << QStringLiteral("it does not begin as a PSF file does");
    // Two bytes fall short of the 4-byte PSF 1 header.
    QTest::newRow("PSF 1 magic only")
        << QByteArray("\x36\x04", 2)
        << QStringLiteral("the file ends inside its 4-byte PSF 1 header");
    // Only 20 of the 32 header bytes are present.
    QTest::newRow("PSF 2 header cut")
        << sound.left(20) << QStringLiteral("the file ends inside its 32-byte PSF 2 header");
    // 256 glyphs of 8 bytes plus the 4-byte header make 2052 bytes; the file stops at 1000.
    QTest::newRow("PSF 1 glyphs cut")
        << psf1(0, 8, QByteArray()).left(1000)
        << QStringLiteral("it holds 1000 bytes; its 256 glyphs of 8 bytes need 2052");
    // Mode 0 and height 0, with nothing after the header.
    QTest::newRow("PSF 1 of 0 rows")
        << QByteArray::fromHex("36040000") << QStringLiteral("its glyphs are 0 pixels high");
    // 32 + 4 * 6 = 56 bytes are needed, and only 40 are given.
    QTest::newRow("PSF 2 glyphs cut")
        << sound.left(40) << QStringLiteral("it holds 40 bytes; its 4 glyphs of 6 bytes need 56");
    // Byte 4 holds the version; 1 makes it 2.1.
    QTest::newRow("version 1") << changed(4, 1)
                               << QStringLiteral("it is PSF version 2.1; Pixaro reads 2.0");
    QTest::newRow("width 0")
        << changed(28, 0)
        << QStringLiteral("its glyphs are 0 x 3 pixels; a glyph holds 1 to 255 in each direction");
    QTest::newRow("width 300")
        << changed(28, 300)
        << QStringLiteral(
               "its glyphs are 300 x 3 pixels; a glyph holds 1 to 255 in each direction");
    QTest::newRow("height 4 billion")
        << changed(24, 0xFFFFFFFF)
        << QStringLiteral(
               "its glyphs are 10 x 4294967295 pixels; a glyph holds 1 to 255 in each direction");
    // Byte 20 is the bytes per glyph. 10 pixels need 2 bytes a row, 6 for 3 rows, so 5 falls
    // short.
    QTest::newRow("glyphs too short for their size")
        << changed(20, 5)
        << QStringLiteral("its glyphs of 10 x 3 pixels need 6 bytes each; the header gives 5");
    // Byte 8 is the header size, which may not be below 32.
    QTest::newRow("header size below 32")
        << changed(8, 16) << QStringLiteral("its header claims 16 bytes; it has 32");
    // The glyphs would start at byte 2147483647, far past the file's 62 bytes.
    QTest::newRow("header beyond the file")
        << changed(8, 0x7FFFFFFF)
        << QStringLiteral(
               "it holds 62 bytes; its header tells of 4 glyphs of 6 bytes from byte 2147483647");
    QTest::newRow("4 billion glyphs")
        << changed(16, 0xFFFFFFFF)
        << QStringLiteral(
               "it holds 62 bytes; its header tells of 4294967295 glyphs of 6 bytes from byte 32");
    QTest::newRow("glyphs of 4 billion bytes")
        << changed(20, 0xFFFFFFFF)
        << QStringLiteral(
               "it holds 62 bytes; its header tells of 4 glyphs of 4294967295 bytes from byte 32");
    // A count of 0 at byte 16.
    QTest::newRow("no glyphs") << changed(16, 0) << QStringLiteral("it holds no glyphs");
    // Dropping the last two bytes, the lone 0xFF ends of glyphs 2 and 3, cuts the table off right
    // where glyph 2's entry should be.
    QTest::newRow("PSF 2 table cut")
        << sound.left(sound.size() - 2)
        << QStringLiteral("the Unicode table ends inside the entry of glyph 2 of 4");
    // Only glyph 0's entry is written, so the table stops before glyph 1's entry among the 256.
    QTest::newRow("PSF 1 table cut")
        << psf1(0x02, 2, entry16({'A'}))
        << QStringLiteral("the Unicode table ends inside the entry of glyph 1 of 256");
    QByteArray badUtf8 = sound;
    // Byte 56 is the table's first byte, glyph 0's "A". 0xC3 is a UTF-8 lead byte that the
    // following 0xFF cannot continue.
    badUtf8[56] = char(0xC3);
    QTest::newRow("table not UTF-8")
        << badUtf8 << QStringLiteral("the Unicode table's entry of glyph 0 is not UTF-8");
    // One glyph showing only U+2603, a character beyond 255.
    QTest::newRow("no code from 0 to 255")
        << psf2(1, 8, 8, entry8({0x2603}))
        << QStringLiteral("it holds no glyph for a code from 0 to 255");
}

void TestPsfFontLoader::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);

    QString reason;
    int mappedCodes = -1;
    // The loader must fail and leave mappedCodes at -1, writing no count for a rejected file.
    QVERIFY(!PsfFontLoader().load(bytes, &reason, &mappedCodes));
    QCOMPARE(reason, error);
    QCOMPARE(mappedCodes, -1);
}

QTEST_GUILESS_MAIN(TestPsfFontLoader)
#include "tst_psffontloader.moc"
