#include "io/NativeFontLoader.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <boost/make_shared.hpp>

namespace {

using FontPtr = boost::shared_ptr<Font>;

FontPtr blankFont(const QString& name, QSize size = QSize(8, 8))
{
    auto font = boost::make_shared<Font>();
    font->setName(name);
    for (int code = 0; code < 256; ++code)
        font->addGlyph(new Glyph(code, size));
    return font;
}

QByteArray encode(const FontPtr& font)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!NativeFontSaver().save(font, buffer))
        return {};
    return bytes;
}

FontPtr decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return NativeFontLoader().load(buffer);
}

QByteArray record(quint8 code, quint8 width, quint8 height, quint8 baseline, QByteArray pixels = {})
{
    QByteArray bytes;
    bytes.append(char(code)).append(char(width)).append(char(height)).append(char(baseline));
    if (pixels.isNull())
        pixels = QByteArray(width * height, '\0');
    return bytes + pixels;
}

// A file of 256 records whose record `replaced` is swapped for `replacement`.
QByteArray fileWith(int replaced, const QByteArray& replacement)
{
    QByteArray bytes = QByteArray::fromHex("ffffffff");
    for (int code = 0; code < 256; ++code)
        bytes += code == replaced ? replacement : record(code, 1, 1, 0);
    return bytes;
}

void compareFonts(const Font& actual, const Font& expected)
{
    QCOMPARE(actual.name, expected.name);
    QCOMPARE(actual.name.isNull(), expected.name.isNull());
    QCOMPARE(actual.glyphs.size(), expected.glyphs.size());
    for (const auto& [code, glyph] : expected.glyphs) {
        const Glyph* other = actual.getGlyph(code);
        QVERIFY2(other, qPrintable(QStringLiteral("code %1 missing").arg(code)));
        QCOMPARE(other->size, glyph->size);
        QCOMPARE(other->baseline, glyph->baseline);
        QVERIFY2(other->field == glyph->field,
                 qPrintable(QStringLiteral("pixels of code %1").arg(code)));
    }
}

} // namespace

class TestNativeFontFile : public QObject
{
    Q_OBJECT

private slots:
    void exactBytesOfABlankFont();
    void nameEncoding_data();
    void nameEncoding();
    void pixelsAreWrittenByColumn();
    void roundTrip();
    void readsRecordsAsStored();
    void firstRecordOfACodeWins();
    void damagedFilesGiveNoFont_data();
    void damagedFilesGiveNoFont();
    void refusesGlyphsBeyondOneByte_data();
    void refusesGlyphsBeyondOneByte();
    void missingCodeIsWrittenBlank();
    void pathErrors();
    void failedSaveKeepsOldFile();
};

void TestNativeFontFile::exactBytesOfABlankFont()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("A.pxro"));
    QVERIFY(NativeFontSaver().save(blankFont(QStringLiteral("A")), path));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.size(), 17414);

    QByteArray expected = QByteArray::fromHex("000000020041");
    for (int code = 0; code < 256; ++code)
        expected += record(code, 8, 8, 7);
    QCOMPARE(bytes, expected);
}

void TestNativeFontFile::nameEncoding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("prefix");

    QTest::newRow("null") << QString() << QByteArray::fromHex("ffffffff");
    QTest::newRow("empty") << QStringLiteral("") << QByteArray::fromHex("00000000");
    QTest::newRow("utf-16 big-endian") << QStringLiteral("5x7 \u00e9\u20ac")
                                       << QByteArray::fromHex("0000000c0035007800370020 00e9 20ac");
}

void TestNativeFontFile::nameEncoding()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, prefix);

    const QByteArray bytes = encode(blankFont(name, QSize(1, 1)));
    QCOMPARE(bytes.left(prefix.size()), prefix);
    QCOMPARE(bytes.size(), prefix.size() + 256 * 5);

    const FontPtr font = decode(bytes);
    QVERIFY(font);
    QCOMPARE(font->name, name);
    QCOMPARE(font->name.isNull(), name.isNull());
    QVERIFY(font->changed);
}

void TestNativeFontFile::pixelsAreWrittenByColumn()
{
    auto font = blankFont(QStringLiteral("A"));
    font->getGlyph(0)->setBit(1, 0);
    Glyph* wide = font->getGlyph(1);
    wide->setSize(QSize(3, 2));
    wide->setBit(2, 0);
    wide->setBit(0, 1);

    const QByteArray bytes = encode(font);
    const QByteArray first = bytes.mid(6, 68);
    QByteArray expectedPixels(64, '\0');
    expectedPixels[8] = 1; // pixel (1, 0) is byte x * height + y
    QCOMPARE(first, record(0, 8, 8, 7, expectedPixels));
    QCOMPARE(bytes.mid(6 + 68, 10), record(1, 3, 2, 2, QByteArray::fromHex("000100000100")));
}

void TestNativeFontFile::roundTrip()
{
    auto font = boost::make_shared<Font>();
    font->setName(QStringLiteral("mixed"));
    QRandomGenerator random(2026);
    for (int code = 0; code < 256; ++code) {
        const QSize size(1 + random.bounded(50), 1 + random.bounded(50));
        auto* glyph = new Glyph(code, size);
        glyph->setBaseline(random.bounded(size.height() + 1));
        for (int x = 0; x < size.width(); ++x) {
            for (int y = 0; y < size.height(); ++y) {
                if (random.bounded(2))
                    glyph->setBit(x, y);
            }
        }
        font->addGlyph(glyph);
    }
    // The largest glyphs the format holds.
    font->getGlyph(254)->setSize(QSize(255, 1));
    font->getGlyph(255)->setSize(QSize(255, 255));
    font->getGlyph(255)->setBaseline(255);
    font->getGlyph(255)->setBit(254, 254);
    font->setChanged(false);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mixed.pxro"));
    QVERIFY(NativeFontSaver().save(font, path));
    QVERIFY(!font->changed); // the caller clears the flag, not the saver

    const FontPtr loaded = NativeFontLoader().load(path);
    QVERIFY(loaded);
    compareFonts(*loaded, *font);
    QVERIFY(loaded->changed);
}

