// The editor program itself, started as a user starts it.
#include "PixaroVersion.h"
#include "io/NativeFontLoader.h"
#include "model/Font.h"
#include "recovery/RecoveryFile.h"
#include "recovery/RecoveryFolder.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The editor's own lines only: no display of the caller's, Qt's warnings (the
// offscreen platform has some) silenced.
QProcessEnvironment editorEnvironment(const QString& runtimeDir)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.warning=false"));
    return environment;
}

QStringList lines(const QByteArray& output)
{
    return QString::fromLocal8Bit(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestPixaroProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void startUp_data();
    void startUp();
    void answersWithoutAWindow_data();
    void answersWithoutAWindow();
    void offersWhatAKilledEditorLeft();

private:
    QTemporaryDir files;
    QTemporaryDir runtime;
};

void TestPixaroProcess::initTestCase()
{
    QVERIFY(files.isValid());
    QVERIFY(runtime.isValid());
    QVERIFY(QFile::copy(QStringLiteral(PIXARO_DEFAULT_FONT_FILE),
                        files.filePath(QStringLiteral("lcd.pxro"))));
    QFile damaged(files.filePath(QStringLiteral("damaged.pxro")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray::fromHex("0000000200410008"));
}

void TestPixaroProcess::startUp_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("patterns"); // one per line on the error stream

    const QString editor = QStringLiteral(PIXARO_EXECUTABLE);
    const QStringList withPlugin {QStringLiteral("Unknown error"), QStringLiteral("Loaded plugin "),
                                  QStringLiteral("AVR")};
    QStringList reported;
    for (const QString& line : withPlugin)
        reported << QRegularExpression::escape(line);

    QTest::newRow("with the plug-in") << editor << QStringList() << reported;
    QTest::newRow("without the plug-in")
        << QStringLiteral(PIXARO_WITHOUT_PLUGIN_EXECUTABLE) << QStringList()
        << QStringList {QStringLiteral("The shared library was not found\\."),
                        QStringLiteral(":\\(")};
    // The font replaces the default one quietly; the start-up lines stay.
    QTest::newRow("a font file") << editor
                                 << QStringList {files.filePath(QStringLiteral("lcd.pxro"))}
                                 << reported;
    const QString damaged = files.filePath(QStringLiteral("damaged.pxro"));
    QTest::newRow("a damaged font file") << editor << QStringList {damaged}
                                         << reported +
            QStringList {QStringLiteral("pixaro: Could not load ") +
                         QRegularExpression::escape(damaged) + QStringLiteral(": .+")};
}

void TestPixaroProcess::startUp()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, patterns);

    QProcess editor;
    editor.setProcessEnvironment(editorEnvironment(runtime.path()));
    // Qt's own option on the command line, before the file, as a user may give it.
    editor.start(program,
                 QStringList {QStringLiteral("-platform"), QStringLiteral("offscreen")} +
                     arguments);
    QVERIFY2(editor.waitForStarted(), qPrintable(editor.errorString()));

    // The start-up lines come last before the window shows.
    QByteArray errors;
    QTRY_VERIFY_WITH_TIMEOUT(
        (errors += editor.readAllStandardError()).count('\n') >= patterns.size(), 20000);
    // Let the event loop run with the window up, then end the editor.
    QTest::qWait(300);
    QCOMPARE(editor.state(), QProcess::Running);
    editor.terminate();
    QVERIFY(editor.waitForFinished(10000));

    errors += editor.readAllStandardError();
    const QStringList reported = lines(errors);
    QCOMPARE(reported.size(), patterns.size());
    for (int i = 0; i < patterns.size(); ++i)
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(patterns.at(i)))
                     .match(reported.at(i))
                     .hasMatch(),
                 qPrintable(reported.at(i)));
    QVERIFY(editor.readAllStandardOutput().isEmpty());
}

