// The desktop integration files as the desktop reads them: the MIME type
// through a MIME database built by update-mime-database and read by Qt, the
// menu entry and the AppStream file against each other, and the rendered
// icons. (The freedesktop.org validators run as a test of their own.)
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <map>

namespace {

// Base name of the three files read from DesktopDir (.desktop, .xml, .metainfo.xml), and the name
// expected for the icon, the MIME type's icon and the AppStream component id.
const QString AppId = QStringLiteral(PIXARO_APP_ID);
// Expected both as the name Qt's database reports and, followed by ';', as the whole MimeType
// value of the menu entry.
const QString MimeType = QStringLiteral(PIXARO_MIME_TYPE);
const QString DesktopDir = QStringLiteral(PIXARO_DESKTOP_DIR);

// The keys of the [Desktop Entry] group.
std::map<QString, QString> desktopEntry(const QString& path)
{
    // On a file that cannot be opened the map stays empty, so every later entry[...] lookup yields
    // an empty string and its QCOMPARE fails with that empty value.
    std::map<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    // Each group header sets this afresh, so only keys between "[Desktop Entry]" and the next
    // header are kept; a later "[Desktop Action ...]" group switches it off again.
    bool inEntry = false;
    while (!file.atEnd()) {
        // Trimming drops the indentation and the line end, "\r" included, before the header and
        // '=' tests.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Headers are tested first, so a header line never becomes a key; lines starting with '#'
        // are skipped even when they hold '='.
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#')))
            keys[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1);
    }
    // The key is the text before the first '=', the value all after it: "Exec=a=b" gives "Exec"
    // and "a=b"; spaces around '=' stay in key and value, and a repeated key keeps its last value.
    return keys;
}

// Every element's text or wanted attribute, by its path ("component/id").
std::multimap<QString, QString> xmlTexts(const QString& path)
{
    // A multimap keeps every occurrence of a path, and equal keys stay in document order, so
    // repeated elements such as several glob or p elements all come back in the order written.
    std::multimap<QString, QString> texts;
    QFile file(path);
    // An unreadable file gives an empty map, and values() then returns empty lists for every path.
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    // Stack of open element names; joined with '/' it is the key, "mime-info/mime-type/glob" for a
    // glob inside a mime-type.
    QStringList where;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            where << xml.name().toString();
            // Only these three attributes are recorded, on any element, under the path plus '@':
            // "mime-info/mime-type/glob@pattern" for a glob's pattern.
            for (const char* attribute : {"type", "name", "pattern"})
                if (xml.attributes().hasAttribute(QLatin1String(attribute)))
                    texts.emplace(where.join(QLatin1Char('/')) + QLatin1Char('@') +
                                      QLatin1String(attribute),
                                  xml.attributes().value(QLatin1String(attribute)).toString());
        } else if (xml.isEndElement()) {
            where.removeLast();
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            // Whitespace-only text is skipped, so the indentation between elements never shows up
            // as a value; other text is trimmed.
            texts.emplace(where.join(QLatin1Char('/')), xml.text().toString().trimmed());
        }
    }
    // A parse error is kept under the key "error", so a caller can check that the whole file was
    // read.
    if (xml.hasError())
        texts.emplace(QStringLiteral("error"), xml.errorString());
    // Keys are the names shown by QXmlStreamReader::name(), which holds no namespace prefix.
    return texts;
}

// All values stored under the key, in insertion order; an empty list when the key never occurs.
QStringList values(const std::multimap<QString, QString>& texts, const QString& key)
{
    QStringList found;
    // equal_range gives the run of entries whose key equals `key`, empty when there are none.
    const auto [first, last] = texts.equal_range(key);
    for (auto it = first; it != last; ++it)
        found << it->second;
    return found;
}

} // namespace

// Each slot reads installed-form files straight from DesktopDir, the icon directory or the MIME
// database that initTestCase builds.
class TestDesktopFiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every other slot, so mimeType() finds the built database and the XDG variables
    // already set.
    void initTestCase();

    void mimeType_data();
    void mimeType();
    void entriesAgree();
    void iconsAreSharp();

private:
    // Holds the built MIME database, the empty home folder and the files copied for mimeType(),
    // all removed with the test object.
    QTemporaryDir data;
};

