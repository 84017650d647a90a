// The exporters on their own, without a dialog: names, records, limits, the
// pages table and BDF read back by an independent reader and by bdftopcf.
#include "TestFonts.h"
#include "export/CIdentifier.h"
#include "export/FlashBudget.h"
#include "export/FontExporter.h"
#include "io/NativeFontLoader.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <set>

using namespace TestFonts;

// Registering these types lets QTest::addColumn and QFETCH carry them in the data rows of
// refusedFontsLeaveNoFile, bdfDescribesThePixels and flashBudget.
Q_DECLARE_METATYPE(ExportOptions)
Q_DECLARE_METATYPE(boost::shared_ptr<Font>)

namespace {

// One GFXglyph record as the header lists it.
struct GfxRecord
{
    // The fields follow the order the header writes inside each brace, which is also the order of
    // capture groups 1 to 6 in gfxRecords.
    int offset, width, height, xAdvance, xOffset, yOffset;
};

std::map<int, GfxRecord> gfxRecords(const QByteArray& header)
{
    std::map<int, GfxRecord> records;
    // The pattern is static, so it is compiled once. Only the last two numbers, xOffset and
    // yOffset, may carry a minus sign.
    static const QRegularExpression line(QStringLiteral(
        R"(\{\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(-?\d+),\s*(-?\d+)\s*\}\s*,?\s*/\* 0x([0-9A-F]{2}))"));
    auto matches = line.globalMatch(QString::fromLatin1(header));
    while (matches.hasNext()) {
        const auto m = matches.next();
        // Capture 7 is the hex code from the comment, so it is read in base 16.
        records[m.captured(7).toInt(nullptr, 16)] = {m.captured(1).toInt(), m.captured(2).toInt(),
                                                     m.captured(3).toInt(), m.captured(4).toInt(),
                                                     m.captured(5).toInt(), m.captured(6).toInt()};
    }
    return records;
}

// The glyph of a BDF file as an independent reader sees it.
struct BdfGlyph
{
    // The value -1 means no DWIDTH line was read. The pixel test compares it with width plus
    // spacing, so a missing line fails there.
    int dwidth = -1;
    int width = 0, height = 0, xOffset = 0, yOffset = 0;
    QStringList rows; // hex, top row first
};

struct BdfFont
{
    // The value -1 marks a header line the file never gave. bdfDescribesThePixels compares all
    // three with real counts.
    int ascent = -1, descent = -1, chars = -1;
    std::map<int, BdfGlyph> glyphs;
    QString error;
};

// Reads a BDF file line by line with a small state machine. Outside a bitmap, the first word of a
// line selects the field, and STARTCHAR resets the glyph and its code. After BITMAP, every line is
// a hex row until ENDCHAR stores the glyph under its ENCODING. A glyph without ENCODING lands
// under -1. A repeated code records an error and replaces the earlier glyph.
BdfFont readBdf(const QByteArray& text)
{
    BdfFont font;
    BdfGlyph glyph;
    int code = -1;
    bool inBitmap = false;
    // Splitting on '\n' alone is enough, because trimmed() also removes a '\r' from CRLF line
    // ends.
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString& key = words.first();
        if (inBitmap) {
            if (key == QLatin1String("ENDCHAR")) {
                inBitmap = false;
                // The check must come before storing, or every glyph would look like a duplicate
                // of itself.
                if (font.glyphs.count(code))
                    font.error = QStringLiteral("code %1 twice").arg(code);
                font.glyphs[code] = glyph;
            } else {
                // Only the first word of a bitmap line is kept as the row.
                glyph.rows << key;
            }
        } else if (key == QLatin1String("FONT_ASCENT")) {
            font.ascent = words.value(1).toInt();
        } else if (key == QLatin1String("FONT_DESCENT")) {
            font.descent = words.value(1).toInt();
        } else if (key == QLatin1String("CHARS")) {
            font.chars = words.value(1).toInt();
        } else if (key == QLatin1String("STARTCHAR")) {
            glyph = BdfGlyph();
            code = -1;
        } else if (key == QLatin1String("ENCODING")) {
            code = words.value(1).toInt();
        } else if (key == QLatin1String("DWIDTH")) {
            glyph.dwidth = words.value(1).toInt();
        } else if (key == QLatin1String("BBX")) {
            glyph.width = words.value(1).toInt();
            glyph.height = words.value(2).toInt();
            glyph.xOffset = words.value(3).toInt();
            glyph.yOffset = words.value(4).toInt();
        } else if (key == QLatin1String("BITMAP")) {
            inBitmap = true;
        }
    }
    return font;
}

// Ink pixels as (x, rows above the baseline), one text per glyph.
QString inkOf(const BdfGlyph& glyph)
{
    // Each hex row is converted to bytes, and bits are read most significant first, stopping at
    // the glyph width so padding bits never count. Row j maps to yOffset + height - 1 - j. With
    // height 3 and yOffset -1, the top row is 1 and the bottom row is -1. The set sorts and
    // removes duplicates, so two texts are equal exactly when the pixel sets are.
    std::set<std::pair<int, int>> ink;
    for (int j = 0; j < glyph.rows.size(); ++j) {
        const QByteArray bytes = QByteArray::fromHex(glyph.rows.at(j).toLatin1());
        for (int i = 0; i < glyph.width; ++i) {
            // The size test guards against a row shorter than the width claims, which would
            // otherwise read past the bytes.
            if (i / 8 < bytes.size() && (uchar(bytes.at(i / 8)) & (0x80 >> (i % 8))))
                ink.insert({glyph.xOffset + i, glyph.yOffset + glyph.height - 1 - j});
        }
    }
    QString text;
    for (const auto& pixel : ink)
        text += QStringLiteral("(%1,%2)").arg(pixel.first).arg(pixel.second);
    return text;
}

