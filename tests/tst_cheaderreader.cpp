// C headers as users have them: GFX fonts written by converters and by
// hand, Pixaro's own GFX and pages headers, and plain tables of a
// fixed-cell font, read from their text without a compiler.
#include "TestFonts.h"
#include "export/ExportOptions.h"
#include "export/FontExporter.h"
#include "cheader/CHeaderReader.h"
#include "cheader/CTableLayout.h"
#include "io/FontFileReader.h"
#include "model/Font.h"
#include "model/Glyph.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace TestFonts;

// Q_DECLARE_METATYPE lets these three types travel through QVariant, which QTest::addColumn and
// QFETCH need for data columns.
Q_DECLARE_METATYPE(boost::shared_ptr<Font>)
Q_DECLARE_METATYPE(CTableLayout)
Q_DECLARE_METATYPE(FontFileReader::Format)

namespace {

// What a display draws of a glyph: the pen's step, and each ink pixel as
// (columns right of the pen, rows above the cursor's row), the cursor's row
// being the bottom row of a letter standing on the baseline. Rows from the
// top, pixels from the left.
QString drawing(const Glyph& glyph)
{
    // Ink is listed row by row from the top, and left to right within a row. Two glyphs therefore
    // give the same string exactly when their steps match and their ink lands on the same places
    // relative to the pen and the cursor's row, whatever their box sizes, baselines or offsets.
    QStringList ink;
    for (int y = 0; y < glyph.size.height(); ++y) {
        for (int x = 0; x < glyph.size.width(); ++x) {
            // With baseline 5, the top row y = 0 becomes 5 - 1 - 0 = 4 rows above the cursor's
            // row, and y = 6 becomes -2, two rows below it. That is how Tiny's '"' reaches
            // (-1,-2).
            if (glyph.isBitSet(x, y))
                ink << QStringLiteral("(%1,%2)")
                           .arg(x + glyph.offset())
                           .arg(int(glyph.baseline) - 1 - y);
        }
    }
    // A glyph without ink still yields "advance N: " with its trailing space, the form TinySpace
    // spells out.
    return QStringLiteral("advance %1: %2").arg(glyph.advance()).arg(ink.join(u' '));
}

// The font "Tiny" every GFX text below holds, as a display draws it:
// a blank space, an '!' one column right of the pen, and a '"' drawn like a
// "j", hanging one column left of the pen and two rows below the baseline.
const char* const TinySpace = "advance 3: ";
const char* const TinyBang = "advance 3: (1,4) (1,3) (1,2) (1,0)";
const char* const TinyQuote = "advance 3: (1,3) (1,1) (1,0) (1,-1) (-1,-2) (0,-2)";

// As the common TrueType converter writes it. (A double quote in a raw
// string would mislead moc: that line is an ordinary string.)
const QByteArray TinyConverted = "#pragma once\n#include <Adafruit_GFX.h>\n" R"(
const uint8_t TinyBitmaps[] PROGMEM = {
  0xE8, 0x20, 0x93, 0x80 };

const GFXglyph TinyGlyphs[] PROGMEM = {
  {     0,   0,   0,   3,    0,    1 },   // 0x20 ' '
  {     0,   1,   5,   3,    1,   -4 },   // 0x21 '!'
)" "  {     1,   3,   6,   3,   -1,   -3 } }; // 0x22 '\"'\n" R"(
const GFXfont Tiny PROGMEM = {
  (uint8_t  *)TinyBitmaps,
  (GFXglyph *)TinyGlyphs,
  0x20, 0x22, 7 };

// Approx. 47 bytes
)";

// Another font, to share a file with Tiny.
const QByteArray Wide = R"(
const uint8_t WideBitmaps[] PROGMEM = { 0xFF, 0xF0 };
const GFXglyph WideGlyphs[] PROGMEM = { { 0, 6, 2, 7, 0, -1 } };
const GFXfont Wide PROGMEM = { (uint8_t *)WideBitmaps, (GFXglyph *)WideGlyphs, 0x41, 0x41, 4 };
)";

// Returns true only when the file opened and every byte was written. QFile closes when it leaves
// scope, so the file is complete before any reader opens the path. WriteOnly truncates, so rows
// that reuse a name replace the earlier content.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Codes 0 to 255 drawn alike: the same steps and the same ink at the same places.
void compareDrawings(const Font& actual, const Font& expected, int first = 0, int last = 255)
{
    // A failed QVERIFY2 returns from this helper only. The test is already marked failed, the
    // remaining codes are not compared, and the caller goes on after the return.
    for (int code = first; code <= last; ++code) {
        const Glyph* a = actual.getGlyph(code);
        const Glyph* e = expected.getGlyph(code);
        QVERIFY2(a && e, qPrintable(QStringLiteral("code %1 is missing").arg(code)));
        QVERIFY2(drawing(*a) == drawing(*e),
                 qPrintable(QStringLiteral("code %1: %2, expected %3")
                                .arg(code)
                                .arg(drawing(*a), drawing(*e))));
    }
}

} // namespace

// Each data-driven slot pairs with its _data table. The slots that go through FontFileReader first
// write their text into folder, since that reader takes a path.
class TestCHeaderReader : public QObject
{
    Q_OBJECT

private slots:
    void readsGfxHeadersAsWritten_data();
    void readsGfxHeadersAsWritten();
    void refusesBrokenGfxHeaders_data();
    void refusesBrokenGfxHeaders();
    void severalFontsInOneFile();
    void codesBeyond255AreCounted();
    void gfxRoundTripKeepsTheDrawing_data();
    void gfxRoundTripKeepsTheDrawing();
    void readsPixaroPagesHeaders_data();
    void readsPixaroPagesHeaders();
    void refusesBrokenPagesHeaders_data();
    void refusesBrokenPagesHeaders();
    void readsFixedCellTables_data();
    void readsFixedCellTables();
    void guessesTableLayouts_data();
    void guessesTableLayouts();
    void opensByContent_data();
    void opensByContent();

private:
    // One temporary directory for the test object's lifetime, shared by every slot and row; it is
    // removed with the object.
    QTemporaryDir folder;
};

