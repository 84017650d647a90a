// Crash recovery: the open font's unsaved changes are kept in a recovery file
// shortly after they stop, never per pixel, and an editor killed with SIGKILL
// gives them back to the next one, pixel for pixel. Several editors keep
// files of their own, and only the files of editors that are gone are
// offered.
#include "DialogAnswer.h"
#include "GlyphPicture.h"
#include "TestIsolation.h"
#include "app/MainWindow.h"
#include "document/FontDocument.h"
#include "io/NativeFontLoader.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "model/GlyphTransform.h"
#include "recovery/RecoveryFile.h"
#include "recovery/RecoveryFolder.h"
#include "recovery/RecoveryWriter.h"
#include "widgets/FontEditControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <boost/make_shared.hpp>

#include <csignal>
#include <cstdio>
#include <memory>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The font file the killed editor works on, given to it in the environment.
constexpr const char* EditVariable = "PIXARO_RECOVERY_EDIT";

// 256 glyphs of 6 x 8 with a few pixels and pen metrics, no name of its own.
boost::shared_ptr<Font> workFont()
{
    auto font = boost::make_shared<Font>();
    for (int code = 0; code < 256; ++code)
        font->addGlyph(new Glyph(code, QSize(6, 8)));
    font->getGlyph('A')->setBit(2, 0);
    font->getGlyph('j')->setPenMetrics(4, -1);
    font->lineAdvance = 10;
    return font;
}

// What the killed editor does to the font, by mouse: three pixels of
// glyph 0 and one of 'A'.
const QList<QPoint> ZeroClicks = {{1, 1}, {2, 2}, {3, 3}};
const QPoint AClick(0, 5);

void applyEdits(Font& font)
{
    for (const QPoint& cell : ZeroClicks)
        font.getGlyph(0)->setBit(cell.x(), cell.y());
    font.getGlyph('A')->setBit(AClick.x(), AClick.y());
}

QPoint cellCentre(const FontEditControl* canvas, QPoint cell)
{
    const int s = int(10 * canvas->zoom());
    return QPoint(cell.x() * s + s / 2, cell.y() * s + s / 2);
}

// Where the differences between two fonts are, or an empty text.
QString differences(const Font& got, const Font& want)
{
    QString text;
    if (got.glyphs.size() != want.glyphs.size())
        text += QStringLiteral("%1 glyphs, not %2\n").arg(got.glyphs.size()).arg(want.glyphs.size());
    for (const auto& entry : want.glyphs) {
        const Glyph* mine = got.getGlyph(entry.first);
        if (!mine || !GlyphTransform::sameGlyph(*mine, *entry.second) ||
            mine->pen != entry.second->pen)
            text += QStringLiteral("glyph %1:\n%2 instead of\n%3")
                        .arg(entry.first)
                        .arg(mine ? picture(*mine) : QStringLiteral("none\n"),
                             picture(*entry.second));
    }
    if (got.lineAdvance != want.lineAdvance)
        text += QStringLiteral("line advance %1, not %2\n").arg(got.lineAdvance).arg(want.lineAdvance);
    return text;
}

QStringList recoveryFolderEntries()
{
    return QDir(RecoveryFolder::defaultPath()).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void fileRoundTrip();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void writtenAfterTheChangesNotPerPixel();
    void writtenDuringALongRunOfChanges();
    void removedOnceNothingIsUnsaved();
    void editorsKeepFilesOfTheirOwn();
    void killedEditorsChangesComeBack_data();
    void killedEditorsChangesComeBack();
    // Only in the child process of killedEditorsChangesComeBack.
    void editAndWaitToBeKilled();

private:
    QTemporaryDir folder;
};

void TestRecovery::initTestCase()
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(folder.isValid());
    // The user's data folder is the tests' own.
    QVERIFY2(QDir(RecoveryFolder::defaultPath())
                 .absolutePath()
                 .startsWith(QDir(TestIsolation::root()).absolutePath()),
             qPrintable(RecoveryFolder::defaultPath()));
}

void TestRecovery::cleanup()
{
    if (qEnvironmentVariableIsEmpty(EditVariable))
        QDir(RecoveryFolder::defaultPath()).removeRecursively();
}

