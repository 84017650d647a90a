// The display preview shows what the firmware draws: lines of text set on a
// 128 x 64 white-on-black display are painted by the preview, and drawn from
// the exported GFX header by a firmware on a simulated ATmega328P the way
// Adafruit GFX draws text (tests/avr/gfxframe.c). The pixels the preview
// paints and the firmware's frame buffer must be the same.
#include "ProcessRun.h"
#include "TestFonts.h"
#include "export/CIdentifier.h"
#include "export/FontExporter.h"
#include "io/NativeFontLoader.h"
#include "widgets/DisplayPanel.h"
#include "widgets/FontPreviewControl.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace TestFonts;

namespace {

struct PlacedLine
{
    QString text;
    // Where the user put it; null: below the line before, as the preview sets it.
    QPoint position;
    bool placed = false;
};

QList<PlacedLine> automatic(const QStringList& texts)
{
    QList<PlacedLine> lines;
    for (const QString& text : texts)
        lines.append({text, QPoint(), false});
    return lines;
}

// The text as a C string literal.
QString cString(const QString& text)
{
    QString literal = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            literal += QLatin1Char('\\');
        literal += c;
    }
    return literal + QLatin1Char('"');
}

// What the preview painted, a display pixel at a time: '#' where the dot is
// lit in the panel's ink, '.' where it shows the background, '?' otherwise.
QStringList paintedRows(FontPreviewControl& preview, const DisplayPanel& panel)
{
    const QImage image = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QSize size = preview.displaySize();
    QStringList rows;
    for (int y = 0; y < size.height(); ++y) {
        QString row;
        for (int x = 0; x < size.width(); ++x) {
            const QRgb pixel = image.pixel(preview.dotRect(x, y).center()) | 0xFF000000;
            row += pixel == panel.ink       ? QLatin1Char('#')
                : pixel == panel.background ? QLatin1Char('.')
                                            : QLatin1Char('?');
        }
        rows << row;
    }
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(boost::shared_ptr<Font>)
Q_DECLARE_METATYPE(QList<PlacedLine>)

class TestDisplayPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void previewIsWhatTheFirmwareDraws_data();
    void previewIsWhatTheFirmwareDraws();

private:
    QTemporaryDir folder;
};

void TestDisplayPreview::initTestCase()
{
    QVERIFY(folder.isValid());
}

void TestDisplayPreview::previewIsWhatTheFirmwareDraws_data()
{
    QTest::addColumn<boost::shared_ptr<Font>>("font");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QList<PlacedLine>>("lines");

    const auto defaultFont = NativeFontLoader().load(QStringLiteral(PIXARO_DEFAULT_FONT_FILE));
    // The face's advances and bearings: "j" hangs left of its pen, "f" past
    // its advance.
    OutlineImportOptions metrics;
    metrics.keepMetrics = true;
    const auto dejaVu = FontFileReader::read(DejaVuSans, metrics).font;
    if (dejaVu)
        dejaVu->setName(QStringLiteral("DejaVuSans.ttf"));

    QTest::newRow("5x7, two lines one below the other")
        << defaultFont << 1 << 1 << automatic({"Hello, World!", "jumpy {fox} 42g"});
    QTest::newRow("5x7, two lines placed, cut off at the edges")
        << defaultFont << 2 << 3
        << QList<PlacedLine> {{"Left edge", QPoint(-4, 3), true},
                              {"Right and bottom edges", QPoint(70, 63), true}};
    QTest::newRow("DejaVu Sans 16, two lines one below the other")
        << dejaVu << 0 << 1 << automatic({"Jiggly fjord", "0123 {[(!?)]} AVy"});
    QTest::newRow("DejaVu Sans 16, two lines placed, cut off at the edges")
        << dejaVu << 1 << 2
        << QList<PlacedLine> {{"Wolf jumps", QPoint(-6, 60), true},
                              {"qjy over", QPoint(80, 5), true}};
}