// Every row holds the same font, Tiny, spelt a different way. An empty font name asks for the
// file's only font, and the test then expects the name Tiny.
void TestCHeaderReader::readsGfxHeadersAsWritten_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("font");

    QTest::newRow("the common converter's layout") << TinyConverted << QString();
    // The same bytes and records as the converter's layout, written in decimal among block
    // comments, with a trailing comma after the last value of each list.
    QTest::newRow("no PROGMEM, decimal, block comments, trailing commas")
        << QByteArray(R"(/* Tiny, drawn by hand */
static const unsigned char TinyBitmaps[] = { 232, 32, 147, 128, };
static const GFXglyph TinyGlyphs[] = {
  /* ' ' */ { 0, 0, 0, 3, 0, 1, },
  /* '!' */ { 0, 1, 5, 3, 1, -4, },
  /* quote */ { 1, 3, 6, 3, -1, -3, },
};
static const GFXfont Tiny = { (uint8_t *) TinyBitmaps, (GFXglyph *) TinyGlyphs, 32, 34, 7, };
)") << QString();
    // Numbers appear in 0b and B binary, with a u suffix, and in octal with a leading 0; first and
    // last are character constants. The bitmap's declared size of 4 equals its value count, and
    // both arrays are named through &array[0].
    QTest::newRow("const and PROGMEM in other places, guards, &x[0], binary, octal, characters")
        << QByteArray("#ifndef TINY_H\n#define TINY_H\n#include <avr/pgmspace.h>\n" R"(
PROGMEM const uint8_t TinyBitmaps[4] = { 0b11101000, B00100000, 0x93u, 0200 };
GFXglyph const TinyGlyphs[] PROGMEM = {{0,0,0,3,0,1},{0,1,5,3,1,-4},{1,3,6,3,-1,-3}};
)" "GFXfont const Tiny PROGMEM = { (uint8_t*)&TinyBitmaps[0], (GFXglyph*)&TinyGlyphs[0], "
                      "' ', '\"', 7 };\n#endif // TINY_H\n") << QString();
    // The glyph table lists its 18 numbers without inner braces, so the reader must cut them into
    // records of six. The font record names its fields, and every line ends in CR LF, including
    // the preprocessor lines around an extern "C" block.
    QTest::newRow("designated fields, records without braces, extern C, attributes, CRLF")
        << QByteArray("#ifdef __cplusplus\r\nextern \"C\" {\r\n#endif\r\n"
                      "const uint8_t TinyBitmaps[] __attribute__((aligned(1))) PROGMEM =\r\n"
                      "  {0xe8,0x20,0x93,0x80};\r\n"
                      "const GFXglyph TinyGlyphs[] PROGMEM = {\r\n"
                      "  0,0,0,3,0,1, 0,1,5,3,1,-4, 1,3,6,3,-1,-3 };\r\n"
                      "const GFXfont Tiny PROGMEM = { .bitmap = (uint8_t *)TinyBitmaps,\r\n"
                      "  .glyph = (GFXglyph *)TinyGlyphs, .first = 0x20, .last = 0x22,\r\n"
                      "  .yAdvance = 7 };\r\n"
                      "#ifdef __cplusplus\r\n}\r\n#endif\r\n")
        << QString();
    // The text opens with a UTF-8 byte order mark, defines GLYPH over two lines with a backslash,
    // declares its own typedefs for both records and holds a function body to pass over. Values
    // are written as constant expressions: ~0 is -1, -(2 * 2) is -4 and 0x20 + 2 is 0x22, each the
    // value the converter's layout writes.
    QTest::newRow("its own record types, a macro over lines, a byte order mark, expressions")
        << QByteArray("\xEF\xBB\xBF#define GLYPH(o, w, h, a, x, y) \\\n    { o, w, h, a, x, y }\n"
                      R"(typedef struct { uint16_t bitmapOffset; uint8_t width, height, xAdvance; int8_t xOffset, yOffset; } GFXglyph;
typedef struct GFXfont { uint8_t *bitmap; GFXglyph *glyph; uint16_t first, last; uint8_t yAdvance; } GFXfont;
static inline int unused(int x) { int y = x * 2; return y; }
const uint8_t TinyBitmaps[] = { 0x80 | 0x68, 0x20, (0x90 + 3), 1 << 7 };
const GFXglyph TinyGlyphs[] = { { 0, 0, 0, 3, 0, 1 }, { 0, 1, 5, 3, 1, -(2 * 2) },
                                { 1, 3, 6, 3, ~0, -3 } };
const GFXfont Tiny = { (uint8_t *)TinyBitmaps, (GFXglyph *)TinyGlyphs, 0x20, 0x20 + 2, 7 };
)") << QString();
    // With two fonts in the text an empty name is refused, so this row names Tiny.
    QTest::newRow("beside another font, chosen by name") << TinyConverted + Wide
                                                         << QStringLiteral("Tiny");
    // A web editor's output for a font named with hyphens, which it keeps in
    // the C names; its settings in a comment.
    QByteArray hyphens = "/**\n * Created with a web based editor for gfx fonts.\n * Editor "
                         "Settings: {\"canvas\":{\"width\":3,\"height\":6}}\n */\n" +
        TinyConverted;
    // replace() changes every occurrence, the array names included. Identifiers such as
    // tiny-fontBitmaps, which C would not accept, must still be read. The comment block above
    // carries braces and quotes that the reader must pass over.
    hyphens.replace("Tiny", "tiny-font");
    QTest::newRow("names with hyphens") << hyphens << QStringLiteral("tiny-font");

    // Pixaro's own export of the font, with its own record definitions.
    QString error;
    // The export row is built here, at data time. Tiny is read from the converter's layout, then
    // encoded as GFX for codes 0x20 to 0x22 with no extra letter spacing, so its advances can
    // still read as 3.
    const CHeaderFont tiny = CHeaderReader(TinyConverted).readFont(QString(), &error);
    QVERIFY2(tiny.font, qPrintable(error));
    ExportOptions options;
    options.letterSpacing = 0;
    options.firstCode = 0x20;
    options.lastCode = 0x22;
    QByteArray exported;
    QVERIFY(FontExporter::encode(*tiny.font, QStringLiteral("gfx"), options, &exported).ok());
    // The exported text must carry its own typedef struct record definitions, the case this row
    // exists for.
    QVERIFY(exported.contains("typedef struct"));
    QTest::newRow("Pixaro's own export") << exported << QString();
}

