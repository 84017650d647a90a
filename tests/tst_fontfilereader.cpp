// Font files recognised by their content, whatever their names say, packed
// with gzip or not; one sentence for a file that is no font Pixaro reads.
#include "BitmapFontTools.h"
#include "io/FontFileReader.h"
#include "io/FreetypeFontLoader.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <climits>

using namespace BitmapFontTools;

namespace {

// Outline font that initTestCase requires to exist; the outline rows, outlineOptions and
// heightOfDigitsAndCapitals all read it, and the reader maps 191 of its codes.
const QString DejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
// Console font kept gzip-packed as it lies on disk; one row reads it packed, another reads it
// after gzip has unpacked it.
const QString ConsoleFont = QStringLiteral("/usr/share/consolefonts/Lat15-Fixed16.psf.gz");
// Only the first 20000 bytes of this .hex file are used, and the reader maps 256 codes from that
// part.
const QString Unifont = QStringLiteral("/usr/share/unifont/unifont.hex");
const QString NoFont = QStringLiteral("not a Pixaro font, BDF, PCF, PSF, Unifont .hex, GFX or C "
                                      "font header, nor an outline font FreeType opens");
// Error text for content recognised as a native font whose bytes end too early.
const QString DamagedNative = QStringLiteral("it is a Pixaro font that is damaged or cut short");

// Two 3 x 3 glyphs, A (65) and B (66), one hex byte per row with the left pixel in the high bit;
// B's rows C0, E0 and C0 light 2 + 3 + 2 = 7 pixels, which readsByContent checks for BDF and PCF.
const QByteArray SmallBdf = "STARTFONT 2.1\nFONT small\nSIZE 8 75 75\nFONTBOUNDINGBOX 3 3 0 0\n"
                            "STARTPROPERTIES 2\nFONT_ASCENT 3\nFONT_DESCENT 0\nENDPROPERTIES\n"
                            "CHARS 2\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 3 0\n"
                            "BBX 3 3 0 0\nBITMAP\n40\nE0\nA0\nENDCHAR\nSTARTCHAR B\nENCODING 66\n"
                            "SWIDTH 500 0\nDWIDTH 3 0\nBBX 3 3 0 0\nBITMAP\nC0\nE0\nC0\nENDCHAR\n"
                            "ENDFONT\n";

// A native font of 256 blank 5 x 7 glyphs with only pixel (2, 0) of glyph 65 set; readsByContent
// checks that this pixel survives a round trip, showing the glyph bits were decoded and not just
// the header.
QByteArray nativeBytes()
{
    Font font;
    font.setName(QStringLiteral("small"));
    for (int code = 0; code < 256; ++code)
        font.addGlyph(new Glyph(code, QSize(5, 7)));
    font.getGlyph(65)->setBit(2, 0);
    return NativeFontSaver::encode(font);
}

// An unreadable path gives empty bytes instead of an error, so callers test the result with
// isEmpty().
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes gzip packed, unpacked by gzip itself.
QByteArray unpacked(const QByteArray& packed)
{
    // If gzip is not found the program name is empty, the process never starts, and
    // waitForFinished fails, so the result is empty.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gzip"));
    QProcess process;
    // -d -c decompresses standard input to standard output, so no temporary file is needed.
    process.start(program, {QStringLiteral("-d"), QStringLiteral("-c")});
    process.write(packed);
    // Closing stdin lets gzip see the end of its input and exit; without it, waitForFinished would
    // wait out the full 30 s.
    process.closeWriteChannel();
    return process.waitForFinished(30000) ? process.readAllStandardOutput() : QByteArray();
}

// The small BDF font compiled to PCF by the X font compiler, or nothing
// without it.
QByteArray pcfBytes(const QString& folder)
{
    // With no bdftopcf this returns empty, and initTestCase then fails with its hint.
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("bdftopcf"));
    if (compiler.isEmpty())
        return {};
    const QString bdf = folder + QStringLiteral("/small.bdf");
    const QString pcf = folder + QStringLiteral("/small.pcf");
    writeFile(bdf, SmallBdf);
    QProcess process;
    // Compiles small.bdf into small.pcf inside the test's temporary folder.
    process.start(compiler, {QStringLiteral("-o"), pcf, bdf});
    // A timeout or a nonzero exit counts as failure; kill() stops a compiler that is still running
    // before the result is dropped.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        process.kill();
        return {};
    }
    return fileBytes(pcf);
}

} // namespace