void TestRecovery::fileRoundTrip()
{
    RecoveryFile::Content content;
    content.font = workFont();
    applyEdits(*content.font);
    content.font->setName(QStringLiteral("Clock <digits> \u00e9"));
    content.filePath = QStringLiteral("/home/u/fonts/clock.pxro");
    content.namedAfterFile = false;
    content.written = QDateTime::fromMSecsSinceEpoch(1800000000123);
    const QString path = folder.filePath(QStringLiteral("round") + RecoveryFile::suffix());
    QVERIFY(RecoveryFile::write(path, content));

    RecoveryFile::Content read;
    QString error;
    QVERIFY2(RecoveryFile::read(path, &read, &error), qPrintable(error));
    QCOMPARE(read.font->name, content.font->name);
    QCOMPARE(read.filePath, content.filePath);
    QCOMPARE(read.namedAfterFile, false);
    QCOMPARE(read.written, content.written);
    const QString changed = differences(*read.font, *content.font);
    QVERIFY2(changed.isEmpty(), qPrintable(changed));

    content.namedAfterFile = true;
    content.filePath.clear();
    QVERIFY(RecoveryFile::decode(RecoveryFile::encode(content), &read));
    QVERIFY(read.namedAfterFile);
    QVERIFY(read.filePath.isEmpty());
}

void TestRecovery::damagedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");

    RecoveryFile::Content content;
    content.font = workFont();
    content.filePath = QStringLiteral("/x.pxro");
    const QByteArray whole = RecoveryFile::encode(content);
    QVERIFY(!whole.isEmpty());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut after the header") << whole.left(6);
    QTest::newRow("cut inside the path") << whole.left(14);
    QTest::newRow("cut inside the font") << whole.left(whole.size() / 2);
    QTest::newRow("one byte short") << whole.chopped(1);
    QTest::newRow("a byte too many") << whole + '\0';
    QByteArray magic = whole;
    magic[0] = 'Q';
    QTest::newRow("another magic number") << magic;
    QByteArray version = whole;
    version[5] = 2;
    QTest::newRow("a later version") << version;
    // The font's own length says more than there is.
    QByteArray font = whole;
    const int fontLength = whole.size() - int(NativeFontSaver::encode(*content.font).size()) - 4;
    font[fontLength] = char(0x7f);
    QTest::newRow("font length beyond the file") << font;
    // The font's bytes are no font: its name's length is odd.
    QByteArray noise = whole;
    noise[fontLength + 4 + 3] = 3;
    QTest::newRow("a damaged font") << noise;
}

void TestRecovery::damagedFilesAreRefused()
{
    QFETCH(QByteArray, bytes);
    RecoveryFile::Content content;
    QVERIFY(!RecoveryFile::decode(bytes, &content));
    QVERIFY(!content.font);
    const QString path = folder.filePath(QStringLiteral("damaged") + RecoveryFile::suffix());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    QString error;
    QVERIFY(!RecoveryFile::read(path, &content, &error));
    QCOMPARE(error, QStringLiteral("the recovery file is damaged"));
}

// A stroke's many changes note the time only; the file is written once,
// after they stop, and holds the state they left.
void TestRecovery::writtenAfterTheChangesNotPerPixel()
{
    FontDocument document(workFont());
    RecoveryWriter writer(folder.filePath(QStringLiteral("quiet")));
    writer.setDelays(300, 5000);
    writer.setDocument(&document);
    QSignalSpy written(&writer, &RecoveryWriter::written);
    for (int i = 0; i < 40; ++i) {
        QVERIFY(document.invertCurrentGlyph());
        QCoreApplication::processEvents();
    }
    QCOMPARE(written.count(), 0);
    QVERIFY(!QFile::exists(writer.filePath()));
    QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, 5000);
    QTest::qWait(500);
    QCOMPARE(written.count(), 1);

    RecoveryFile::Content content;
    QVERIFY(RecoveryFile::read(writer.filePath(), &content));
    const QString changed = differences(*content.font, *document.font());
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QVERIFY(content.namedAfterFile == document.isNamedAfterFile());
}

void TestRecovery::writtenDuringALongRunOfChanges()
{
    FontDocument document(workFont());
    RecoveryWriter writer(folder.filePath(QStringLiteral("long")));
    writer.setDelays(300, 800);
    writer.setDocument(&document);
    QSignalSpy written(&writer, &RecoveryWriter::written);
    QElapsedTimer clock;
    clock.start();
    // A change every 50 ms never leaves 300 ms of quiet: the file comes anyway.
    while (written.isEmpty() && clock.elapsed() < 5000) {
        document.invertCurrentGlyph();
        QTest::qWait(50);
    }
    QCOMPARE(written.count(), 1);
    QVERIFY2(clock.elapsed() >= 700 && clock.elapsed() < 3000,
             qPrintable(QString::number(clock.elapsed())));
}

