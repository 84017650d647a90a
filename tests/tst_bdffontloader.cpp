/*
 * Tests the BDF font loader by feeding it bytes through loadBytes and comparing what comes back:
 * either the glyphs, each rendered as text by describe, or the exact error message. Sample is a
 * hand-made font that covers the metric cases. fontOf wraps single glyph records in a fixed
 * header, so the line numbers in error messages are known in advance. writeAsBdf turns a Font back
 * into BDF for a round trip. Every font that loads must pass checkSound, and the mutation test
 * needs each of thousands of seeded random edits of Sample to give either a sound font or a
 * non-empty error.
 */
#include "GlyphPicture.h"
#include "io/BdfFontLoader.h"
#include "model/Font.h"
#include "model/Glyph.h"

#include <QBuffer>
#include <QTest>

#include <random>

namespace {

// The text starts with a header of code, cell size and baseline, followed by picture's rows.
// Advance and offset are added only when the glyph has pen metrics, so the expected strings for A,
// g and the blanks carry no pen part, while j and W do.
QString describe(const Glyph& glyph)
{
    QString pen;
    if (glyph.hasPenMetrics())
        pen = QStringLiteral(", advance %1 offset %2").arg(glyph.advance()).arg(glyph.offset());
    return QStringLiteral("code %1, %2 x %3, baseline %4%5\n")
               .arg(glyph.code)
               .arg(glyph.size.width())
               .arg(glyph.size.height())
               .arg(glyph.baseline)
               .arg(pen) +
        picture(glyph);
}

// Collects the three results of one load: the font (null when refused), the error text and the
// count of mapped codes.
struct Loaded
{
    boost::shared_ptr<Font> font;
    QString error;
    // Starts at -1 so a count the loader never wrote cannot pass as a real one.
    int mappedCodes = -1;
};

// The buffer must be opened read-only before the loader reads from it; failing to open is fatal,
// because no test could go on.
Loaded loadBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        qFatal("buffer");
    Loaded loaded;
    loaded.font = BdfFontLoader().load(buffer, &loaded.error, &loaded.mappedCodes);
    return loaded;
}

// A small proportional font with what BDF files hold: properties, comments,
// bitmaps beside, above and below the baseline, left of the origin, wider
// than their advance, padded rows, and glyphs a Pixaro font has no code for.
const QByteArray Sample = R"(STARTFONT 2.1
COMMENT a small font for the tests
FONT -test-tiny-medium-r-normal--9-90-75-75-p-50-iso10646-1
SIZE 9 75 75
FONTBOUNDINGBOX 7 10 -1 -2
STARTPROPERTIES 3
FONT_ASCENT 7
FONT_DESCENT 2
COPYRIGHT "Public domain, with spaces"
ENDPROPERTIES
CHARS 10
STARTCHAR space
ENCODING 32
SWIDTH 555 0
DWIDTH 5 0
BBX 5 9 0 -2
BITMAP
00
00
00
00
00
00
00
00
00
ENDCHAR
STARTCHAR A
ENCODING 65
SWIDTH 666 0
DWIDTH 6 0
BBX 5 7 0 0
BITMAP
20
5000
88
88
f8
88
88
ENDCHAR
STARTCHAR g
ENCODING 103
DWIDTH 5 0
BBX 4 6 0 -2
BITMAP
70
90
90
70
10
E0
ENDCHAR
COMMENT between glyphs
STARTCHAR quoteright
ENCODING 39
DWIDTH 4 0
BBX 2 3 1 5
BITMAP
C0
C0
80
ENDCHAR
STARTCHAR underscore
ENCODING 95
DWIDTH 5 0
BBX 5 1 0 -2
BITMAP
F8
ENDCHAR
STARTCHAR j
ENCODING 106
DWIDTH 4 0
BBX 3 9 -1 -2
BITMAP
20
00
60
20
20
20
20
20
C0
ENDCHAR
STARTCHAR W
ENCODING 87
DWIDTH 6 0
BBX 7 7 0 0
BITMAP
82
82
92
92
AA
AA
44
ENDCHAR
STARTCHAR unencoded
ENCODING -1 200
DWIDTH 5 0
BBX 5 5 0 0
BITMAP
F8
F8
F8
F8
F8
ENDCHAR
STARTCHAR uni20AC
ENCODING 8364
DWIDTH 5 0
BBX 5 5 0 0
BITMAP
F8
F8
F8
F8
F8
ENDCHAR
STARTCHAR A.second
ENCODING 65
DWIDTH 5 0
BBX 5 5 0 0
BITMAP
F8
F8
F8
F8
F8
ENDCHAR
ENDFONT
)";