// Every row must read without a text-level error and give the same font: lineAdvance 7 from the
// font record's last field, three mapped codes, none skipped, and the three drawings defined
// above.
void TestCHeaderReader::readsGfxHeadersAsWritten()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, font);
    const CHeaderReader reader(text);
    QVERIFY2(reader.error().isEmpty(), qPrintable(reader.error()));
    QString error;
    const CHeaderFont read = reader.readFont(font, &error);
    QVERIFY2(read.font, qPrintable(error));
    // Without a requested name, the font keeps the name in the text, Tiny.
    QCOMPARE(read.font->name, font.isEmpty() ? QStringLiteral("Tiny") : font);
    QCOMPARE(read.font->lineAdvance, 7);
    // There are 256 glyphs though the text defines three: the font holds a glyph for each 8-bit
    // code, and mappedCodes counts only those the text filled.
    QCOMPARE(read.font->glyphs.size(), size_t(256));
    QCOMPARE(read.mappedCodes, 3);
    QCOMPARE(read.skippedCodes, 0);
    QCOMPARE(drawing(*read.font->getGlyph(' ')), QString::fromLatin1(TinySpace));
    QCOMPARE(drawing(*read.font->getGlyph('!')), QString::fromLatin1(TinyBang));
    QCOMPARE(drawing(*read.font->getGlyph('"')), QString::fromLatin1(TinyQuote));
    // All glyphs on one line, from the highest ink to the lowest.
    for (const unsigned char code : {' ', '!', '"'}) {
        const Glyph* glyph = read.font->getGlyph(code);
        // Every box spans the whole line. Tiny's ink runs from 4 rows above the cursor's row down
        // to 2 below it, which makes 7 rows, and a baseline of 5 places rows 4 to 0 at or above
        // the cursor's row.
        QCOMPARE(glyph->size.height(), 7);
        QCOMPARE(glyph->baseline, 5u);
    }
}

void TestCHeaderReader::refusesBrokenGfxHeaders_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");

    // The text is kept through "0x20,", so it ends inside the bitmap's braces.
    QTest::newRow("cut short in the bitmap")
        << TinyConverted.left(TinyConverted.indexOf("0x20,") + 5)
        << QStringLiteral("the file ends inside the initialiser of TinyBitmaps, whose brace opens "
                          "on line 4; expected '}'");
    // The first "7 }" in the text closes the font record, so the text ends just before its ';'.
    QTest::newRow("cut short after the font record")
        << TinyConverted.left(TinyConverted.indexOf("7 }") + 3)
        << QStringLiteral("the file ends after the initialiser of Tiny; expected ';'");
    QByteArray unclosed = TinyConverted;
    // Dropping one "}" leaves the last record closing, then ';' arriving while the table's own
    // brace is still open.
    unclosed.replace("} }; // 0x22", "}; // 0x22");
    QTest::newRow("the glyph table not closed")
        << unclosed
        << QStringLiteral("line 10: expected ',' or '}' in the initialiser of TinyGlyphs (its "
                          "brace opens on line 7), found ';'");
    QByteArray five = TinyConverted;
    // Only record 1, the '!', loses its yOffset and so holds five numbers; records are counted
    // from 0.
    five.replace("1,   5,   3,    1,   -4 }", "1,   5,   3,    1 }");
    QTest::newRow("a glyph record of five numbers")
        << five
        << QStringLiteral("line 9: a glyph record holds 6 numbers (bitmapOffset, width, height, "
                          "xAdvance, xOffset, yOffset); record 1 in TinyGlyphs has 5");
    QByteArray beyond = TinyConverted;
    // The '"' record now starts at byte 2 and needs 3 x 6 = 18 bits, which is 3 bytes. It would
    // take bytes 2 to 4 of a bitmap whose last byte is 3.
    beyond.replace("{     1,   3,   6", "{     2,   3,   6");
    QTest::newRow("bits beyond the bitmap")
        << beyond
        << QStringLiteral("line 10: the glyph for code 0x22 of Tiny takes bytes 2 to 4 of the "
                          "bitmap TinyBitmaps, which holds 4");
    QByteArray longer = TinyConverted;
    // First 0x20 to last 0x23 covers four codes, one more than the three records.
    longer.replace("0x20, 0x22, 7", "0x20, 0x23, 7");
    QTest::newRow("fewer glyphs than first to last")
        << longer
        << QStringLiteral("line 7: Tiny covers the codes 0x20 to 0x23, 4 glyphs, but its glyph "
                          "table TinyGlyphs holds 3");
    QByteArray shorter = TinyConverted;
    // First 0x21 to last 0x22 covers two codes, one fewer than the records, so a mismatch is
    // refused in both directions.
    shorter.replace("0x20, 0x22, 7", "0x21, 0x22, 7");
    QTest::newRow("more glyphs than first to last")
        << shorter
        << QStringLiteral("line 7: Tiny covers the codes 0x21 to 0x22, 2 glyphs, but its glyph "
                          "table TinyGlyphs holds 3");
    QByteArray reversed = TinyConverted;
    reversed.replace("0x20, 0x22, 7", "0x22, 0x20, 7");
    QTest::newRow("last before first")
        << reversed << QStringLiteral("line 15: Tiny ends at code 0x20, before its first code 0x22");
    QByteArray unnamed = TinyConverted;
    unnamed.replace("(uint8_t  *)TinyBitmaps", "(uint8_t  *)NoBitmaps");
    QTest::newRow("a bitmap the file lacks")
        << unnamed
        << QStringLiteral("line 13: Tiny names NoBitmaps as its bitmap, which the file does not "
                          "define as an array");
    QByteArray sized = TinyConverted;
    sized.replace("TinyBitmaps[] PROGMEM", "TinyBitmaps[3] PROGMEM");
    QTest::newRow("more bytes than the bitmap's size")
        << sized << QStringLiteral("line 4: the bitmap TinyBitmaps holds 4 values, more than its "
                                   "size of 3");
    QByteArray big = TinyConverted;
    // 0x193 is 403, above the 255 a byte can hold.
    big.replace("0x93", "0x193");
    QTest::newRow("no byte in the bitmap")
        << big << QStringLiteral("line 5: 403 in the bitmap TinyBitmaps is no byte");
    QByteArray high = TinyConverted;
    // -200 is below the -128 an int8_t can hold.
    high.replace("-4 }", "-200 }");
    QTest::newRow("yOffset beyond int8_t")
        << high
        << QStringLiteral("line 9: yOffset of glyph record 1 in TinyGlyphs is -200, beyond the "
                          "-128 to 127 of its type");
    QByteArray fraction = TinyConverted;
    fraction.replace("0,   1,   5", "0, 1.5,   5");
    QTest::newRow("no whole number")
        << fraction
        << QStringLiteral("line 9: expected a whole number for the width of glyph record 1 in "
                          "TinyGlyphs, found '1.5'");
    QByteArray fourFields = TinyConverted;
    // With yAdvance dropped the record ends after last, and the error is placed at the record's
    // opening line.
    fourFields.replace("0x20, 0x22, 7", "0x20, 0x22");
    QTest::newRow("a font record without yAdvance")
        << fourFields
        << QStringLiteral("line 12: Tiny lacks the field yAdvance of a GFXfont (bitmap, glyph, "
                          "first, last, yAdvance)");
    QTest::newRow("a comment that never ends")
        << "/* Tiny\n" + TinyConverted
        << QStringLiteral("line 1: the comment that starts here never ends");
    // A struct and an array of strings give neither a font record nor an array of numbers.
    QTest::newRow("no font and no table")
        << QByteArray("struct point { int x, y; };\nconst char *names[] = { \"no\", \"font\" };\n")
        << QStringLiteral("it holds no GFX or pages font record and no table of numbers");
    // A bitmap value wrapped in 100000 parentheses, followed by the rest of Tiny from its glyph
    // table on. The expected message quotes only the first twenty "( " and an ellipsis, so the
    // error stays short however long the value is.
    QTest::newRow("parentheses without end")
        << "const uint8_t TinyBitmaps[] = { " + QByteArray(100000, '(') + "1" +
            QByteArray(100000, ')') + " };\n" + TinyConverted.mid(TinyConverted.indexOf("\nconst GFXglyph"))
        << QStringLiteral("line 1: expected a whole number for the bitmap TinyBitmaps, found "
                          "'( ( ( ( ( ( ( ( ( ( ( ( ( ( ( ( ( ( ( ( \u2026'");
    // 40 nested braces against the limit of 16 that the message names.
    QTest::newRow("nesting without end")
        << "const uint8_t deep[] = " + QByteArray(40, '{') + "1" + QByteArray(40, '}') + ";"
        << QStringLiteral("line 1: the initialiser of deep nests more than 16 braces deep");
}

