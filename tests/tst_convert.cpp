// pixaro-convert as a build script runs it.
#include "GlyphPicture.h"
#include "TestFonts.h"
#include "io/FontFileReader.h"
#include "io/NativeFontLoader.h"
#include "io/NativeFontSaver.h"

#include "PixaroVersion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An exit code of -1 stands for a crash or a timeout, so a real exit code never matches it by
// chance.
struct Outcome
{
    int exitCode = -1;
    QString output;
    QString errors;
};

// Two GFX fonts in one header: Tiny, with an '!', and Wide, with an 'A'.
const QByteArray TwoFonts = R"(
const uint8_t TinyBitmaps[] PROGMEM = { 0xE8 };
const GFXglyph TinyGlyphs[] PROGMEM = { { 0, 1, 5, 3, 1, -4 } };
const GFXfont Tiny PROGMEM = { (uint8_t *)TinyBitmaps, (GFXglyph *)TinyGlyphs, 0x21, 0x21, 7 };
const uint8_t WideBitmaps[] PROGMEM = { 0xFF, 0xF0 };
const GFXglyph WideGlyphs[] PROGMEM = { { 0, 6, 2, 7, 0, -1 } };
const GFXfont Wide PROGMEM = { (uint8_t *)WideBitmaps, (GFXglyph *)WideGlyphs, 0x41, 0x41, 4 };
)";

// A plain table of numbers: its layout is not in the file.
const QByteArray Table = "static const unsigned char font5x7[] = { 0x7E, 0x11, 0x11, 0x11, 0x7E };\n";

// False on a failed open or a short write; callers wrap it in QVERIFY.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// Each test runs the converter as a separate process on files in one temporary folder, and checks
// its exit code and the exact text it writes to each stream.
class TestConvert : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void trueTypeToNativeToCompiledHeader();
    void bitmapFontsAndHeights_data();
    void bitmapFontsAndHeights();
    void digitHeight();
    void formatFromExtension_data();
    void formatFromExtension();
    void failures_data();
    void failures();
    void headerFontChosenByName();
    void flashWarnings_data();
    void flashWarnings();
    void fontNames_data();
    void fontNames();
    void listsFormats();
    void helpAndVersion();

private:
    Outcome convert(const QStringList& arguments);
    // 119 glyphs of 50 x 50 with ink, saved once.
    QString bigFont();
    // A path inside the shared folder; files written by one test stay there for later tests.
    QString file(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

// Starts the program named by the build-time PIXARO_CONVERT path with the given arguments.
Outcome TestConvert::convert(const QStringList& arguments)
{
    Outcome outcome;
    QProcess process;
    process.start(QStringLiteral(PIXARO_CONVERT), arguments);
    // After 30 s the process is killed and waited on for 5 s more. The outcome then keeps exit
    // code -1, no output, and a timeout note as its errors.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        outcome.errors = QStringLiteral("did not finish within 30 s");
        return outcome;
    }
    // A crash gives -1 rather than whatever exit code QProcess reports for it.
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    outcome.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return outcome;
}

QString TestConvert::bigFont()
{
    // Saved only when absent, so the first test that needs it pays for the save. On a failed save
    // the path comes back empty, and an argument built from it is then empty.
    const QString path = file(QStringLiteral("big.pxro"));
    if (!QFile::exists(path) && !NativeFontSaver().save(TestFonts::solidGlyphs(50, 32, 150), path))
        return QString();
    return path;
}

void TestConvert::initTestCase()
{
    // A QSKIP in initTestCase skips every test function of this object, so every test here depends
    // on the outline font being installed.
    QVERIFY(folder.isValid());
    if (!QFile::exists(TestFonts::DejaVuSans))
        QSKIP("fonts-dejavu-core is not installed");
}