// Wraps glyph records in a header of five lines: the first STARTCHAR is line 6.
QByteArray fontOf(const QByteArray& glyphs, const QByteArray& chars = "1")
{
    return "STARTFONT 2.1\nFONT t\nSIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nCHARS " + chars + "\n" +
        glyphs + "ENDFONT\n";
}

// The record stops after BITMAP, so each test appends its own rows and ENDCHAR; its BBX needs
// three rows of two pixels.
const QByteArray GlyphA = "STARTCHAR A\nENCODING 65\nDWIDTH 3 0\nBBX 2 3 0 0\nBITMAP\n";

// A font as the BDF exporter writes it: every glyph w x h as `BBX w h 0
// -(h - baseline)` with `DWIDTH w 0`, rows in hex padded to whole bytes.
QByteArray writeAsBdf(const Font& font)
{
    // FONT_ASCENT is the largest baseline and FONT_DESCENT the largest depth below it over all
    // glyphs. A glyph 5 high with baseline 3 adds 2 to the descent.
    int ascent = 0;
    int descent = 0;
    for (const auto& [code, glyph] : font.glyphs) {
        ascent = qMax(ascent, int(glyph->baseline));
        descent = qMax(descent, glyph->size.height() - int(glyph->baseline));
    }
    // The bounding box is given as 255 x 255, the largest glyph, rather than computed.
    QByteArray text = "STARTFONT 2.1\nFONT round-trip\nSIZE 16 75 75\nFONTBOUNDINGBOX 255 255 0 0\n"
                      "STARTPROPERTIES 2\nFONT_ASCENT " +
        QByteArray::number(ascent) + "\nFONT_DESCENT " + QByteArray::number(descent) +
        "\nENDPROPERTIES\nCHARS " + QByteArray::number(font.glyphs.size()) + "\n";
    for (const auto& [code, glyph] : font.glyphs) {
        const int width = glyph->size.width();
        const int height = glyph->size.height();
        // DWIDTH equals the bitmap width and the y offset is -(height - baseline), so the reloaded
        // cell should match the original exactly. Height 5 with baseline 3 gives BBX w 5 0 -2.
        text += "STARTCHAR c" + QByteArray::number(code) + "\nENCODING " +
            QByteArray::number(code) + "\nSWIDTH 500 0\nDWIDTH " + QByteArray::number(width) +
            " 0\nBBX " + QByteArray::number(width) + ' ' + QByteArray::number(height) + " 0 " +
            QByteArray::number(-(height - int(glyph->baseline))) + "\nBITMAP\n";
        for (int y = 0; y < height; ++y) {
            // Each row is padded to whole bytes: a width of 9 takes 2 bytes, so 4 hex digits.
            QByteArray row((width + 7) / 8, '\0');
            for (int x = 0; x < width; ++x) {
                // Pixel x sets bit 7 - x % 8 of byte x / 8, which is BDF's most significant bit
                // first.
                if (glyph->isBitSet(x, y))
                    row[x / 8] = char(row[x / 8] | 0x80 >> (x % 8));
            }
            text += row.toHex().toUpper() + '\n';
        }
        text += "ENDCHAR\n";
    }
    return text + "ENDFONT\n";
}

// Checks what any loaded font must satisfy, whatever the input: exactly 256 glyphs, each stored
// under its own code, 1 to 255 pixels a side, and a baseline no higher than the cell.
void checkSound(const Font& font)
{
    QCOMPARE(font.glyphs.size(), std::size_t(256));
    for (const auto& [code, glyph] : font.glyphs) {
        QCOMPARE(unsigned(glyph->code), code);
        QVERIFY(glyph->size.width() >= 1 && glyph->size.width() <= 255);
        QVERIFY(glyph->size.height() >= 1 && glyph->size.height() <= 255);
        QVERIFY(glyph->baseline <= quint32(glyph->size.height()));
    }
}

} // namespace

