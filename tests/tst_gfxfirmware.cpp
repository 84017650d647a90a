// GFX fonts as a firmware draws them: headers made by the common
// converter's rule (tests/GfxConverter.h, on FreeType), opened by Pixaro and
// exported again, drawn with Adafruit GFX's rule into a frame buffer on a
// simulated ATmega328P (tests/avr/gfxtext.c); and Pixaro's own conversion
// of an outline font beside the converter's, on the same baseline row.
#include "GfxConverter.h"
#include "TestFonts.h"
#include "export/ExportOptions.h"
#include "export/FontExporter.h"
#include "io/FontFileReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace TestFonts;

namespace {

// Folders of installed FreeFont and DejaVu faces; the round-trip test skips or fails when its face
// is absent.
const QString FreeFont = QStringLiteral("/usr/share/fonts/truetype/freefont/");
const QString DejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

// The driver's own definition of the GFX records, as its gfxfont.h has it.
QByteArray driverGfxFont()
{
    // The directory macro is a string literal, so it joins the file name at compile time; an
    // unreadable file gives an empty array.
    QFile file(QStringLiteral(PIXARO_TEST_AVR_DIR "/gfxfont.h"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Outcome of one process run; the defaults, unfinished with exit code -1, remain when the deadline
// passes.
struct Run
{
    bool finished = false;
    int exitCode = -1;
    QString output;
    QString errors;
};

// Starts the program and waits up to deadline ms; on timeout it kills the process, waits up to 5 s
// for it to end and returns unfinished with a message in errors.
Run run(const QString& program, const QStringList& arguments, int deadline = 60000)
{
    Run result;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(deadline)) {
        process.kill();
        process.waitForFinished(5000);
        result.errors = QStringLiteral("%1 did not finish within %2 ms").arg(program).arg(deadline);
        return result;
    }
    // A crash counts as unfinished even though an exit code is still read.
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // True only when the file opens and every byte is written; empty content writes zero bytes and
    // succeeds.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The GFX records of a header as Pixaro writes them: one per line, the code
// in the comment after it.
std::map<unsigned int, GfxConverter::Record> pixaroRecords(const QByteArray& header)
{
    std::map<unsigned int, GfxConverter::Record> records;
    static const QRegularExpression line(QStringLiteral(
        R"(\{\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(-?\d+),\s*(-?\d+)\s*\}\s*,?\s*/\* 0x([0-9A-F]{2}))"));
    // Latin-1 decoding maps each byte of the header to one character.
    auto matches = line.globalMatch(QString::fromLatin1(header));
    while (matches.hasNext()) {
        const auto m = matches.next();
        GfxConverter::Record r;
        r.code = m.captured(7).toUInt(nullptr, 16);
        r.offset = m.captured(1).toInt();
        r.width = m.captured(2).toInt();
        r.height = m.captured(3).toInt();
        r.xAdvance = m.captured(4).toInt();
        r.xOffset = m.captured(5).toInt();
        r.yOffset = m.captured(6).toInt();
        // A repeated code keeps the later record.
        records[r.code] = r;
    }
    return records;
}

} // namespace

class TestGfxFirmware : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void convertedFontsDrawAlikeAfterARoundTrip_data();
    void convertedFontsDrawAlikeAfterARoundTrip();
    void outlineImportSitsOnTheConvertersBaselineRow();

private:
    // What the firmware prints drawing the text with the font `object` of
    // the header; empty with a failure recorded when it cannot.
    QStringList draw(const QString& header, const QString& object);

    // Holds gfxfont.h, the headers, wrappers and firmware of all tests for the test object's
    // lifetime; draw relies on initTestCase having written gfxfont.h into it.
    QTemporaryDir folder;
};

void TestGfxFirmware::initTestCase()
{
    QVERIFY(folder.isValid());
    // Puts the driver's record definitions beside the headers, where the wrapper's include finds
    // them.
    QVERIFY(writeFile(folder.filePath(QStringLiteral("gfxfont.h")), driverGfxFont()));
}

QStringList TestGfxFirmware::draw(const QString& header, const QString& object)
{
    // An empty path from requiredTool means the tool is absent; the failure is recorded and the
    // empty list tells the caller.
    const QString avrGcc = requiredTool(QStringLiteral("avr-gcc"));
    const QString simavr = requiredTool(QStringLiteral("simavr"));
    if (avrGcc.isEmpty() || simavr.isEmpty()) {
        QTest::qFail("avr-gcc and simavr are needed (scripts/common.sh installs them)", __FILE__,
                     __LINE__);
        return {};
    }
    // The driver's records first, as a sketch that includes the library has them.
    const QString wrapper = folder.filePath(object + QStringLiteral("-font.h"));
    // Naming the wrapper after the object keeps the two fonts drawn in one test from overwriting
    // each other's wrapper.
    if (!writeFile(wrapper, QStringLiteral("#include \"gfxfont.h\"\n#include \"%1\"\n")
                                .arg(header)
                                .toUtf8())) {
        QTest::qFail("cannot write the font wrapper", __FILE__, __LINE__);
        return {};
    }
    const QString firmware = folder.filePath(object + QStringLiteral(".elf"));
    // Warnings are errors, so a header that only warns fails the build; FONT_HEADER names the
    // wrapper to include and FONT the font object the text is drawn with.
    const Run build = run(
        avrGcc,
        {QStringLiteral("-mmcu=atmega328p"), QStringLiteral("-Os"), QStringLiteral("-Wall"),
         QStringLiteral("-Wextra"), QStringLiteral("-Werror"),
         QStringLiteral("-DF_CPU=16000000UL"), QStringLiteral("-I") + folder.path(),
         QStringLiteral("-I" PIXARO_SIMAVR_INCLUDE_DIR),
         QStringLiteral("-DFONT_HEADER=\"%1\"").arg(wrapper),
         QStringLiteral("-DFONT=") + object, QStringLiteral(PIXARO_TEST_AVR_DIR "/gfxtext.c"),
         QStringLiteral("-o"), firmware,
         QStringLiteral("-Wl,--undefined=_mmcu,--section-start=.mmcu=0x910000")});
    if (!build.finished || build.exitCode != 0) {
        QTest::qFail(qPrintable(QStringLiteral("the firmware does not build:\n") + build.errors),
                     __FILE__, __LINE__);
        return {};
    }
    // A hung firmware fails here instead of hanging the test.
    const Run simulation = run(simavr, {firmware}, 60000);
    // A non-zero exit from the simulator is a failure too, reported with its error output.
    if (!simulation.finished || simulation.exitCode != 0) {
        QTest::qFail(qPrintable(QStringLiteral("the firmware did not end: ") + simulation.errors),
                     __FILE__, __LINE__);
        return {};
    }
    // The firmware's rows arrive on the simulator's error stream; only lines starting with O: are
    // kept, in order, with the prefix removed.
    QStringList printed;
    for (const QString& line : simulation.errors.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("O:")))
            printed << line.mid(2);
    }
    return printed;
}