// Checks that FontFileReader picks a format from the file content rather than the name, unpacks
// gzip, reports errors in exact sentences, passes outline options through and measures digit or
// capital height.
class TestFontFileReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsByContent_data();
    void readsByContent();
    void failureMessages();
    void outlineOptions();
    void heightOfDigitsAndCapitals_data();
    void heightOfDigitsAndCapitals();
    void unreadablePaths();

private:
    // Temporary folder holding the PCF build files and the content/ subfolder used by
    // readsByContent; it is removed with the test object.
    QTemporaryDir dir;
    // Filled once in initTestCase; readsByContent_data uses it for its PCF rows, so it must be
    // compiled before the data function runs.
    QByteArray pcf;
};

// Fails at once when a required tool or font is missing, rather than letting many rows fail later.
void TestFontFileReader::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(QFile::exists(DejaVuSans), "install the Debian package fonts-dejavu-core");
    pcf = pcfBytes(dir.path());
    QVERIFY2(!pcf.isEmpty(), "bdftopcf did not run: install the Debian package xfonts-utils");
}

// mappedCodes is -1 for rows where the reader reports no count, such as native fonts and every
// failure; an empty error means the row must load.
void TestFontFileReader::readsByContent_data()
{
    using Format = FontFileReader::Format;
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Format>("format");
    QTest::addColumn<int>("mappedCodes");
    QTest::addColumn<QString>("error"); // empty: the file loads

    // Each source is read once here and shared by several rows.
    const QByteArray native = nativeBytes();
    const QByteArray dejaVu = fileBytes(DejaVuSans);
    const QByteArray consoleFont = fileBytes(ConsoleFont);
    const QByteArray unifont = fileBytes(Unifont).left(20000);
    // The console font and the .hex file have no hint message, so a missing file fails here.
    QVERIFY(!consoleFont.isEmpty() && !unifont.isEmpty());
    // Every font row gives a name that matches another format or none at all, so only the content
    // can select the reader.
    QTest::newRow("Pixaro font named .fnt")
        << QStringLiteral("font.fnt") << native << Format::Native << -1 << QString();
    QTest::newRow("Pixaro font without extension")
        << QStringLiteral("font") << native << Format::Native << -1 << QString();
    QTest::newRow("Pixaro font named .ttf")
        << QStringLiteral("font.ttf") << native << Format::Native << -1 << QString();
    QTest::newRow("Pixaro font packed by gzip")
        << QStringLiteral("font.pxro.gz") << gzipped(native) << Format::Native << -1 << QString();
    QTest::newRow("BDF named .pxro")
        << QStringLiteral("font.pxro") << SmallBdf << Format::Bdf << 2 << QString();
    // A UTF-8 byte order mark in front of the text must still be recognised as BDF.
    QTest::newRow("BDF with a byte order mark, no extension")
        << QStringLiteral("font") << "\xEF\xBB\xBF" + SmallBdf << Format::Bdf << 2 << QString();
    // FreeType takes it for BDF; so does the reader.
    QTest::newRow("BDF beginning with a comment")
        << QStringLiteral("font.pxro") << "COMMENT by hand\n" + SmallBdf << Format::Bdf << 2
        << QString();
    QTest::newRow("BDF packed by gzip")
        << QStringLiteral("font.bdf.gz") << gzipped(SmallBdf) << Format::Bdf << 2 << QString();
    // gzip writes one member per file; concatenated files are one stream.
    QTest::newRow("BDF packed in two gzip members")
        << QStringLiteral("font.gz") << gzipped(SmallBdf.left(100)) + gzipped(SmallBdf.mid(100))
        << Format::Bdf << 2 << QString();
    // Zero bytes after the last gzip member are accepted, not reported as damage.
    QTest::newRow("gzip member and trailing zeros")
        << QStringLiteral("font.gz") << gzipped(SmallBdf) + QByteArray(100, '\0') << Format::Bdf
        << 2 << QString();
    QTest::newRow("TrueType named .pxro")
        << QStringLiteral("font.pxro") << dejaVu << Format::Outline << 191 << QString();
    QTest::newRow("TrueType named .bdf")
        << QStringLiteral("font.bdf") << dejaVu << Format::Outline << 191 << QString();
    QTest::newRow("PCF named .ttf")
        << QStringLiteral("small.ttf") << pcf << Format::Pcf << 2 << QString();
    QTest::newRow("PCF packed by gzip, no extension")
        << QStringLiteral("small") << gzipped(pcf) << Format::Pcf << 2 << QString();
    // Read still packed, despite the .bin name.
    QTest::newRow("PSF packed, named .bin")
        << QStringLiteral("console.bin") << consoleFont << Format::Psf << 191 << QString();
    QTest::newRow("PSF unpacked, named .pxro")
        << QStringLiteral("console.pxro") << unpacked(consoleFont) << Format::Psf << 191
        << QString();
    QTest::newRow("Unifont .hex named .txt")
        << QStringLiteral("unifont.txt") << unifont << Format::Hex << 256 << QString();
    QTest::newRow("Unifont .hex packed by gzip")
        << QStringLiteral("unifont.hex.gz") << gzipped(unifont) << Format::Hex << 256 << QString();

    // No reader takes them: the sentence names what was tried.
    QTest::newRow("text") << QStringLiteral("notes.txt") << QByteArray("twelve o'clock\n")
                          << Format::Unknown << -1 << NoFont;
    QTest::newRow("empty file") << QStringLiteral("empty.pxro") << QByteArray() << Format::Unknown
                                << -1 << NoFont;
    QTest::newRow("PNG image") << QStringLiteral("font.png")
                               << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")
                               << Format::Unknown << -1 << NoFont;
    QTest::newRow("text packed by gzip")
        << QStringLiteral("notes.gz") << gzipped("twelve\n") << Format::Unknown << -1 << NoFont;

    // Recognised, but damaged.
    QTest::newRow("Pixaro font cut in its name")
        << QStringLiteral("cut.pxro") << native.left(7) << Format::Native << -1 << DamagedNative;
    // Drops the last 100 bytes, cutting the glyph records.
    QTest::newRow("Pixaro font cut in its records")
        << QStringLiteral("cut.pxro") << native.chopped(100) << Format::Native << -1
        << DamagedNative;
    // Removing A's third row leaves it 2 rows against a BBX of 3; the error names both the line
    // where the check fails and the line where the glyph started.
    QTest::newRow("damaged BDF")
        << QStringLiteral("damaged.bdf") << QByteArray(SmallBdf).replace("E0\nA0\n", "E0\n")
        << Format::Bdf << -1
        << QStringLiteral("line 18: glyph 65 \"A\" (line 10) has 2 bitmap rows; its BBX says 3");
    // 200 bytes keep the PCF table index but not the metrics table it points to.
    QTest::newRow("PCF cut short")
        << QStringLiteral("cut.pcf") << pcf.left(200) << Format::Pcf << -1
        << QStringLiteral("the metrics table lies beyond the end of the file");
    // Unpacking fails before any content is seen, so the format stays Unknown.
    QTest::newRow("gzip garbage") << QStringLiteral("font.pcf.gz")
                                  << QByteArray::fromHex("1f8b0800000000000003ffffffffffff")
                                  << Format::Unknown << -1
                                  << QStringLiteral("the compressed data is damaged");
    // Removing the last 30 bytes of the packed PCF ends the stream early.
    QTest::newRow("gzip cut short")
        << QStringLiteral("font.pcf.gz") << gzipped(pcf).chopped(30) << Format::Unknown << -1
        << QStringLiteral("the compressed data is cut short");
    // A small file that would unpack to more than any font: refused, not unpacked.
    const QByteArray bomb = gzipped(QByteArray(80 << 20, '\0'));
    // 80 << 20 = 83,886,080 zero bytes must pack below 200000 bytes, so the refusal is based on
    // the unpacked size, not the file size.
    QVERIFY(!bomb.isEmpty() && bomb.size() < 200000);
    QTest::newRow("zip bomb") << QStringLiteral("bomb.psf.gz") << bomb << Format::Unknown << -1
                              << QStringLiteral("it unpacks to more than 64 MB, more than any font "
                                                "file holds");
}