class TestBdfFontLoader : public QObject
{
    Q_OBJECT

private slots:
    void readsGlyphs_data();
    void readsGlyphs();
    void lineEndsAndByteOrderMark_data();
    void lineEndsAndByteOrderMark();
    void pixaroFontComesBackExactly();
    void glyphWithoutBitmapTakesTheLine();
    void refusesGlyphTooLarge_data();
    void refusesGlyphTooLarge();
    void damagedAndHostileFiles_data();
    void damagedAndHostileFiles();
    void survivesMutations();
    void recognisesBdf_data();
    void recognisesBdf();
};

void TestBdfFontLoader::readsGlyphs_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected");

    // A's BBX is 5 wide but DWIDTH is 6, so the cell is 6 wide with a blank right column. The
    // padded row "5000" is read by its first byte alone.
    QTest::newRow("DWIDTH wider than BBX")
        << 65
        << "code 65, 6 x 7, baseline 7\n"
           "..#...\n.#.#..\n#...#.\n#...#.\n#####.\n#...#.\n#...#.\n";
    // BBX 4 6 0 -2 puts two rows below the baseline, so the baseline is 6 - 2 = 4 rows from the
    // top.
    QTest::newRow("negative yoff: the descender below the baseline")
        << 103
        << "code 103, 5 x 6, baseline 4\n"
           ".###.\n#..#.\n#..#.\n.###.\n...#.\n###..\n";
    // BBX 2 3 1 5 starts 5 rows above the baseline. The cell is 3 + 5 = 8 rows with baseline 8,
    // and the ink is shifted one column right.
    QTest::newRow("offset right and up: the cell reaches down to the baseline")
        << 39
        << "code 39, 4 x 8, baseline 8\n"
           ".##.\n.##.\n.#..\n....\n....\n....\n....\n....\n";
    // BBX 5 1 0 -2 lies two rows under the baseline. The cell is stretched up to the baseline,
    // giving a blank row above the ink and baseline 0.
    QTest::newRow("wholly below the baseline")
        << 95 << "code 95, 5 x 2, baseline 0\n.....\n#####\n";
    // With x offset -1 and DWIDTH 4, the cell runs from -1 to 4, so it is 5 wide. The offset -1 is
    // kept as pen metrics.
    QTest::newRow("left of the origin: the cell starts left of the pen")
        << 106
        << "code 106, 5 x 9, baseline 7, advance 4 offset -1\n"
           "..#..\n.....\n.##..\n..#..\n..#..\n..#..\n..#..\n..#..\n##...\n";
    // The cell takes the bitmap's width of 7 while the advance stays 6, which is why pen metrics
    // appear.
    QTest::newRow("wider than its advance: the cell widens, the advance stays")
        << 87
        << "code 87, 7 x 7, baseline 7, advance 6 offset 0\n"
           "#.....#\n#.....#\n#..#..#\n#..#..#\n#.#.#.#\n#.#.#.#\n.#...#.\n";
    QTest::newRow("a full-cell space")
        << 32 << "code 32, 5 x 9, baseline 7\n" + QString(".....\n").repeated(9);
    // Code 66 is not in the file, yet checkSound needs all 256. The missing code gets a blank cell
    // the size of the space, 5 x 9 with baseline 7.
    QTest::newRow("a code the file lacks: the space's cell, blank")
        << 66 << "code 66, 5 x 9, baseline 7\n" + QString(".....\n").repeated(9);
    // ENCODING -1 200 is not taken as code 200; that glyph's solid bitmap never shows up.
    QTest::newRow("ENCODING -1 is skipped, code 200 stays blank")
        << 200 << "code 200, 5 x 9, baseline 7\n" + QString(".....\n").repeated(9);
}

void TestBdfFontLoader::readsGlyphs()
{
    QFETCH(int, code);
    QFETCH(QString, expected);

    // Each data row reloads the whole Sample, so the count and name checks run once per row.
    const Loaded loaded = loadBytes(Sample);
    QVERIFY2(loaded.font, qPrintable(loaded.error));
    QVERIFY(loaded.error.isEmpty());
    checkSound(*loaded.font);
    // Space, A, g, quoteright, underscore, j and W; the second A is dropped.
    QCOMPARE(loaded.mappedCodes, 7);
    // The FONT line does not set the font's name.
    QVERIFY(loaded.font->name.isNull());
    QCOMPARE(describe(*loaded.font->getGlyph(code)), expected);
}

