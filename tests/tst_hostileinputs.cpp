// Damaged, odd and hostile files given to the real main window: at start-up as
// its default font, and through Load. Each either loads, or leaves the editor
// running with the font it had and says in the status bar what failed.
#include "BitmapFontTools.h"
#include "FileDialogAnswer.h"
#include "Unprivileged.h"
#include "app/MainWindow.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/FontEditControl.h"
#include "widgets/FontListView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <boost/make_shared.hpp>

#include <functional>
#include <memory>
#include <random>

#include <sys/resource.h>
#include <unistd.h>

// AddressSanitizer keeps freed memory in quarantine and adds shadow memory, so
// the peak memory of a run under it says little about the editor's own needs.
#if defined(__SANITIZE_ADDRESS__)
#define PIXARO_MEMORY_IS_MEASURABLE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIXARO_MEMORY_IS_MEASURABLE 0
#endif
#endif
#ifndef PIXARO_MEMORY_IS_MEASURABLE
#define PIXARO_MEMORY_IS_MEASURABLE 1
#endif

namespace {

const QString DejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
const QString NewFontLabel = QStringLiteral("Currently editing: <b>&lt;Unnamed&gt;</b> ");
constexpr qint64 Megabyte = 1024 * 1024;

// The same bytes on every machine: std::mt19937 is fully specified, and each
// 32-bit word is written out least significant byte first.
void writeRandomFile(const QString& path, quint32 seed, qint64 size)
{
    std::mt19937 generator(seed);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray chunk;
    for (qint64 written = 0; written < size; written += chunk.size()) {
        chunk.resize(qsizetype(qMin<qint64>(Megabyte, size - written)));
        for (qsizetype i = 0; i < chunk.size(); i += 4) {
            const quint32 word = generator();
            for (qsizetype j = 0; j < 4 && i + j < chunk.size(); ++j)
                chunk[i + j] = char(word >> (8 * j));
        }
        QCOMPARE(file.write(chunk), qint64(chunk.size()));
    }
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// The font with the content of one table replaced by random bytes: the file
// still opens, and the damage shows only when a glyph is read.
QByteArray withNoisyTable(QByteArray font, const char* tag)
{
    const auto word = [&](qsizetype at, int bytes) {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | quint8(font.at(at + i));
        return value;
    };
    std::mt19937 generator(7);
    const quint32 tables = word(4, 2);
    for (quint32 i = 0; i < tables; ++i) {
        const qsizetype entry = 12 + 16 * qsizetype(i);
        if (font.mid(entry, 4) != tag)
            continue;
        const quint32 offset = word(entry + 8, 4);
        const quint32 length = word(entry + 12, 4);
        for (quint32 at = offset; at < offset + length && at < quint32(font.size()); ++at)
            font[at] = char(generator());
    }
    return font;
}

QByteArray smallFontBytes(const QString& name)
{
    Font font;
    font.setName(name);
    for (int code = 0; code < 256; ++code)
        font.addGlyph(new Glyph(code, QSize(5, 7)));
    font.getGlyph(65)->setBit(2, 0);
    return NativeFontSaver::encode(font);
}

long peakResidentKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What the window shows of its current font.
struct Shown
{
    QString fontLabel;
    QString glyphLabel;
    int items = 0;
    const Glyph* edited = nullptr;

    bool operator==(const Shown& other) const
    {
        return fontLabel == other.fontLabel && glyphLabel == other.glyphLabel &&
            items == other.items && edited == other.edited;
    }
};

} // namespace

class TestHostileInputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // First, while the process's peak memory is still that of one window.
    void loadFiftyMegabytesOfNoise();

    void startUpWithDamagedDefaultFont_data();
    void startUpWithDamagedDefaultFont();
    void loadDamagedFile_data();
    void loadDamagedFile();
    void loadFolder();
    void loadUnreadableFile();

private:
    void makeWindow();
    Shown shown() const;
    // Loads `path` through the dialog; checks that it loaded or that the
    // window kept its font and reported the failure. Returns whether it loaded.
    bool loadThroughDialog(const QString& path,
                           const std::function<void(QFileDialog*)>& onDialog = {});

    QTemporaryDir home;
    QString defaultFontPath;
    std::unique_ptr<MainWindow> window;
};