void TestGfxFirmware::convertedFontsDrawAlikeAfterARoundTrip_data()
{
    // pixels and points each choose the size; every row sets one and leaves the other 0.
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("points");

    QTest::newRow("FreeSans 9 pt") << FreeFont + QStringLiteral("FreeSans.ttf") << 0x20 << 0x7E
                                   << 0 << 9;
    QTest::newRow("FreeSerifItalic 12 pt")
        << FreeFont + QStringLiteral("FreeSerifItalic.ttf") << 0x20 << 0x7E << 0 << 12;
    // This row runs past 0x7E to 0xFF to cover 8-bit codes.
    QTest::newRow("DejaVu Sans Oblique 16 px, 8-bit codes")
        << DejaVu + QStringLiteral("DejaVuSans-Oblique.ttf") << 0x20 << 0xFF << 16 << 0;
}

// A header made by the converter's rule, opened and exported again with
// spacing 0, draws every line of text with the same pixels at the same places.
void TestGfxFirmware::convertedFontsDrawAlikeAfterARoundTrip()
{
    QFETCH(QString, face);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, pixels);
    QFETCH(int, points);
    // Without CI a missing face skips the row; with CI set it fails, so a broken setup cannot pass
    // unnoticed.
    if (!QFile::exists(face)) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("the font is missing (scripts/common.sh installs fonts-freefont-ttf)");
        QSKIP("the font is missing (scripts/common.sh installs fonts-freefont-ttf)");
    }

    const GfxConverter::Converted converted =
        GfxConverter::convert(face, QStringLiteral("Converted"), unsigned(first), unsigned(last),
                              pixels, points);
    QVERIFY2(converted.error.isEmpty(), qPrintable(converted.error));
    const QString original = folder.filePath(QStringLiteral("Converted.h"));
    QVERIFY(writeFile(original, converted.header));

    // Reading the header back must find the GFX format and map every code in the range, 95 for
    // 0x20..0x7E or 224 for 0x20..0xFF, keeping the identifier and line advance.
    const FontFileReader::Result read = FontFileReader::read(original);
    QVERIFY2(read.font, qPrintable(read.error));
    QCOMPARE(read.format, FontFileReader::Format::GfxHeader);
    QCOMPARE(read.mappedCodes, last - first + 1);
    QCOMPARE(read.font->name, QStringLiteral("Converted"));
    QCOMPARE(read.font->lineAdvance, converted.yAdvance);

    ExportOptions options;
    // Exports with letter spacing 0 over the same code range, under a new identifier so both fonts
    // can be built side by side.
    options.letterSpacing = 0;
    options.firstCode = first;
    options.lastCode = last;
    options.identifier = QStringLiteral("Again");
    const QString again = folder.filePath(QStringLiteral("Again.h"));
    const ExportResult exported = FontExporter::write(*read.font, QStringLiteral("gfx"), again,
                                                      options);
    QVERIFY2(exported.ok(), qPrintable(exported.error));

    const QStringList before = draw(original, QStringLiteral("Converted"));
    const QStringList after = draw(again, QStringLiteral("Again"));
    QVERIFY(!before.isEmpty());
    // At least one '#' proves the text drew ink, so two empty drawings cannot pass.
    QVERIFY2(before.join(QString()).contains(QLatin1Char('#')), "the text drew no pixel");
    QCOMPARE(after.size(), before.size());
    // Compared row by row, so a failure names the row and shows both versions of it.
    for (int row = 0; row < before.size(); ++row)
        QVERIFY2(after.at(row) == before.at(row),
                 qPrintable(QStringLiteral("row %1 differs:\n%2\n%3")
                                .arg(row)
                                .arg(before.at(row), after.at(row))));
}