// reader.error() reports faults found in the text as a whole. Only when it is empty is a font
// asked for, and then readFont's message is compared instead. FontFileReader must then refuse the
// same text, read from a file, with the same words.
void TestCHeaderReader::refusesBrokenGfxHeaders()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    const CHeaderReader reader(text);
    QString why = reader.error();
    if (why.isEmpty()) {
        const CHeaderFont read = reader.readFont(QString(), &why);
        QVERIFY(!read.font);
    }
    QCOMPARE(why, error);

    // Through the one reader of files, the same words, and no font.
    const QString path = folder.filePath(QStringLiteral("broken.h"));
    // Every row writes broken.h anew.
    QVERIFY(writeFile(path, text));
    const FontFileReader::Result result = FontFileReader::read(path);
    QVERIFY(!result.font);
    QCOMPARE(result.error, error);
}

// fonts() lists the records in their order in the text. Without a name, or with a name the text
// lacks, readFont refuses and names the fonts. With "Wide" it draws its one glyph for 'A': width
// 6, height 2, xAdvance 7 and yOffset -1 give two rows of six, the upper one a row above the
// cursor's row.
void TestCHeaderReader::severalFontsInOneFile()
{
    const QByteArray text = TinyConverted + Wide;
    const CHeaderReader reader(text);
    QCOMPARE(reader.fonts().size(), size_t(2));
    QCOMPARE(reader.fonts()[0].name, QStringLiteral("Tiny"));
    QCOMPARE(reader.fonts()[1].name, QStringLiteral("Wide"));

    QString error;
    QVERIFY(!reader.readFont(QString(), &error).font);
    QCOMPARE(error, QStringLiteral("it holds 2 fonts: choose one of Tiny, Wide"));
    QVERIFY(!reader.readFont(QStringLiteral("Narrow"), &error).font);
    QCOMPARE(error, QStringLiteral("it holds no font named Narrow; its fonts are Tiny, Wide"));
    const CHeaderFont wide = reader.readFont(QStringLiteral("Wide"), &error);
    QVERIFY2(wide.font, qPrintable(error));
    QCOMPARE(drawing(*wide.font->getGlyph('A')),
             QStringLiteral("advance 7: (0,1) (1,1) (2,1) (3,1) (4,1) (5,1) (0,0) (1,0) (2,0) "
                            "(3,0) (4,0) (5,0)"));

    // The file reader lists them for the window and the converter to ask.
    const QString path = folder.filePath(QStringLiteral("two.h"));
    QVERIFY(writeFile(path, text));
    // Without a choice, FontFileReader opens no font but reports the format and the font names, so
    // a caller can ask and read again with a CHeaderChoice. The {} keeps the default import
    // options.
    FontFileReader::Result result = FontFileReader::read(path);
    QVERIFY(!result.font);
    QCOMPARE(result.format, FontFileReader::Format::GfxHeader);
    QCOMPARE(result.choices, QStringList({QStringLiteral("Tiny"), QStringLiteral("Wide")}));
    CHeaderChoice choice;
    choice.font = QStringLiteral("Wide");
    result = FontFileReader::read(path, {}, choice);
    QVERIFY2(result.font, qPrintable(result.error));
    QCOMPARE(result.font->name, QStringLiteral("Wide"));
    // Once a font is chosen no choices remain, and only code 0x41 is mapped.
    QVERIFY(result.choices.isEmpty());
    QCOMPARE(result.mappedCodes, 1);
}