// Writes each row's bytes under its row's name, reads them back and compares format, error, mapped
// count and the loaded glyphs.
void TestFontFileReader::readsByContent()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(FontFileReader::Format, format);
    QFETCH(int, mappedCodes);
    QFETCH(QString, error);

    const QString path = dir.filePath(QStringLiteral("content/") + fileName);
    // Creates content/ on the first row; later rows find it already there.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("content"))));
    QVERIFY(writeFile(path, content));
    const FontFileReader::Result result = FontFileReader::read(path);
    QCOMPARE(result.format, format);
    QCOMPARE(result.error, error);
    QCOMPARE(result.mappedCodes, mappedCodes);
    // Only the NoFont sentence sets unrecognised; damaged files of a known format do not.
    QCOMPARE(result.unrecognised, error == NoFont);
    // detect() tells the same format, unless the file is too damaged to say.
    if (!error.startsWith(QStringLiteral("the compressed data")) &&
        !error.startsWith(QStringLiteral("it unpacks")))
        QCOMPARE(FontFileReader::detect(path), format);
    // On any error no font is returned, never a partial one.
    if (!error.isEmpty()) {
        QVERIFY(!result.font);
    } else {
        QVERIFY(result.font);
        // Every loaded font has 256 glyphs, even when the file maps only 2 codes.
        QCOMPARE(result.font->glyphs.size(), std::size_t(256));
        if (format == FontFileReader::Format::Native)
            QVERIFY(result.font->getGlyph(65)->isBitSet(2, 0));
        if (format == FontFileReader::Format::Bdf || format == FontFileReader::Format::Pcf)
            QCOMPARE(inkOf(*result.font->getGlyph(66)).size(), std::size_t(7));
    }
    // Removes this row's file so the folder holds only the file of the row being run.
    QFile::remove(path);
}