void TestHostileInputs::initTestCase()
{
    // Settings go to a folder of the tests' own, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    // The tests answer Qt's own dialogs; no platform dialog may take over.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    defaultFontPath = home.filePath(QStringLiteral("5x7.pxro"));
}

void TestHostileInputs::init()
{
    writeFile(defaultFontPath, smallFontBytes(QStringLiteral("5x7")));
}

void TestHostileInputs::cleanup()
{
    window.reset();
    QFile::setPermissions(defaultFontPath, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(defaultFontPath);
    QDir(defaultFontPath).removeRecursively();
}

void TestHostileInputs::makeWindow()
{
    MainWindow::Paths paths;
    paths.defaultFont = defaultFontPath;
    paths.plugin = home.filePath(QStringLiteral("no-plugin/libChipsmith.so"));
    window = std::make_unique<MainWindow>(paths);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
}

Shown TestHostileInputs::shown() const
{
    Shown now;
    now.fontLabel = window->findChild<QLabel*>(QStringLiteral("fontLabel"))->text();
    now.glyphLabel = window->findChild<QLabel*>(QStringLiteral("glyphLabel"))->text();
    now.items = window->findChild<FontListView*>()->count();
    now.edited = window->findChild<FontEditControl*>()->glyph();
    return now;
}

bool TestHostileInputs::loadThroughDialog(const QString& path,
                                          const std::function<void(QFileDialog*)>& onDialog)
{
    const Shown before = shown();
    QSignalSpy announced(window.get(), &MainWindow::fontLoaded);
    FileDialogAnswer answer([&](QFileDialog* dialog) {
        if (onDialog)
            onDialog(dialog);
        return path;
    });
    window->doLoad();
    [&] { QVERIFY(answer.answered); }();

    const QString fileName = QFileInfo(path).fileName();
    const QString message = window->statusBar()->currentMessage();
    // A file no reader takes is told so in one sentence of its own.
    if (message.startsWith(QStringLiteral("Could not load")) ||
        message.contains(QStringLiteral(" is not a font Pixaro reads: "))) {
        [&] {
            QVERIFY2(message.contains(fileName), qPrintable(message));
            QCOMPARE(announced.count(), 0);
            QVERIFY(shown() == before);
        }();
        return false;
    }

    // Loaded: the window shows the new font, named after the file.
    [&] {
        QVERIFY2(message.startsWith(QStringLiteral("Loaded")), qPrintable(message));
        QCOMPARE(announced.count(), 1);
        const auto font = announced.at(0).at(0).value<boost::shared_ptr<Font>>();
        QVERIFY(font);
        QVERIFY(!font->glyphs.empty());
        const Shown now = shown();
        QCOMPARE(now.fontLabel, QStringLiteral("Currently editing: <b>%1</b> ")
                                    .arg(QFileInfo(path).completeBaseName()));
        QCOMPARE(now.items, int(font->glyphs.size()));
        QCOMPARE(now.edited, font->glyphs.begin()->second);
        QCOMPARE(now.glyphLabel, MainWindow::glyphLabelText(font->glyphs.begin()->second->code));
    }();
    return true;
}

void TestHostileInputs::loadFiftyMegabytesOfNoise()
{
    // The native format has no magic number, so noise may read as a font. This
    // seed's first four bytes make a name of 4,872 bytes, so the 256 records
    // that follow are read, as glyphs of up to 255 x 255 random pixels.
    const QString path = home.filePath(QStringLiteral("noise.pxro"));
    const qint64 size = 50 * Megabyte;
    writeRandomFile(path, 899074, size);
    QCOMPARE(QFileInfo(path).size(), size);

    makeWindow();
    const long before = peakResidentKilobytes();
    const bool loaded = loadThroughDialog(path);
    if (QTest::currentTestFailed())
        return;
    const long growth = peakResidentKilobytes() - before;
    qInfo("noise.pxro %s; peak memory grew by %ld kB", loaded ? "loaded as a font" : "was refused",
          growth);
    // Random codes repeat, and the first record of a code wins: fewer than 256 glyphs.
    QVERIFY(loaded);
#if PIXARO_MEMORY_IS_MEASURABLE
    QVERIFY2(growth * 1024 < 4 * size, qPrintable(QStringLiteral("%1 kB").arg(growth)));
#endif
    QFile::remove(path);
}

void TestHostileInputs::startUpWithDamagedDefaultFont_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("truncated") << QStringLiteral("truncated");
    QTest::newRow("zero bytes") << QStringLiteral("empty");
    QTest::newRow("folder at its path") << QStringLiteral("folder");
    QTest::newRow("random bytes") << QStringLiteral("random");
    QTest::newRow("unreadable") << QStringLiteral("unreadable");
}