// Uses the same coordinates as the BDF reader, so the two texts can be compared directly. Row
// baseline - 1 becomes 0; with baseline 7, row 6 gives 0 and row 7 gives -1. The x value has no
// offset added, so a matching BDF needs xOffset + i to equal the glyph's own column.
QString inkOf(const Glyph& glyph)
{
    std::set<std::pair<int, int>> ink;
    for (int x = 0; x < glyph.size.width(); ++x)
        for (int y = 0; y < glyph.size.height(); ++y)
            if (glyph.isBitSet(x, y))
                ink.insert({x, int(glyph.baseline) - 1 - y});
    QString text;
    for (const auto& pixel : ink)
        text += QStringLiteral("(%1,%2)").arg(pixel.first).arg(pixel.second);
    return text;
}

boost::shared_ptr<Font> defaultFont()
{
    return NativeFontLoader().load(QStringLiteral(PIXARO_DEFAULT_FONT_FILE));
}

// The bytes of each array of a C header, read from its text: a byte per hex
// number, two per number of a uint16_t table, seven per GFX glyph record,
// nine and thirteen for the font records.
std::map<QString, qint64> arraySizes(const QByteArray& header)
{
    static const QRegularExpression comment(QStringLiteral(R"(/\*.*?\*/)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    // The lazy body stops at the first "};" after the opening brace. The name in capture 2 becomes
    // the map key.
    static const QRegularExpression array(
        QStringLiteral(R"(const\s+(\w+)\s+(\w+)(\[\])?\s+PROGMEM\s*=\s*\{(.*?)\};)"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression number(QStringLiteral(R"(\b(0x[0-9A-Fa-f]+|\d+)\b)"));
    std::map<QString, qint64> sizes;
    const QString text = QString::fromLatin1(header).remove(comment);
    auto arrays = array.globalMatch(text);
    while (arrays.hasNext()) {
        const auto m = arrays.next();
        const QString type = m.captured(1);
        const QString body = m.captured(4);
        qint64 bytes = 0;
        // The size is computed per element type. A uint8_t array counts one byte per "0x" literal.
        // A uint16_t table counts two bytes per number, hex or decimal. GFXglyph counts seven
        // bytes per brace. The GFXfont and PagesFont records count a fixed 9 and 13 bytes. Any
        // other type still gets an entry, with 0 bytes.
        if (type == QLatin1String("uint8_t"))
            bytes = body.count(QStringLiteral("0x"));
        else if (type == QLatin1String("uint16_t"))
            for (auto numbers = number.globalMatch(body); numbers.hasNext(); numbers.next())
                bytes += 2;
        else if (type == QLatin1String("GFXglyph"))
            bytes = 7 * body.count(QLatin1Char('{'));
        else if (type == QLatin1String("GFXfont"))
            bytes = 9;
        else if (type == QLatin1String("PagesFont"))
            bytes = 13;
        sizes[m.captured(2)] = bytes;
    }
    return sizes;
}

// Only the code range and letter spacing are set; spacing is 1 unless given. Every other option
// keeps its ExportOptions default.
ExportOptions range(int first, int last, int spacing = 1)
{
    ExportOptions options;
    options.firstCode = first;
    options.lastCode = last;
    options.letterSpacing = spacing;
    return options;
}

} // namespace

// Every export here goes through FontExporter's static calls, and no dialog is involved.
class TestFontExporter : public QObject
{
    Q_OBJECT

private slots:
    void identifiers_data();
    void identifiers();
    void suggestedFileNames_data();
    void suggestedFileNames();
    void formats();
    void gfxRecordsFollowTheGlyphs();
    void gfxRangeAndSpacing();
    void gfxOffsetLimitIsExact_data();
    void gfxOffsetLimitIsExact();
    void refusedFontsLeaveNoFile_data();
    void refusedFontsLeaveNoFile();
    void unwritablePathSaysWhy();
    void pagesClassicTable();
    void pagesProportional();
    void bdfDescribesThePixels_data();
    void bdfDescribesThePixels();
    void flashBudget_data();
    void flashBudget();
    void measureAsEncode_data();
    void measureAsEncode();

private:
    // Shared by all the tests. Each one removes the files it writes, because
    // refusedFontsLeaveNoFile expects old.out to be the only file in it.
    QTemporaryDir folder;
};

void TestFontExporter::identifiers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("identifier");
    // A name that starts with a digit gets "Font" put in front, so it cannot begin the identifier
    // with a digit.
    QTest::newRow("starts with a digit") << "5x7"
                                         << "Font5x7";
    QTest::newRow("saved font") << "5x7.pxro"
                                << "Font5x7";
    // The font-file suffix is dropped, and the space becomes an underscore.
    QTest::newRow("outline file") << "DejaVu Sans.ttf"
                                  << "DejaVu_Sans";
    QTest::newRow("packed X11 font") << "6x13.pcf.gz"
                                     << "Font6x13";
    QTest::newRow("console font") << "Lat15-Terminus20x10.psf.gz"
                                   << "Lat15_Terminus20x10";
    QTest::newRow("Unifont") << "unifont.hex"
                             << "unifont";
    QTest::newRow("packed, but no font suffix") << "notes.gz"
                                                << "notes";
    QTest::newRow("new font") << "&lt;Unnamed&gt;"
                              << "Unnamed";
    QTest::newRow("empty") << ""
                           << "Font";
    QTest::newRow("keyword") << "int"
                             << "Fontint";
    // Both "ö" and "ß" collapse into one underscore, the dash becomes another, and ".pxro" is
    // dropped.
    QTest::newRow("letters beyond ASCII") << "Größe-12.pxro"
                                          << "Gr_e_12";
    // Leading underscores are removed, since "__x" is one of the reserved forms isValid refuses.
    QTest::newRow("reserved underscores") << "__x"
                                          << "x";
    QTest::newRow("other dots stay words") << "v1.5"
                                           << "v1_5";
    QTest::newRow("comment in the name") << "a*/b"
                                         << "a_b";
    // A name that clashes with a library function or object gets "Font" appended, while "clock 16"
    // further down needs nothing added.
    QTest::newRow("a C library's function") << "clock.pxro"
                                            << "clockFont";
    QTest::newRow("an Arduino core's function") << "delay"
                                                << "delayFont";
    QTest::newRow("an Arduino core's object") << "Serial.ttf"
                                              << "SerialFont";
    QTest::newRow("an avr-libc function") << "itoa"
                                          << "itoaFont";
    // A name in capitals only gets "Font" appended, so it does not look like a macro such as HIGH.
    QTest::newRow("capitals only, as macros are") << "LCD"
                                                  << "LCDFont";
    QTest::newRow("a digit, then capitals") << "8X8"
                                            << "Font8X8";
    QTest::newRow("a library's name in a longer one") << "clock 16"
                                                      << "clock_16";
}

// Each produced identifier must also pass isValid. The fixed list covers the kinds of names
// isValid must refuse: empty, leading digit, punctuation, keyword, reserved underscores,
// non-ASCII, library names and macro-like capitals.
void TestFontExporter::identifiers()
{
    QFETCH(QString, name);
    QFETCH(QString, identifier);
    QCOMPARE(CIdentifier::fromFontName(name), identifier);
    QVERIFY(CIdentifier::isValid(identifier));

    for (const char* bad : {"", "9lives", "a-b", "static", "__reserved", "_Reserved", "_font",
                            "ä", "clock", "delay", "Serial", "strcpy_P", "HIGH", "A0"})
        QVERIFY2(!CIdentifier::isValid(QString::fromUtf8(bad)), bad);
    QCOMPARE(CIdentifier::commentText(QStringLiteral("a*/b/*c?"
                                                     "?/\xe4")),
             QStringLiteral("a*_b_*c?_/_"));
}

void TestFontExporter::suggestedFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    // File names keep dashes and spaces that identifiers cannot hold, but still drop the font
    // suffix and end in the requested extension.
    QTest::newRow("5x7") << "5x7"
                         << "5x7.h";
    QTest::newRow("saved") << "5x7.pxro"
                           << "5x7.h";
    QTest::newRow("imported") << "DejaVuSans.ttf"
                              << "DejaVuSans.h";
    QTest::newRow("packed X11 font") << "6x13.pcf.gz"
                                     << "6x13.h";
    QTest::newRow("console font") << "Lat15-Terminus20x10.psf.gz"
                                   << "Lat15-Terminus20x10.h";
    QTest::newRow("Unifont") << "unifont.hex"
                             << "unifont.h";
    QTest::newRow("new font") << "&lt;Unnamed&gt;"
                              << "Unnamed.h";
    // Both the empty name and the new font's name fall back to "Unnamed".
    QTest::newRow("empty") << ""
                           << "Unnamed.h";
    // Only the last path part is kept, so the suggestion cannot point outside the chosen folder.
    QTest::newRow("a way elsewhere") << "../x"
                                     << "x.h";
    // The string is split after \x7f because a hex escape swallows every hex digit that follows,
    // and "16" would join it. The quotes vanish, the backslash and tab together become one
    // underscore, DEL becomes another, and the space is kept.
    QTest::newRow("quotes, backslash, control characters") << "\"Big\"\\\t8\x7f" "16 'px'"
                                                           << "Big_8_16 px.h";
    // Each of these characters is refused on some file systems and becomes its own underscore,
    // since letters separate them.
    QTest::newRow("what other systems refuse") << "a:b*c?d<e>f|g"
                                               << "a_b_c_d_e_f_g.h";
    // Leading dashes are removed, so the file name cannot be read as a command-line option.
    QTest::newRow("a leading dash") << "--rf"
                                    << "rf.h";
}

