/*
 * Tests the built default font and the font compiler tool. initTestCase loads the shipped font
 * into m_font. The glyph tests then read it through getGlyph and compare renderings from picture,
 * which the expected strings show as rows of '#' for ink and '.' for blank, each row ending in a
 * newline. The tool tests write a source into a temporary folder, run the external compiler
 * through runTool, and load whatever it wrote, so a compile is judged on the loaded font. The last
 * test checks the saver reproduces the shipped bytes and the record layout for glyphs without pen
 * metrics.
 */
#include "GlyphPicture.h"
#include "TestFonts.h"
#include "io/FontFileReader.h"
#include "io/NativeFontLoader.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Printable ASCII from space to tilde; the loops use <= so both ends are included.
constexpr int FirstPrintable = 0x20;
constexpr int LastPrintable = 0x7E;

// Stops at the first set pixel in the row; callers pass y = 7, the last row of the 8-high cells.
bool rowHasInk(const Glyph& glyph, int y)
{
    for (int x = 0; x < glyph.size.width(); ++x) {
        if (glyph.isBitSet(x, y))
            return true;
    }
    return false;
}

// Outcome of one tool run; exitCode stays -1 and the rest empty when the folder, source file or
// process could not be set up.
struct ToolRun
{
    int exitCode = -1;
    QString errors;
    // Checked apart from font, so a failing run that leaves a file behind is caught even when that
    // file would not load.
    bool wroteOutput = false;
    // Set only when the output file exists, holding whatever the loader returns.
    boost::shared_ptr<Font> font;
};

// Compiles `source` with the font tool in a scratch folder.
ToolRun runTool(const QByteArray& source, const QString& sourceName = QStringLiteral("font.txt"))
{
    ToolRun run;
    // The folder and its files are removed when dir leaves scope, so the output must be loaded
    // before returning, as done below.
    QTemporaryDir dir;
    if (!dir.isValid())
        return run;
    const QString sourcePath = dir.filePath(sourceName);
    const QString outputPath = dir.filePath(QStringLiteral("font.pxro"));
    QFile file(sourcePath);
    // A short write counts as a setup failure, leaving exitCode at -1.
    if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size())
        return run;
    // Closing flushes the bytes so the tool reads the whole source.
    file.close();

    QProcess tool;
    // The tool takes the source path, then the output path.
    tool.start(QStringLiteral(PIXARO_FONTC), {sourcePath, outputPath});
    // A timeout after 30 seconds or a crash leaves exitCode at -1, apart from any real exit code.
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = tool.exitCode();
    // The error tests look for "name:line: error: message" in this text.
    run.errors = QString::fromUtf8(tool.readAllStandardError());
    run.wroteOutput = QFile::exists(outputPath);
    if (run.wroteOutput)
        run.font = NativeFontLoader().load(outputPath);
    return run;
}

} // namespace

class TestDefaultFont : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsAllCodesInOneCellSize();
    void printableGlyphsHaveInkAndDiffer();
    void onlyDescendersReachTheLastRow();
    void shapes_data();
    void shapes();
    void toolCompilesSource_data();
    void toolCompilesSource();
    void toolReportsErrors_data();
    void toolReportsErrors();
    void fontsWithoutPenMetricsKeepTheirBytes();

private:
    // Loaded once and shared by all tests; a failed check in initTestCase stops the run, so no
    // test reads a null font.
    boost::shared_ptr<Font> m_font;
};

void TestDefaultFont::initTestCase()
{
    m_font = NativeFontLoader().load(QStringLiteral(PIXARO_DEFAULT_FONT_FILE));
    QVERIFY2(m_font, "the built default font does not load");
}

