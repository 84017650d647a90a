// The test suite never touches the user's own files: a whole window that
// opens, saves, fills the recent files and sets the preview, and the editor
// program itself, leave the settings and data under the home the tests were
// started with exactly as they were, and write into the tests' own folder.
#include "FileDialogAnswer.h"
#include "TestIsolation.h"
#include "app/EditorSettings.h"
#include "app/MainWindow.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/FontEditControl.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <boost/make_shared.hpp>

#include <map>

namespace {

// What a file or folder tree held: each file's size, time and bytes.
using Snapshot = std::map<QString, QString>;

// Maps path itself and everything below it to "size modified-ms" plus the SHA-256 of a readable
// regular file's bytes; a path that does not exist gives an empty map, so any folder that appears
// later makes two snapshots differ.
Snapshot snapshot(const QString& path)
{
    Snapshot files;
    const QFileInfo top(path);
    if (!top.exists())
        return files;
    QStringList paths {path};
    if (top.isDir()) {
        QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << it.next();
    }
    for (const QString& file : std::as_const(paths)) {
        const QFileInfo info(file);
        QString state = QStringLiteral("%1 %2").arg(info.size()).arg(
            info.lastModified().toMSecsSinceEpoch());
        QFile content(file);
        // Folders and unreadable files keep only size and time.
        if (info.isFile() && content.open(QIODevice::ReadOnly))
            state += QLatin1Char(' ') +
                QString::fromLatin1(
                    QCryptographicHash::hash(content.readAll(), QCryptographicHash::Sha256)
                        .toHex());
        files[file] = state;
    }
    return files;
}

// 256 blank 5 x 7 glyphs, enough for a font that can be saved, opened and listed among the recent
// files.
boost::shared_ptr<Font> smallFont()
{
    auto font = boost::make_shared<Font>();
    for (int code = 0; code < 256; ++code)
        font->addGlyph(new Glyph(code, QSize(5, 7)));
    return font;
}

} // namespace

class TestSettingsIsolation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowRemembersInTheTestsHome();
    void editorProgramRemembersInTheTestsHome();
    void userFilesAreAsTheyWere();

private:
    // Where the editor would keep its settings and data in the user's home.
    QStringList userPaths() const;

    // Snapshots of each user path taken in initTestCase; Qt Test runs the slots in their declared
    // order, so userFilesAreAsTheyWere compares them after both tests have run.
    std::map<QString, Snapshot> before;
};

QStringList TestSettingsIsolation::userPaths() const
{
    const QString home = TestIsolation::userHome();
    return {home + QStringLiteral("/.config/Pixaro"), home + QStringLiteral("/.qttest"),
            home + QStringLiteral("/.local/share/Pixaro")};
}

void TestSettingsIsolation::initTestCase()
{
    // Dialogs are Qt's own widgets rather than the platform's, so the save dialog can be answered
    // from inside the test.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(!TestIsolation::userHome().isEmpty());
    QVERIFY(!TestIsolation::root().isEmpty());
    for (const QString& path : userPaths())
        before[path] = snapshot(path);
    // Everything that finds its folders through the environment finds the tests' own.
    const QString root = QDir(TestIsolation::root()).canonicalPath();
    QVERIFY(QDir::homePath().startsWith(root));
    QVERIFY(QDir::tempPath().startsWith(root));
    QVERIFY2(EditorSettings::open().fileName().startsWith(root),
             qPrintable(EditorSettings::open().fileName()));
}

void TestSettingsIsolation::windowRemembersInTheTestsHome()
{
    QTemporaryDir fonts;
    QVERIFY(fonts.isValid());
    const QString opened = fonts.filePath(QStringLiteral("lcd.pxro"));
    QVERIFY(NativeFontSaver().save(smallFont(), opened));
    {
        // Both paths lie in a "none" folder that is never made, so neither file exists.
        MainWindow window(MainWindow::Paths {fonts.filePath(QStringLiteral("none/5x7.pxro")),
                                             fonts.filePath(QStringLiteral("none/plugin.so"))});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.openFile(opened));
        auto* canvas = window.findChild<FontEditControl*>();
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        const QString saved = fonts.filePath(QStringLiteral("saved.pxro"));
        {
            // The answer lives only in this block, and answered shows that a dialog was really
            // shown and given the path.
            FileDialogAnswer answer([&](QFileDialog*) { return saved; });
            window.doSaveAs();
            QVERIFY(answer.answered);
        }
        QVERIFY(QFile::exists(saved));
        // The preview's choices and the grid, as a user sets them.
        auto* text = window.findChild<QPlainTextEdit*>(QStringLiteral("previewTextEdit"));
        QVERIFY(text);
        text->setPlainText(QStringLiteral("12:45"));
        auto* panel = window.findChild<QComboBox*>(QStringLiteral("comboBox"));
        QVERIFY(panel);
        panel->setCurrentIndex(panel->count() - 1);
        for (const char* name : {"letterSpacingSpinBox", "pixelScaleSpinBox"}) {
            auto* box = window.findChild<QSpinBox*>(QLatin1String(name));
            QVERIFY2(box, name);
            box->setValue(box->maximum());
        }
        window.findChild<QAction*>(QStringLiteral("actionShowGrid"))->toggle();
        // The window is closed and then destroyed at the end of the block, before the settings are
        // read, so anything it writes on closing is already stored.
        QVERIFY(window.close());
    }
    const QSettings settings = EditorSettings::open();
    const QStringList recent = settings.value(QStringLiteral("files/recent")).toStringList();
    // Recent files are kept as absolute paths, so the check compares against the absolute form.
    QVERIFY2(recent.contains(QFileInfo(opened).absoluteFilePath()), qPrintable(recent.join(' ')));
    QVERIFY(settings.contains(QStringLiteral("window/geometry")));
}

void TestSettingsIsolation::editorProgramRemembersInTheTestsHome()
{
    QTemporaryDir fonts;
    QVERIFY(fonts.isValid());
    const QString opened = fonts.filePath(QStringLiteral("program.pxro"));
    QVERIFY(NativeFontSaver().save(smallFont(), opened));
    // The program remembers a file it opens at start-up; it inherits the
    // tests' environment, with nothing set for it here.
    QProcess editor;
    editor.setProcessChannelMode(QProcess::MergedChannels);
    // PIXARO_EXECUTABLE comes from the build; the offscreen platform lets the program run without
    // a display.
    editor.start(QStringLiteral(PIXARO_EXECUTABLE),
                 {QStringLiteral("-platform"), QStringLiteral("offscreen"), opened});
    QVERIFY(editor.waitForStarted());
    // The program writes its settings in its own process, so the test polls the same settings for
    // up to 20 seconds until the file shows up among the recent ones.
    QTRY_VERIFY_WITH_TIMEOUT(EditorSettings::open()
                                 .value(QStringLiteral("files/recent"))
                                 .toStringList()
                                 .contains(QFileInfo(opened).absoluteFilePath()),
                             20000);
    // The program does not quit by itself, so it is terminated and given 10 seconds to finish
    // before the next test.
    editor.terminate();
    QVERIFY(editor.waitForFinished(10000));
}

void TestSettingsIsolation::userFilesAreAsTheyWere()
{
    // Compares each user path with its snapshot from initTestCase; a path missing then and now
    // gives two empty maps and passes.
    for (const QString& path : userPaths()) {
        const Snapshot now = snapshot(path);
        QVERIFY2(now == before[path],
                 qPrintable(QStringLiteral("the tests changed %1").arg(path)));
    }
}

QTEST_MAIN(TestSettingsIsolation)
#include "tst_settingsisolation.moc"