void TestFontExporter::suggestedFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(FontExporter::suggestedFileName(name, QStringLiteral("h")), file);
}

void TestFontExporter::formats()
{
    QStringList names, extensions;
    for (const ExportFormat& format : FontExporter::formats()) {
        names << format.name;
        extensions << format.extension;
        QVERIFY(!format.description.isEmpty());
    }
    // Both the order of the formats and their names are fixed, and the two header formats share
    // the "h" extension.
    QCOMPARE(names, (QStringList {"gfx", "pages", "bdf"}));
    QCOMPARE(extensions, (QStringList {"h", "h", "bdf"}));
}

void TestFontExporter::gfxRecordsFollowTheGlyphs()
{
    const auto font = drawnNewFont();
    QByteArray header;
    const ExportResult result = FontExporter::encode(*font, "gfx", ExportOptions(), &header);
    QVERIFY2(result.ok(), qPrintable(result.error));

    // Default range: from the space to the last code with ink (0xE9).
    const auto records = gfxRecords(header);
    // With default options, the range runs from 0x20 to 0xE9, the last code with ink: 0xE9 - 0x20
    // + 1 = 202 records, the count the summary reports.
    QCOMPARE(int(records.size()), 0xE9 - 0x20 + 1);
    QVERIFY(header.contains("const GFXfont Unnamed PROGMEM = {"));
    // After the first and last codes comes the line advance, 11 by default for this font;
    // gfxRangeAndSpacing sets 12 and finds 12 in the same place.
    QVERIFY(
        header.contains("(uint8_t *)UnnamedBitmaps, (GFXglyph *)UnnamedGlyphs, 0x20, 0xE9, 11"));
    QVERIFY(header.contains("#ifndef _GFXFONT_H_"));

    // Cropped to the ink; positions from the cursor, whose row is the last
    // one above the baseline.
    const GfxRecord a = records.at('A');
    QCOMPARE(a.width, 6);
    QCOMPARE(a.height, 6);
    QCOMPARE(a.xOffset, 1);
    QCOMPARE(a.yOffset, -6);
    // The advance is the glyph width plus the default letter spacing of 1; with spacing 0,
    // gfxRangeAndSpacing finds 8.
    QCOMPARE(a.xAdvance, 9);
    // A is 6 x 6, which is 36 bits and rounds up to the five bitmap bytes listed.
    QVERIFY(header.contains("/* 0x41 'A' */\n    0x31, 0x28, 0x7F, 0x86, 0x10,\n"));

    // A glyph with no ink takes no bits but keeps its advance.
    const GfxRecord blank = records.at('C');
    QCOMPARE(blank.width, 0);
    QCOMPARE(blank.height, 0);
    QCOMPARE(blank.xOffset, 0);
    QCOMPARE(blank.yOffset, 0);
    QCOMPARE(blank.xAdvance, 9);
    // A blank glyph adds no bytes, so the next glyph starts at the same offset.
    QCOMPARE(records.at('D').offset, blank.offset);

    // Ink only below the baseline: yOffset is positive.
    const GfxRecord low = records.at('_');
    QCOMPARE(low.yOffset, 3);
    QCOMPARE(low.height, 1);
    QCOMPARE(low.width, 4);
    QCOMPARE(low.xOffset, 2);

    // This advance is the width of 3 that pagesProportional lists for 'i', plus the spacing of 1.
    QCOMPARE(records.at('i').xAdvance, 4);
    QCOMPARE(records.at('g').yOffset, -4);
    QCOMPARE(records.at('g').height, 8);

    // Flash: the bitmap, seven bytes per glyph, nine for the font.
    int bits = 0;
    for (const auto& entry : records)
        bits += (entry.second.width * entry.second.height + 7) / 8 * 8;
    // Flash is the bitmap bytes, plus seven bytes per GFXglyph record, plus nine for the GFXfont
    // record.
    QCOMPARE(result.flashBytes, qint64(bits / 8 + 7 * int(records.size()) + 9));
    QCOMPARE(result.fileBytes, qint64(header.size()));
    QVERIFY2(result.summary.contains(QStringLiteral("202 glyphs, codes 32-233")),
             qPrintable(result.summary));
}

