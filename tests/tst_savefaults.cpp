// Saving must never damage the file it replaces: a write that fails part way
// (a full disk, simulated with the process's file-size limit), or a target
// that cannot be written at all, leaves the old file byte for byte as it was
// and no temporary file behind.
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <boost/make_shared.hpp>

#include <csignal>
#include <sys/resource.h>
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
// Returns the child's exit code, or -1 when it did not exit normally.
int saveWithFileSizeLimit(const boost::shared_ptr<Font>& font, const QString& path,
                          rlim_t limitBytes)
{
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        // Only the save itself runs here, then _exit: no Qt Test output, no
        // atexit handlers, no flushing of the parent's buffers.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit {limitBytes, limitBytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(ChildSetupFailed);
        NativeFontSaver saver;
        _exit(saver.save(font, path) ? ChildSaveSucceeded : ChildSaveFailed);
    }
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
    void writeFailsPartWay_data();
    void writeFailsPartWay();
    void unusableTarget_data();
    void unusableTarget();
    void permissionRefused_data();
    void permissionRefused();
};

void TestSaveFaults::writeFailsPartWay_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("expectSaved");

    const qint64 newSize = NativeFontSaver::encode(*makeFont("new", 12, 16, 1)).size();
    QTest::newRow("nothing can be written") << qint64(0) << false;
    QTest::newRow("inside the name") << qint64(3) << false;
    QTest::newRow("after one page") << qint64(4096) << false;
    QTest::newRow("one byte short") << newSize - 1 << false;
    // The control case: the same child process, with room for the whole file.
    QTest::newRow("room for the whole file") << newSize << true;
}

void TestSaveFaults::writeFailsPartWay()
{
    QFETCH(qint64, limit);
    QFETCH(bool, expectSaved);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("font.pxro");
    NativeFontSaver saver;
    QVERIFY(saver.save(makeFont("old", 8, 8, 0), path));
    const QByteArray oldBytes = readAll(path);
    QVERIFY(!oldBytes.isEmpty());

    const auto newFont = makeFont("new", 12, 16, 1);
    const QByteArray newBytes = NativeFontSaver::encode(*newFont);
    QVERIFY(newBytes.size() > oldBytes.size());

    const int exitCode = saveWithFileSizeLimit(newFont, path, rlim_t(limit));
    QCOMPARE(exitCode, expectSaved ? ChildSaveSucceeded : ChildSaveFailed);
    QCOMPARE(readAll(path), expectSaved ? newBytes : oldBytes);
    QCOMPARE(entriesOf(dir.path()), QStringList {"font.pxro"});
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

    if (geteuid() == 0)
        QSKIP("Running as root, where permission bits refuse nothing.");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("font.pxro");
    NativeFontSaver saver;
    QVERIFY(saver.save(makeFont("old", 8, 8, 0), path));
    const QByteArray oldBytes = readAll(path);

    const QByteArray dirName = QFile::encodeName(dir.path());
    const QByteArray fileName = QFile::encodeName(path);
    if (readOnlyFile)
        QCOMPARE(chmod(fileName.constData(), 0444), 0);
    if (readOnlyDirectory)
        QCOMPARE(chmod(dirName.constData(), 0555), 0);

    const bool saved = saver.save(makeFont("new", 12, 16, 1), path);

    // Restore the bits first, so the temporary directory can be removed.
    chmod(dirName.constData(), 0755);
    chmod(fileName.constData(), 0644);
    QVERIFY(!saved);
    QCOMPARE(readAll(path), oldBytes);
    QCOMPARE(entriesOf(dir.path()), QStringList {"font.pxro"});
}

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
