// pixaro-convert as a build script runs it.
#include "TestFonts.h"
#include "io/NativeFontLoader.h"
#include "io/NativeFontSaver.h"

#include "PixaroVersion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Outcome
{
    int exitCode = -1;
    QString output;
    QString errors;
};

} // namespace

class TestConvert : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void trueTypeToNativeToCompiledHeader();
    void formatFromExtension_data();
    void formatFromExtension();
    void failures_data();
    void failures();
    void flashWarnings_data();
    void flashWarnings();
    void listsFormats();
    void helpAndVersion();

private:
    Outcome convert(const QStringList& arguments);
    // 119 glyphs of 50 x 50 with ink, saved once.
    QString bigFont();
    QString file(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

Outcome TestConvert::convert(const QStringList& arguments)
{
    Outcome outcome;
    QProcess process;
    process.start(QStringLiteral(PIXARO_CONVERT), arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        outcome.errors = QStringLiteral("did not finish within 30 s");
        return outcome;
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    outcome.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return outcome;
}

QString TestConvert::bigFont()
{
    const QString path = file(QStringLiteral("big.pxro"));
    if (!QFile::exists(path) && !NativeFontSaver().save(TestFonts::solidGlyphs(50, 32, 150), path))
        return QString();
    return path;
}

void TestConvert::initTestCase()
{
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
    QCOMPARE(imported.output,
             QStringLiteral("Wrote %1: Pixaro font, 256 glyphs, %2 bytes\n")
                 .arg(native)
                 .arg(QFileInfo(native).size()));
    const auto font = NativeFontLoader().load(native);
    QVERIFY(font);
    QCOMPARE(font->name, QStringLiteral("DejaVuSans16.pxro"));

    const QString header = file(QStringLiteral("dejavu.h"));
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
    QCOMPARE(exported.output.count(QLatin1Char('\n')), 1);

    REQUIRE_TOOL(avrGcc, "avr-gcc");
    const QString source = file(QStringLiteral("use.c"));
    QFile code(source);
    QVERIFY(code.open(QIODevice::WriteOnly));
    code.write(QStringLiteral("#include \"%1\"\nint main(void) { return "
                              "pgm_read_byte(&DejaVuSans16.yAdvance); }\n")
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

void TestConvert::formatFromExtension_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("line");
    QTest::newRow("bdf") << "out.bdf" << QStringList() << "BDF font, ";
    QTest::newRow("pages, named") << "out.h" << QStringList {"--format", "pages", "--spacing", "0"}
                                  << "pages header, 221 glyphs, codes 32-252, 8 rows in 1 page, ";
    QTest::newRow("pxro") << "copy.PXRO" << QStringList() << "Pixaro font, 256 glyphs, ";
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
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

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
    QTest::newRow("bad range") << QStringList {font, out, "--format", "gfx", "--range", "90-40"}
                               << 2
                               << "pixaro-convert: --range takes FIRST-LAST, two codes from 0 to "
                                  "255 with FIRST not above LAST, not \"90-40\"";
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
    QTest::newRow("within the flash, one array too large")
        << QStringList {"BIG", out, "--format", "gfx", "--max-flash", "256K"} << 1
        << "pixaro-convert: cannot export to OUT/out.h: " + bitmapTooLarge;
    QTest::newRow("tiny flash for the default font")
        << QStringList {font, out, "--format", "pages", "--range", "32-126", "--max-flash", "0x100"}
        << 1
        << "pixaro-convert: cannot export to OUT/out.h: the font takes 488 bytes of flash, more "
           "than the 256 bytes of the microcontroller";
    QTest::newRow("bad flash size")
        << QStringList {font, out, "--format", "gfx", "--max-flash", "lots"} << 2
        << "pixaro-convert: --max-flash takes a number of bytes from 1 up, such as 32768 or 32K, "
           "not \"lots\"";
    QTest::newRow("flash of a BDF file")
        << QStringList {font, "OUT/out.bdf", "--max-flash", "32K"} << 2
        << "pixaro-convert: --max-flash applies to C headers, not to bdf";
    QTest::newRow("flash of a native file")
        << QStringList {font, "OUT/out.pxro", "--max-flash", "32K"} << 2
        << "pixaro-convert: --max-flash applies to exports, not to .pxro files";
    QTest::newRow("unwritable output")
        << QStringList {font, "OUT/missing/out.h", "--format", "gfx"} << 1
        << "pixaro-convert: cannot export to OUT/missing/out.h: No such file or directory";
    QTest::newRow("unwritable native output")
        << QStringList {font, "OUT/missing/out.pxro"} << 1
        << "pixaro-convert: cannot write OUT/missing/out.pxro: No such file or directory";
    QTest::newRow("export option for a native file")
        << QStringList {font, "OUT/out.pxro", "--spacing", "2"} << 2
        << "pixaro-convert: --spacing applies to exports, not to .pxro files";
    QTest::newRow("no output") << QStringList {font} << 2
                               << "pixaro-convert: give one input and one output file (see --help)";
    QTest::newRow("unknown option")
        << QStringList {font, out, "--colour"} << 2 << "pixaro-convert: Unknown option 'colour'.";
}

void TestConvert::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    // A font beyond GFX's limits, saved where the test can name it.
    const QString solid = file(QStringLiteral("solid.pxro"));
    if (!QFile::exists(solid))
        QVERIFY(NativeFontSaver().save(TestFonts::solidFont(50), solid));
    const QString big = bigFont();
    const QString out = file(QStringLiteral("failures"));
    QVERIFY(QDir().mkpath(out));
    for (QString& argument : arguments) {
        argument.replace(QLatin1String("OUT"), out);
        argument.replace(QLatin1String("SOLID"), solid);
        argument.replace(QLatin1String("BIG"), big);
    }
    message.replace(QLatin1String("OUT"), out);

    const Outcome outcome = convert(arguments);
    QCOMPARE(outcome.errors, message + QLatin1Char('\n'));
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.output, QString());
    // Nothing is left behind, not even an empty file.
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestConvert::flashWarnings_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("warnings");
    QTest::newRow("too large for avr-gcc")
        << "BIG" << QStringList {"--format", "gfx"}
        << "pixaro-convert: warning: the array solidBitmaps takes 37247 bytes, more than the "
           "32767 bytes avr-gcc accepts in one array\n";
    QTest::newRow("pages too large for avr-gcc")
        << "BIG" << QStringList {"--format", "pages"}
        << "pixaro-convert: warning: the array solidPagesData takes 41650 bytes, more than the "
           "32767 bytes avr-gcc accepts in one array\n";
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
    QFile::remove(header);
    const Outcome outcome = convert(QStringList {input, header} + options);
    QCOMPARE(outcome.errors, warnings);
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY2(outcome.output.startsWith(QStringLiteral("Wrote %1: ").arg(header)),
             qPrintable(outcome.output));
    QVERIFY(QFileInfo(header).size() > 0);
}

void TestConvert::listsFormats()
{
    const Outcome outcome = convert({QStringLiteral("--list-formats")});
    QCOMPARE(outcome.exitCode, 0);
    QStringList names;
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
    for (const char* option : {"--format", "--range", "--spacing", "--max-flash", "--size",
                               "--ink-box", "--list-formats", "INPUT", "OUTPUT"})
        QVERIFY2(help.output.contains(QLatin1String(option)), option);
}

QTEST_GUILESS_MAIN(TestConvert)
#include "tst_convert.moc"