void TestConvert::trueTypeToNativeToCompiledHeader()
{
    const QString native = file(QStringLiteral("DejaVuSans16.pxro"));
    const Outcome imported =
        convert({TestFonts::DejaVuSans, native, QStringLiteral("--size"), QStringLiteral("16")});
    QCOMPARE(imported.errors, QString());
    QCOMPARE(imported.exitCode, 0);
    // The reported byte count must equal the written file's size on disk.
    QCOMPARE(imported.output,
             QStringLiteral("Wrote %1: Pixaro font, 256 glyphs, %2 bytes\n")
                 .arg(native)
                 .arg(QFileInfo(native).size()));
    const auto font = NativeFontLoader().load(native);
    QVERIFY(font);
    QCOMPARE(font->name, QStringLiteral("DejaVu Sans 16"));

    const QString header = file(QStringLiteral("dejavu.h"));
    // --range 0x20-0x7e covers codes 32 to 126, which is 126 - 32 + 1 = 95 glyphs, the count the
    // line reports.
    const Outcome exported =
        convert({native, header, QStringLiteral("--format"), QStringLiteral("gfx"),
                 QStringLiteral("--range"), QStringLiteral("0x20-0x7e")});
    QCOMPARE(exported.errors, QString());
    QCOMPARE(exported.exitCode, 0);
    QVERIFY2(exported.output.startsWith(QStringLiteral("Wrote %1: GFX header, 95 glyphs, codes "
                                                       "32-126, ")
                                            .arg(header)),
             qPrintable(exported.output));
    QVERIFY(exported.output.endsWith(QStringLiteral(" bytes of flash\n")));
    // Exactly one line of output.
    QCOMPARE(exported.output.count(QLatin1Char('\n')), 1);

    REQUIRE_TOOL(avrGcc, "avr-gcc");
    const QString source = file(QStringLiteral("use.c"));
    QFile code(source);
    QVERIFY(code.open(QIODevice::WriteOnly));
    // A program that includes the header and reads a field of its font object. The compile below
    // treats warnings as errors, so any warning in the header fails the test.
    code.write(QStringLiteral("#include \"%1\"\nint main(void) { return "
                              "pgm_read_byte(&DejaVu_Sans_16.yAdvance); }\n")
                   .arg(header)
                   .toUtf8());
    code.close();
    QProcess compiler;
    compiler.start(avrGcc,
                   {QStringLiteral("-mmcu=atmega328p"), QStringLiteral("-Os"),
                    QStringLiteral("-Wall"), QStringLiteral("-Wextra"), QStringLiteral("-Werror"),
                    source, QStringLiteral("-o"), file(QStringLiteral("use.elf"))});
    QVERIFY(compiler.waitForFinished(30000));
    QVERIFY2(compiler.exitCode() == 0, compiler.readAllStandardError().constData());
}

void TestConvert::bitmapFontsAndHeights_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("options");
    // The expected start of the tool's one line; %1 is filled with the output path.
    QTest::addColumn<QString>("line"); // %1: the output file

    QTest::newRow("X11 PCF to BDF")
        << "/usr/share/fonts/X11/misc/6x13.pcf.gz" << QStringList {"--spacing", "0"}
        << "Wrote %1: BDF font, 224 glyphs with ink or a size of codes 32-255, 13 rows, ";
    QTest::newRow("console font to BDF")
        << "/usr/share/consolefonts/Lat15-Terminus20x10.psf.gz" << QStringList {"--spacing", "0"}
        << "Wrote %1: BDF font, 224 glyphs with ink or a size of codes 32-255, 20 rows, ";
    // --range 0-255 keeps all 256 codes, which is the count in the line.
    QTest::newRow("Unifont to BDF")
        << "/usr/share/unifont/unifont.hex" << QStringList {"--range", "0-255"}
        << "Wrote %1: BDF font, 256 glyphs with ink or a size of codes 0-255, 16 rows, ";
}

// The distribution's bitmap fonts convert as any other input.
void TestConvert::bitmapFontsAndHeights()
{
    QFETCH(QString, input);
    QFETCH(QStringList, options);
    QFETCH(QString, line);
    // Checked per row, since each row reads a different installed font.
    if (!QFile::exists(input))
        QSKIP("the font is not installed");
    const QString output = file(QStringLiteral("bitmap.bdf"));
    const Outcome outcome = convert(QStringList {input, output} + options);
    QCOMPARE(outcome.errors, QString());
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY2(outcome.output.startsWith(line.arg(output)), qPrintable(outcome.output));
}