// The window starts with a new font and names the file it could not read.
void TestHostileInputs::startUpWithDamagedDefaultFont()
{
    QFETCH(QString, kind);

    QFile::remove(defaultFontPath);
    if (kind == QLatin1String("truncated")) {
        const QByteArray whole = smallFontBytes(QStringLiteral("5x7"));
        writeFile(defaultFontPath, whole.left(whole.size() * 2 / 3));
    } else if (kind == QLatin1String("empty")) {
        writeFile(defaultFontPath, QByteArray());
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(defaultFontPath));
    } else if (kind == QLatin1String("random")) {
        // A name length far beyond the file's 4 kB: refused before any record.
        writeRandomFile(defaultFontPath, 20240601, 4096);
    } else if (kind == QLatin1String("unreadable")) {
        // Root reads any file: the test runs again where permission bits apply.
        if (Unprivileged::bypassesPermissions()) {
            QString output;
            const int failed =
                Unprivileged::runTestFunction(QStringLiteral("startUpWithDamagedDefaultFont"),
                                              QStringLiteral("unreadable"), &output);
            QVERIFY2(failed == 0, qPrintable(output));
            return;
        }
        writeFile(defaultFontPath, smallFontBytes(QStringLiteral("5x7")));
        QVERIFY(QFile::setPermissions(defaultFontPath, QFile::WriteOwner));
    }

    makeWindow();
    const Shown now = shown();
    QCOMPARE(now.fontLabel, NewFontLabel);
    QCOMPARE(now.glyphLabel, MainWindow::glyphLabelText(0));
    QCOMPARE(now.items, 256);
    QVERIFY(now.edited);
    QCOMPARE(now.edited->size, QSize(8, 8));
    const QString message = window->statusBar()->currentMessage();
    qInfo("%s", qPrintable(message));
    QVERIFY2(message.startsWith(QStringLiteral("Could not load")) &&
                 message.contains(QStringLiteral("5x7.pxro")),
             qPrintable(message));
}