void TestDesktopFiles::initTestCase()
{
    // Every path below lies inside this directory, so nothing goes on without it.
    QVERIFY(data.isValid());
    // A MIME database of this file alone on top of the system's, built as a
    // package installation builds it.
    const QString packages = data.filePath(QStringLiteral("share/mime/packages"));
    // update-mime-database reads the package files in the packages folder of the directory it is
    // given.
    QVERIFY(QDir().mkpath(packages));
    // QFile::copy does not overwrite, and the fresh temporary directory never already holds this
    // file.
    QVERIFY(QFile::copy(DesktopDir + QLatin1Char('/') + AppId + QStringLiteral(".xml"),
                        packages + QLatin1Char('/') + AppId + QStringLiteral(".xml")));
    // Run synchronously: initTestCase waits for the tool before any lookup is made.
    QProcess update;
    update.start(QStringLiteral("update-mime-database"),
                 {data.filePath(QStringLiteral("share/mime"))});
    // waitForStarted returns false when the program cannot be started, here read as the tool not
    // being installed.
    QVERIFY2(update.waitForStarted(), "update-mime-database (shared-mime-info) is not installed");
    // A time-out of 30 seconds; a hung tool fails the test instead of blocking it.
    QVERIFY(update.waitForFinished(30000));
    QCOMPARE(update.exitCode(), 0);
    // mime.cache is among the files the tool writes, so its presence shows the database was built.
    QVERIFY(QFile::exists(data.filePath(QStringLiteral("share/mime/mime.cache"))));

    // An empty home folder of its own, so MIME types in the user's data home take no part.
    QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("home"))));
    // Both variables are set here, before the first QMimeDatabase of this test is made in
    // mimeType().
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.filePath(QStringLiteral("home"))));
    // The built database comes first in the search path, ahead of the system's directories.
    qputenv("XDG_DATA_DIRS",
            QFile::encodeName(data.filePath(QStringLiteral("share"))) +
                ":/usr/local/share:/usr/share");
}

// Each row gives a file name and whether it must be recognised as this MIME type.
void TestDesktopFiles::mimeType_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("ours");

    QTest::newRow("native file") << QStringLiteral("5x7.pxro") << true;
    // Extension globs are matched without regard to case by default, so "LCD.PXRO" matches
    // "*.pxro".
    QTest::newRow("upper-case extension") << QStringLiteral("LCD.PXRO") << true;
    // No magic number: without the extension the content says nothing.
    QTest::newRow("no extension") << QStringLiteral("5x7") << false;
    // The glob must match the whole name, and this one ends in ".bak".
    QTest::newRow("another extension") << QStringLiteral("5x7.pxro.bak") << false;
}

void TestDesktopFiles::mimeType()
{
    QFETCH(QString, fileName);
    QFETCH(bool, ours);

    // A real native file, so that content sniffing gets its say too.
    const QString path = data.filePath(fileName);
    // QFile::copy does not overwrite, so a file left from an earlier run is removed first.
    QFile::remove(path);
    // Every row copies the same bytes; only the name differs between rows.
    QVERIFY(QFile::copy(QStringLiteral(PIXARO_DEFAULT_FONT_FILE), path));

    // mimeTypeForFile with its default mode weighs both the name and the content.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (!ours) {
        // Any other type passes; the failure message names the one found.
        QVERIFY2(type.name() != MimeType, qPrintable(type.name()));
        return;
    }
    QCOMPARE(type.name(), MimeType);
    QCOMPARE(type.comment(), QStringLiteral("Pixaro bitmap font"));
    QCOMPARE(type.iconName(), AppId);
    QCOMPARE(type.genericIconName(), QStringLiteral("font-x-generic"));
    // The preferred suffix is read from the glob "*.pxro" without its "*.".
    QCOMPARE(type.preferredSuffix(), QStringLiteral("pxro"));
}