// --digit-height: the digits of the header are as tall as asked, and its C
// names carry the pixel size that took.
void TestConvert::digitHeight()
{
    // An in-process read with the same measure and height gives the reference that the tool's
    // output must match glyph for glyph.
    OutlineImportOptions options;
    options.measure = OutlineImportOptions::Measure::Digits;
    options.pixelHeight = 29;
    options.keepMetrics = true;
    const FontFileReader::Result expected = FontFileReader::read(TestFonts::DejaVuSans, options);
    QVERIFY(expected.font);
    QCOMPARE(expected.measuredHeight, 29);

    const QString native = file(QStringLiteral("digits.pxro"));
    const Outcome outcome = convert(
        {TestFonts::DejaVuSans, native, QStringLiteral("--digit-height"), QStringLiteral("29")});
    QCOMPARE(outcome.errors, QString());
    QCOMPARE(outcome.exitCode, 0);
    const auto font = NativeFontLoader().load(native);
    QVERIFY(font);
    for (int code = 0; code < 256; ++code)
        QCOMPARE(picture(*font->getGlyph(code)), picture(*expected.font->getGlyph(code)));

    // Codes 48 to 58, with the same --digit-height, this time written as a GFX header.
    const QString header = file(QStringLiteral("digits.h"));
    const Outcome exported =
        convert({TestFonts::DejaVuSans, header, QStringLiteral("--format"), QStringLiteral("gfx"),
                 QStringLiteral("--range"), QStringLiteral("48-58"),
                 QStringLiteral("--digit-height"), QStringLiteral("29")});
    QCOMPARE(exported.errors, QString());
    QCOMPARE(exported.exitCode, 0);
    QFile text(header);
    QVERIFY(text.open(QIODevice::ReadOnly));
    // The C names carry the pixel size the reader settled on, expected.pixelSize, which is not
    // necessarily the 29 asked for.
    QVERIFY(text.readAll().contains(
        QStringLiteral("DejaVu_Sans_%1Bitmaps").arg(expected.pixelSize).toLatin1()));
}

void TestConvert::formatFromExtension_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("line");
    QTest::newRow("bdf") << "out.bdf" << QStringList() << "BDF font, ";
    // A .h output needs --format, because two header formats share that extension.
    QTest::newRow("pages, named") << "out.h" << QStringList {"--format", "pages", "--spacing", "0"}
                                  << "pages header, 221 glyphs, codes 32-252, 8 rows in 1 page, ";
    // The extension matches whatever its case: ".PXRO" still gives a native file.
    QTest::newRow("pxro") << "copy.PXRO" << QStringList() << "Pixaro font, 256 glyphs, ";
    // Blanks around the codes are allowed, and hex and decimal mix: " 0x41 - 90 " is codes 65 to
    // 90, 26 glyphs.
    QTest::newRow("range with blanks") << "out.bdf" << QStringList {"--range", " 0x41 - 90 "}
                                       << "BDF font, 26 glyphs with ink or a size of codes 65-90, ";
}

void TestConvert::formatFromExtension()
{
    QFETCH(QString, output);
    QFETCH(QStringList, options);
    QFETCH(QString, line);
    const Outcome outcome =
        convert(QStringList {QStringLiteral(PIXARO_DEFAULT_FONT_FILE), file(output)} + options);
    QCOMPARE(outcome.errors, QString());
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY2(outcome.output.startsWith(QStringLiteral("Wrote %1: %2").arg(file(output), line)),
             qPrintable(outcome.output));
    QVERIFY(QFile::exists(file(output)));
}