// Codes 0xFE to 0x101 make four records. Only 0xFE and 0xFF fit a font of codes 0 to 255, so two
// are mapped and the two beyond are counted as skipped rather than refused. Three records share
// offset 0 of the one-byte bitmap, with 2 x 2 = 4 bits each.
void TestCHeaderReader::codesBeyond255AreCounted()
{
    // Latin-1 and the first codes beyond it, as a converter's 8-bit range
    // taken one too far writes them.
    const QByteArray text = R"(
const uint8_t BigBitmaps[] = { 0xF0 };
const GFXglyph BigGlyphs[] = {
  { 0, 2, 2, 3, 0, -1 }, { 0, 0, 0, 3, 0, 1 }, { 0, 2, 2, 3, 0, -1 }, { 0, 2, 2, 3, 0, -1 } };
const GFXfont Big = { (uint8_t *)BigBitmaps, (GFXglyph *)BigGlyphs, 0xFE, 0x101, 4 };
)";
    QString error;
    const CHeaderFont read = CHeaderReader(text).readFont(QString(), &error);
    QVERIFY2(read.font, qPrintable(error));
    QCOMPARE(read.mappedCodes, 2);
    QCOMPARE(read.skippedCodes, 2);
    QCOMPARE(drawing(*read.font->getGlyph(0xFE)),
             QStringLiteral("advance 3: (0,1) (1,1) (0,0) (1,0)"));
    // The 0xFF record has width and height 0, so it has no ink, only its step of 3.
    QCOMPARE(drawing(*read.font->getGlyph(0xFF)), QStringLiteral("advance 3: "));

    const QString path = folder.filePath(QStringLiteral("big.h"));
    QVERIFY(writeFile(path, text));
    const FontFileReader::Result result = FontFileReader::read(path);
    QVERIFY2(result.font, qPrintable(result.error));
    // The file reader passes on the same counts.
    QCOMPARE(result.skippedCodes, 2);
    QCOMPARE(result.mappedCodes, 2);
}

// Three fonts of different origin: Tiny read from text, an outline font read from a file with
// keepMetrics set, and a newly drawn font from TestFonts.
void TestCHeaderReader::gfxRoundTripKeepsTheDrawing_data()
{
    QTest::addColumn<boost::shared_ptr<Font>>("font");
    QString error;
    QTest::newRow("Tiny from the converter's layout")
        << CHeaderReader(TinyConverted).readFont(QString(), &error).font;
    OutlineImportOptions metrics;
    metrics.keepMetrics = true;
    QTest::newRow("DejaVu Sans with its metrics") << FontFileReader::read(DejaVuSans, metrics).font;
    QTest::newRow("a drawn new font") << drawnNewFont();
}

// Exported with spacing 0 and read again, every glyph draws as before.
void TestCHeaderReader::gfxRoundTripKeepsTheDrawing()
{
    QFETCH(boost::shared_ptr<Font>, font);
    QVERIFY(font);
    // The name holds a space; the read font comes back as Round_trip, with the space turned into
    // an underscore in the C name.
    font->setName(QStringLiteral("Round trip"));
    ExportOptions options;
    options.letterSpacing = 0;
    options.firstCode = 0;
    // All of 0 to 255 goes out, so all 256 codes must come back mapped, and compareDrawings checks
    // each one.
    options.lastCode = 255;
    QByteArray header;
    const ExportResult exported = FontExporter::encode(*font, QStringLiteral("gfx"), options, &header);
    QVERIFY2(exported.ok(), qPrintable(exported.error));

    QString error;
    const CHeaderFont read = CHeaderReader(header).readFont(QString(), &error);
    QVERIFY2(read.font, qPrintable(error));
    QCOMPARE(read.font->name, QStringLiteral("Round_trip"));
    QCOMPARE(read.mappedCodes, 256);
    compareDrawings(*read.font, *font);

    // And once more: the second header is the first one byte for byte.
    read.font->setName(font->name);
    QByteArray again;
    QVERIFY(FontExporter::encode(*read.font, QStringLiteral("gfx"), options, &again).ok());
    QCOMPARE(again, header);
}

void TestCHeaderReader::readsPixaroPagesHeaders_data()
{
    QTest::addColumn<boost::shared_ptr<Font>>("font");
    QTest::addColumn<int>("spacing");

    // The default font, read from the file whose path the build supplies as a macro.
    const auto defaultFont = FontFileReader::read(QStringLiteral(PIXARO_DEFAULT_FONT_FILE)).font;
    QTest::newRow("the default 5x7, one width") << defaultFont << 1;
    QTest::newRow("a drawn font of several widths, two pages") << drawnNewFont() << 0;
    QTest::newRow("DejaVu Sans 16 px, spacing 2") << dejaVuSans16() << 2;
}

