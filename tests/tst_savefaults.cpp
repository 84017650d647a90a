// Saving must never damage the file it replaces: a write that fails part way
// (a full disk, simulated with the process's file-size limit), or a target
// that cannot be written at all, leaves the old file byte for byte as it was
// and no temporary file behind.
#include "Unprivileged.h"
#include "io/AtomicFileWriter.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <boost/make_shared.hpp>

#include <QRandomGenerator>

#include <csignal>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Exit codes of the saving child process.
constexpr int ChildSaveFailed = 10;
constexpr int ChildSaveSucceeded = 11;
constexpr int ChildSetupFailed = 12;

boost::shared_ptr<Font> makeFont(const QString& name, int width, int height, int seed)
{
    auto font = boost::make_shared<Font>();
    font->setName(name);
    for (int code = 0; code < 256; ++code) {
        auto* glyph = new Glyph(code, QSize(width, height));
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                if ((x * 3 + y * 5 + code + seed) % 4 == 0)
                    glyph->setBit(x, y);
            }
        }
        font->addGlyph(glyph);
    }
    return font;
}

// Glyphs of random sizes up to 12 x 12: a file smaller than Qt's 16 kB write
// buffer, so a buffered save would only reach the disk inside commit().
boost::shared_ptr<Font> makeSmallFont(const QString& name)
{
    QRandomGenerator random(20261212);
    auto font = boost::make_shared<Font>();
    font->setName(name);
    for (int code = 0; code < 256; ++code) {
        auto* glyph = new Glyph(code, QSize(random.bounded(1, 13), random.bounded(1, 13)));
        for (int x = 0; x < glyph->size.width(); ++x) {
            for (int y = 0; y < glyph->size.height(); ++y) {
                if (random.bounded(2))
                    glyph->setBit(x, y);
            }
        }
        font->addGlyph(glyph);
    }
    return font;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList entriesOf(const QString& dirPath)
{
    return QDir(dirPath).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Saves in a child process whose writes stop at limitBytes; SIGXFSZ is
// ignored so an oversized write fails with EFBIG instead of killing the child.
// Returns the child's exit code, or -1 when it did not exit normally; the
// reason the save gave comes back through a pipe.
int saveWithFileSizeLimit(const boost::shared_ptr<Font>& font, const QString& path,
                          rlim_t limitBytes, QString* reason)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        // Only the save itself runs here, then _exit: no Qt Test output, no
        // atexit handlers, no flushing of the parent's buffers.
        close(channel[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit {limitBytes, limitBytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(ChildSetupFailed);
        NativeFontSaver saver;
        QString error;
        const bool saved = saver.save(font, path, &error);
        // A pipe is not a file: the size limit does not apply to it.
        const QByteArray text = error.toUtf8();
        if (write(channel[1], text.constData(), size_t(text.size())) < 0)
            _exit(ChildSetupFailed);
        _exit(saved ? ChildSaveSucceeded : ChildSaveFailed);
    }
    close(channel[1]);
    QByteArray text;
    char buffer[256];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    close(channel[0]);
    *reason = QString::fromUtf8(text);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

class TestSaveFaults : public QObject
{
    Q_OBJECT

private slots:
    void leftoversOfAKilledSaveGo_data();
    void leftoversOfAKilledSaveGo();
    void writeFailsPartWay_data();
    void writeFailsPartWay();
    void unusableTarget_data();
    void unusableTarget();
    void permissionRefused_data();
    void permissionRefused();
};

void TestSaveFaults::writeFailsPartWay_data()
{
    QTest::addColumn<bool>("small");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("expectSaved");

    for (const bool small : {true, false}) {
        const auto font = small ? makeSmallFont("new") : makeFont("new", 12, 16, 1);
        const qint64 newSize = NativeFontSaver::encode(*font).size();
        const char* kind = small ? "small file" : "large file";
        QTest::addRow("%s, nothing can be written", kind) << small << qint64(0) << false;
        QTest::addRow("%s, inside the name", kind) << small << qint64(3) << false;
        QTest::addRow("%s, after one page", kind) << small << qint64(4096) << false;
        QTest::addRow("%s, half of it", kind) << small << newSize / 2 << false;
        QTest::addRow("%s, one byte short", kind) << small << newSize - 1 << false;
        // The control case: the same child process, with room for the whole file.
        QTest::addRow("%s, room for the whole file", kind) << small << newSize << true;
    }
}

void TestSaveFaults::writeFailsPartWay()
{
    QFETCH(bool, small);
    QFETCH(qint64, limit);
    QFETCH(bool, expectSaved);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("font.pxro");
    NativeFontSaver saver;
    QVERIFY(saver.save(makeFont("old", 8, 8, 0), path));
    const QByteArray oldBytes = readAll(path);
    QVERIFY(!oldBytes.isEmpty());

    const auto newFont = small ? makeSmallFont("new") : makeFont("new", 12, 16, 1);
    const QByteArray newBytes = NativeFontSaver::encode(*newFont);
    // Below Qt's 16 kB write buffer the whole file sits in the buffer until
    // commit(); above it most of it is written before.
    QCOMPARE(newBytes.size() < 16384, small);
    QVERIFY(newBytes != oldBytes);

    QString reason;
    const int exitCode = saveWithFileSizeLimit(newFont, path, rlim_t(limit), &reason);
    QCOMPARE(exitCode, expectSaved ? ChildSaveSucceeded : ChildSaveFailed);
    QCOMPARE(readAll(path), expectSaved ? newBytes : oldBytes);
    QCOMPARE(entriesOf(dir.path()), QStringList {"font.pxro"});
    // The system's own words, not Qt's "Unknown error".
    QCOMPARE(reason, expectSaved ? QString() : QStringLiteral("File too large"));
}

void TestSaveFaults::unusableTarget_data()
{
    // The target path, relative to an empty working directory that holds a
    // regular file "plain" and a directory "folder".
    QTest::addColumn<QString>("target");

    QTest::newRow("missing directory") << "missing/font.pxro";
    QTest::newRow("missing directories") << "missing/deeper/font.pxro";
    QTest::newRow("parent is a regular file") << "plain/font.pxro";
    QTest::newRow("target is a directory") << "folder";
    QTest::newRow("empty path") << "";
}

void TestSaveFaults::unusableTarget()
{
    QFETCH(QString, target);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray plainBytes("not a font\n");
    QVERIFY(writeAll(dir.filePath("plain"), plainBytes));
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    const QStringList before = entriesOf(dir.path());

    NativeFontSaver saver;
    QVERIFY(!saver.save(makeFont("A", 8, 8, 0), target.isEmpty() ? target : dir.filePath(target)));

    QCOMPARE(entriesOf(dir.path()), before);
    QCOMPARE(entriesOf(dir.filePath("folder")), QStringList());
    QCOMPARE(readAll(dir.filePath("plain")), plainBytes);
}

void TestSaveFaults::permissionRefused_data()
{
    QTest::addColumn<bool>("readOnlyDirectory");
    QTest::addColumn<bool>("readOnlyFile");

    QTest::newRow("read-only directory") << true << false;
    QTest::newRow("read-only file") << false << true;
    QTest::newRow("both read-only") << true << true;
}

void TestSaveFaults::permissionRefused()
{
    QFETCH(bool, readOnlyDirectory);
    QFETCH(bool, readOnlyFile);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("font.pxro");
    NativeFontSaver saver;
    QVERIFY(saver.save(makeFont("old", 8, 8, 0), path));
    const QByteArray oldBytes = readAll(path);

    const QByteArray dirName = QFile::encodeName(dir.path());
    const QByteArray fileName = QFile::encodeName(path);
    QCOMPARE(chmod(dirName.constData(), readOnlyDirectory ? 0555 : 0755), 0);
    QCOMPARE(chmod(fileName.constData(), readOnlyFile ? 0444 : 0644), 0);

    const auto newFont = makeFont("new", 12, 16, 1);
    const int saved = Unprivileged::run(
        [&] { return NativeFontSaver().save(newFont, path) ? 1 : 0; });

    // Restore the bits first, so the temporary directory can be removed.
    chmod(dirName.constData(), 0755);
    chmod(fileName.constData(), 0644);
    QCOMPARE(saved, 0);
    QCOMPARE(readAll(path), oldBytes);
    QCOMPARE(entriesOf(dir.path()), QStringList {"font.pxro"});
}

void TestSaveFaults::leftoversOfAKilledSaveGo_data()
{
    QTest::addColumn<QString>("name"); // "*" for one as the save names its own
    QTest::addColumn<bool>("directory");
    QTest::addColumn<bool>("old"); // from before this process started
    QTest::addColumn<bool>("removed");

    QTest::newRow("as a save names it, old") << "*" << false << true << true;
    QTest::newRow("letters and digits, old") << "font.pxro.aB3dE9" << false << true << true;
    QTest::newRow("written since this process started")
        << "font.pxro.aB3dE9" << false << false << false;
    QTest::newRow("another file's") << "other.pxro.aB3dE9" << false << true << false;
    QTest::newRow("five characters") << "font.pxro.aB3dE" << false << true << false;
    QTest::newRow("seven characters") << "font.pxro.aB3dE9x" << false << true << false;
    QTest::newRow("not a random name") << "font.pxro.ab-de9" << false << true << false;
    QTest::newRow("no dot after the name") << "font.pxroxaB3dE9" << false << true << false;
    QTest::newRow("a letter beyond ASCII") << "font.pxro.aB3d\u00c99" << false << true << false;
    QTest::newRow("a folder") << "font.pxro.aB3dE9" << true << true << false;
}

// A save killed between writing and renaming leaves "name.XXXXXX" beside the
// old file (where there are no unnamed temporary files); the next save of
// that file removes it, and nothing else.
void TestSaveFaults::leftoversOfAKilledSaveGo()
{
    QFETCH(QString, name);
    QFETCH(bool, directory);
    QFETCH(bool, old);
    QFETCH(bool, removed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("font.pxro"));
    QVERIFY(writeAll(path, "old"));
    QString leftover;
    if (name == QLatin1String("*")) {
        // Made as the save makes its own: the file's name and six random characters.
        QTemporaryFile temporary(path);
        temporary.setAutoRemove(false);
        QVERIFY(temporary.open());
        temporary.write("half a font");
        leftover = temporary.fileName();
        QVERIFY2(QFileInfo(leftover).fileName().size() == 16, qPrintable(leftover));
    } else {
        leftover = dir.filePath(name);
        if (directory)
            QVERIFY(QDir().mkdir(leftover));
        else
            QVERIFY(writeAll(leftover, "half a font"));
    }
    if (old) {
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-3600);
        QFile file(leftover);
        if (directory) {
            const QByteArray native = QFile::encodeName(leftover);
            const timespec times[2] = {{before.toSecsSinceEpoch(), 0},
                                       {before.toSecsSinceEpoch(), 0}};
            QCOMPARE(utimensat(AT_FDCWD, native.constData(), times, 0), 0);
        } else {
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(before, QFileDevice::FileModificationTime));
        }
    }

    QString error;
    QVERIFY2(AtomicFileWriter::write(path, "new", &error), qPrintable(error));
    QCOMPARE(QFileInfo::exists(leftover), !removed);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("new"));
}

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