void TestConvert::failures_data()
{
    // In these rows, exit code 2 marks a complaint about the arguments, and 1 a failure while
    // reading the input or writing or fitting the output.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // The placeholders OUT, SOLID, TWO, TABLE, NOTES, CUTPSF and BIG are replaced by real paths in
    // failures().
    const QString font = QStringLiteral(PIXARO_DEFAULT_FONT_FILE);
    const QString out = QStringLiteral("OUT/out.h");
    QTest::newRow("unreadable input")
        << QStringList {"missing.ttf", out, "--format", "gfx"} << 1
        << "pixaro-convert: cannot read missing.ttf: the file does not exist";
    QTest::newRow("unknown format")
        << QStringList {font, out, "--format", "png"} << 2
        << "pixaro-convert: there is no output format \"png\"; the formats are pxro, gfx, pages, "
           "bdf";
    QTest::newRow("extension fits two formats")
        << QStringList {font, out} << 2
        << "pixaro-convert: the extension .h fits several formats (gfx, pages); choose one with "
           "--format";
    // "90-40" is refused because FIRST is above LAST.
    QTest::newRow("bad range") << QStringList {font, out, "--format", "gfx", "--range", "90-40"}
                               << 2
                               << "pixaro-convert: --range takes FIRST-LAST, two codes from 0 to "
                                  "255 with FIRST not above LAST, not \"90-40\"";
    // The range is read word by word: a sign, a third part or a missing code is no range.
    for (const char* range : {"+32-126", "32-64-126", "32-", "0x20 0x7e"})
        QTest::addRow("range \"%s\"", range)
            << QStringList {font, out, "--format", "gfx", "--range", range} << 2
            << QStringLiteral("pixaro-convert: --range takes FIRST-LAST, two codes from 0 to 255 "
                              "with FIRST not above LAST, not \"%1\"")
                   .arg(QLatin1String(range));
    // 300 does not fit a byte, so this range is refused.
    QTest::newRow("range beyond a byte")
        << QStringList {font, out, "--format", "gfx", "--range", "32-300"} << 2
        << "pixaro-convert: --range takes FIRST-LAST, two codes from 0 to 255 with FIRST not "
           "above LAST, not \"32-300\"";
    QTest::newRow("bad size")
        << QStringList {TestFonts::DejaVuSans, out, "--format", "gfx", "--size", "0"} << 2
        << "pixaro-convert: --size takes a pixel height from 1 to 255, not "
           "\"0\"";
    QTest::newRow("bad spacing") << QStringList {font, out, "--format", "gfx", "--spacing", "x"}
                                 << 2
                                 << "pixaro-convert: --spacing takes a number of columns from 0 "
                                    "to 255, not \"x\"";
    // SOLID is a font of 50-pixel solid glyphs, whose bitmap runs past the offset GFX can store.
    QTest::newRow("beyond the format's limits")
        << QStringList {"SOLID", out, "--format", "gfx"} << 1
        << "pixaro-convert: cannot export to OUT/out.h: glyph 242 (0xF2) would start at byte "
           "65730 of the bitmap, beyond the 16-bit offset limit of GFX (65535)";
    // 119 glyphs of 50 x 50: a bitmap of 37247 bytes, 38089 bytes in all.
    const QString bitmapTooLarge = QStringLiteral(
        "the array solidBitmaps takes 37247 bytes, more than the 32767 bytes avr-gcc accepts in "
        "one array");
    QTest::newRow("beyond the flash given")
        << QStringList {"BIG", out, "--format", "gfx", "--max-flash", "32768"} << 1
        << "pixaro-convert: cannot export to OUT/out.h: " + bitmapTooLarge +
            "; the font takes 38089 bytes of flash, more than the 32768 bytes of the "
            "microcontroller";
    // "256K" is enough flash, but one array is still too large, so only that sentence is reported.
    QTest::newRow("within the flash, one array too large")
        << QStringList {"BIG", out, "--format", "gfx", "--max-flash", "256K"} << 1
        << "pixaro-convert: cannot export to OUT/out.h: " + bitmapTooLarge;
    // "0x100" is read as hex, 256 bytes, the figure the message names.
    QTest::newRow("tiny flash for the default font")
        << QStringList {font, out, "--format", "pages", "--range", "32-126", "--max-flash", "0x100"}
        << 1
        << "pixaro-convert: cannot export to OUT/out.h: the font takes 488 bytes of flash, more "
           "than the 256 bytes of the microcontroller";
    QTest::newRow("bad flash size")
        << QStringList {font, out, "--format", "gfx", "--max-flash", "lots"} << 2
        << "pixaro-convert: --max-flash takes a number of bytes from 1 up, such as 32768 or 32K, "
           "not \"lots\"";
    // --max-flash is refused for a BDF output, which is not a C header.
    QTest::newRow("flash of a BDF file")
        << QStringList {font, "OUT/out.bdf", "--max-flash", "32K"} << 2
        << "pixaro-convert: --max-flash applies to C headers, not to bdf";
    QTest::newRow("flash of a native file")
        << QStringList {font, "OUT/out.pxro", "--max-flash", "32K"} << 2
        << "pixaro-convert: --max-flash applies to exports, not to .pxro files";
    // The missing subfolder makes the header export fail; the next row fails the same way for a
    // native output.
    QTest::newRow("unwritable output")
        << QStringList {font, "OUT/missing/out.h", "--format", "gfx"} << 1
        << "pixaro-convert: cannot export to OUT/missing/out.h: No such file or directory";
    QTest::newRow("unwritable native output")
        << QStringList {font, "OUT/missing/out.pxro"} << 1
        << "pixaro-convert: cannot write OUT/missing/out.pxro: No such file or directory";
    QTest::newRow("export option for a native file")
        << QStringList {font, "OUT/out.pxro", "--spacing", "2"} << 2
        << "pixaro-convert: --spacing applies to exports, not to .pxro files";
    // A file no reader takes: one sentence naming all that was tried.
    QTest::newRow("not a font")
        << QStringList {"NOTES", out, "--format", "gfx"} << 1
        << "pixaro-convert: NOTES is not a font Pixaro reads: not a Pixaro font, BDF, PCF, PSF, "
           "Unifont .hex, GFX or C font header, nor an outline font FreeType opens";
    // CUTPSF is the 1000-byte file that failures() writes.
    QTest::newRow("a damaged console font")
        << QStringList {"CUTPSF", out, "--format", "gfx"} << 1
        << "pixaro-convert: cannot read CUTPSF: it holds 1000 bytes; its 256 glyphs of 16 bytes "
           "need 4100";
    // The three height options exclude one another; any two together are refused.
    QTest::newRow("two heights")
        << QStringList {TestFonts::DejaVuSans, out, "--format", "gfx", "--size", "12",
                        "--digit-height",      "20"}
        << 2 << "pixaro-convert: give one of --size, --digit-height and --cap-height";
    QTest::newRow("digit and capital height")
        << QStringList {TestFonts::DejaVuSans, out,  "--format",       "gfx",
                        "--cap-height",        "12", "--digit-height", "20"}
        << 2 << "pixaro-convert: give one of --size, --digit-height and --cap-height";
    QTest::newRow("bad digit height")
        << QStringList {TestFonts::DejaVuSans, out, "--format", "gfx", "--digit-height", "0"} << 2
        << "pixaro-convert: --digit-height takes an ink height in pixels from 1 to 255, not \"0\"";
    QTest::newRow("a C library's name")
        << QStringList {font, out, "--format", "gfx", "--name", "clock"} << 2
        << "pixaro-convert: --name takes a C name: \"clock\" is already a name of the C and C++ "
           "standard libraries; choose another, such as \"clockFont\"";
    QTest::newRow("an Arduino core's name")
        << QStringList {font, out, "--format", "pages", "--name", "delay"} << 2
        << "pixaro-convert: --name takes a C name: \"delay\" is already a name of the Arduino "
           "core; choose another, such as \"delayFont\"";
    QTest::newRow("an avr-libc name")
        << QStringList {font, out, "--format", "gfx", "--name", "strcpy_P"} << 2
        << "pixaro-convert: --name takes a C name: \"strcpy_P\" is already a name of avr-libc; "
           "choose another, such as \"strcpy_PFont\"";
    QTest::newRow("a macro's form")
        << QStringList {font, out, "--format", "gfx", "--name", "HIGH"} << 2
        << "pixaro-convert: --name takes a C name: \"HIGH\" has no small letter, the form of "
           "the libraries' macros (HIGH, A0, PORTB); choose another, such as \"HIGHFont\"";
    QTest::newRow("reserved to the compiler")
        << QStringList {font, out, "--format", "gfx", "--name", "_font"} << 2
        << "pixaro-convert: --name takes a C name: \"_font\" starts with an underscore, which "
           "C keeps for the compiler and its library";
    QTest::newRow("no C name") << QStringList {font, out, "--format", "gfx", "--name", "5x7"} << 2
                               << "pixaro-convert: --name takes a C name: \"5x7\" is not a name "
                                  "a C compiler takes: ASCII letters, digits and underscores, not "
                                  "starting with a digit";
    // A name of only blanks counts as empty.
    QTest::newRow("an empty font name")
        << QStringList {font, "OUT/out.pxro", "--name", " "} << 2
        << "pixaro-convert: --name takes the font's name, not an empty text";
    QTest::newRow("no output") << QStringList {font} << 2
                               << "pixaro-convert: give one input and one output file (see --help)";
    QTest::newRow("unknown option")
        << QStringList {font, out, "--colour"} << 2 << "pixaro-convert: Unknown option 'colour'.";
    // TWO is the TwoFonts header, which holds Tiny and Wide.
    QTest::newRow("a header of several fonts without --font")
        << QStringList {"TWO", "OUT/out.pxro"} << 2
        << "pixaro-convert: TWO holds several fonts; choose one with --font (Tiny, Wide)";
    QTest::newRow("a font the header lacks")
        << QStringList {"TWO", out, "--format", "gfx", "--font", "Narrow"} << 2
        << "pixaro-convert: TWO holds no font named Narrow; its fonts are Tiny, Wide";
    QTest::newRow("--font for a file that is no header")
        << QStringList {font, "OUT/out.pxro", "--font", "Tiny"} << 2
        << "pixaro-convert: --font chooses a font of a C header, and " + font + " is no such header";
    QTest::newRow("a table without its layout")
        << QStringList {"TABLE", "OUT/out.pxro"} << 1
        << "pixaro-convert: cannot read TABLE: it holds a table of numbers but no font record, so "
           "its layout must be told (font5x7); the editor asks for the layout when it opens the "
           "file";
}