void TestDefaultFont::holdsAllCodesInOneCellSize()
{
    QCOMPARE(m_font->name, QStringLiteral("5x7"));
    // One glyph per byte code, control codes included.
    QCOMPARE(m_font->glyphs.size(), std::size_t(256));
    for (int code = 0; code < 256; ++code) {
        const Glyph* glyph = m_font->getGlyph(code);
        QVERIFY2(glyph, qPrintable(QStringLiteral("code %1 missing").arg(code)));
        QCOMPARE(glyph->code, code);
        // Every cell is 5 by 8 with baseline 7, leaving row 7 for descenders, as
        // onlyDescendersReachTheLastRow checks.
        QCOMPARE(glyph->size, QSize(5, 8));
        QCOMPARE(glyph->baseline, quint32(7));
    }
    // Control codes are not drawn.
    QCOMPARE(picture(*m_font->getGlyph(0x0A)), QString(".....\n").repeated(8));
}

void TestDefaultFont::printableGlyphsHaveInkAndDiffer()
{
    // Maps each picture to the first code drawn that way, so a later code with the same pixels is
    // reported alongside that earlier one.
    QHash<QString, int> seen;
    for (int code = FirstPrintable; code <= LastPrintable; ++code) {
        const QString pixels = picture(*m_font->getGlyph(code));
        const bool blank = !pixels.contains(QLatin1Char('#'));
        // Only space may be blank: code 0x20 must have no '#', and any other code without ink
        // fails.
        QVERIFY2(blank == (code == ' '),
                 qPrintable(QStringLiteral("ink of '%1'").arg(QChar(code))));
        // -1 is a safe default because every code in the loop is at least 0x20.
        const int twin = seen.value(pixels, -1);
        if (twin >= 0)
            QFAIL(qPrintable(
                QStringLiteral("'%1' looks like '%2'").arg(QChar(code)).arg(QChar(twin))));
        seen.insert(pixels, code);
    }
}

void TestDefaultFont::onlyDescendersReachTheLastRow()
{
    // Each listed character must put ink in row 7 and every other printable must leave it empty.
    const QString descenders = QStringLiteral("gjpqy,;_");
    for (int code = FirstPrintable; code <= LastPrintable; ++code) {
        const bool descends = rowHasInk(*m_font->getGlyph(code), 7);
        QVERIFY2(descends == descenders.contains(QChar(code)),
                 qPrintable(QStringLiteral("row 7 of '%1'").arg(QChar(code))));
    }
}

void TestDefaultFont::shapes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("pixels");

    // Each expected picture is eight rows of five; non-descenders leave the last row blank.
    QTest::newRow("A") << int('A') << ".###.\n#...#\n#...#\n#####\n#...#\n#...#\n#...#\n.....\n";
    QTest::newRow("g") << int('g') << ".....\n.....\n.####\n#...#\n#...#\n.####\n....#\n.###.\n";
    QTest::newRow("underscore") << int('_')
                                << ".....\n.....\n.....\n.....\n.....\n.....\n.....\n#####\n";
    QTest::newRow("zero") << int('0') << ".###.\n#...#\n#..##\n#.#.#\n##..#\n#...#\n.###.\n.....\n";
    // 0xB0 lies beyond printable ASCII, so this checks that the upper half is drawn too.
    QTest::newRow("degree") << 0xB0 << ".##..\n#..#.\n#..#.\n.##..\n.....\n.....\n.....\n.....\n";
}

void TestDefaultFont::shapes()
{
    QFETCH(int, code);
    QFETCH(QString, pixels);
    QCOMPARE(picture(*m_font->getGlyph(code)), pixels);
}

void TestDefaultFont::toolCompilesSource_data()
{
    // The same source is compiled with LF and with CRLF endings, so a trailing CR must not count
    // as a pixel or break a header.
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CRLF") << QByteArray("\r\n");
}