void TestPixaroProcess::answersWithoutAWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("errors");

    const QString version = QStringLiteral("pixaro " PIXARO_VERSION "\n");
    const QString tryHelp = QStringLiteral("Try 'pixaro --help' for more information.\n");
    const QString help = QStringLiteral("Usage: " PIXARO_EXECUTABLE " [options] [file]\n");

    // No display at all: help and version must not need one.
    QTest::newRow("--version") << QStringList {QStringLiteral("--version")} << 0 << version
                               << QString();
    QTest::newRow("-v") << QStringList {QStringLiteral("-v")} << 0 << version << QString();
    QTest::newRow("--help") << QStringList {QStringLiteral("--help")} << 0 << help << QString();
    QTest::newRow("-h with a file")
        << QStringList {QStringLiteral("-h"), QStringLiteral("lcd.pxro")} << 0 << help << QString();
    // Qt's own option first: answered once QApplication has taken it out.
    QTest::newRow("version after Qt's option")
        << QStringList {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                        QStringLiteral("--version")}
        << 0 << version << QString();
    QTest::newRow("unknown option")
        << QStringList {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                        QStringLiteral("--bogus")}
        << 1 << QString() << QStringLiteral("pixaro: Unknown option 'bogus'.\n") + tryHelp;
    QTest::newRow("two files")
        << QStringList {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                        QStringLiteral("a.pxro"), QStringLiteral("b.pxro")}
        << 1 << QString()
        << QStringLiteral("pixaro: One font at a time: 2 files were given.\n") + tryHelp;
}

void TestPixaroProcess::answersWithoutAWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);

    QProcess editor;
    editor.setProcessEnvironment(editorEnvironment(runtime.path()));
    editor.start(QStringLiteral(PIXARO_EXECUTABLE), arguments);
    QVERIFY2(editor.waitForStarted(), qPrintable(editor.errorString()));
    if (!editor.waitForFinished(20000)) {
        editor.kill();
        editor.waitForFinished(5000);
        QFAIL("the editor did not end by itself");
    }
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), exitCode);
    const QString printed = QString::fromLocal8Bit(editor.readAllStandardOutput());
    // The help goes on after its usage line; the rest is compared whole.
    if (output.startsWith(QLatin1String("Usage:"))) {
        QVERIFY2(printed.startsWith(output), qPrintable(printed));
        QVERIFY(printed.contains(QLatin1String("--version")));
    } else {
        QCOMPARE(printed, output);
    }
    QCOMPARE(QString::fromLocal8Bit(editor.readAllStandardError()), errors);
}

// Started where an editor that is gone left unsaved changes, the program
// offers them once its window is up: it holds their recovery file while it
// asks, and keeps it for the next start when it ends without an answer.
void TestPixaroProcess::offersWhatAKilledEditorLeft()
{
    const QString folder = RecoveryFolder::defaultPath();
    QVERIFY(QDir().mkpath(folder));
    RecoveryFile::Content content;
    content.font = NativeFontLoader().load(files.filePath(QStringLiteral("lcd.pxro")));
    QVERIFY(content.font);
    content.filePath = files.filePath(QStringLiteral("lcd.pxro"));
    content.namedAfterFile = true;
    content.written = QDateTime::currentDateTime();
    const QString left = folder + QStringLiteral("/session-1-gone") + RecoveryFile::suffix();
    QVERIFY(RecoveryFile::write(left, content));

    QProcess editor;
    editor.setProcessEnvironment(editorEnvironment(runtime.path()));
    editor.start(QStringLiteral(PIXARO_EXECUTABLE),
                 {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    QVERIFY2(editor.waitForStarted(), qPrintable(editor.errorString()));
    // The question is up: the program holds the file's lock.
    QLockFile lock(RecoveryFolder::lockPath(left));
    qint64 holder = 0;
    QString host, application;
    QTRY_VERIFY_WITH_TIMEOUT(lock.getLockInfo(&holder, &host, &application) &&
                                 holder == editor.processId(),
                             20000);
    QVERIFY(!lock.tryLock(0));
    editor.terminate();
    QVERIFY(editor.waitForFinished(10000));
    QVERIFY(QFile::exists(left));
    QDir(folder).removeRecursively();
}

QTEST_GUILESS_MAIN(TestPixaroProcess)
#include "tst_pixaroprocess.moc"