void TestConvert::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    // A font beyond GFX's limits, saved where the test can name it.
    const QString solid = file(QStringLiteral("solid.pxro"));
    // Saved once; later rows reuse the file.
    if (!QFile::exists(solid))
        QVERIFY(NativeFontSaver().save(TestFonts::solidFont(50), solid));
    const QString two = file(QStringLiteral("two.h"));
    QVERIFY(writeFile(two, TwoFonts));
    const QString table = file(QStringLiteral("table.c"));
    QVERIFY(writeFile(table, Table));
    const QString big = bigFont();
    const QString out = file(QStringLiteral("failures"));
    QVERIFY(QDir().mkpath(out));
    // Files that are no font, or a damaged one, beside the output folder.
    const QString notes = file(QStringLiteral("notes.txt"));
    const QString cutPsf = file(QStringLiteral("cut.psf"));
    QFile text(notes);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("12:45\n");
    text.close();
    QFile psf(cutPsf);
    QVERIFY(psf.open(QIODevice::WriteOnly));
    // 4 head bytes plus 996 zero bytes make the 1000 bytes the expected message names.
    psf.write(QByteArray::fromHex("36040010") + QByteArray(996, '\0'));
    psf.close();
    // The message needs only the placeholders that can appear in its text; TWO and TABLE are
    // replaced in it further down.
    for (QString* text : {&message}) {
        text->replace(QLatin1String("OUT"), out);
        text->replace(QLatin1String("NOTES"), notes);
        text->replace(QLatin1String("CUTPSF"), cutPsf);
    }
    for (QString& argument : arguments) {
        argument.replace(QLatin1String("OUT"), out);
        argument.replace(QLatin1String("SOLID"), solid);
        argument.replace(QLatin1String("TWO"), two);
        argument.replace(QLatin1String("TABLE"), table);
        argument.replace(QLatin1String("NOTES"), notes);
        argument.replace(QLatin1String("CUTPSF"), cutPsf);
        argument.replace(QLatin1String("BIG"), big);
    }
    message.replace(QLatin1String("TWO"), two);
    message.replace(QLatin1String("TABLE"), table);

    const Outcome outcome = convert(arguments);
    // Errors must be exactly the one message and a newline, with nothing printed on standard
    // output.
    QCOMPARE(outcome.errors, message + QLatin1Char('\n'));
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.output, QString());
    // Nothing is left behind, not even an empty file.
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The font named is read; a GFX header of it again holds only that font.
void TestConvert::headerFontChosenByName()
{
    const QString two = file(QStringLiteral("two.h"));
    QVERIFY(writeFile(two, TwoFonts));
    const QString native = file(QStringLiteral("wide.pxro"));
    // Wide is picked out of the two-font header and written as a native font.
    const Outcome converted = convert({two, native, QStringLiteral("--font"), QStringLiteral("Wide")});
    QCOMPARE(converted.errors, QString());
    QCOMPARE(converted.exitCode, 0);
    const auto font = NativeFontLoader().load(native);
    QVERIFY(font);
    const Glyph* a = font->getGlyph('A');
    // 7 and 4 are the advance and line advance written in Wide's records in TwoFonts.
    QCOMPARE(a->advance(), 7);
    QCOMPARE(font->lineAdvance, 4);
    // Counts the set pixels: 'A' must have 12, and '!' none, because only Wide was read.
    const auto inkOf = [](const Glyph* glyph) {
        int ink = 0;
        for (int x = 0; x < glyph->size.width(); ++x)
            for (int y = 0; y < glyph->size.height(); ++y)
                ink += glyph->isBitSet(x, y) ? 1 : 0;
        return ink;
    };
    QCOMPARE(inkOf(a), 12);
    QCOMPARE(inkOf(font->getGlyph('!')), 0);

    const QString header = file(QStringLiteral("tiny.h"));
    const Outcome exported = convert({two, header, QStringLiteral("--font"), QStringLiteral("Tiny"),
                                      QStringLiteral("--format"), QStringLiteral("gfx"),
                                      QStringLiteral("--spacing"), QStringLiteral("0")});
    QCOMPARE(exported.errors, QString());
    QCOMPARE(exported.exitCode, 0);
    QFile written(header);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // Named after the font it came from; its '!' as the header had it.
    QVERIFY2(text.contains("const GFXfont Tiny PROGMEM"), text.constData());
    // Tiny's '!' record comes out with the same six numbers as in TwoFonts, in padded columns.
    QVERIFY2(text.contains("{     0,   1,   5,   3,    1,   -4 }"), text.constData());
}

