// Exported headers as a firmware uses them: compiled by avr-gcc with every
// warning an error, then run on a simulated ATmega328P that reads every glyph
// from flash as a display driver does and prints it on simavr's console.
#include "ProcessRun.h"
#include "TestFonts.h"
#include "export/CIdentifier.h"
#include "export/FlashBudget.h"
#include "export/FontExporter.h"
#include "io/NativeFontLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace TestFonts;

Q_DECLARE_METATYPE(boost::shared_ptr<Font>)

namespace {

const QStringList WarningFlags = {QStringLiteral("-mmcu=atmega328p"), QStringLiteral("-Os"),
                                  QStringLiteral("-Wall"), QStringLiteral("-Wextra"),
                                  QStringLiteral("-Werror")};

// The driver's own definition of the GFX records, as its gfxfont.h has it.
QByteArray driverGfxFont()
{
    QFile file(QStringLiteral(PIXARO_TEST_AVR_DIR "/gfxfont.h"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Run = ProcessRun;

Run run(const QString& program, const QStringList& arguments, int deadline = 30000)
{
    return ProcessRun::of(program, arguments, deadline);
}

QRect inkBox(const Glyph& glyph)
{
    QRect box;
    for (int x = 0; x < glyph.size.width(); ++x)
        for (int y = 0; y < glyph.size.height(); ++y)
            if (glyph.isBitSet(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

char pixel(const Glyph& glyph, int x, int y)
{
    return glyph.isValidCoordinate(x, y) && glyph.isBitSet(x, y) ? '#' : '.';
}

// What the GFX firmware must print for the font: each glyph placed at a
// cursor whose row is the last one above the baseline, in the rows any glyph
// reaches.
QStringList expectedGfx(const Font& font, int first, int last, int spacing)
{
    int top = 0, bottom = 0, tallest = 0;
    for (int code = first; code <= last; ++code) {
        const Glyph& glyph = *font.getGlyph(code);
        tallest = std::max(tallest, glyph.size.height());
        const QRect box = inkBox(glyph);
        if (box.isEmpty())
            continue;
        top = std::min(top, box.top() + 1 - int(glyph.baseline));
        bottom = std::max(bottom, box.bottom() + 2 - int(glyph.baseline));
    }
    QStringList lines {QStringLiteral("F %1 %2 %3").arg(top).arg(bottom).arg(tallest + 1)};
    for (int code = first; code <= last; ++code) {
        const Glyph& glyph = *font.getGlyph(code);
        const int advance = glyph.advance() + spacing;
        // Pen columns: the ink's, and those the pen steps over.
        const QRect box = inkBox(glyph).translated(glyph.offset(), 0);
        const int left = box.isEmpty() ? 0 : std::min(0, box.left());
        const int right = box.isEmpty() ? advance : std::max(advance, box.right() + 1);
        lines << QStringLiteral("C %1 %2 %3").arg(code).arg(advance).arg(left);
        for (int y = top; y < bottom; ++y) {
            QString row;
            for (int x = left; x < right; ++x)
                row += QLatin1Char(pixel(glyph, x - glyph.offset(), y - 1 + int(glyph.baseline)));
            lines << row;
        }
    }
    return lines;
}

// What the pages firmware must print: every glyph in the common cell, its
// baseline on the font's.
QStringList expectedPages(const Font& font, int first, int last, int spacing)
{
    int above = 0, below = 0;
    for (int code = first; code <= last; ++code) {
        const Glyph& glyph = *font.getGlyph(code);
        above = std::max(above, int(glyph.baseline));
        below = std::max(below, glyph.size.height() - int(glyph.baseline));
    }
    QStringList lines {QStringLiteral("F %1 %2").arg(above + below).arg(above)};
    for (int code = first; code <= last; ++code) {
        const Glyph& glyph = *font.getGlyph(code);
        // The layout has no offsets: ink beyond the advance moves inside it
        // when it fits there, and widens the cell when it does not.
        int width = glyph.advance();
        int shift = glyph.offset();
        const QRect box = inkBox(glyph).translated(glyph.offset(), 0);
        if (box.width() > width) {
            width = box.width();
            shift -= box.left();
        } else if (!box.isEmpty() && box.left() < 0) {
            shift -= box.left();
        } else if (!box.isEmpty() && box.right() >= width) {
            shift -= box.right() + 1 - width;
        }
        const int advance = width + spacing;
        lines << QStringLiteral("C %1 %2").arg(code).arg(advance);
        for (int row = 0; row < above + below; ++row) {
            QString text;
            for (int x = 0; x < advance; ++x)
                text += QLatin1Char(pixel(glyph, x - shift, row - above + int(glyph.baseline)));
            lines << text;
        }
    }
    return lines;
}

int lastInkCode(const Font& font)
{
    int last = -1;
    for (const auto& entry : font.glyphs) {
        if (!inkBox(*entry.second).isEmpty())
            last = int(entry.first);
    }
    return last;
}

} // namespace

class TestAvrExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firmwareReadsEveryGlyph_data();
    void firmwareReadsEveryGlyph();
    void largestArrayAsTheCompilerSeesIt_data();
    void largestArrayAsTheCompilerSeesIt();
    void libraryNamesCompile_data();
    void libraryNamesCompile();

private:
    QTemporaryDir folder;
};

void TestAvrExport::initTestCase()
{
    QVERIFY(folder.isValid());
}

void TestAvrExport::firmwareReadsEveryGlyph_data()
{
    QTest::addColumn<boost::shared_ptr<Font>>("font");
    QTest::addColumn<QString>("format");

    const auto defaultFont = NativeFontLoader().load(QStringLiteral(PIXARO_DEFAULT_FONT_FILE));
    const auto drawn = drawnNewFont();
    const auto outline = dejaVuSans16();
    // Cells of the face's advance and line: glyphs whose ink hangs outside
    // their advance ("j", "f") carry their pen metrics into the header.
    OutlineImportOptions metrics;
    metrics.keepMetrics = true;
    const auto kept = FontFileReader::read(DejaVuSans, metrics).font;
    for (const char* format : {"gfx", "pages"}) {
        QTest::addRow("default 5x7, %s", format) << defaultFont << QString::fromLatin1(format);
        QTest::addRow("drawn new font, %s", format) << drawn << QString::fromLatin1(format);
        QTest::addRow("DejaVu Sans 16 px, %s", format) << outline << QString::fromLatin1(format);
        QTest::addRow("DejaVu Sans 16 px with its metrics, %s", format)
            << kept << QString::fromLatin1(format);
    }
}

void TestAvrExport::firmwareReadsEveryGlyph()
{
    QFETCH(boost::shared_ptr<Font>, font);
    QFETCH(QString, format);
    QVERIFY2(font, "the font could not be read (is fonts-dejavu-core installed?)");
    REQUIRE_TOOL(avrGcc, "avr-gcc");
    REQUIRE_TOOL(avrGxx, "avr-g++");
    REQUIRE_TOOL(avrNm, "avr-nm");
    REQUIRE_TOOL(simavr, "simavr");
    const QString simavrInclude = QStringLiteral(PIXARO_SIMAVR_INCLUDE_DIR);
    if (!QFile::exists(simavrInclude + QStringLiteral("/avr/avr_mcu_section.h"))) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("libsimavr-dev is not installed (scripts/common.sh installs it)");
        QSKIP("libsimavr-dev is not installed (scripts/common.sh installs it)");
    }

    const bool gfx = format == QLatin1String("gfx");
    const QString stem = CIdentifier::fromFontName(font->name);
    const QString fontObject = gfx ? stem : stem + QStringLiteral("Pages");
    const QString header = folder.filePath(stem + QLatin1Char('-') + format + QStringLiteral(".h"));
    const ExportResult exported = FontExporter::write(*font, format, header, ExportOptions());
    QVERIFY2(exported.ok(), qPrintable(exported.error));

    // As C, in the firmware below, and as C++ (Arduino sketches), the GFX
    // header next to the driver's own record definitions.
    const QString cxx = folder.filePath(QStringLiteral("sketch.cpp"));
    {
        QFile file(cxx);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (gfx)
            file.write(driverGfxFont());
        file.write(QStringLiteral("#include \"%1\"\nconst void *font() { return &%2; }\n")
                       .arg(header, fontObject)
                       .toUtf8());
    }
    const Run cxxBuild = run(avrGxx,
                             WarningFlags +
                                 QStringList {QStringLiteral("-c"), cxx, QStringLiteral("-o"),
                                              cxx + QStringLiteral(".o")});
    QVERIFY2(cxxBuild.finished && cxxBuild.exitCode == 0, qPrintable(cxxBuild.errors));

    const QString firmware = folder.filePath(QStringLiteral("firmware.elf"));
    const QString source = QStringLiteral(PIXARO_TEST_AVR_DIR) +
        (gfx ? QStringLiteral("/gfxdump.c") : QStringLiteral("/pagesdump.c"));
    const Run build =
        run(avrGcc,
            WarningFlags +
                QStringList {
                    QStringLiteral("-DF_CPU=16000000UL"), QStringLiteral("-I") + simavrInclude,
                    QStringLiteral("-DFONT_HEADER=\"%1\"").arg(header),
                    QStringLiteral("-DFONT=") + fontObject, source, QStringLiteral("-o"), firmware,
                    // Keeps the simulator's console record where simavr looks for it.
                    QStringLiteral("-Wl,--undefined=_mmcu,--section-start=.mmcu=0x910000")});
    QVERIFY2(build.finished && build.exitCode == 0, qPrintable(build.errors));

    // The flash the export said it takes is what the linker placed.
    const Run symbols = run(avrNm, {QStringLiteral("-S"), firmware});
    QVERIFY2(symbols.finished && symbols.exitCode == 0, qPrintable(symbols.errors));
    qint64 flash = 0;
    qint64 largest = 0;
    QString largestName;
    for (const QString& line : symbols.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() == 4 && fields.at(3).startsWith(stem)) {
            const qint64 size = fields.at(1).toLongLong(nullptr, 16);
            flash += size;
            if (size > largest) {
                largest = size;
                largestName = fields.at(3);
            }
        }
    }
    QCOMPARE(flash, exported.flashBytes);
    // And so is the largest array.
    QCOMPARE(largest, exported.largestArrayBytes);
    QCOMPARE(largestName, exported.largestArray);

    // A hung firmware fails here instead of hanging the test.
    const Run simulation = run(simavr, {firmware}, 20000);
    QVERIFY2(simulation.finished, qPrintable(simulation.errors));
    QCOMPARE(simulation.exitCode, 0);
    const QStringList printed = simulation.consoleLines();

    const int first = 32;
    const int last = lastInkCode(*font);
    const QStringList expected =
        gfx ? expectedGfx(*font, first, last, 1) : expectedPages(*font, first, last, 1);
    QVERIFY(!printed.isEmpty());
    QCOMPARE(printed.first(), expected.first());
    // Glyph by glyph, so that a difference names its code.
    int at = 1;
    while (at < expected.size()) {
        int end = at + 1;
        while (end < expected.size() && !expected.at(end).startsWith(QLatin1Char('C')))
            ++end;
        const QString want = expected.mid(at, end - at).join(QLatin1Char('\n'));
        const QString got = printed.mid(at, end - at).join(QLatin1Char('\n'));
        QVERIFY2(got == want,
                 qPrintable(QStringLiteral("printed:\n%1\nexpected:\n%2").arg(got, want)));
        at = end;
    }
    QCOMPARE(printed.size(), expected.size());
}

void TestAvrExport::largestArrayAsTheCompilerSeesIt_data()
{
    QTest::addColumn<QSize>("lastGlyph");
    QTest::addColumn<qint64>("bitmapBytes");
    // 104 glyphs of 50 x 50 take 313 bytes each, 32552 in all; the last
    // glyph brings the bitmap to the limit or one byte beyond.
    QTest::newRow("32767 bytes") << QSize(40, 43) << qint64(32767);
    QTest::newRow("32768 bytes") << QSize(36, 48) << qint64(32768);
}

// The warning says what avr-gcc does: an array of 32767 bytes compiles, one
// byte more does not.
void TestAvrExport::largestArrayAsTheCompilerSeesIt()
{
    QFETCH(QSize, lastGlyph);
    QFETCH(qint64, bitmapBytes);
    REQUIRE_TOOL(avrGcc, "avr-gcc");
    const auto font = solidGlyphs(50, 32, 135);
    Glyph* last = font->getGlyph(136);
    last->setSize(lastGlyph);
    for (int x = 0; x < lastGlyph.width(); ++x)
        for (int y = 0; y < lastGlyph.height(); ++y)
            last->setBit(x, y);

    const QString header = folder.filePath(QStringLiteral("limit.h"));
    ExportOptions options;
    options.flashLimit = 256 * 1024;
    const ExportResult exported =
        FontExporter::write(*font, QStringLiteral("gfx"), header, options);
    QVERIFY2(exported.ok(), qPrintable(exported.error));
    QCOMPARE(exported.largestArray, QStringLiteral("solidBitmaps"));
    QCOMPARE(exported.largestArrayBytes, bitmapBytes);
    const bool fits = bitmapBytes <= FlashBudget::LargestAvrArray;
    QCOMPARE(exported.warnings.isEmpty(), fits);

    const QString source = folder.filePath(QStringLiteral("limit.c"));
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("#include \"%1\"\nconst void *font(void) { return &solid; }\n")
                       .arg(header)
                       .toUtf8());
    }
    const Run build =
        run(avrGcc,
            {QStringLiteral("-mmcu=atmega2560"), QStringLiteral("-Os"), QStringLiteral("-c"),
             source, QStringLiteral("-o"), source + QStringLiteral(".o")});
    QVERIFY2(build.finished, qPrintable(build.errors));
    QVERIFY2((build.exitCode == 0) == fits, qPrintable(build.errors));
    if (!fits)
        QVERIFY2(build.errors.contains(QStringLiteral("solidBitmaps")), qPrintable(build.errors));
}

void TestAvrExport::libraryNamesCompile_data()
{
    QTest::addColumn<QString>("name");
    // Fonts named as functions, objects, types and macros of the C library,
    // avr-libc and the Arduino core, as users name clock and dial fonts.
    for (const char* name :
         {"clock", "time", "delay", "abs", "random", "Serial", "main", "millis", "index", "div",
          "round", "min", "String", "byte", "word", "errno", "stdin", "exit", "yield", "loop",
          "setup", "tone", "map", "HIGH", "A0", "PORTB", "LED_BUILTIN", "PI", "clock.pxro",
          "delay.ttf", "Serial 16"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Both headers of a font named after a library's name compile in one
// translation unit with <time.h>, <stdlib.h>, <string.h>, <avr/pgmspace.h>
// and, as a sketch, Arduino.h: as C with avr-gcc and as C++ with avr-g++.
void TestAvrExport::libraryNamesCompile()
{
    QFETCH(QString, name);
    REQUIRE_TOOL(avrGcc, "avr-gcc");
    REQUIRE_TOOL(avrGxx, "avr-g++");

    auto font = drawnNewFont();
    font->setName(name);
    QTemporaryDir here(folder.filePath(QStringLiteral("names-XXXXXX")));
    QVERIFY(here.isValid());
    for (const char* format : {"gfx", "pages"}) {
        const ExportResult exported =
            FontExporter::write(*font, QLatin1String(format),
                                here.filePath(QLatin1String(format) + QStringLiteral(".h")),
                                ExportOptions());
        QVERIFY2(exported.ok(), qPrintable(exported.error));
    }
    const QByteArray includes = "#include <time.h>\n#include <stdlib.h>\n#include <string.h>\n"
                                "#include <math.h>\n#include <avr/pgmspace.h>\n";
    const QByteArray headers = "#include \"gfx.h\"\n#include \"pages.h\"\n";
    const QString core = QStringLiteral(PIXARO_ARDUINO_CORE_DIR);
    const bool arduino = !core.isEmpty() && QFile::exists(core + QStringLiteral("/Arduino.h"));
    if (!arduino && qEnvironmentVariableIsSet("CI"))
        QFAIL("arduino-core-avr is not installed (scripts/common.sh installs it)");

    struct Build
    {
        QString compiler;
        QString file;
        QByteArray code;
        QStringList flags;
    };
    const QStringList common = WarningFlags + QStringList {QStringLiteral("-DF_CPU=16000000L")};
    QList<Build> builds {
        {avrGcc, QStringLiteral("firmware.c"), includes + headers, common},
        {avrGxx, QStringLiteral("firmware.cpp"), includes + headers, common},
    };
    if (arduino) {
        // As the Arduino IDE builds a sketch for an Uno.
        builds.append({avrGxx, QStringLiteral("sketch.cpp"),
                       includes + "#include <Arduino.h>\n" + headers +
                           "void setup() { }\nvoid loop() { }\n",
                       common + QStringList {QStringLiteral("-std=gnu++11"),
                                             QStringLiteral("-DARDUINO=10807"),
                                             QStringLiteral("-DARDUINO_AVR_UNO"),
                                             QStringLiteral("-DARDUINO_ARCH_AVR"),
                                             QStringLiteral("-I") + core,
                                             QStringLiteral("-I") + core +
                                                 QStringLiteral("/../../variants/standard")}});
    }
    for (const Build& build : std::as_const(builds)) {
        QFile source(here.filePath(build.file));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(build.code);
        source.close();
        const Run compiled = run(build.compiler,
                                 build.flags +
                                     QStringList {QStringLiteral("-c"), source.fileName(),
                                                  QStringLiteral("-o"),
                                                  source.fileName() + QStringLiteral(".o")});
        QVERIFY2(compiled.finished && compiled.exitCode == 0,
                 qPrintable(build.file + QStringLiteral(": ") + compiled.errors));
    }
}

QTEST_GUILESS_MAIN(TestAvrExport)
#include "tst_avrexport.moc"