// Pixaro's pages headers open with the glyphs that were exported: each cell
// as the layout holds it, its baseline on the font's.
void TestCHeaderReader::readsPixaroPagesHeaders()
{
    QFETCH(boost::shared_ptr<Font>, font);
    QFETCH(int, spacing);
    QVERIFY(font);
    ExportOptions options;
    options.letterSpacing = spacing;
    QByteArray header;
    const ExportResult exported =
        FontExporter::encode(*font, QStringLiteral("pages"), options, &header);
    QVERIFY2(exported.ok(), qPrintable(exported.error));
    int first = 0, last = 0;
    // defaultRange gives the first and last code, and the read font must map exactly last - first
    // + 1 codes.
    FontExporter::defaultRange(*font, &first, &last);

    const CHeaderReader reader(header);
    QCOMPARE(reader.fonts().size(), size_t(1));
    QCOMPARE(reader.fonts()[0].kind, CHeaderReader::Entry::Kind::PagesFont);
    QString error;
    const CHeaderFont read = reader.readFont(QString(), &error);
    QVERIFY2(read.font, qPrintable(error));
    QCOMPARE(read.mappedCodes, last - first + 1);

    // The common cell: as high as the highest glyph's baseline, as deep as
    // the deepest glyph's descent.
    int above = 0, below = 0;
    // For a glyph of height 8 with baseline 7, above gains 7 and below gains 1. A cell of above +
    // below rows then holds every glyph, with its baseline at row above.
    for (int code = first; code <= last; ++code) {
        const Glyph* glyph = font->getGlyph(code);
        above = std::max(above, int(glyph->baseline));
        below = std::max(below, glyph->size.height() - int(glyph->baseline));
    }
    for (int code = first; code <= last; ++code) {
        const Glyph* original = font->getGlyph(code);
        const Glyph* glyph = read.font->getGlyph(code);
        QCOMPARE(glyph->size.height(), above + below);
        QCOMPARE(int(glyph->baseline), above);
        // The driver's step: the cell and the spacing after it.
        QCOMPARE(glyph->advance(), glyph->size.width() + spacing);
        QCOMPARE(glyph->offset(), 0);
        // Same pixels: fonts without ink outside their advance keep their
        // columns; the row of each pixel moves by the cell's top.
        for (int x = 0; x < original->size.width(); ++x) {
            for (int y = 0; y < original->size.height(); ++y) {
                const bool ink = original->isBitSet(x, y);
                // The read row is the original row moved by above - baseline: with baseline 5 and
                // above 7, pixel row 0 becomes row 2. Pixels that fall outside the read box must
                // have been blank in the original.
                const int row = y - int(original->baseline) + above;
                QVERIFY2(glyph->isValidCoordinate(x, row) ? glyph->isBitSet(x, row) == ink : !ink,
                         qPrintable(QStringLiteral("code %1, pixel %2, %3").arg(code).arg(x).arg(y)));
            }
        }
    }
}

// Every row declares the same five-byte array D and breaks a PagesFont that refers to it. The
// record's numbers are read by position, and the messages name each fault.
void TestCHeaderReader::refusesBrokenPagesHeaders_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");

    const QByteArray data = "const uint8_t D[] = { 0x7C, 0x12, 0x11, 0x12, 0x7C };\n";
    // Two glyphs from code 65, with 0 where other rows name W and O. The second glyph, code 66,
    // would start at byte 5, right after the first one's five bytes and beyond the end of D.
    QTest::newRow("glyphs beyond the data")
        << data + "const PagesFont P = { D, 0, 0, 2, 65, 5, 7, 7, 1 };\n"
        << QStringLiteral("line 2: the glyph for code 66 of P takes bytes 5 to 9 of the data D, "
                          "which holds 5");
    // The message gives the baseline's range as 0 to 7, and this record asks for 8.
    QTest::newRow("a baseline below the glyph")
        << data + "const PagesFont P = { D, 0, 0, 1, 65, 5, 7, 8, 1 };\n"
        << QStringLiteral("line 2: the baseline of P is 8, beyond the 0 to 7 of its type");
    // W holds one width for two glyphs.
    QTest::newRow("a widths table too short")
        << data + "const uint8_t W[] = { 5 };\nconst uint16_t O[] = { 0, 5 };\n"
                  "const PagesFont P = { D, W, O, 2, 65, 5, 7, 7, 1 };\n"
        << QStringLiteral("line 4: P has 2 glyphs, but its widths table holds 1");
    QTest::newRow("an offset beyond the data")
        << data + "const uint8_t W[] = { 5, 1 };\nconst uint16_t O[] = { 0, 5 };\n"
                  "const PagesFont P = { D, W, O, 2, 65, 5, 7, 7, 1 };\n"
        << QStringLiteral("line 3: the glyph for code 66 of P takes bytes 5 to 5 of the data D, "
                          "which holds 5");
}

// Faults in pages headers are checked through readFont alone.
void TestCHeaderReader::refusesBrokenPagesHeaders()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QString why;
    QVERIFY(!CHeaderReader(text).readFont(QString(), &why).font);
    QCOMPARE(why, error);
}