void TestConvert::flashWarnings_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("warnings");
    // Without --max-flash an array over the compiler's limit gives only a warning line, and the
    // exit code stays 0.
    QTest::newRow("too large for avr-gcc")
        << "BIG" << QStringList {"--format", "gfx"}
        << "pixaro-convert: warning: the array solidBitmaps takes 37247 bytes, more than the "
           "32767 bytes avr-gcc accepts in one array\n";
    QTest::newRow("pages too large for avr-gcc")
        << "BIG" << QStringList {"--format", "pages"}
        << "pixaro-convert: warning: the array solidPagesData takes 41650 bytes, more than the "
           "32767 bytes avr-gcc accepts in one array\n";
    // The default font within 32K gets no warning at all; errors must be empty.
    QTest::newRow("within the flash given")
        << "DEFAULT" << QStringList {"--format", "gfx", "--max-flash", "32K"} << "";
}

// Without --max-flash what does not fit is written with a warning, exit 0; a
// font within the flash it is given is written without a word.
void TestConvert::flashWarnings()
{
    QFETCH(QString, input);
    QFETCH(QStringList, options);
    QFETCH(QString, warnings);
    input.replace(QLatin1String("BIG"), bigFont());
    input.replace(QLatin1String("DEFAULT"), QStringLiteral(PIXARO_DEFAULT_FONT_FILE));
    const QString header = file(QStringLiteral("warned.h"));
    // Removed first so that the size check sees this run's file, not one left by an earlier row.
    QFile::remove(header);
    const Outcome outcome = convert(QStringList {input, header} + options);
    QCOMPARE(outcome.errors, warnings);
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY2(outcome.output.startsWith(QStringLiteral("Wrote %1: ").arg(header)),
             qPrintable(outcome.output));
    QVERIFY(QFileInfo(header).size() > 0);
}