void TestFontExporter::gfxRangeAndSpacing()
{
    const auto font = drawnNewFont();
    QByteArray header;
    ExportOptions options = range('A', 'C', 0);
    options.identifier = QStringLiteral("small_font");
    options.lineAdvance = 12;
    const ExportResult result = FontExporter::encode(*font, "gfx", options, &header);
    QVERIFY2(result.ok(), qPrintable(result.error));

    const auto records = gfxRecords(header);
    QCOMPARE(int(records.size()), 3);
    // Codes just outside the range on either side, and the last inked code, must all be absent.
    QVERIFY(!records.count('@') && !records.count('D') && !records.count(0xE9));
    QCOMPARE(records.at('A').xAdvance, 8);
    QVERIFY(header.contains("small_fontBitmaps, (GFXglyph *)small_fontGlyphs, 0x41, 0x43, 12"));
    // The include guard is built from the upper-cased identifier and the format name.
    QVERIFY(header.contains("#ifndef PIXARO_SMALL_FONT_GFX_H"));
}

void TestFontExporter::gfxOffsetLimitIsExact_data()
{
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("message");
    QTest::newRow("the last glyph starts at byte 65535") << 41 << QString();
    QTest::newRow("the last glyph starts at byte 65536")
        << 42
        << "glyph 42 (0x2A) would start at byte 65536 of the bitmap, beyond the 16-bit offset "
           "limit of GFX (65535)";
}

// The bitmap offset is 16 bits: a glyph may start at byte 65535, not one later.
void TestFontExporter::gfxOffsetLimitIsExact()
{
    QFETCH(int, last);
    QFETCH(QString, message);
    // Codes 32-39 take 248 x 255 / 8 = 7905 bytes each, 40 takes 72 x 255 / 8
    // = 2295: code 41 starts at 65535, and takes one byte, as 42 does.
    auto font = boost::make_shared<Font>();
    // Fills every pixel, so each glyph takes exactly width × height / 8 bytes; all the widths used
    // are multiples of 8. The baseline is capped at 120 so that no top row exceeds the signed
    // 8-bit yOffset limit, which would trigger a different refusal.
    const auto solid = [&](int code, int width, int height) {
        auto* glyph = new Glyph(code, QSize(width, height));
        glyph->setBaseline(std::min(height, 120));
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                glyph->setBit(x, y);
        font->addGlyph(glyph);
    };
    for (int code = 32; code < 40; ++code)
        solid(code, 248, 255);
    solid(40, 72, 255);
    solid(41, 8, 1);
    solid(42, 8, 1);
    QByteArray header;
    ExportOptions options = range(32, last, 0);
    // The line advance is set to 255, the largest value GFX accepts, so the 255-row glyphs do not
    // fail on the line advance instead.
    options.lineAdvance = 255;
    const ExportResult result = FontExporter::encode(*font, "gfx", options, &header);
    QCOMPARE(result.error, message);
    if (!message.isEmpty())
        return;
    const auto records = gfxRecords(header);
    // Eight glyphs of 7905 bytes give 63240. Adding code 40's 2295 bytes puts code 41 at 65535.
    QCOMPARE(records.at(40).offset, 63240);
    QCOMPARE(records.at(41).offset, 65535);
}