// What the window and the converter say when a file gives no font.
void TestFontFileReader::failureMessages()
{
    // An unrecognised result uses its own wording with the file name and ignores the template; a
    // damaged one fills %1 with the name and %2 with the error.
    FontFileReader::Result unrecognised;
    unrecognised.unrecognised = true;
    unrecognised.error = NoFont;
    QCOMPARE(FontFileReader::failureMessage(unrecognised, QStringLiteral("notes.txt"),
                                            QStringLiteral("Could not load %1: %2")),
             QStringLiteral("notes.txt is not a font Pixaro reads: ") + NoFont);
    FontFileReader::Result damaged;
    damaged.error = DamagedNative;
    QCOMPARE(FontFileReader::failureMessage(damaged, QStringLiteral("cut.pxro"),
                                            QStringLiteral("Could not load %1: %2")),
             QStringLiteral("Could not load cut.pxro: ") + DamagedNative);
}

// Open's way by default: 16 pixels high, ink boxes; the options are passed on.
void TestFontFileReader::outlineOptions()
{
    // With no options, read() must give the same glyph sizes as FreetypeFontLoader with its
    // defaults.
    const FontFileReader::Result byDefault = FontFileReader::read(DejaVuSans);
    QVERIFY(byDefault.font);
    const auto inkBoxes = FreetypeFontLoader().load(DejaVuSans);
    for (int code = 0; code < 256; ++code)
        QCOMPARE(byDefault.font->getGlyph(code)->size, inkBoxes->getGlyph(code)->size);

    // Renders only '0' to '9' at 12 pixels and keeps the font metrics, so exactly 10 codes are
    // mapped.
    OutlineImportOptions options;
    options.pixelHeight = 12;
    options.firstCode = '0';
    options.lastCode = '9';
    options.keepMetrics = true;
    const FontFileReader::Result withMetrics = FontFileReader::read(DejaVuSans, options);
    QVERIFY(withMetrics.font);
    QCOMPARE(withMetrics.mappedCodes, 10);
    // Outside the range, "A" is a blank of the space's cell, on the digits' line.
    const Glyph* zero = withMetrics.font->getGlyph('0');
    const Glyph* a = withMetrics.font->getGlyph('A');
    QCOMPARE(a->size, withMetrics.font->getGlyph(' ')->size);
    QCOMPARE(a->size.height(), zero->size.height());
    QCOMPARE(a->baseline, zero->baseline);

    // A 240-pixel request produces glyphs taller than 255 rows, so no font is returned and the
    // error states the limit.
    options.pixelHeight = 240;
    const FontFileReader::Result tooTall = FontFileReader::read(DejaVuSans, options);
    QVERIFY(!tooTall.font);
    QVERIFY2(tooTall.error.contains(QStringLiteral("more than the 255 a glyph holds")),
             qPrintable(tooTall.error));
}