// The name a converted font gets: never a file name with its extension.
void TestConvert::fontNames_data()
{
    QTest::addColumn<QString>("input"); // a file in the test's folder, or a path
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("storedName"); // in a .pxro output; null for none
    QTest::addColumn<QString>("fontObject"); // in a GFX output

    const QString none;
    QTest::newRow("outline font to .pxro: its family and size")
        << TestFonts::DejaVuSans << "dj16.pxro" << QStringList() << "DejaVu Sans 16" << none;
    QTest::newRow("outline font to .pxro, size 12")
        << TestFonts::DejaVuSans << "dj12.pxro" << QStringList {"--size", "12"} << "DejaVu Sans 12"
        << none;
    QTest::newRow("outline font, named")
        << TestFonts::DejaVuSans << "dj.pxro" << QStringList {"--name", "Dial"} << "Dial" << none;
    QTest::newRow("outline font to GFX")
        << TestFonts::DejaVuSans << "dj.h" << QStringList {"--format", "gfx", "--range", "48-57"}
        << none << "DejaVu_Sans_16";
    // Saved with a null name, so no name is stored in the copy either.
    QTest::newRow("a font named after its file stores no name")
        << "nameless.pxro" << "clock.pxro" << QStringList() << none << none;
    // The C name comes from the file's base name, "clock", with "Font" added, as the --name check
    // suggests for "clock".
    QTest::newRow("and is named after it in C")
        << "clock.pxro" << "clock.h" << QStringList {"--format", "gfx"} << none << "clockFont";
    // legacy.pxro stores "clock.pxro" as its name, and the copy ends up storing no name.
    QTest::newRow("an earlier version's file name is no name")
        << "legacy.pxro" << "copy.pxro" << QStringList() << none << none;
    // The stored "clock.pxro" is ignored: the C name comes from the file name "time", with "Font"
    // added.
    QTest::newRow("nor in C") << "time.pxro" << "out.h" << QStringList {"--format", "gfx"} << none
                              << "timeFont";
    QTest::newRow("a name of the user's stays")
        << "named.pxro" << "other.pxro" << QStringList() << "Big Clock" << none;
    // The space in "Big Clock" becomes an underscore in the C name.
    QTest::newRow("and gives the C names")
        << "named.pxro" << "other.h" << QStringList {"--format", "gfx"} << none << "Big_Clock";
    QTest::newRow("C names given")
        << "named.pxro" << "given.h" << QStringList {"--format", "gfx", "--name", "dial"} << none
        << "dial";
}