void TestFontExporter::refusedFontsLeaveNoFile_data()
{
    QTest::addColumn<boost::shared_ptr<Font>>("font");
    QTest::addColumn<QString>("format");
    QTest::addColumn<ExportOptions>("options");
    QTest::addColumn<QString>("message");

    // 313 bytes per glyph from code 32: glyph 242 would start at 65730.
    QTest::newRow("256 glyphs of 50 x 50 in GFX")
        << solidFont(50) << "gfx" << ExportOptions()
        << "glyph 242 (0xF2) would start at byte 65730 of the bitmap, beyond the 16-bit offset "
           "limit of GFX (65535)";
    // As flashBudget notes, each 50 × 50 glyph takes 7 pages of 50 columns, which is 350 bytes.
    // Glyph 220 starts at (220 - 32) × 350 = 65800, while GFX reaches glyph 242.
    QTest::newRow("256 glyphs of 50 x 50 in pages")
        << solidFont(50) << "pages" << ExportOptions()
        << "glyph 220 (0xDC) would start at byte 65800 of the data, beyond the 16-bit offset "
           "limit of the pages layout (65535)";
    // The advance is 8 + 250 = 258, which does not fit in the 8-bit xAdvance.
    QTest::newRow("advance beyond a byte")
        << solidFont(8) << "gfx" << range('A', 'B', 250)
        << "glyph 65 (0x41) advances 258 pixels (advance 8 + letter spacing 250), beyond the "
           "8-bit limit of GFX (0-255)";

    auto tall = boost::make_shared<Font>();
    auto* glyph = new Glyph('T', QSize(2, 200));
    glyph->setBit(0, 0);
    tall->addGlyph(glyph);
    QTest::newRow("ink far above the baseline")
        << tall << "gfx" << ExportOptions()
        << "glyph 84 (0x54) has its top row 198 rows above the cursor's row, beyond the signed "
           "8-bit limit of GFX (128)";
    auto lofty = boost::make_shared<Font>();
    auto* high = new Glyph('L', QSize(2, 260));
    high->setBit(0, 258);
    lofty->addGlyph(high);
    QTest::newRow("line advance") << lofty << "gfx" << ExportOptions()
                                  << "the line advance of 261 rows is beyond the 8-bit limit of "
                                     "GFX (255)";

    auto deep = boost::make_shared<Font>();
    auto* up = new Glyph('U', QSize(2, 150));
    up->setBaseline(150);
    up->setBit(0, 0);
    auto* down = new Glyph('V', QSize(2, 150));
    down->setBaseline(0);
    down->setBit(0, 149);
    deep->addGlyph(up);
    deep->addGlyph(down);
    // U has its ink on row 0 with baseline 150, so it reaches 150 rows above the baseline. V has
    // its ink on row 149 with baseline 0, so it reaches 150 rows below. The cell needs 300 rows.
    QTest::newRow("pages taller than a byte")
        << deep << "pages" << ExportOptions()
        << "glyph 85 (0x55) reaches 150 rows above the baseline and glyph 86 (0x56) 150 rows "
           "below it: 300 rows, beyond the 8-bit height limit of the pages layout (255)";

    // Refused only when asked to be: otherwise written with warnings.
    ExportOptions uno;
    // 32 KiB. Flash is checked against it only because refuseBeyondFlash is set; flashBudget
    // writes the same font with warnings instead.
    uno.flashLimit = 32 * 1024;
    uno.refuseBeyondFlash = true;
    // Codes 32 to 150 are 119 glyphs of 313 bytes, which is 37247 bitmap bytes. Adding 7 × 119 =
    // 833 bytes of records and the 9-byte font record gives 38089 bytes of flash.
    QTest::newRow("119 glyphs of 50 x 50 beyond an ATmega328P")
        << solidGlyphs(50, 32, 150) << "gfx" << uno
        << "the array solidBitmaps takes 37247 bytes, more than the 32767 bytes avr-gcc accepts "
           "in one array; the font takes 38089 bytes of flash, more than the 32768 bytes of the "
           "microcontroller";
    ExportOptions mega = uno;
    mega.flashLimit = 256 * 1024;
    // 256 KiB holds the whole font, so only the single-array limit refuses it.
    QTest::newRow("one array too large for an ATmega2560")
        << solidGlyphs(50, 32, 150) << "gfx" << mega
        << "the array solidBitmaps takes 37247 bytes, more than the 32767 bytes avr-gcc accepts "
           "in one array";
    QTest::newRow("pages beyond a small flash") << defaultFont() << "pages" << [] {
        ExportOptions tiny = range(32, 126);
        tiny.flashLimit = 400;
        tiny.refuseBeyondFlash = true;
        return tiny;
    }() << "the font takes 488 bytes of flash, more than the 400 bytes of the microcontroller";
    QTest::newRow("no ink at all") << solidFont(0) << "bdf" << ExportOptions()
                                   << "no glyph has any ink; choose the codes to export";
    QTest::newRow("empty range") << drawnNewFont() << "gfx" << range(100, 90)
                                 << "the code range 100-90 is empty";
    QTest::newRow("beyond 255") << drawnNewFont() << "gfx" << range(32, 300)
                                << "the codes 32-300 are not all within 0-255";
    QTest::newRow("negative spacing") << drawnNewFont() << "pages" << range(32, 126, -1)
                                      << "the letter spacing -1 is not within 0-255";
    ExportOptions badName;
    badName.identifier = QStringLiteral("9lives");
    QTest::newRow("bad C name") << drawnNewFont() << "gfx" << badName
                                << "\"9lives\" is not a name a C compiler takes: ASCII letters, "
                                   "digits and underscores, not starting with a digit";
    QTest::newRow("unknown format")
        << drawnNewFont() << "png" << ExportOptions() << "there is no export format \"png\"";
    auto sizeless = drawnNewFont();
    sizeless->getGlyph(0)->setSize(QSize(0, 0));
    // The refusal is expected when the only code in the range has neither ink nor a size.
    QTest::newRow("nothing in BDF")
        << sizeless << "bdf" << range(0, 0) << "no glyph of the codes 0-0 has ink or a size";
}

