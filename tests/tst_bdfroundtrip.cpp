// BDF in, BDF out: a font opened from a BDF file and exported as BDF with
// letter spacing 0 draws every text with the same pixels at the same places,
// checked with a BDF parser of the test's own on X's fonts (as pcf2bdf writes
// them) and on a font of every shape the metrics allow.
#include "BitmapFontTools.h"
#include "export/FontExporter.h"
#include "io/FontFileReader.h"
#include "model/Font.h"

#include <QTemporaryDir>
#include <QTest>

using namespace BitmapFontTools;

namespace {

const QString MiscFonts = QStringLiteral("/usr/share/fonts/X11/misc/");

// A line of text as a display draws it: each glyph's ink from the pen, the
// pen stepping on by the glyph's advance. Codes the font lacks draw nothing.
Ink drawText(const BdfFont& font, const QByteArray& text)
{
    Ink drawn;
    int pen = 0;
    for (const char c : text) {
        const auto glyph = font.glyphs.find(quint8(c));
        if (glyph == font.glyphs.end())
            continue;
        for (const auto& [x, up] : glyph->second.ink)
            drawn.insert({pen + x, up});
        pen += glyph->second.advance;
    }
    return drawn;
}

} // namespace

class TestBdfRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameText_data();
    void sameText();

private:
    QTemporaryDir dir;
};

void TestBdfRoundTrip::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pcf2bdf")).isEmpty(),
             "install the Debian package pcf2bdf");
}

void TestBdfRoundTrip::sameText_data()
{
    QTest::addColumn<QString>("x11Font"); // empty: the test's own font
    QTest::newRow("every shape") << QString();
    // Proportional, oblique, the cursor font's bearings on every side, bold.
    for (const char* name : {"cu12", "olgl10", "6x13O", "cursor", "9x15B", "clR6x12", "10x20"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestBdfRoundTrip::sameText()
{
    QFETCH(QString, x11Font);

    const QString original = dir.filePath(QStringLiteral("original.bdf"));
    if (x11Font.isEmpty()) {
        QVERIFY(writeFile(original, bdfText(sampleGlyphs(true), 10, 3)));
    } else {
        const QString pcf = MiscFonts + x11Font + QStringLiteral(".pcf.gz");
        if (!QFile::exists(pcf))
            QSKIP("the font is not installed");
        QString output;
        QVERIFY2(run(QStringLiteral("pcf2bdf"), {QStringLiteral("-o"), original, pcf}, &output),
                 qPrintable(output));
    }
    const BdfFont before = parseBdf(readFile(original));
    QVERIFY(before.ok);

    const FontFileReader::Result read = FontFileReader::read(original);
    QVERIFY2(read.font, qPrintable(read.error));
    QCOMPARE(read.format, FontFileReader::Format::Bdf);
    ExportOptions options;
    options.letterSpacing = 0;
    options.firstCode = 0;
    options.lastCode = 255;
    QByteArray exported;
    const ExportResult result =
        FontExporter::encode(*read.font, QStringLiteral("bdf"), options, &exported);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const BdfFont after = parseBdf(exported);
    QVERIFY(after.ok);

    // Every glyph alike, so every text alike.
    QByteArray everyCode;
    for (const auto& [code, glyph] : before.glyphs) {
        if (code < 0 || code > 255)
            continue;
        everyCode += char(code);
        const auto written = after.glyphs.find(code);
        QVERIFY2(written != after.glyphs.end(), qPrintable(QStringLiteral("code %1").arg(code)));
        QCOMPARE(written->second.advance, glyph.advance);
        QVERIFY2(written->second.ink == glyph.ink,
                 qPrintable(QStringLiteral("code %1:\n  before %2\n  after  %3")
                                .arg(code)
                                .arg(describe(glyph.ink), describe(written->second.ink))));
    }
    // Texts of the codes the original has: Pixaro's font has all 256, the
    // missing ones blank cells, which the original would not have drawn.
    for (const QByteArray& text :
         {QByteArray("Hamburgefonstiv jf"), QByteArray("@Wq!"), everyCode}) {
        QByteArray typed;
        for (const char c : text) {
            if (before.glyphs.count(quint8(c)))
                typed += c;
        }
        QCOMPARE(drawText(after, typed), drawText(before, typed));
    }

    // X's font compiler takes what was written; read and written again, it
    // is the same file.
    const QString copy = dir.filePath(QStringLiteral("copy.bdf"));
    QVERIFY(writeFile(copy, exported));
    QString output;
    QVERIFY2(run(QStringLiteral("bdftopcf"),
                 {QStringLiteral("-o"), dir.filePath(QStringLiteral("copy.pcf")), copy}, &output),
             qPrintable(output));
    const FontFileReader::Result again = FontFileReader::read(copy);
    QVERIFY2(again.font, qPrintable(again.error));
    QByteArray second;
    QVERIFY(FontExporter::encode(*again.font, QStringLiteral("bdf"), options, &second).ok());
    QCOMPARE(second, exported);
}

QTEST_GUILESS_MAIN(TestBdfRoundTrip)
#include "tst_bdfroundtrip.moc"