void TestBdfFontLoader::lineEndsAndByteOrderMark_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each variant must give the same 256 glyph descriptions as the plain Sample.
    QByteArray crlf = Sample;
    crlf.replace("\n", "\r\n");
    QTest::newRow("CR LF") << crlf;
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + Sample;
    QTest::newRow("blanks and tabs")
        << QByteArray(Sample).replace("BBX 4 6 0 -2", "BBX\t4  6 0\t-2 ");
    // chopped(1) drops the final newline, so ENDFONT is the last thing in the file.
    QTest::newRow("no line end after ENDFONT") << Sample.chopped(1);
    QTest::newRow("comment and blank line before STARTFONT") << "COMMENT made by hand\n\n" + Sample;
}

void TestBdfFontLoader::lineEndsAndByteOrderMark()
{
    QFETCH(QByteArray, bytes);
    const Loaded expected = loadBytes(Sample);
    const Loaded loaded = loadBytes(bytes);
    QVERIFY2(loaded.font, qPrintable(loaded.error));
    for (int code = 0; code < 256; ++code)
        QCOMPARE(describe(*loaded.font->getGlyph(code)), describe(*expected.font->getGlyph(code)));
}

// Sizes, baselines from 0 to the height, and glyphs as large as a glyph gets.
void TestBdfFontLoader::pixaroFontComesBackExactly()
{
    Font font;
    // A fixed seed makes the random bits the same on every run.
    std::mt19937 random(13);
    for (int code = 0; code < 256; ++code) {
        // Widths cycle over 1 to 9 and heights over 1 to 13. For code 20, 1 + 140 % 13 gives
        // height 11, and the next line gives baseline 20 % 12 = 8.
        QSize size(1 + code % 9, 1 + code * 7 % 13);
        if (code == 200)
            size = QSize(255, 3);
        if (code == 201)
            size = QSize(2, 255);
        auto* glyph = new Glyph(code, size);
        // Taking the code modulo height + 1 spreads the baselines over 0 to the full height.
        glyph->setBaseline(unsigned(code) % unsigned(size.height() + 1));
        for (int x = 0; x < size.width(); ++x) {
            for (int y = 0; y < size.height(); ++y) {
                if (random() % 3 == 0)
                    glyph->setBit(x, y);
            }
        }
        font.addGlyph(glyph);
    }
    // Set after the loop because the loop gave code 201 a baseline of 201 % 256 = 201. This one
    // tests a 255-pixel bitmap lying wholly above the baseline.
    font.getGlyph(201)->setBaseline(255);

    const Loaded loaded = loadBytes(writeAsBdf(font));
    QVERIFY2(loaded.font, qPrintable(loaded.error));
    // All 256 codes were written, so all 256 must map.
    QCOMPARE(loaded.mappedCodes, 256);
    for (int code = 0; code < 256; ++code)
        QCOMPARE(describe(*loaded.font->getGlyph(code)), describe(*font.getGlyph(code)));
}

// A space written with an empty BBX, as converters from outline fonts do: as
// tall as the font's line, and so are the blank codes.
void TestBdfFontLoader::glyphWithoutBitmapTakesTheLine()
{
    // No FONTBOUNDINGBOX, so the line height comes only from FONT_ASCENT 7 + FONT_DESCENT 2 = 9,
    // with baseline 7.
    const QByteArray bytes = "STARTFONT 2.1\nSTARTPROPERTIES 2\nFONT_ASCENT 7\nFONT_DESCENT 2\n"
                             "ENDPROPERTIES\nCHARS 3\nSTARTCHAR space\nENCODING 32\nDWIDTH 4 0\n"
                             "BBX 0 0 0 0\nBITMAP\nENDCHAR\nSTARTCHAR nbspace\nENCODING 160\n"
                             "DWIDTH 4 0\nBBX 0 0 0 0\nENDCHAR\n" +
        GlyphA + "C0\n40\n40\nENDCHAR\nENDFONT\n";
    const Loaded loaded = loadBytes(bytes);
    QVERIFY2(loaded.font, qPrintable(loaded.error));
    const QString blank = QString("....\n").repeated(9);
    QCOMPARE(describe(*loaded.font->getGlyph(' ')), "code 32, 4 x 9, baseline 7\n" + blank);
    // B is absent, and its blank cell copies the space's 4 x 9 cell.
    QCOMPARE(describe(*loaded.font->getGlyph('B')), "code 66, 4 x 9, baseline 7\n" + blank);
    // Without its BITMAP line, which an empty glyph may leave out.
    QCOMPARE(describe(*loaded.font->getGlyph(160)), "code 160, 4 x 9, baseline 7\n" + blank);
    // Space, nbspace and A; the empty glyphs still count as mapped.
    QCOMPARE(loaded.mappedCodes, 3);
    QCOMPARE(describe(*loaded.font->getGlyph('A')),
             QStringLiteral("code 65, 3 x 3, baseline 3\n"
                            "##.\n.#.\n.#.\n"));
}