// A refusal must reach the caller as an error, with no bytes and flashBytes at -1. The same
// refusal through write must neither create a file nor change an existing one.
void TestFontExporter::refusedFontsLeaveNoFile()
{
    QFETCH(boost::shared_ptr<Font>, font);
    QFETCH(QString, format);
    QFETCH(ExportOptions, options);
    QFETCH(QString, message);

    QByteArray bytes;
    const ExportResult encoded = FontExporter::encode(*font, format, options, &bytes);
    QVERIFY(!encoded.ok());
    // startsWith lets an error carry more text after the expected message.
    QVERIFY2(encoded.error.startsWith(message), qPrintable(encoded.error));
    QVERIFY(bytes.isEmpty());
    QCOMPARE(encoded.flashBytes, qint64(-1));

    // Not even an empty file; an old file keeps its contents.
    const QString fresh = folder.filePath(QStringLiteral("fresh.out"));
    QVERIFY(!FontExporter::write(*font, format, fresh, options).ok());
    QVERIFY(!QFile::exists(fresh));
    const QString old = folder.filePath(QStringLiteral("old.out"));
    {
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old contents");
    }
    const ExportResult written = FontExporter::write(*font, format, old, options);
    QCOMPARE(written.error, encoded.error);
    QFile file(old);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old contents"));
    // Hidden files are listed too, so a leftover temporary file from a failed write would also be
    // caught.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList {QStringLiteral("old.out")});
    // Removing the file lets the next data row start with an empty folder.
    file.remove();
}

void TestFontExporter::unwritablePathSaysWhy()
{
    // The subdirectory does not exist, so the write fails, and the error must carry the system's
    // reason.
    const QString path = folder.filePath(QStringLiteral("missing/font.h"));
    const ExportResult result = FontExporter::write(*drawnNewFont(), "gfx", path, ExportOptions());
    QVERIFY(!result.ok());
    QVERIFY2(result.error.contains(QStringLiteral("No such file or directory")),
             qPrintable(result.error));
    QVERIFY(!QFile::exists(path));

    const QString good = folder.filePath(QStringLiteral("font.h"));
    const ExportResult written = FontExporter::write(*drawnNewFont(), "gfx", good, ExportOptions());
    QVERIFY2(written.ok(), qPrintable(written.error));
    // fileBytes must equal the size of the written file on disk.
    QCOMPARE(QFileInfo(good).size(), written.fileBytes);
    QFile::remove(good);
}

void TestFontExporter::pagesClassicTable()
{
    const auto font = defaultFont();
    QVERIFY(font);
    QByteArray header;
    const ExportResult result = FontExporter::encode(*font, "pages", range(32, 126), &header);
    QVERIFY2(result.ok(), qPrintable(result.error));

    // Five column bytes per character, the classic 5 x 7 table, indexed by code alone.
    QVERIFY(header.contains("/* 0x21 '!' */\n    0x00, 0x00, 0x5F, 0x00, 0x00,\n"));
    QVERIFY(header.contains("/* 0x41 'A' */\n    0x7E, 0x09, 0x09, 0x09, 0x7E,\n"));
    // All glyphs share the width of 5, so no widths table is written and a glyph is found by its
    // code alone.
    QVERIFY(!header.contains("PagesWidths"));
    // Among the font record's fields are the glyph count, 95, and the first code, 32.
    QVERIFY(header.contains("Font5x7PagesData, 0, 0, 95, 32, 5, 8, 7, 1"));
    // 95 × 5 = 475 data bytes plus the 13-byte PagesFont record.
    QCOMPARE(result.flashBytes, qint64(95 * 5 + 13));
}

void TestFontExporter::pagesProportional()
{
    const auto font = drawnNewFont();
    QByteArray header;
    const ExportResult result = FontExporter::encode(*font, "pages", range('_', 'i'), &header);
    QVERIFY2(result.ok(), qPrintable(result.error));

    // Seven rows above the baseline (the 8 x 8 glyphs), three below ('g'
    // and '_'): ten rows in two pages. The widths differ, so each glyph has
    // its width and offset.
    QVERIFY(header.contains(
        "UnnamedPagesData, UnnamedPagesWidths, UnnamedPagesOffsets, 11, 95, 8, 10, 7, 1"));
    QVERIFY(
        header.contains("const uint8_t UnnamedPagesWidths[] PROGMEM = {\n"
                        "    0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x05, 0x08, 0x03\n"));
    // The offsets are uint16_t and cumulative, at two pages per glyph. Eight glyphs 8 wide take 16
    // bytes each, reaching 128. Width 5 adds 10 to give 138, and 8 more columns give 154.
    QVERIFY(header.contains("    0, 16, 32, 48, 64, 80, 96, 112, 128, 138, 154\n"));
    // '_': its ink on row 9 of the glyph, row 9 of the cell: page 1, bit 1.
    QVERIFY(header.contains("/* 0x5F '_' */\n"
                            "    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,\n"
                            "    0x00, 0x00, 0x02, 0x02, 0x02, 0x02, 0x00, 0x00,\n"));
    // The data is 154 + 3 × 2 = 160 bytes. Each of the 11 glyphs adds one width byte and two
    // offset bytes, and the font record adds 13.
    QCOMPARE(result.flashBytes, qint64(160 + 3 * 11 + 13));
}