// Each row gives the text, the layout to read it with, one code, and that glyph's expected rows
// from the top, with '#' for ink.
void TestCHeaderReader::readsFixedCellTables_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<CTableLayout>("layout");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("glyph");

    // Only the array is set, so this row relies on the layout's defaults: column bytes, a 5 x 8
    // cell, five values per glyph, from code 32. That is why there are eight rows, the last one
    // blank.
    const QStringList a5x7 = {".###.", "#...#", "#...#", "#...#", "#####", "#...#", "#...#", "....."};
    // The common 5 x 7 table of display drivers: 5 column bytes per
    // character, bit 0 the top pixel, from the space.
    QByteArray columns = "static const unsigned char font5x7[] PROGMEM = {\n";
    // 33 blank characters for codes 32 to 64 put 'A' at code 65.
    for (int code = 32; code < 65; ++code)
        columns += "    0x00, 0x00, 0x00, 0x00, 0x00,\n";
    columns += "    0x7E, 0x11, 0x11, 0x11, 0x7E, // A\n};\n";
    CTableLayout fiveBySeven;
    fiveBySeven.array = QStringLiteral("font5x7");
    QTest::newRow("5 x 7 in column bytes, LSB at the top") << columns << fiveBySeven << 65 << a5x7;

    // The same 'A' in 8 row bytes, bit 0 the left pixel, from code 0, as a
    // two-dimensional array.
    const QStringList a8x8 = {"..##....", ".####...", "##..##..", "##..##..",
                              "######..", "##..##..", "##..##..", "........"};
    // Each inner brace is one glyph, so "{ 0 }" still takes a whole slot of eight values, and the
    // glyph at index 65 is code 65.
    QByteArray rows = "const char font8x8_basic[128][8] = {\n";
    for (int code = 0; code < 128; ++code) {
        rows += code == 65 ? "    { 0x0C, 0x1E, 0x33, 0x33, 0x3F, 0x33, 0x33, 0x00 },\n"
                           : "    { 0 },\n";
    }
    rows += "};\n";
    CTableLayout eightByEight;
    eightByEight.array = QStringLiteral("font8x8_basic");
    eightByEight.columns = false;
    eightByEight.msbFirst = false;
    eightByEight.width = 8;
    eightByEight.height = 8;
    eightByEight.valuesPerGlyph = 8;
    eightByEight.firstCode = 0;
    QTest::newRow("8 x 8 in row bytes, LSB at the left") << rows << eightByEight << 65 << a8x8;

    // Row bytes with the left pixel in bit 7, a 2-byte header before the
    // glyphs, 10 bytes per 8 x 9 glyph.
    const QStringList b = {"######..", "##...##.", "##...##.", "######..", "##...##.",
                           "##...##.", "######..", "........", "........"};
    // Two header values come first, then ten for the glyph: nine rows and a last value that is not
    // drawn, since the expected b holds only nine rows.
    const QByteArray padded = "const uint8_t padded[] = { 9, 8,\n"
                              "  0xFC, 0xC6, 0xC6, 0xFC, 0xC6, 0xC6, 0xFC, 0x00, 0x00, 0xAA };\n";
    // Copied from eightByEight, so the values stay row bytes eight pixels wide; only the fields
    // set below change.
    CTableLayout skipping = eightByEight;
    skipping.array = QStringLiteral("padded");
    skipping.msbFirst = true;
    skipping.height = 9;
    skipping.valuesPerGlyph = 10;
    skipping.skip = 2;
    skipping.firstCode = 'B';
    QTest::newRow("MSB at the left, a header to skip, padded glyphs")
        << padded << skipping << 66 << b;

    // Columns 16 rows tall: two bands per column, column after column, the
    // top pixel in bit 7; and band after band.
    const QStringList bar = {"#.", "..", "..", "..", "..", "..", "..", "..",
                             "..", "..", "..", "..", "..", "..", ".#", "##"};
    // Two columns of 16 rows need two 8-bit bands each, 2 x 2 = 4 values. The baseline at 14
    // leaves two rows below it.
    CTableLayout tall;
    tall.array = QStringLiteral("tall");
    tall.msbFirst = true;
    tall.columnByColumn = true;
    tall.width = 2;
    tall.height = 16;
    tall.baseline = 14;
    tall.valuesPerGlyph = 4;
    tall.firstCode = 'T';
    // Column by column, the values run column 0's upper band, column 0's lower band, then column
    // 1's two bands. Band after band, both upper bands come first. So the second row swaps the
    // middle two values to draw the same bar.
    QTest::newRow("two bands per column, column by column, MSB at the top")
        << QByteArray("uint8_t tall[] = { 0x80, 0x01, 0x00, 0x03 };") << tall << int('T') << bar;
    CTableLayout banded = tall;
    banded.columnByColumn = false;
    QTest::newRow("two bands per column, band after band")
        << QByteArray("uint8_t tall[] = { 0x80, 0x00, 0x01, 0x03 };") << banded << int('T') << bar;

    // 16-bit rows, the left pixel in the top bit.
    const QStringList wide = {"#..............#", ".##############."};
    // With valueBits 16, each 16-pixel row is one value, so two values cover the two rows.
    CTableLayout words;
    words.array = QStringLiteral("words");
    words.columns = false;
    words.msbFirst = true;
    words.width = 16;
    words.height = 2;
    words.baseline = 2;
    words.valuesPerGlyph = 2;
    words.firstCode = 'W';
    words.valueBits = 16;
    QTest::newRow("16-bit rows")
        << QByteArray("const uint16_t words[] = { 0x8001, 0x7FFE };") << words << int('W') << wide;
}

// A text of plain arrays holds no font record, so fonts() is empty and tables() lists the one
// array by name; readTable then applies the layout.
void TestCHeaderReader::readsFixedCellTables()
{
    QFETCH(QByteArray, text);
    QFETCH(CTableLayout, layout);
    QFETCH(int, code);
    QFETCH(QStringList, glyph);

    const CHeaderReader reader(text);
    QVERIFY2(reader.error().isEmpty(), qPrintable(reader.error()));
    QVERIFY(reader.fonts().empty());
    QCOMPARE(reader.tables().size(), size_t(1));
    QCOMPARE(reader.tables()[0].name, layout.array);
    QString error;
    const CHeaderFont read = reader.readTable(layout, &error);
    QVERIFY2(read.font, qPrintable(error));
    QCOMPARE(read.font->name, layout.array);
    const Glyph* g = read.font->getGlyph(code);
    QCOMPARE(g->size, QSize(layout.width, layout.height));
    QCOMPARE(int(g->baseline), layout.baseline);
    // A table gives no step or offset of its own, so the read glyph has no pen metrics.
    QVERIFY(!g->hasPenMetrics());
    QStringList pixels;
    for (int y = 0; y < g->size.height(); ++y) {
        QString row;
        for (int x = 0; x < g->size.width(); ++x)
            row += g->isBitSet(x, y) ? u'#' : u'.';
        pixels << row;
    }
    QCOMPARE(pixels, glyph);
}

