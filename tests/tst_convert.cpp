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
    void fontNames_data();
    void fontNames();
    void listsFormats();
    void helpAndVersion();

private:
    Outcome convert(const QStringList& arguments);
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
    QCOMPARE(font->name, QStringLiteral("DejaVu Sans 16"));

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
    QTest::newRow("unwritable output")
        << QStringList {font, "OUT/missing/out.h", "--format", "gfx"} << 1
        << "pixaro-convert: cannot export to OUT/missing/out.h: No such file or directory";
    QTest::newRow("unwritable native output")
        << QStringList {font, "OUT/missing/out.pxro"} << 1
        << "pixaro-convert: cannot write OUT/missing/out.pxro: No such file or directory";
    QTest::newRow("export option for a native file")
        << QStringList {font, "OUT/out.pxro", "--spacing", "2"} << 2
        << "pixaro-convert: --spacing applies to exports, not to .pxro files";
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
    QTest::newRow("an empty font name")
        << QStringList {font, "OUT/out.pxro", "--name", " "} << 2
        << "pixaro-convert: --name takes the font's name, not an empty text";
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
    const QString out = file(QStringLiteral("failures"));
    QVERIFY(QDir().mkpath(out));
    for (QString& argument : arguments) {
        argument.replace(QLatin1String("OUT"), out);
        argument.replace(QLatin1String("SOLID"), solid);
    }
    message.replace(QLatin1String("OUT"), out);

    const Outcome outcome = convert(arguments);
    QCOMPARE(outcome.errors, message + QLatin1Char('\n'));
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.output, QString());
    // Nothing is left behind, not even an empty file.
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList());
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
    QTest::newRow("a font named after its file stores no name")
        << "nameless.pxro" << "clock.pxro" << QStringList() << none << none;
    QTest::newRow("and is named after it in C")
        << "clock.pxro" << "clock.h" << QStringList {"--format", "gfx"} << none << "clockFont";
    QTest::newRow("an earlier version's file name is no name")
        << "legacy.pxro" << "copy.pxro" << QStringList() << none << none;
    QTest::newRow("nor in C") << "time.pxro" << "out.h" << QStringList {"--format", "gfx"} << none
                              << "timeFont";
    QTest::newRow("a name of the user's stays")
        << "named.pxro" << "other.pxro" << QStringList() << "Big Clock" << none;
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
        QCOMPARE(written->name.isNull(), storedName.isNull());
    } else {
        QFile header(file(output));
        QVERIFY(header.open(QIODevice::ReadOnly));
        const QByteArray text = header.readAll();
        QVERIFY2(text.contains("const GFXfont " + fontObject.toLatin1() + " PROGMEM = {"),
                 text.right(300).constData());
    }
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
    for (const char* option : {"--format", "--range", "--spacing", "--size", "--ink-box",
                               "--list-formats", "INPUT", "OUTPUT"})
        QVERIFY2(help.output.contains(QLatin1String(option)), option);
}

QTEST_GUILESS_MAIN(TestConvert)
#include "tst_convert.moc"