void TestFontExporter::bdfDescribesThePixels_data()
{
    QTest::addColumn<boost::shared_ptr<Font>>("font");
    QTest::addColumn<ExportOptions>("options");
    QTest::newRow("default 5x7") << defaultFont() << ExportOptions();
    QTest::newRow("drawn new font") << drawnNewFont() << range(0, 255, 2);
    // Rows of whole bytes and of a byte and a bit: each padded to whole bytes, no more.
    auto widths = boost::make_shared<Font>();
    for (int width = 1; width <= 25; ++width) {
        auto* glyph = new Glyph(32 + width, QSize(width, 3));
        for (int x = 0; x < width; x += 2)
            glyph->setBit(x, 1);
        glyph->setBit(width - 1, 2);
        widths->addGlyph(glyph);
    }
    QTest::newRow("widths 1 to 25") << widths << range(33, 57, 0);
    if (QFile::exists(DejaVuSans))
        QTest::newRow("DejaVu Sans 16") << dejaVuSans16() << ExportOptions();
}

void TestFontExporter::bdfDescribesThePixels()
{
    QFETCH(boost::shared_ptr<Font>, font);
    QFETCH(ExportOptions, options);
    QVERIFY(font);
    // Checked before anything is written, so no BDF file is left behind when the tool is not
    // found.
    REQUIRE_TOOL(bdftopcf, "bdftopcf");

    const QString path = folder.filePath(QStringLiteral("font.bdf"));
    const ExportResult result = FontExporter::write(*font, "bdf", path, options);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // A BDF file takes no flash, so flashBytes stays -1.
    QCOMPARE(result.flashBytes, qint64(-1));

    // The X font compiler takes it without a word.
    QProcess compiler;
    compiler.start(bdftopcf,
                   {QStringLiteral("-o"), folder.filePath(QStringLiteral("font.pcf")), path});
    // A 30-second limit keeps a hanging compiler from blocking the run.
    QVERIFY(compiler.waitForFinished(30000));
    QCOMPARE(compiler.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromLocal8Bit(compiler.readAllStandardError()), QString());
    QCOMPARE(compiler.exitCode(), 0);
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("font.pcf"))).size() > 0);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const BdfFont read = readBdf(file.readAll());
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.chars, int(read.glyphs.size()));

    // The test works out on its own which codes the file must hold. An option of -1 means unset,
    // and then the range runs from 32 to the last inked code the iteration meets, the same default
    // gfxRecordsFollowTheGlyphs shows.
    int lastInk = -1;
    for (const auto& entry : font->glyphs) {
        if (!inkOf(*entry.second).isEmpty())
            lastInk = int(entry.first);
    }
    const int first = options.firstCode >= 0 ? options.firstCode : 32;
    const int last = options.lastCode >= 0 ? options.lastCode : lastInk;
    std::set<int> expected, written;
    for (const auto& entry : read.glyphs)
        written.insert(entry.first);
    int ascent = 0, descent = 0;
    for (const auto& entry : font->glyphs) {
        const Glyph& glyph = *entry.second;
        const int code = int(entry.first);
        const bool sized = glyph.size.width() > 0 && glyph.size.height() > 0;
        // A code is expected when it is in range and has either a size or ink. A sized blank glyph
        // is still written, for its advance.
        if (code < first || code > last || (!sized && inkOf(glyph).isEmpty()))
            continue;
        expected.insert(code);
        QVERIFY2(read.glyphs.count(code), qPrintable(QString::number(code)));
        const BdfGlyph& bdf = read.glyphs.at(code);
        QCOMPARE(inkOf(bdf), inkOf(glyph));
        // DWIDTH is the full cell width plus the letter spacing, not the inked width.
        QCOMPARE(bdf.dwidth, glyph.size.width() + options.letterSpacing);
        QCOMPARE(bdf.width, glyph.size.width());
        QCOMPARE(bdf.height, glyph.size.height());
        QCOMPARE(bdf.rows.size(), glyph.size.height());
        for (const QString& row : bdf.rows)
            QCOMPARE(row.size(), 2 * ((glyph.size.width() + 7) / 8));
        // The ascent is the largest baseline, and the descent is the largest count of rows below
        // it among the written glyphs.
        ascent = std::max(ascent, int(glyph.baseline));
        descent = std::max(descent, glyph.size.height() - int(glyph.baseline));
    }
    // Set equality catches extra codes in the file as well as missing ones.
    QVERIFY(written == expected);
    QCOMPARE(read.ascent, ascent);
    QCOMPARE(read.descent, descent);
    QFile::remove(path);
    QFile::remove(folder.filePath(QStringLiteral("font.pcf")));
}