// Each row holds an array and the layout that guessLayout must infer from its count, inner brace
// size, value type or leading values.
void TestCHeaderReader::guessesTableLayouts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("columns");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("perGlyph");
    QTest::addColumn<int>("firstCode");
    QTest::addColumn<int>("skip");

    // Builds a one-dimensional uint8_t array of count zeros after optional leading values, with
    // each zero followed by a comma.
    const auto flat = [](int count, const QByteArray& start = QByteArray()) {
        QByteArray text = "const uint8_t t[] = {" + start;
        for (int i = 0; i < count; ++i)
            text += "0,";
        return text + "};";
    };
    // Counts are values: 480 = 5 x 96 from code 32, 1280 = 5 x 256 from 0, 1024 = 8 x 128 from 0,
    // 760 = 8 x 95 from 32, 4096 = 16 x 256 from 0, and 576 = 6 x 96 from 32.
    QTest::newRow("5 bytes x 96") << flat(480) << true << QSize(5, 8) << 5 << 32 << 0;
    QTest::newRow("5 bytes x 256") << flat(1280) << true << QSize(5, 8) << 5 << 0 << 0;
    QTest::newRow("8 bytes x 128") << flat(1024) << false << QSize(8, 8) << 8 << 0 << 0;
    QTest::newRow("8 bytes x 95") << flat(760) << false << QSize(8, 8) << 8 << 32 << 0;
    QTest::newRow("16 bytes x 256") << flat(4096) << false << QSize(8, 16) << 16 << 0 << 0;
    QTest::newRow("6 bytes x 96") << flat(576) << true << QSize(6, 8) << 6 << 32 << 0;
    // Fifty values fit no count above, and the guess falls back to five column bytes from code 32.
    QTest::newRow("no usual count: 5 bytes") << flat(50) << true << QSize(5, 8) << 5 << 32 << 0;
    // The inner dimension, 6 or 16, gives the values per glyph.
    QTest::newRow("inner braces of 6")
        << QByteArray("const unsigned char t[][6] = {{0,0,0,0,0,0},{1,1,1,1,1,1}};") << true
        << QSize(6, 8) << 6 << 32 << 0;
    QTest::newRow("inner braces of 16")
        << QByteArray("const unsigned char t[2][16] = {{0},{1}};") << false << QSize(8, 16) << 16
        << 32 << 0;
    QTest::newRow("16-bit values") << QByteArray("const uint16_t t[] = {0x8000, 1};") << false
                                   << QSize(16, 16) << 16 << 32 << 0;
    // A graphic LCD library's fixed font: size 0, width 5, height 7, from
    // 0x20, 96 characters.
    QTest::newRow("a header of size, width, height, first, count")
        << flat(480, "0x0, 0x0, 0x05, 0x07, 0x20, 0x60,") << true << QSize(5, 7) << 5 << 32 << 6;
    // A 6 x 12 cell needs two 8-bit bands per column, so 6 x 2 = 12 values per glyph, and 80
    // glyphs of 12 make the 960 values.
    QTest::newRow("a taller one, two pages a column")
        << flat(960, "0, 0, 6, 12, 0x41, 80,") << true << QSize(6, 12) << 12 << 0x41 << 6;
}

// Column tables are expected with bit 0 at the top and row tables with the top bit at the left,
// hence msbFirst is the opposite of columns. The baseline leaves height / 8 rows below it, so a
// height of 8 gives 7, 16 gives 14, 7 gives 7 and 12 gives 11.
void TestCHeaderReader::guessesTableLayouts()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, columns);
    QFETCH(QSize, size);
    QFETCH(int, perGlyph);
    QFETCH(int, firstCode);
    QFETCH(int, skip);
    const CHeaderReader reader(text);
    QCOMPARE(reader.tables().size(), size_t(1));
    const CTableLayout layout = reader.guessLayout(QStringLiteral("t"));
    QCOMPARE(layout.array, QStringLiteral("t"));
    QCOMPARE(layout.columns, columns);
    QCOMPARE(layout.msbFirst, !columns);
    QCOMPARE(QSize(layout.width, layout.height), size);
    QCOMPARE(layout.valuesPerGlyph, perGlyph);
    QCOMPARE(layout.firstCode, firstCode);
    QCOMPARE(layout.skip, skip);
    QCOMPARE(layout.baseline, size.height() - size.height() / 8);
}

// The format comes from the content: a GFX header is found whatever the file's extension, or with
// none.
void TestCHeaderReader::opensByContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<FontFileReader::Format>("format");
    QTest::addColumn<bool>("opens");

    QTest::newRow("a GFX header named .pxro") << QStringLiteral("font.pxro") << TinyConverted
                                              << FontFileReader::Format::GfxHeader << true;
    QTest::newRow("a GFX header without extension")
        << QStringLiteral("font") << TinyConverted << FontFileReader::Format::GfxHeader << true;
    // A bare array is recognised as a table but cannot be opened without its layout.
    QTest::newRow("a table without its layout")
        << QStringLiteral("table.c") << QByteArray("const uint8_t t[] = { 1, 2, 3, 4, 5 };")
        << FontFileReader::Format::CTable << false;
    QTest::newRow("a pages header") << QStringLiteral("pages.h")
                                    << QByteArray("const uint8_t D[] = { 1 };\n"
                                                  "const PagesFont P = { D, 0, 0, 1, 65, 1, 1, 1, 0 };")
                                    << FontFileReader::Format::PagesHeader << true;
}

// detect() and read() must agree on the format. A table without a layout is refused with its name
// in choices, then read again with a layout supplied.
void TestCHeaderReader::opensByContent()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(FontFileReader::Format, format);
    QFETCH(bool, opens);
    const QString path = folder.filePath(name);
    QVERIFY(writeFile(path, text));
    QCOMPARE(FontFileReader::detect(path), format);
    const FontFileReader::Result result = FontFileReader::read(path);
    QCOMPARE(result.format, format);
    QCOMPARE(bool(result.font), opens);
    if (!opens) {
        QCOMPARE(result.choices, QStringList {QStringLiteral("t")});
        QCOMPARE(result.error, QStringLiteral("it holds a table of numbers but no font record, so "
                                              "its layout must be told (t)"));
        CHeaderChoice choice;
        choice.table = CHeaderReader(text).guessLayout(QStringLiteral("t"));
        // One value per glyph, one pixel wide, turns the five values into five glyphs, the count
        // that mappedCodes checks.
        choice.table->width = 1;
        choice.table->valuesPerGlyph = 1;
        const FontFileReader::Result chosen = FontFileReader::read(path, {}, choice);
        QVERIFY2(chosen.font, qPrintable(chosen.error));
        QCOMPARE(chosen.mappedCodes, 5);
        QCOMPARE(chosen.format, FontFileReader::Format::CTable);
    }
}

QTEST_GUILESS_MAIN(TestCHeaderReader)
#include "tst_cheaderreader.moc"