void TestConvert::fontNames()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QStringList, options);
    QFETCH(QString, storedName);
    QFETCH(QString, fontObject);

    // No name, the name an earlier version stored, a name the user gave.
    const auto nameless = TestFonts::drawnNewFont();
    // A null QString, not an empty one, so "no name" is what gets saved.
    nameless->name = QString();
    QVERIFY(NativeFontSaver().save(nameless, file(QStringLiteral("nameless.pxro"))));
    QVERIFY(NativeFontSaver().save(nameless, file(QStringLiteral("clock.pxro"))));
    const auto legacy = TestFonts::drawnNewFont();
    legacy->setName(QStringLiteral("clock.pxro"));
    QVERIFY(NativeFontSaver().save(legacy, file(QStringLiteral("legacy.pxro"))));
    QVERIFY(NativeFontSaver().save(legacy, file(QStringLiteral("time.pxro"))));
    const auto named = TestFonts::drawnNewFont();
    named->setName(QStringLiteral("Big Clock"));
    QVERIFY(NativeFontSaver().save(named, file(QStringLiteral("named.pxro"))));

    // Only rows with an absolute path read the system font; the others read files saved just
    // above.
    if (input.startsWith(QLatin1Char('/')) && !QFile::exists(input))
        QSKIP("fonts-dejavu-core is not installed");
    const QString from = input.startsWith(QLatin1Char('/')) ? input : file(input);
    const Outcome outcome = convert(QStringList {from, file(output)} + options);
    QCOMPARE(outcome.errors, QString());
    QCOMPARE(outcome.exitCode, 0);
    if (output.endsWith(QLatin1String(".pxro"))) {
        const auto written = NativeFontLoader().load(file(output));
        QVERIFY(written);
        QCOMPARE(written->name, storedName);
        // QCOMPARE treats a null and an empty QString as equal, so whether the name is null is
        // checked on its own.
        QCOMPARE(written->name.isNull(), storedName.isNull());
    } else {
        QFile header(file(output));
        QVERIFY(header.open(QIODevice::ReadOnly));
        const QByteArray text = header.readAll();
        // On a failure, the last 300 bytes of the header are printed.
        QVERIFY2(text.contains("const GFXfont " + fontObject.toLatin1() + " PROGMEM = {"),
                 text.right(300).constData());
    }
}

void TestConvert::listsFormats()
{
    const Outcome outcome = convert({QStringLiteral("--list-formats")});
    QCOMPARE(outcome.exitCode, 0);
    QStringList names;
    // The first two tab-separated fields of each line are the format name and its extension; their
    // order must match the list.
    for (const QString& line : outcome.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        names << line.section(QLatin1Char('\t'), 0, 1);
    QCOMPARE(names, (QStringList {"pxro\t.pxro", "gfx\t.h", "pages\t.h", "bdf\t.bdf"}));
}

void TestConvert::helpAndVersion()
{
    const Outcome version = convert({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.output, QStringLiteral("pixaro-convert " PIXARO_VERSION "\n"));

    const Outcome help = convert({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    // Only checks that each option and placeholder word appears somewhere in the help text.
    for (const char* option : {"--format", "--range", "--spacing", "--max-flash", "--size",
                               "--digit-height", "--cap-height", "--ink-box", "--list-formats",
                               "INPUT", "OUTPUT"})
        QVERIFY2(help.output.contains(QLatin1String(option)), option);
}

// Only processes and files are used, so no GUI application is created.
QTEST_GUILESS_MAIN(TestConvert)
#include "tst_convert.moc"