void TestDesktopFiles::entriesAgree()
{
    // Missing keys come back empty through operator[], so each comparison below fails on its own.
    auto entry = desktopEntry(DesktopDir + QLatin1Char('/') + AppId + QStringLiteral(".desktop"));
    QCOMPARE(entry[QStringLiteral("Type")], QStringLiteral("Application"));
    // Exec takes the single file argument %f, and TryExec names the same executable.
    QCOMPARE(entry[QStringLiteral("Exec")],
             QStringLiteral(PIXARO_EXECUTABLE_NAME) + QStringLiteral(" %f"));
    QCOMPARE(entry[QStringLiteral("TryExec")], QStringLiteral(PIXARO_EXECUTABLE_NAME));
    QCOMPARE(entry[QStringLiteral("Icon")], AppId);
    // Desktop entry lists end in ';', so one type is written "type;".
    QCOMPARE(entry[QStringLiteral("MimeType")], MimeType + QLatin1Char(';'));
    QCOMPARE(entry[QStringLiteral("Categories")], QStringLiteral("Graphics;Development;"));

    const auto mime = xmlTexts(DesktopDir + QLatin1Char('/') + AppId + QStringLiteral(".xml"));
    // Exactly one mime-type element, one glob and one icon, each with the expected attribute
    // value.
    QCOMPARE(values(mime, QStringLiteral("mime-info/mime-type@type")), QStringList {MimeType});
    QCOMPARE(values(mime, QStringLiteral("mime-info/mime-type/glob@pattern")),
             QStringList {QStringLiteral("*.pxro")});
    QCOMPARE(values(mime, QStringLiteral("mime-info/mime-type/icon@name")), QStringList {AppId});
    QVERIFY(values(mime, QStringLiteral("mime-info/mime-type/magic@priority")).isEmpty());

    const auto info =
        xmlTexts(DesktopDir + QLatin1Char('/') + AppId + QStringLiteral(".metainfo.xml"));
    // The metainfo file must parse cleanly before its values are trusted.
    QVERIFY(values(info, QStringLiteral("error")).isEmpty());
    QCOMPARE(values(info, QStringLiteral("component/id")), QStringList {AppId});
    QCOMPARE(values(info, QStringLiteral("component/launchable")),
             QStringList {AppId + QStringLiteral(".desktop")});
    QCOMPARE(values(info, QStringLiteral("component/provides/binary")),
             QStringList {QStringLiteral(PIXARO_EXECUTABLE_NAME)});
    // The AppStream file must provide the same MIME type and binary as the menu entry.
    QCOMPARE(values(info, QStringLiteral("component/provides/mediatype")), QStringList {MimeType});
    const QStringList screenshots =
        values(info, QStringLiteral("component/screenshots/screenshot/image"));
    // Exactly one screenshot, given as an https URL.
    QCOMPARE(screenshots.size(), 1);
    QVERIFY(screenshots.first().startsWith(QLatin1String("https://")));
    QVERIFY(!values(info, QStringLiteral("component/description/p")).isEmpty());
}

void TestDesktopFiles::iconsAreSharp()
{
    // The icon is an 8 x 8 glyph: at every size each pixel has the colour of
    // its cell, with no blended edges. The cells are read at the largest size.
    const QString pattern = QStringLiteral(PIXARO_ICON_DIR "/hicolor/%1x%1/apps/%2.png");
    // Converting to ARGB32 lets pixel() compare alpha and colour the same way for every size; a
    // missing file gives a null image, which fails the size check.
    const QImage largest =
        QImage(pattern.arg(256).arg(AppId)).convertToFormat(QImage::Format_ARGB32);
    // The largest icon must be square at 256, making each of the 8 cells 32 pixels wide.
    QCOMPARE(largest.size(), QSize(256, 256));
    QRgb cells[8][8];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            cells[y][x] = largest.pixel(32 * x + 16, 32 * y + 16);
    QCOMPARE(qAlpha(cells[0][0]), 0); // the panel's corner cells are off
    QVERIFY(cells[1][2] != cells[1][1]); // and the letter stands out

    // All sizes are multiples of 8, so every cell covers a whole number of pixels: 3 at 24.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QImage icon =
            QImage(pattern.arg(size).arg(AppId)).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.size(), QSize(size, size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (icon.pixel(x, y) != cells[y * 8 / size][x * 8 / size])
                    QFAIL(qPrintable(QStringLiteral("%1 px icon, pixel (%2, %3) is blended")
                                         .arg(size)
                                         .arg(x)
                                         .arg(y)));
    }
}

// The test needs no widgets, so a console application is enough to load the PNG files.
QTEST_GUILESS_MAIN(TestDesktopFiles)
#include "tst_desktopfiles.moc"