void TestNativeFontFile::readsRecordsAsStored()
{
    // A 5 x 7 glyph whose baseline 9 lies below its bottom keeps height - 1.
    QByteArray pixels(35, '\0');
    pixels[0] = 1;
    pixels[1] = 2;
    pixels[34] = char(0xFF);
    FontPtr font = decode(fileWith(65, record(65, 5, 7, 9, pixels)));
    QVERIFY(font);
    const Glyph* a = font->getGlyph(65);
    QCOMPARE(a->size, QSize(5, 7));
    QCOMPARE(a->baseline, 6u);
    QVERIFY(a->isBitSet(0, 0));
    QVERIFY(!a->isBitSet(0, 1)); // 02 reads as clear
    QVERIFY(!a->isBitSet(4, 6)); // FF reads as clear

    // Width 0 has no pixel bytes; the next record starts right after the header.
    font = decode(fileWith(66, record(66, 0, 8, 3)));
    QVERIFY(font);
    QCOMPARE(font->glyphs.size(), size_t(256));
    QCOMPARE(font->getGlyph(66)->size, QSize(1, 8));
    QCOMPARE(font->getGlyph(66)->baseline, 3u);
    QCOMPARE(font->getGlyph(67)->size, QSize(1, 1));
}

void TestNativeFontFile::firstRecordOfACodeWins()
{
    // Record 66 claims code 65 again, with pixels: it is read in full and dropped.
    const FontPtr font = decode(fileWith(66, record(65, 2, 2, 0, QByteArray::fromHex("01010101"))));
    QVERIFY(font);
    QCOMPARE(font->glyphs.size(), size_t(255));
    QCOMPARE(font->getGlyph(65)->size, QSize(1, 1));
    QCOMPARE(font->getGlyph(66), nullptr);
    QCOMPARE(font->getGlyph(67)->size, QSize(1, 1));
}

void TestNativeFontFile::damagedFilesGiveNoFont_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray whole = encode(blankFont(QStringLiteral("A")));
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("inside the name length") << whole.left(3);
    QTest::newRow("inside the name") << whole.left(5);
    QTest::newRow("inside a record header") << whole.left(6 + 68 + 2);
    QTest::newRow("inside the pixels") << whole.left(6 + 68 + 30);
    QTest::newRow("last pixel missing") << whole.left(whole.size() - 1);
    QTest::newRow("name length beyond the file")
        << QByteArray::fromHex("fffffff0") + QByteArray(16, 'x');
    QTest::newRow("odd name length") << QByteArray::fromHex("00000001") + whole.mid(4);
}

void TestNativeFontFile::damagedFilesGiveNoFont()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!decode(bytes));

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("damaged.pxro")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QVERIFY(!NativeFontLoader().load(file.fileName()));
}

void TestNativeFontFile::refusesGlyphsBeyondOneByte_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<uint>("baseline");

    QTest::newRow("width 256") << QSize(256, 1) << 0u;
    QTest::newRow("height and baseline 256") << QSize(1, 256) << 256u;
}

void TestNativeFontFile::refusesGlyphsBeyondOneByte()
{
    QFETCH(QSize, size);
    QFETCH(uint, baseline);

    auto font = blankFont(QStringLiteral("big"));
    font->getGlyph(100)->setSize(size);
    font->getGlyph(100)->setBaseline(baseline);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.pxro"));
    QVERIFY(!NativeFontSaver().save(font, path));
    QVERIFY(!QFile::exists(path));
}

void TestNativeFontFile::missingCodeIsWrittenBlank()
{
    auto font = boost::make_shared<Font>();
    auto* a = new Glyph(65, QSize(5, 7));
    a->setBit(4, 6);
    font->addGlyph(a);

    const QByteArray bytes = encode(font);
    QCOMPARE(bytes.size(), 4 + 255 * 5 + 4 + 35);
    QCOMPARE(bytes.mid(4, 5), record(0, 1, 1, 0));

    const FontPtr loaded = decode(bytes);
    QVERIFY(loaded);
    QCOMPARE(loaded->glyphs.size(), size_t(256));
    QVERIFY(loaded->getGlyph(65)->isBitSet(4, 6));
    QCOMPARE(loaded->getGlyph(66)->size, QSize(1, 1));
}

void TestNativeFontFile::pathErrors()
{
    QTemporaryDir dir;
    QVERIFY(!NativeFontLoader().load(dir.filePath(QStringLiteral("missing.pxro"))));
    QVERIFY(!NativeFontLoader().load(dir.path())); // a directory is no font

    const QString inMissingDir = dir.filePath(QStringLiteral("nowhere/font.pxro"));
    QVERIFY(!NativeFontSaver().save(blankFont(QStringLiteral("A")), inMissingDir));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
}

void TestNativeFontFile::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.pxro"));
    QVERIFY(NativeFontSaver().save(blankFont(QStringLiteral("old")), path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    auto tooWide = blankFont(QStringLiteral("new"));
    tooWide->getGlyph(7)->setWidth(300);
    QVERIFY(!NativeFontSaver().save(tooWide, path));

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList {QStringLiteral("keep.pxro")});
}

QTEST_GUILESS_MAIN(TestNativeFontFile)
#include "tst_nativefontfile.moc"