// Each row renders one font with its digit or capital ink set to a given height, with and without
// kept metrics.
void TestFontFileReader::heightOfDigitsAndCapitals_data()
{
    using Measure = OutlineImportOptions::Measure;
    QTest::addColumn<QString>("file");
    QTest::addColumn<Measure>("measure");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("keepMetrics");

    const QString freeSans = QStringLiteral("/usr/share/fonts/truetype/freefont/FreeSans.ttf");
    const QString freeSerif =
        QStringLiteral("/usr/share/fonts/truetype/freefont/FreeSerifItalic.ttf");
    const QString mono = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    // The clock maker's digits.
    QTest::newRow("DejaVu Sans, digits 29") << DejaVuSans << Measure::Digits << 29 << true;
    QTest::newRow("DejaVu Sans, digits 29, ink boxes")
        << DejaVuSans << Measure::Digits << 29 << false;
    QTest::newRow("DejaVu Sans, digits 7") << DejaVuSans << Measure::Digits << 7 << true;
    QTest::newRow("DejaVu Sans, capitals 20") << DejaVuSans << Measure::Capitals << 20 << true;
    QTest::newRow("DejaVu Sans Mono, digits 12") << mono << Measure::Digits << 12 << true;
    QTest::newRow("FreeSans, digits 40") << freeSans << Measure::Digits << 40 << true;
    QTest::newRow("FreeSerif Italic, capitals 16") << freeSerif << Measure::Capitals << 16 << true;
}

// The pixel size is chosen so that the ink of the digits (0-9, top of the
// highest to bottom of the lowest) or of the flat capitals is exactly as tall
// as asked; the result tells the size it took.
void TestFontFileReader::heightOfDigitsAndCapitals()
{
    using Measure = OutlineImportOptions::Measure;
    QFETCH(QString, file);
    QFETCH(Measure, measure);
    QFETCH(int, height);
    QFETCH(bool, keepMetrics);
    // The FreeSans and FreeSerif rows are skipped rather than failed on systems without those
    // fonts.
    if (!QFile::exists(file))
        QSKIP("the font is not installed");

    OutlineImportOptions options;
    options.pixelHeight = height;
    options.measure = measure;
    options.keepMetrics = keepMetrics;
    const FontFileReader::Result result = FontFileReader::read(file, options);
    QVERIFY2(result.font, qPrintable(result.error));
    // The pixel size read() picked must exceed the measured ink height, since the font's size also
    // covers ascenders and descenders.
    QCOMPARE(result.measuredHeight, height);
    QVERIFY(result.pixelSize > height);

    // These capitals have flat tops and bottoms, so no overshoot takes part in the measurement.
    const QByteArray measured = measure == Measure::Digits ? "0123456789" : "EFHILT";
    // The loop keeps the highest and lowest inked rows across all measured glyphs; for example, a
    // top of 28 and a bottom of 0 give 28 - 0 + 1 = 29.
    int top = INT_MIN;
    int bottom = INT_MAX;
    for (const char c : measured) {
        for (const auto& [x, up] : inkOf(*result.font->getGlyph(quint8(c)))) {
            top = std::max(top, up);
            bottom = std::min(bottom, up);
        }
    }
    QCOMPARE(top - bottom + 1, height);
    // In this font the zero alone spans the full digit height.
    if (measure == Measure::Digits && file == DejaVuSans) {
        int zeroTop = INT_MIN;
        int zeroBottom = INT_MAX;
        for (const auto& [x, up] : inkOf(*result.font->getGlyph('0'))) {
            zeroTop = std::max(zeroTop, up);
            zeroBottom = std::min(zeroBottom, up);
        }
        QCOMPARE(zeroTop - zeroBottom + 1, height);
    }
    // Rendered at that size, the font is the same as asked for by its size.
    OutlineImportOptions bySize = options;
    // Rendering by the chosen pixel size must give identical ink for all 256 glyphs, and this kind
    // of read reports a measured height of 0.
    bySize.measure = Measure::PixelSize;
    bySize.pixelHeight = result.pixelSize;
    const FontFileReader::Result same = FontFileReader::read(file, bySize);
    QVERIFY(same.font);
    QCOMPARE(same.pixelSize, result.pixelSize);
    QCOMPARE(same.measuredHeight, 0);
    for (int code = 0; code < 256; ++code)
        QCOMPARE(inkOf(*same.font->getGlyph(code)), inkOf(*result.font->getGlyph(code)));
}

// A missing path and a folder each give their own sentence, not the NoFont one.
void TestFontFileReader::unreadablePaths()
{
    const FontFileReader::Result missing = FontFileReader::read(dir.filePath("missing.ttf"));
    QVERIFY(!missing.font);
    QCOMPARE(missing.error, QStringLiteral("the file does not exist"));
    const FontFileReader::Result folder = FontFileReader::read(dir.path());
    QVERIFY(!folder.font);
    QCOMPARE(folder.error, QStringLiteral("it is a folder, not a font file"));
    // detect() reports no format for a path it cannot open.
    QCOMPARE(FontFileReader::detect(dir.filePath("missing.ttf")), FontFileReader::Format::Unknown);
}

// The reader creates no widgets, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestFontFileReader)
#include "tst_fontfilereader.moc"