void TestDefaultFont::toolCompilesSource()
{
    QFETCH(QByteArray, lineEnd);
    // Exercises comments anywhere, a non-ASCII name, blank lines, a glyph with its own indented
    // size and baseline and trailing spaces, and a glyph header right after the last row of the
    // glyph before it.
    const QList<QByteArray> lines = {
        "; a comment",
        "font Tiny Ä",
        "size 3x2",
        "baseline 1",
        "",
        "0x41 A",
        "#.#",
        "; between rows",
        ".##",
        "",
        "0xe9 é has its own size",
        "  size 2x3",
        "  baseline 3",
        "  #.  ",
        "  .#",
        "  ##",
        "0x42 B, straight after the last row",
        "##.",
        "..#",
    };
    // The final lineEnd terminates the last row too.
    const ToolRun run = runTool(lines.join(lineEnd) + lineEnd);
    // Checked first so a failure shows the tool's stderr.
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.font);

    QCOMPARE(run.font->name, QStringLiteral("Tiny Ä"));
    QCOMPARE(run.font->glyphs.size(), std::size_t(256));
    const Glyph* a = run.font->getGlyph('A');
    // With the header size 3x2, each glyph has two rows of three.
    QCOMPARE(picture(*a), QStringLiteral("#.#\n.##\n"));
    QCOMPARE(a->baseline, quint32(1));
    const Glyph* e = run.font->getGlyph(0xE9);
    // The override gives baseline 3 equal to the height 3, which is accepted; in toolReportsErrors
    // baseline 3 with height 2 is rejected.
    QCOMPARE(e->size, QSize(2, 3));
    QCOMPARE(e->baseline, quint32(3));
    QCOMPARE(picture(*e), QStringLiteral("#.\n.#\n##\n"));
    QCOMPARE(picture(*run.font->getGlyph('B')), QStringLiteral("##.\n..#\n"));
    // Codes not drawn: blank, in the header's size and baseline.
    const Glyph* blank = run.font->getGlyph(0xFF);
    QCOMPARE(blank->size, QSize(3, 2));
    QCOMPARE(blank->baseline, quint32(1));
    QCOMPARE(picture(*blank), QStringLiteral("...\n...\n"));
}

void TestDefaultFont::toolReportsErrors_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    const QByteArray header = "font T\nsize 3x2\n"; // lines 1 and 2
    QTest::newRow("row too narrow") << header + "0x41\n###\n##\n"
                                    << 5 << "row of glyph 0x41 has 2 pixels, expected 3";
    QTest::newRow("row too wide") << header + "0x41\n####\n###\n"
                                  << 4 << "row of glyph 0x41 has 4 pixels, expected 3";
    // A short glyph is reported at its header line, not at its last row.
    QTest::newRow("too few rows") << header + "0x41\n###\n\n0x42\n...\n...\n"
                                  << 3 << "glyph 0x41 has 1 rows, expected 2";
    QTest::newRow("no rows at end")
        << header + "; last\n0x7e" << 4 << "glyph 0x7E has 0 rows, expected 2";
    QTest::newRow("too many rows") << header + "0x41\n###\n###\n###\n"
                                   << 6 << "glyph 0x41 has more than 2 rows";
    QTest::newRow("duplicate code") << header + "0x41\n###\n###\n\n0X41 again\n...\n...\n"
                                    << 7 << "code 0x41 is drawn twice (first at line 3)";
    QTest::newRow("code beyond 0xFF") << header + "0x100\n###\n###\n"
                                      << 3 << "character code 0x100 is beyond 0xFF";
    QTest::newRow("bad code") << header + "0x4G\n###\n###\n" << 3 << "bad character code \"0x4G\"";
    QTest::newRow("unknown line") << header + "0x41\n###\n#o#\n" << 5 << "unknown line \"#o#\"";
    QTest::newRow("row outside a glyph") << header + "0x41\n###\n###\n\n###\n"
                                         << 7 << "pixel row outside a glyph";
    QTest::newRow("no font line") << QByteArray("size 3x2\n0x41\n###\n###\n") << 2
                                  << "missing 'font NAME' line";
    QTest::newRow("no size line") << QByteArray("font T\n") << 1 << "missing 'size WxH' line";
    QTest::newRow("size too large")
        << QByteArray("font T\nsize 51x8\n") << 2 << "bad size \"51x8\"";
    QTest::newRow("baseline below glyph")
        << header + "0x41\nbaseline 3\n###\n###\n"
        << 4 << "baseline 3 of glyph 0x41 lies below its bottom edge";
    QTest::newRow("header baseline below glyphs") << header + "baseline 9\n"
                                                  << 3 << "baseline 9 lies below the bottom edge";
    QTest::newRow("glyph line after rows")
        << header + "0x41\n###\nbaseline 1\n###\n"
        << 5 << "'baseline' must come before the glyph's pixel rows";
    QTest::newRow("header line after glyphs") << header + "0x41\n###\n###\n\nsize 5x8\n"
                                              << 7 << "'size' outside a glyph";
}

