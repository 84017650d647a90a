// Font files recognised by their content, whatever their names say.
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

namespace {

const QString DejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
const QString Neither = QStringLiteral("FreeType does not recognise it as a font, and as a Pixaro "
                                       "font it is damaged, cut short or something else");

const QByteArray SmallBdf = "STARTFONT 2.1\nFONT small\nSIZE 8 75 75\nFONTBOUNDINGBOX 3 3 0 0\n"
                            "STARTPROPERTIES 2\nFONT_ASCENT 3\nFONT_DESCENT 0\nENDPROPERTIES\n"
                            "CHARS 2\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 3 0\n"
                            "BBX 3 3 0 0\nBITMAP\n40\nE0\nA0\nENDCHAR\nSTARTCHAR B\nENCODING 66\n"
                            "SWIDTH 500 0\nDWIDTH 3 0\nBBX 3 3 0 0\nBITMAP\nC0\nE0\nC0\nENDCHAR\n"
                            "ENDFONT\n";

QByteArray nativeBytes()
{
    Font font;
    font.setName(QStringLiteral("small"));
    for (int code = 0; code < 256; ++code)
        font.addGlyph(new Glyph(code, QSize(5, 7)));
    font.getGlyph(65)->setBit(2, 0);
    return NativeFontSaver::encode(font);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// The small BDF font compiled to PCF by the X font compiler, or nothing
// without it.
QByteArray pcfBytes(const QString& folder)
{
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("bdftopcf"));
    if (compiler.isEmpty())
        return {};
    const QString bdf = folder + QStringLiteral("/small.bdf");
    const QString pcf = folder + QStringLiteral("/small.pcf");
    writeFile(bdf, SmallBdf);
    QProcess process;
    process.start(compiler, {QStringLiteral("-o"), pcf, bdf});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        process.kill();
        return {};
    }
    return fileBytes(pcf);
}

} // namespace

class TestFontFileReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsByContent_data();
    void readsByContent();
    void outlineOptions();
    void unreadablePaths();

private:
    QTemporaryDir dir;
    QByteArray pcf;
};

void TestFontFileReader::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(QFile::exists(DejaVuSans), "install the Debian package fonts-dejavu-core");
    pcf = pcfBytes(dir.path());
    QVERIFY2(!pcf.isEmpty(), "bdftopcf did not run: install the Debian package xfonts-utils");
}

void TestFontFileReader::readsByContent_data()
{
    using Format = FontFileReader::Format;
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Format>("format");
    QTest::addColumn<int>("mappedCodes");
    QTest::addColumn<QString>("error"); // empty: the file loads

    const QByteArray native = nativeBytes();
    const QByteArray dejaVu = fileBytes(DejaVuSans);
    QTest::newRow("Pixaro font named .fnt")
        << QStringLiteral("font.fnt") << native << Format::Native << -1 << QString();
    QTest::newRow("Pixaro font without extension")
        << QStringLiteral("font") << native << Format::Native << -1 << QString();
    QTest::newRow("Pixaro font named .ttf")
        << QStringLiteral("font.ttf") << native << Format::Native << -1 << QString();
    QTest::newRow("BDF named .pxro")
        << QStringLiteral("font.pxro") << SmallBdf << Format::Bdf << 2 << QString();
    QTest::newRow("BDF with a byte order mark, no extension")
        << QStringLiteral("font") << "\xEF\xBB\xBF" + SmallBdf << Format::Bdf << 2 << QString();
    // FreeType takes it for BDF; so does the reader.
    QTest::newRow("BDF beginning with a comment")
        << QStringLiteral("font.pxro") << "COMMENT by hand\n" + SmallBdf << Format::Bdf << 2
        << QString();
    QTest::newRow("TrueType named .pxro")
        << QStringLiteral("font.pxro") << dejaVu << Format::Outline << 191 << QString();
    QTest::newRow("TrueType named .bdf")
        << QStringLiteral("font.bdf") << dejaVu << Format::Outline << 191 << QString();
    QTest::newRow("text") << QStringLiteral("notes.txt") << QByteArray("twelve o'clock\n")
                          << Format::Native << -1 << Neither;
    QTest::newRow("empty file") << QStringLiteral("empty.pxro") << QByteArray() << Format::Native
                                << -1 << Neither;
    // FreeType opens PCF as a bitmap font; it is no outline font to render.
    QTest::newRow("PCF bitmap font")
        << QStringLiteral("small.ttf") << pcf << Format::Native << -1
        << QStringLiteral("FreeType reads it as a PCF font without outlines, which Pixaro does "
                          "not import, and as a Pixaro font it is damaged, cut short or "
                          "something else");
    QTest::newRow("damaged BDF")
        << QStringLiteral("damaged.bdf") << QByteArray(SmallBdf).replace("E0\nA0\n", "E0\n")
        << Format::Bdf << -1
        << QStringLiteral("line 18: glyph 65 \"A\" (line 10) has 2 bitmap rows; its BBX says 3");
}

void TestFontFileReader::readsByContent()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(FontFileReader::Format, format);
    QFETCH(int, mappedCodes);
    QFETCH(QString, error);

    const QString path = dir.filePath(QStringLiteral("content/") + fileName);
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("content"))));
    writeFile(path, content);
    QCOMPARE(FontFileReader::detect(path), format);
    const FontFileReader::Result result = FontFileReader::read(path);
    QCOMPARE(result.format, format);
    QCOMPARE(result.error, error);
    QCOMPARE(result.mappedCodes, mappedCodes);
    if (!error.isEmpty()) {
        QVERIFY(!result.font);
    } else {
        QVERIFY(result.font);
        QCOMPARE(result.font->glyphs.size(), std::size_t(256));
        if (format == FontFileReader::Format::Native)
            QVERIFY(result.font->getGlyph(65)->isBitSet(2, 0));
        if (format == FontFileReader::Format::Bdf)
            QCOMPARE(result.font->getGlyph(66)->size, QSize(3, 3));
    }
    QFile::remove(path);
}

// Open's way by default: 16 pixels high, ink boxes; the options are passed on.
void TestFontFileReader::outlineOptions()
{
    const FontFileReader::Result byDefault = FontFileReader::read(DejaVuSans);
    QVERIFY(byDefault.font);
    const auto inkBoxes = FreetypeFontLoader().load(DejaVuSans);
    for (int code = 0; code < 256; ++code)
        QCOMPARE(byDefault.font->getGlyph(code)->size, inkBoxes->getGlyph(code)->size);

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

    options.pixelHeight = 240;
    const FontFileReader::Result tooTall = FontFileReader::read(DejaVuSans, options);
    QVERIFY(!tooTall.font);
    QVERIFY2(tooTall.error.contains(QStringLiteral("more than the 255 a glyph holds")),
             qPrintable(tooTall.error));
}

void TestFontFileReader::unreadablePaths()
{
    const FontFileReader::Result missing = FontFileReader::read(dir.filePath("missing.ttf"));
    QVERIFY(!missing.font);
    QCOMPARE(missing.error, QStringLiteral("the file does not exist"));
    const FontFileReader::Result folder = FontFileReader::read(dir.path());
    QVERIFY(!folder.font);
    QCOMPARE(folder.error, QStringLiteral("it is a folder, not a font file"));
    QCOMPARE(FontFileReader::detect(dir.filePath("missing.ttf")), FontFileReader::Format::Unknown);
}

QTEST_GUILESS_MAIN(TestFontFileReader)
#include "tst_fontfilereader.moc"