void TestBdfFontLoader::refusesGlyphTooLarge_data()
{
    QTest::addColumn<QByteArray>("glyph");
    QTest::addColumn<QString>("error");

    // 300 pixels need 76 hex digits, which is 38 bytes or 304 bits, so this is refused for its
    // size rather than for its row. The smaller copy keeps the 76 digits for 255 pixels, since a
    // row longer than needed is allowed.
    QTest::newRow("bitmap too wide")
        << QByteArray("STARTCHAR wide\nENCODING 65\nDWIDTH 10 0\nBBX 300 1 0 0\nBITMAP\n" +
                      QByteArray(76, 'F') + "\nENDCHAR\n")
        << "glyph 65 \"wide\" (line 6) would be 300 x 1 pixels, more than the 255 x 255 a "
           "glyph holds";
    // The cell is as wide as the advance when that is the wider, so DWIDTH 256 makes a 256-wide
    // cell.
    QTest::newRow("advance too wide")
        << QByteArray("STARTCHAR space\nENCODING 32\nDWIDTH 256 0\nBBX 1 1 0 0\nBITMAP\n00\n"
                      "ENDCHAR\n")
        << "glyph 32 \"space\" (line 6) would be 256 x 1 pixels, more than the 255 x 255 a "
           "glyph holds";
    // The cell runs from the baseline up to the top of the bitmap: 253 + 3 = 256 rows.
    QTest::newRow("bitmap high above the baseline")
        << QByteArray("STARTCHAR degree\nENCODING 176\nDWIDTH 3 0\nBBX 3 3 0 253\nBITMAP\n"
                      "E0\nA0\nE0\nENDCHAR\n")
        << "glyph 176 \"degree\" (line 6) would be 3 x 256 pixels, more than the 255 x 255 a "
           "glyph holds";
}

void TestBdfFontLoader::refusesGlyphTooLarge()
{
    QFETCH(QByteArray, glyph);
    QFETCH(QString, error);
    const Loaded loaded = loadBytes(fontOf(glyph));
    QVERIFY(!loaded.font);
    QCOMPARE(loaded.error, error);

    // One pixel less fits.
    QByteArray smaller = glyph;
    // Only the replacement that matches the row's text has any effect; the other two leave it
    // unchanged.
    smaller.replace("BBX 300 1", "BBX 255 1")
        .replace("DWIDTH 256", "DWIDTH 255")
        .replace("0 253", "0 252");
    // Each just-fitting variant must load and still pass checkSound.
    const Loaded fits = loadBytes(fontOf(smaller));
    QVERIFY2(fits.font, qPrintable(fits.error));
    checkSound(*fits.font);
}