void TestDefaultFont::toolReportsErrors()
{
    QFETCH(QByteArray, source);
    QFETCH(int, line);
    QFETCH(QString, message);

    // Named bad.txt so each message starts with that file name.
    const ToolRun run = runTool(source, QStringLiteral("bad.txt"));
    // Requiring a positive code also fails the -1 left by a setup failure.
    QVERIFY2(run.exitCode > 0, qPrintable(run.errors));
    QVERIFY2(!run.wroteOutput, "a failed run left a font file behind");
    const QString location = QStringLiteral("bad.txt:%1: error: ").arg(line);
    QVERIFY2(run.errors.contains(location), qPrintable(run.errors));
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
}

// Fonts whose glyphs carry no pen metrics of their own are written as they
// were before glyphs could carry them, byte for byte: the shipped font as
// built (its SHA-256 as the earlier versions built it), the same font saved
// again, and an outline font opened as ink boxes.
void TestDefaultFont::fontsWithoutPenMetricsKeepTheirBytes()
{
    QFile file(QStringLiteral(PIXARO_DEFAULT_FONT_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray shipped = file.readAll();
    // Pins the exact bytes of the built font, so any change in the compiler or its source shows up
    // here.
    QCOMPARE(QCryptographicHash::hash(shipped, QCryptographicHash::Sha256).toHex(),
             QByteArray("2eea5f071e235a3d50d9df152a6f7fe50bcf6b3c8ef7b4f43ceb16bcf3f4ce74"));

    const auto font = NativeFontLoader().load(QStringLiteral(PIXARO_DEFAULT_FONT_FILE));
    QVERIFY(font);
    // Loading then encoding must give back the file unchanged.
    QCOMPARE(NativeFontSaver::encode(*font), shipped);

    OutlineImportOptions inkBoxes;
    // Without kept metrics the glyphs hold only ink boxes, so none should carry pen metrics, as
    // checked below.
    inkBoxes.keepMetrics = false;
    const auto outline =
        FontFileReader::read(TestFonts::DejaVuSans, inkBoxes).font;
    // Skips rather than fails without the system font; the checks on the shipped font have already
    // run.
    if (!outline)
        QSKIP("fonts-dejavu-core is not installed");
    // A fixed name makes the expected size below independent of the name the reader chose.
    outline->setName(QStringLiteral("DejaVuSans"));
    const QByteArray bytes = NativeFontSaver::encode(*outline);
    // The first layout: the name, then 256 records of 4 + w x h bytes, nothing after.
    qsizetype size = 4 + 2 * outline->name.size();
    for (const auto& entry : outline->glyphs) {
        QVERIFY(!entry.second->hasPenMetrics());
        // Width is widened before multiplying; a 5x8 glyph adds 4 + 40 = 44 bytes.
        size += 4 + qsizetype(entry.second->size.width()) * entry.second->size.height();
    }
    // A matching total shows that no glyph record got extra fields.
    QCOMPARE(bytes.size(), size);
}

QTEST_GUILESS_MAIN(TestDefaultFont)
#include "tst_defaultfont.moc"