void TestHostileInputs::loadDamagedFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("mayLoad");

    const QByteArray whole = smallFontBytes(QStringLiteral("whole"));
    QTest::newRow("native file cut in a record")
        << QStringLiteral("truncated.pxro") << whole.left(whole.size() / 2) << false;
    QTest::newRow("native file cut in its name")
        << QStringLiteral("cut-name.pxro") << whole.left(7) << false;
    QTest::newRow("zero-byte native file") << QStringLiteral("empty.pxro") << QByteArray() << false;
    QTest::newRow("zero-byte TrueType file")
        << QStringLiteral("empty.ttf") << QByteArray() << false;
    QTest::newRow("text named TrueType")
        << QStringLiteral("text.ttf") << QByteArray("hello\n") << false;

    const QByteArray bdfHeader = "STARTFONT 2.1\nFONT t\nSIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\n";
    const QByteArray glyphA = "STARTCHAR A\nENCODING 65\nDWIDTH 3 0\nBBX 2 2 0 0\nBITMAP\n";
    QTest::newRow("BDF cut inside a glyph")
        << QStringLiteral("cut.bdf") << bdfHeader + "CHARS 1\n" + glyphA + "C0\n"
        << false;
    QTest::newRow("BDF glyph claiming a million pixels a side") << QStringLiteral("huge.bdf")
                                                                << bdfHeader +
            "CHARS 1\nSTARTCHAR A\nENCODING 65\nBBX 1000000 1000000 0 0\nBITMAP\n" +
            QByteArray(1000, 'F') + "\nENDCHAR\nENDFONT\n" << false;
    QTest::newRow("BDF whose CHARS claims two billion glyphs")
        << QStringLiteral("lying.bdf")
        << bdfHeader + "CHARS 2000000000\n" + glyphA + "C0\n40\nENDCHAR\nENDFONT\n"
        << true;

    // Bitmap fonts as distributions ship them, damaged; and a small file that
    // would unpack to gigabytes.
    QTest::newRow("PCF table of contents beyond the file")
        << QStringLiteral("cut.pcf") << QByteArray::fromHex("0166637009000000") << false;
    QTest::newRow("PSF 2 claiming 4 billion glyphs")
        << QStringLiteral("lying.psf")
        << QByteArray::fromHex("72b54a86000000002000000000000000ffffffff080000000800000008000000")
        << false;
    QTest::newRow("Unifont .hex cut inside a glyph")
        << QStringLiteral("cut.hex") << QByteArray("0041:0000000018242442427E42424242\n0042:00")
        << false;
    QTest::newRow("gzip garbage") << QStringLiteral("garbage.psf.gz")
                                  << QByteArray::fromHex("1f8b0800000000000003ffffffffffff")
                                  << false;
    // 100 MB of zeros packed by gzip into about 100 kB.
    const QByteArray bomb = BitmapFontTools::gzipped(QByteArray(100 << 20, '\0'));
    QVERIFY(!bomb.isEmpty() && bomb.size() < (1 << 20));
    QTest::newRow("zip bomb") << QStringLiteral("bomb.pcf.gz") << bomb << false;

    QFile dejaVu(DejaVuSans);
    if (dejaVu.open(QIODevice::ReadOnly)) {
        const QByteArray font = dejaVu.readAll();
        // FreeType may open it and render what it finds, or refuse it.
        QTest::newRow("TrueType cut in half")
            << QStringLiteral("half.ttf") << font.left(font.size() / 2) << true;
        QTest::newRow("TrueType whose outlines are noise")
            << QStringLiteral("scrambled.ttf") << withNoisyTable(font, "glyf") << true;
        QTest::newRow("TrueType cut after its table directory")
            << QStringLiteral("head.ttf") << font.left(400) << true;
    }
}

void TestHostileInputs::loadDamagedFile()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(bool, mayLoad);

    const QString path = home.filePath(fileName);
    writeFile(path, content);
    makeWindow();
    const bool loaded = loadThroughDialog(path);
    if (QTest::currentTestFailed())
        return;
    qInfo("%s", qPrintable(window->statusBar()->currentMessage()));
    QVERIFY(!loaded || mayLoad);
    if (loaded && fileName.endsWith(QLatin1String(".ttf")))
        QCOMPARE(window->findChild<FontListView*>()->count(), 256);
    QFile::remove(path);
}

// A dialog never hands back a folder (it opens it instead), but a file can be
// replaced by one between the choice and the reading.
void TestHostileInputs::loadFolder()
{
    const QString path = home.filePath(QStringLiteral("folder.pxro"));
    writeFile(path, smallFontBytes(QStringLiteral("folder")));
    makeWindow();
    const bool loaded = loadThroughDialog(path, [&](QFileDialog* dialog) {
        connect(dialog, &QDialog::accepted, this, [&] {
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkdir(path));
        });
    });
    QVERIFY(!loaded);
    qInfo("%s", qPrintable(window->statusBar()->currentMessage()));
    QVERIFY(QFileInfo(path).isDir());
    QDir(path).removeRecursively();
}

void TestHostileInputs::loadUnreadableFile()
{
    // Root reads any file: the test runs again where permission bits apply.
    if (Unprivileged::bypassesPermissions()) {
        QString output;
        const int failed =
            Unprivileged::runTestFunction(QStringLiteral("loadUnreadableFile"), QString(), &output);
        QVERIFY2(failed == 0, qPrintable(output));
        return;
    }
    const QString path = home.filePath(QStringLiteral("locked.pxro"));
    writeFile(path, smallFontBytes(QStringLiteral("locked")));
    QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    makeWindow();
    QVERIFY(!loadThroughDialog(path));
    const QString message = window->statusBar()->currentMessage();
    QVERIFY2(message.contains(QStringLiteral("Permission denied")), qPrintable(message));
    QFile::remove(path);
}

QTEST_MAIN(TestHostileInputs)
#include "tst_hostileinputs.moc"