// Pixaro's conversion of an outline font (kept metrics) and the
// converter's of the same face and size agree on where each glyph sits:
// the same yOffset for every glyph, the same xOffset and xAdvance where the
// ink boxes agree, and the same text on the display.
void TestGfxFirmware::outlineImportSitsOnTheConvertersBaselineRow()
{
    // Kept metrics at 16 px, the size the converter gets below.
    OutlineImportOptions metrics;
    metrics.keepMetrics = true;
    metrics.pixelHeight = 16;
    const auto font = FontFileReader::read(DejaVuSans, metrics).font;
    QVERIFY2(font, "DejaVu Sans could not be read (is fonts-dejavu-core installed?)");
    ExportOptions options;
    options.letterSpacing = 0;
    options.firstCode = 0x20;
    options.lastCode = 0x7E;
    options.identifier = QStringLiteral("Pixaro");
    const GfxConverter::Converted converted =
        GfxConverter::convert(DejaVuSans, QStringLiteral("Converter"), 0x20, 0x7E, 16);
    QVERIFY2(converted.error.isEmpty(), qPrintable(converted.error));
    // The line distance is the face's, as the converter takes it.
    options.lineAdvance = converted.yAdvance;
    QByteArray header;
    // The header is encoded into memory and written to a file only for drawing.
    const ExportResult exported = FontExporter::encode(*font, QStringLiteral("gfx"), options, &header);
    QVERIFY2(exported.ok(), qPrintable(exported.error));
    const auto pixaro = pixaroRecords(header);
    // One record for each code from 0x20 to 0x7E, 95 in all.
    QCOMPARE(pixaro.size(), size_t(0x7E - 0x20 + 1));

    int compared = 0;
    for (const GfxConverter::Record& theirs : converted.records) {
        // std::map::at throws when the exported header lacks a code the converter wrote.
        const GfxConverter::Record& ours = pixaro.at(theirs.code);
        const QString code = QStringLiteral("code 0x%1").arg(theirs.code, 2, 16, QLatin1Char('0'));
        // xAdvance must agree for every glyph, blank ones included.
        QVERIFY2(ours.xAdvance == theirs.xAdvance,
                 qPrintable(code + QStringLiteral(": xAdvance %1, the converter's %2")
                                       .arg(ours.xAdvance)
                                       .arg(theirs.xAdvance)));
        // A glyph with zero width or height has no box to place, so its offsets are not compared.
        if (theirs.width == 0 || theirs.height == 0)
            continue;
        QVERIFY2(ours.yOffset == theirs.yOffset,
                 qPrintable(code + QStringLiteral(": yOffset %1, the converter's %2")
                                       .arg(ours.yOffset)
                                       .arg(theirs.yOffset)));
        // xOffset is compared only where both boxes have the same size.
        if (ours.width == theirs.width && ours.height == theirs.height) {
            QVERIFY2(ours.xOffset == theirs.xOffset,
                     qPrintable(code + QStringLiteral(": xOffset %1, the converter's %2")
                                           .arg(ours.xOffset)
                                           .arg(theirs.xOffset)));
            ++compared;
        }
    }
    // More than 80 of the 95 glyphs must have matched boxes, so the xOffset check covers most of
    // the font.
    QVERIFY(compared > 80);

    const QString ourFile = folder.filePath(QStringLiteral("Pixaro.h"));
    const QString theirFile = folder.filePath(QStringLiteral("Converter.h"));
    QVERIFY(writeFile(ourFile, header));
    QVERIFY(writeFile(theirFile, converted.header));
    const QStringList ourText = draw(ourFile, QStringLiteral("Pixaro"));
    const QStringList theirText = draw(theirFile, QStringLiteral("Converter"));
    QVERIFY(!theirText.isEmpty());
    // Both headers must print identical text on the simulated display, row for row.
    QCOMPARE(ourText, theirText);
}

QTEST_GUILESS_MAIN(TestGfxFirmware)
#include "tst_gfxfirmware.moc"