void TestBdfFontLoader::damagedAndHostileFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Empty: the file loads; otherwise the error, line number and all.
    QTest::addColumn<QString>("error");

    const QByteArray endA = "C0\n40\n40\nENDCHAR\n";
    QTest::newRow("empty file") << QByteArray() << "it does not begin with STARTFONT";
    QTest::newRow("text") << QByteArray("STARTFONTS are fun\n")
                          << "it does not begin with STARTFONT";
    QTest::newRow("cut before CHARS")
        << QByteArray("STARTFONT 2.1\nFONT t\n") << "the file ends after line 2, before CHARS";
    QTest::newRow("cut before ENDFONT") << fontOf(GlyphA + endA).replace("ENDFONT\n", "")
                                        << "the file ends after line 14, before ENDFONT";
    QTest::newRow("cut in the bitmap")
        << fontOf(GlyphA + "C0\n").replace("ENDFONT\n", "")
        << "the file ends after line 11, inside the bitmap of glyph 65 \"A\" (line 6)";
    // Code 900 is out of range and skipped, yet a cut inside it is still reported, naming the
    // glyph without a code.
    QTest::newRow("cut in a skipped glyph")
        << QByteArray("STARTFONT 2.1\nCHARS 1\nSTARTCHAR x\nENCODING 900\nBBX 1 1 0 0\nBITMAP\n")
        << "the file ends after line 6, inside glyph \"x\" (line 3)";
    QTest::newRow("fewer rows than the BBX")
        << fontOf(GlyphA + "C0\n40\nENDCHAR\n")
        << "line 13: glyph 65 \"A\" (line 6) has 2 bitmap rows; its BBX says 3";
    QTest::newRow("more rows than the BBX")
        << fontOf(GlyphA + "C0\n40\n40\n40\nENDCHAR\n")
        << "line 14: glyph 65 \"A\" (line 6) has more bitmap rows than its BBX's 3";
    QTest::newRow("not hex") << fontOf(GlyphA + "C0\nZZ\n40\nENDCHAR\n")
                             << "line 12: \"ZZ\" is not a bitmap row in hex digits";
    QTest::newRow("row too short")
        << fontOf("STARTCHAR A\nENCODING 65\nBBX 12 1 0 0\nBITMAP\nFF\nENDCHAR\n")
        << "line 10: the bitmap row has 2 hex digits; 12 pixels need 4";
    QTest::newRow("a line of 70,000 characters")
        << QByteArray("STARTFONT 2.1\nCOMMENT " + QByteArray(70000, 'x') + "\n")
        << "line 2: the line is longer than 65600 characters";
    QTest::newRow("a number beyond 64 bits")
        << fontOf("STARTCHAR A\nENCODING 65\nBBX 99999999999999999999 1 0 0\nBITMAP\n")
        << "line 8: \"99999999999999999999\" is not a whole number";
    QTest::newRow("a BBX of millions")
        << fontOf("STARTCHAR A\nENCODING 65\nBBX 1 5000000 0 0\nBITMAP\n")
        << "line 8: 5000000 is out of range";
    QTest::newRow("negative BBX") << fontOf("STARTCHAR A\nENCODING 65\nBBX -2 3 0 0\nBITMAP\n")
                                  << "line 8: a BBX cannot be of negative size";
    QTest::newRow("BBX short of numbers")
        << fontOf("STARTCHAR A\nENCODING 65\nBBX 2 3\nBITMAP\n") << "line 8: BBX lacks a number";
    QTest::newRow("no ENCODING") << fontOf("STARTCHAR A\nBBX 2 3 0 0\nBITMAP\n" + endA)
                                 << "line 8: glyph \"A\" (line 6) lacks ENCODING";
    QTest::newRow("no BBX") << fontOf("STARTCHAR A\nENCODING 65\nBITMAP\n" + endA)
                            << "line 8: glyph \"A\" (line 6) lacks BBX";
    QTest::newRow("no BITMAP") << fontOf("STARTCHAR A\nENCODING 65\nBBX 2 3 0 0\nENDCHAR\n")
                               << "line 9: glyph \"A\" (line 6) lacks BITMAP";
    QTest::newRow("no ENDCHAR") << fontOf("STARTCHAR x\nENCODING 900\nBBX 1 1 0 0\nBITMAP\n80\n" +
                                          GlyphA + endA)
                                << "line 11: glyph \"x\" (line 6) lacks ENDCHAR";
    QTest::newRow("glyphs before CHARS")
        << QByteArray("STARTFONT 2.1\nSTARTCHAR A\n") << "line 2: STARTCHAR comes before CHARS";
    QTest::newRow("junk between glyphs") << fontOf(GlyphA + endA + "HELLO world\n")
                                         << "line 15: \"HELLO\" where STARTCHAR or ENDFONT belongs";
    QTest::newRow("no code below 256")
        << fontOf("STARTCHAR snowman\nENCODING 9731\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n")
        << "it holds no glyph with a code from 0 to 255";
    // The explicit length 14 keeps the 0x01, 0x7F and 0xFF bytes. Each one shows as a question
    // mark in the message.
    QTest::newRow("control characters in a name")
        << fontOf(QByteArray("STARTCHAR \x01\x7f\xff\n", 14) + "BBX 1 1 0 0\nBITMAP\n")
        << "line 8: glyph \"???\" (line 6) lacks ENCODING";

    // Headers that lie cost nothing: nothing is allocated from them.
    QTest::newRow("CHARS claims two billion") << fontOf(GlyphA + endA, "2000000000") << QString();
    // Code 70000 is skipped, so its million-by-million BBX and its too-short row cause no error.
    QTest::newRow("skipped glyph of a million pixels a side")
        << fontOf("STARTCHAR big\nENCODING 70000\nBBX 1000000 1000000 0 0\nBITMAP\nFF\nENDCHAR\n" +
                  GlyphA + endA)
        << QString();
    QTest::newRow("CHARS is negative")
        << fontOf(GlyphA + endA, "-1") << "line 5: CHARS cannot be negative";
    // Bad property values are ignored here. The glyph still loads, with its height from its BBX
    // alone.
    QTest::newRow("properties that are not numbers")
        << QByteArray("STARTFONT 2.1\nSTARTPROPERTIES 2\nFONT_ASCENT many\nFONT_DESCENT -5\n"
                      "ENDPROPERTIES\nCHARS 1\n" +
                      GlyphA + endA + "ENDFONT\n")
        << QString();
}