void TestRecovery::removedOnceNothingIsUnsaved()
{
    FontDocument document(workFont());
    RecoveryWriter writer(folder.filePath(QStringLiteral("removed")));
    writer.setDelays(50, 500);
    writer.setDocument(&document);
    const QString lock = RecoveryFolder::lockPath(writer.filePath());

    // Saved.
    document.invertCurrentGlyph();
    QTRY_VERIFY(QFile::exists(writer.filePath()));
    QVERIFY(QFile::exists(lock));
    document.setClean();
    QVERIFY(!QFile::exists(writer.filePath()));
    QVERIFY(!QFile::exists(lock));

    // Undone to the saved state.
    document.invertCurrentGlyph();
    QTRY_VERIFY(QFile::exists(writer.filePath()));
    document.undoStack()->undo();
    QVERIFY(!QFile::exists(writer.filePath()));

    // A new document in its place, and the writer's end.
    document.invertCurrentGlyph();
    QTRY_VERIFY(QFile::exists(writer.filePath()));
    FontDocument other(workFont());
    writer.setDocument(&other);
    QVERIFY(!QFile::exists(writer.filePath()));
    other.invertCurrentGlyph();
    QTRY_VERIFY(QFile::exists(writer.filePath()));
    const QString path = writer.filePath();
    {
        RecoveryWriter gone(folder.filePath(QStringLiteral("removed")));
        gone.setDelays(50, 500);
        gone.setDocument(&other);
        other.invertCurrentGlyph();
        QTRY_VERIFY(QFile::exists(gone.filePath()));
        QVERIFY(gone.filePath() != path);
    }
    // The one that ended took its file with it; the other keeps its own.
    QCOMPARE(QDir(folder.filePath(QStringLiteral("removed"))).entryList(QDir::Files, QDir::Name),
             (QStringList {QFileInfo(lock).fileName(), QFileInfo(path).fileName()}));
}

// Two editors at once keep a file each; neither offers the other's while it
// runs, and an editor that was killed leaves its file to be offered.
void TestRecovery::editorsKeepFilesOfTheirOwn()
{
    const QString shared = folder.filePath(QStringLiteral("shared"));
    FontDocument first(workFont());
    FontDocument second(workFont());
    RecoveryWriter one(shared);
    RecoveryWriter two(shared);
    one.setDocument(&first);
    two.setDocument(&second);
    first.invertCurrentGlyph();
    second.clearCurrentGlyph();
    second.setCurrentGlyph(second.font()->getGlyph('A'));
    second.invertCurrentGlyph();
    QVERIFY(one.writeNow());
    QVERIFY(two.writeNow());
    QVERIFY(one.filePath() != two.filePath());
    RecoveryFile::Content a, b;
    QVERIFY(RecoveryFile::read(one.filePath(), &a));
    QVERIFY(RecoveryFile::read(two.filePath(), &b));
    QVERIFY(differences(*a.font, *first.font()).isEmpty());
    QVERIFY(differences(*b.font, *second.font()).isEmpty());
    // Both editors are alive: nothing to offer.
    QVERIFY(RecoveryFolder::orphans(shared).empty());
    QVERIFY(QFile::exists(one.filePath()) && QFile::exists(two.filePath()));

    // An editor in another process, alive and then killed.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        FontDocument theirs(workFont());
        RecoveryWriter writer(shared);
        writer.setDocument(&theirs);
        theirs.invertCurrentGlyph();
        if (!writer.writeNow())
            _exit(1);
        for (;;)
            pause();
    }
    QTRY_COMPARE(QDir(shared).entryList({QLatin1Char('*') + RecoveryFile::suffix()}).size(), 3);
    QVERIFY(RecoveryFolder::orphans(shared).empty());
    QCOMPARE(kill(child, SIGKILL), 0);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    std::vector<RecoveryFolder::Orphan> orphans = RecoveryFolder::orphans(shared);
    QCOMPARE(orphans.size(), size_t(1));
    QVERIFY(orphans.front().path() != one.filePath() && orphans.front().path() != two.filePath());
    // Held while offered: another editor starting now finds nothing.
    QVERIFY(RecoveryFolder::orphans(shared).empty());
    orphans.front().discard();
    QCOMPARE(QDir(shared).entryList({QLatin1Char('*') + RecoveryFile::suffix()}).size(), 2);
}

void TestRecovery::killedEditorsChangesComeBack_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("restore") << "Restore";
    QTest::newRow("discard") << "Discard";
}