void TestDisplayPreview::previewIsWhatTheFirmwareDraws()
{
    QFETCH(boost::shared_ptr<Font>, font);
    QFETCH(int, spacing);
    QFETCH(int, scale);
    QFETCH(QList<PlacedLine>, lines);
    QVERIFY2(font, "the font could not be read (is fonts-dejavu-core installed?)");
    REQUIRE_TOOL(avrGcc, "avr-gcc");
    REQUIRE_TOOL(simavr, "simavr");
    const QString simavrInclude = QStringLiteral(PIXARO_SIMAVR_INCLUDE_DIR);
    if (!QFile::exists(simavrInclude + QStringLiteral("/avr/avr_mcu_section.h"))) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("libsimavr-dev is not installed (scripts/common.sh installs it)");
        QSKIP("libsimavr-dev is not installed (scripts/common.sh installs it)");
    }

    // The preview, as the window sets it up.
    const DisplayPanel* whiteOnBlack = DisplayPanel::find(QStringLiteral("White on Black"));
    QVERIFY(whiteOnBlack);
    FontPreviewControl preview(nullptr);
    preview.setFont(font);
    preview.setPanel(*whiteOnBlack);
    preview.setDisplaySize(QSize(128, 64));
    preview.setLetterSpacing(spacing);
    preview.setPixelScale(scale);
    QStringList texts;
    for (int i = 0; i < lines.size(); ++i) {
        texts << lines.at(i).text;
        if (lines.at(i).placed)
            preview.setLinePosition(i, lines.at(i).position);
    }
    preview.setText(texts.join(QLatin1Char('\n')));
    preview.resize(preview.sizeHint());
    const QStringList painted = paintedRows(preview, *whiteOnBlack);

    // The same lines at the same cursors, from the exported header.
    ExportOptions options;
    options.letterSpacing = spacing;
    const QString header = folder.filePath(QStringLiteral("font.h"));
    const ExportResult exported =
        FontExporter::write(*font, QStringLiteral("gfx"), header, options);
    QVERIFY2(exported.ok(), qPrintable(exported.error));
    const QString linesHeader = folder.filePath(QStringLiteral("lines.h"));
    {
        QFile file(linesHeader);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString text = QStringLiteral("#define WIDTH 128\n#define HEIGHT 64\n"
                                      "static const struct Line lines[] = {\n");
        for (int i = 0; i < lines.size(); ++i) {
            const QPoint cursor = preview.linePosition(i);
            if (lines.at(i).placed)
                QCOMPARE(cursor, lines.at(i).position);
            text += QStringLiteral("    {%1, %2, %3},\n")
                        .arg(cString(lines.at(i).text))
                        .arg(cursor.x())
                        .arg(cursor.y());
        }
        file.write((text + QStringLiteral("};\n")).toUtf8());
    }
    const QString firmware = folder.filePath(QStringLiteral("frame.elf"));
    const ProcessRun build = ProcessRun::of(
        avrGcc,
        {QStringLiteral("-mmcu=atmega328p"), QStringLiteral("-Os"), QStringLiteral("-Wall"),
         QStringLiteral("-Wextra"), QStringLiteral("-Werror"), QStringLiteral("-DF_CPU=16000000UL"),
         QStringLiteral("-I") + simavrInclude, QStringLiteral("-DFONT_HEADER=\"%1\"").arg(header),
         QStringLiteral("-DFONT=") + CIdentifier::fromFontName(font->name),
         QStringLiteral("-DLINES_HEADER=\"%1\"").arg(linesHeader),
         QStringLiteral(PIXARO_TEST_AVR_DIR) + QStringLiteral("/gfxframe.c"), QStringLiteral("-o"),
         firmware,
         // Keeps the simulator's console record where simavr looks for it.
         QStringLiteral("-Wl,--undefined=_mmcu,--section-start=.mmcu=0x910000")});
    QVERIFY2(build.finished && build.exitCode == 0, qPrintable(build.errors));
    const ProcessRun simulation = ProcessRun::of(simavr, {firmware}, 20000);
    QVERIFY2(simulation.finished, qPrintable(simulation.errors));
    QCOMPARE(simulation.exitCode, 0);
    const QStringList drawn = simulation.consoleLines();

    QCOMPARE(drawn.size(), 64);
    // Something of every line is on the display, and the frames agree row by row.
    QVERIFY(drawn.join(QString()).count(QLatin1Char('#')) > 50);
    for (int y = 0; y < 64; ++y)
        QVERIFY2(painted.at(y) == drawn.at(y),
                 qPrintable(QStringLiteral("row %1\npainted %2\ndrawn   %3")
                                .arg(y)
                                .arg(painted.at(y), drawn.at(y))));
    // The preview's own frame is what it painted.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            QCOMPARE(preview.frame().isLit(x, y), painted.at(y).at(x) == QLatin1Char('#'));
}

QTEST_MAIN(TestDisplayPreview)
#include "tst_displaypreview.moc"