void TestBdfFontLoader::damagedAndHostileFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const Loaded loaded = loadBytes(bytes);
    // An empty expected error means the file must load. Every case that loads holds exactly one
    // usable glyph, A.
    if (error.isEmpty()) {
        QVERIFY2(loaded.font, qPrintable(loaded.error));
        checkSound(*loaded.font);
        QCOMPARE(loaded.mappedCodes, 1);
    } else {
        QVERIFY(!loaded.font);
        QCOMPARE(loaded.error, error);
    }
}

// Thousands of damaged copies of the sample: each gives a sound font or a reason.
void TestBdfFontLoader::survivesMutations()
{
    int loadedFonts = 0;
    for (quint32 seed = 0; seed < 3000; ++seed) {
        std::mt19937 random(seed);
        QByteArray bytes = Sample;
        // Each copy gets 1 to 4 edits from its own seed, so a failure can be rerun from the
        // printed seed.
        const int edits = 1 + int(random() % 4);
        // Stopping on an empty array avoids a modulo by zero in the next line after a truncation
        // to nothing.
        for (int edit = 0; edit < edits && !bytes.isEmpty(); ++edit) {
            // The position is chosen before the kind of edit, so every kind acts at that place.
            const auto at = qsizetype(random() % quint32(bytes.size()));
            switch (random() % 5) {
            case 0:
                bytes[at] = char(random());
                break;
            case 1:
                bytes.remove(at, qsizetype(random() % 40));
                break;
            case 2:
                // Inserts a decimal number from -2147483647 to 2147483648, aimed at the number
                // parsing.
                bytes.insert(at, QByteArray::number(qint64(random()) - 0x7FFFFFFF));
                break;
            case 3:
                // Duplicates up to 199 bytes in place, which can repeat lines such as BBX or
                // ENDCHAR.
                bytes.insert(at, bytes.mid(at, qsizetype(random() % 200)));
                break;
            default:
                bytes.truncate(at);
                break;
            }
        }
        const Loaded loaded = loadBytes(bytes);
        if (loaded.font) {
            ++loadedFonts;
            checkSound(*loaded.font);
            QVERIFY(loaded.mappedCodes >= 1 && loaded.mappedCodes <= 256);
        } else {
            QVERIFY(!loaded.error.isEmpty());
        }
        // The seed is printed only once a check has failed; later seeds still run.
        if (QTest::currentTestFailed())
            qInfo("seed %u", seed);
    }
    // Only reported, not checked, since the share that loads depends on the edits.
    qInfo("%d of 3000 damaged copies still loaded", loadedFonts);
}

void TestBdfFontLoader::recognisesBdf_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<bool>("bdf");
    QTest::newRow("STARTFONT 2.1") << QByteArray("STARTFONT 2.1\n") << true;
    // A UTF-8 byte order mark before STARTFONT is accepted.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFSTARTFONT 2.1") << true;
    QTest::newRow("tab") << QByteArray("STARTFONT\t2.1") << true;
    // STARTFONT must be a whole word, followed by a blank, a tab or the end of the data, and in
    // upper case at the very start.
    QTest::newRow("longer word") << QByteArray("STARTFONTS") << false;
    QTest::newRow("lower case") << QByteArray("startfont 2.1") << false;
    QTest::newRow("leading blank") << QByteArray(" STARTFONT 2.1") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestBdfFontLoader::recognisesBdf()
{
    QFETCH(QByteArray, start);
    QFETCH(bool, bdf);
    // Works on the starting bytes alone; no buffer or file is needed.
    QCOMPARE(BdfFontLoader::looksLikeBdf(start), bdf);
}

QTEST_GUILESS_MAIN(TestBdfFontLoader)
#include "tst_bdffontloader.moc"