// An editor is killed with SIGKILL after edits made by mouse; a new one
// offers the changes and, restored, has every pixel of them, unsaved, on its
// way to the font's own file.
void TestRecovery::killedEditorsChangesComeBack()
{
    if (!qEnvironmentVariableIsEmpty(EditVariable))
        QSKIP("the parent's test");
    QFETCH(QString, answer);
    const QString path = folder.filePath(QStringLiteral("work.pxro"));
    QVERIFY(NativeFontSaver().save(workFont(), path));
    const QByteArray original = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(EditVariable), path);
    editor.setProcessEnvironment(environment);
    editor.start(QCoreApplication::applicationFilePath(), {QStringLiteral("editAndWaitToBeKilled")});
    QVERIFY(editor.waitForStarted());
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    while (!said.contains("READY") && clock.elapsed() < 30000 &&
           editor.state() == QProcess::Running) {
        editor.waitForReadyRead(100);
        said += editor.readAllStandardOutput();
    }
    QVERIFY2(said.contains("READY"), said.constData());
    QCOMPARE(kill(pid_t(editor.processId()), SIGKILL), 0);
    QVERIFY(editor.waitForFinished(10000));
    QCOMPARE(editor.exitStatus(), QProcess::CrashExit);
    // The file itself was never saved to.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), original);
    file.close();
    QCOMPARE(RecoveryFolder::orphans(RecoveryFolder::defaultPath()).size(), size_t(1));

    MainWindow window(MainWindow::Paths {folder.filePath(QStringLiteral("none/5x7.pxro")),
                                         folder.filePath(QStringLiteral("none/plugin.so"))});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString asked;
    DialogAnswer<QMessageBox> question([&](QMessageBox* box) {
        asked = box->windowTitle() + QStringLiteral(": ") + box->text();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == answer)
                button->click();
        }
    });
    window.offerRecovery();
    QVERIFY(question.answered);
    QCOMPARE(asked, QStringLiteral("Restore unsaved changes: Pixaro ended before the changes to "
                                   "work were saved."));
    const QString label = window.findChild<QLabel*>(QStringLiteral("fontLabel"))->text();
    FontDocument* document = window.document();
    if (answer == QLatin1String("Discard")) {
        QVERIFY(document->filePath().isEmpty());
        QVERIFY(!document->isModified());
        QCOMPARE(recoveryFolderEntries(), QStringList());
        return;
    }

    QCOMPARE(document->filePath(), QFileInfo(path).absoluteFilePath());
    QVERIFY(document->isModified());
    QVERIFY(window.isWindowModified());
    QCOMPARE(window.windowTitle(), QStringLiteral("work[*] - Pixaro"));
    QCOMPARE(label, QStringLiteral("Currently editing: <b>work</b> <i>(unsaved)</i> "));
    auto expected = workFont();
    applyEdits(*expected);
    QString changed = differences(*document->font(), *expected);
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    // This editor keeps them now; the killed one's file is gone.
    const QStringList entries = recoveryFolderEntries();
    QCOMPARE(entries.size(), 2);
    QVERIFY(entries.contains(QFileInfo(window.findChild<RecoveryWriter*>()->filePath()).fileName()));

    // Save writes them to the font's own file, without asking, and nothing is
    // left to recover.
    window.doSave();
    QVERIFY(!document->isModified());
    const auto saved = NativeFontLoader().load(path);
    QVERIFY(saved);
    changed = differences(*saved, *expected);
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QCOMPARE(recoveryFolderEntries(), QStringList());
}

void TestRecovery::editAndWaitToBeKilled()
{
    const QString path = qEnvironmentVariable(EditVariable);
    if (path.isEmpty())
        QSKIP("runs in the child process of killedEditorsChangesComeBack()");
    MainWindow window(MainWindow::Paths {folder.filePath(QStringLiteral("none/5x7.pxro")),
                                         folder.filePath(QStringLiteral("none/plugin.so"))});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.openFile(path));
    auto* canvas = window.findChild<FontEditControl*>();
    auto* writer = window.findChild<RecoveryWriter*>();
    QVERIFY(canvas && writer);
    QSignalSpy written(writer, &RecoveryWriter::written);
    for (const QPoint& cell : ZeroClicks)
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, cellCentre(canvas, cell));
    window.document()->setCurrentGlyph(window.document()->font()->getGlyph('A'));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, cellCentre(canvas, AClick));
    QVERIFY(window.document()->isModified());
    // Written shortly after the last change, by itself.
    QTRY_VERIFY_WITH_TIMEOUT(!written.isEmpty(), 10000);
    std::printf("READY\n");
    std::fflush(stdout);
    QTest::qWait(60000);
    QFAIL("the editor was not killed");
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