void TestFontExporter::flashBudget_data()
{
    QTest::addColumn<boost::shared_ptr<Font>>("font");
    QTest::addColumn<QString>("format");
    QTest::addColumn<qint64>("flashLimit");
    QTest::addColumn<QString>("largestArray");
    QTest::addColumn<QStringList>("warnings");

    const QString tooLarge = QStringLiteral(
        "the array solidBitmaps takes 37247 bytes, more than the 32767 bytes avr-gcc accepts in "
        "one array");
    const auto big = solidGlyphs(50, 32, 150);
    // Small letters: seven bytes of record each outweigh their bits.
    QTest::newRow("5x7 GFX on an ATmega328P")
        << defaultFont() << "gfx" << qint64(32768) << "Font5x7Glyphs" << QStringList();
    QTest::newRow("5x7 pages, no limit")
        << defaultFont() << "pages" << qint64(0) << "Font5x7PagesData" << QStringList();
    // One column each but one: two bytes of offset outweigh each glyph's byte.
    auto narrow = boost::make_shared<Font>();
    narrow->setName(QStringLiteral("narrow"));
    for (int code = 0; code < 256; ++code) {
        // A gets width 2, so the widths differ and the layout needs widths and offsets tables. The
        // data is 255 + 2 = 257 bytes, the offsets 256 × 2 = 512, and the widths 256.
        auto* glyph = new Glyph(code, QSize(code == 'A' ? 2 : 1, 8));
        glyph->setBit(0, unsigned(code % 8));
        narrow->addGlyph(glyph);
    }
    QTest::newRow("proportional pages: the offsets outweigh the data")
        << narrow << "pages" << qint64(32768) << "narrowPagesOffsets" << QStringList();
    QTest::newRow("119 glyphs of 50 x 50 GFX, no limit")
        << big << "gfx" << qint64(0) << "solidBitmaps" << QStringList {tooLarge};
    QTest::newRow("119 glyphs of 50 x 50 GFX on an ATmega328P")
        << big << "gfx" << qint64(32768) << "solidBitmaps"
        << QStringList {tooLarge,
                        QStringLiteral("the font takes 38089 bytes of flash, more than the 32768 "
                                       "bytes of the microcontroller")};
    QTest::newRow("119 glyphs of 50 x 50 GFX on an ATmega2560")
        << big << "gfx" << qint64(262144) << "solidBitmaps" << QStringList {tooLarge};
    // 7 pages of 50 columns each.
    QTest::newRow("119 glyphs of 50 x 50 pages on an ATmega2560")
        << big << "pages" << qint64(262144) << "solidPagesData"
        << QStringList {QStringLiteral("the array solidPagesData takes 41650 bytes, more than the "
                                       "32767 bytes avr-gcc accepts in one array")};
    // A BDF file has no arrays, so there is no largest array, and the flash limit does not apply.
    QTest::newRow("BDF is no code") << big << "bdf" << qint64(100) << "" << QStringList();
}

// The largest array is the largest the header's text holds, and what does
// not fit is said, while the file is still written.
void TestFontExporter::flashBudget()
{
    QFETCH(boost::shared_ptr<Font>, font);
    QFETCH(QString, format);
    QFETCH(qint64, flashLimit);
    QFETCH(QString, largestArray);
    QFETCH(QStringList, warnings);
    QVERIFY(font);
    ExportOptions options;
    options.flashLimit = flashLimit;
    QByteArray bytes;
    const ExportResult result = FontExporter::encode(*font, format, options, &bytes);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(result.warnings, warnings);
    // FlashBudget::problems must give the same warnings from the result alone, so the exporter and
    // any other caller agree.
    QCOMPARE(result.warnings, FlashBudget::problems(result, flashLimit));
    QCOMPARE(result.largestArray, largestArray);
    if (largestArray.isEmpty()) {
        QCOMPARE(result.largestArrayBytes, qint64(-1));
        return;
    }
    const std::map<QString, qint64> sizes = arraySizes(bytes);
    qint64 total = 0;
    qint64 largest = 0;
    for (const auto& entry : sizes) {
        total += entry.second;
        largest = std::max(largest, entry.second);
    }
    // The array sizes read from the header's own text must add up to the reported flash use, and
    // their maximum must be the array the exporter named.
    QCOMPARE(total, result.flashBytes);
    QCOMPARE(sizes.at(largestArray), largest);
    QCOMPARE(result.largestArrayBytes, largest);
}

void TestFontExporter::measureAsEncode_data()
{
    QTest::addColumn<QString>("format");
    for (const char* format : {"gfx", "pages", "bdf"})
        QTest::newRow(format) << QString::fromLatin1(format);
}

// Measuring tells what encoding tells, without the text of a header.
void TestFontExporter::measureAsEncode()
{
    QFETCH(QString, format);
    const auto font = drawnNewFont();
    ExportOptions options = range(32, 126, 2);
    // A limit of 300 bytes lets the header formats produce flash warnings, so those are compared
    // too.
    options.flashLimit = 300;
    QByteArray bytes;
    const ExportResult encoded = FontExporter::encode(*font, format, options, &bytes);
    const ExportResult measured = FontExporter::measure(*font, format, options);
    QVERIFY2(measured.ok(), qPrintable(measured.error));
    QCOMPARE(measured.summary, encoded.summary);
    QCOMPARE(measured.flashBytes, encoded.flashBytes);
    QCOMPARE(measured.largestArray, encoded.largestArray);
    QCOMPARE(measured.largestArrayBytes, encoded.largestArrayBytes);
    QCOMPARE(measured.warnings, encoded.warnings);
    // A BDF file is measured by its text; a header's text is not written.
    QCOMPARE(measured.fileBytes, format == QLatin1String("bdf") ? qint64(bytes.size()) : -1);

    // A refusal is the same too.
    options.firstCode = 300;
    QCOMPARE(FontExporter::measure(*font, format, options).error,
             FontExporter::encode(*font, format, options, &bytes).error);
}

// The GUI-less main runs the tests without a display.
QTEST_GUILESS_MAIN(TestFontExporter)
#include "tst_fontexporter.moc"
