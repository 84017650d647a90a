// Work is never lost through the window: a changed font is asked about before
// it goes, Save writes where the font came from, names get their extension,
// files are recognised by content, the spin boxes show the edited glyph and
// never crop it, and every change can be undone.
#include "DialogAnswer.h"
#include "FileDialogAnswer.h"
#include "GlyphPicture.h"
#include "app/ImportDialog.h"
#include "app/MainWindow.h"
#include "document/FontDocument.h"
#include "io/NativeFontLoader.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/FontEditControl.h"
#include "widgets/FontListView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <boost/make_shared.hpp>

#include <memory>

namespace {

// 256 glyphs of 5 x 7, with an "L" in glyph 65 and a dot in glyph 0.
boost::shared_ptr<Font> workFont(const QString& name)
{
    // Every code from 0 to 255 gets its own 5 x 7 glyph, so list row and glyph code line up: item
    // 65 is glyph 65. Glyph 0 is the one the canvas edits after a file opens in these tests, and
    // its single dot at (4, 0) stays clear of the cells (1, 1), (2, 2), (3, 3), (2, 5) and (1, 2)
    // that the tests paint and then look for.
    auto font = boost::make_shared<Font>();
    font->setName(name);
    for (int code = 0; code < 256; ++code)
        font->addGlyph(new Glyph(code, QSize(5, 7)));
    // The L is column 0 from top to bottom plus the whole bottom row 6, so narrowing the glyph
    // cuts its bottom row, and widening it again cannot bring those pixels back.
    Glyph* l = font->getGlyph(65);
    for (int y = 0; y < 7; ++y)
        l->setBit(0, y);
    for (int x = 0; x < 5; ++x)
        l->setBit(x, 6);
    font->getGlyph(0)->setBit(4, 0);
    return font;
}

// Gives an empty array when the file cannot be opened, so a byte comparison with a file that is
// gone compares against nothing.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The canvas zooms to fit the font it opens: cells are as large as its zoom says.
QPoint cellCentre(const FontEditControl* canvas, int x, int y)
{
    // Cells are 10 pixels at zoom 1. At zoom 2.5 a cell is 25 pixels, and cell (1, 1) has its
    // centre at 25 + 12 = (37, 37), the half cell rounded down by integer division.
    const int s = int(10 * canvas->zoom());
    return QPoint(x * s + s / 2, y * s + s / 2);
}

// Needs at least one cell. The press goes to the first cell, one move goes to every cell in turn
// (the first again included), and the release goes to the last.
void drag(FontEditControl* canvas, const QList<QPoint>& cells)
{
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier,
                      cellCentre(canvas, cells[0].x(), cells[0].y()));
    for (const QPoint& cell : cells) {
        const QPointF position = cellCentre(canvas, cell.x(), cell.y());
        // Each move names Qt::NoButton as the changed button and Qt::LeftButton as held, which is
        // how a move during a drag looks, so the canvas sees press, moves and release as one
        // stroke.
        QMouseEvent move(QEvent::MouseMove, position, canvas->mapToGlobal(position), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier,
                        cellCentre(canvas, cells.last().x(), cells.last().y()));
}

// Clicks a button of the next "Save changes?" box; remembers its text.
class UnsavedChangesAnswer : public DialogAnswer<QMessageBox>
{
public:
    // The lambda stores the question before it clicks, so the test can compare the wording after
    // the box is gone. The button must be one that the box shows.
    explicit UnsavedChangesAnswer(QMessageBox::StandardButton button)
        : DialogAnswer<QMessageBox>([this, button](QMessageBox* box) {
              text = box->text();
              box->button(button)->click();
          })
    { }

    // Empty until a box has been answered.
    QString text;
};

} // namespace

class TestUnsavedWork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void changedFontIsAskedAbout_data();
    void changedFontIsAskedAbout();
    void unchangedFontIsNeverAskedAbout_data();
    void unchangedFontIsNeverAskedAbout();
    void saveWritesInPlace();
    void typedNameGetsExtensionAndReopens();
    void nativeFileOpensByContent();
    void spinBoxesShowTheEditedGlyph();
    void shrinkGrowUndoRestoresEveryPixel();
    void oneStrokeOneUndo();
    void undoGoesBackToTheGlyphItChanged();
    void largeGlyphIsNeverCropped();
    void titleFollowsTheCleanState();

private:
    // Both paths point into a none folder that no test creates, so the window starts without its
    // default font file, and the second path names a library that is not there.
    MainWindow* makeWindow();
    // Opens `path` as the user would: Open, then its name typed in the dialog.
    void open(const QString& path);
    // A single left click on the centre of cell (x, y) at the canvas's current zoom.
    void clickCanvas(int x, int y);
    // Looked up on each call, so it finds the canvas of whichever window exists now.
    FontEditControl* canvas() { return window->findChild<FontEditControl*>(); }
    QSpinBox* spinBox(const char* name)
    {
        return window->findChild<QSpinBox*>(QLatin1String(name));
    }
    QString fontLabel() { return window->findChild<QLabel*>(QStringLiteral("fontLabel"))->text(); }
    QAction* action(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }

    // Temporary folder used as HOME for the whole test case; QTemporaryDir removes it and its
    // contents when the test object is destroyed.
    QTemporaryDir home;
    QString workPath;
    // Reset in cleanup before the fonts folder is removed.
    std::unique_ptr<MainWindow> window;
};

void TestUnsavedWork::initTestCase()
{
    // Test mode keeps the locations QStandardPaths returns apart from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // The tests answer Qt's own dialogs; no platform dialog may take over.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(home.isValid());
    // QDir::homePath reads HOME on Unix-like systems, so the home folder that the window and its
    // dialogs see is the temporary one.
    qputenv("HOME", QFile::encodeName(home.path()));
}

void TestUnsavedWork::init()
{
    // The font being worked on lives in a folder of its own, not in home.
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("fonts")));
    // init runs before every test function, and before each row of a data-driven one, so an edit
    // saved by one row is gone in the next.
    workPath = home.filePath(QStringLiteral("fonts/work.pxro"));
    QVERIFY(NativeFontSaver().save(workFont(QStringLiteral("work.pxro")), workPath));
}

void TestUnsavedWork::cleanup()
{
    // The window goes first. Then the fonts folder is removed whole, which also clears the folder
    // that a failed-save row leaves at workPath, so the next init can write the file there again.
    window.reset();
    QDir(home.filePath(QStringLiteral("fonts"))).removeRecursively();
}

MainWindow* TestUnsavedWork::makeWindow()
{
    window = std::make_unique<MainWindow>(
        MainWindow::Paths {home.filePath(QStringLiteral("none/5x7.pxro")),
                           home.filePath(QStringLiteral("none/libChipsmith.so"))});
    window->show();
    // An unexposed window only gives a warning; the test goes on.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    return window.get();
}

void TestUnsavedWork::open(const QString& path)
{
    // Armed before doLoad, so the file dialog that doLoad shows is answered with path. A QVERIFY
    // failure here returns only from this helper, and the calling test carries on.
    FileDialogAnswer answer([&](QFileDialog*) { return path; });
    window->doLoad();
    QVERIFY(answer.answered);
}

void TestUnsavedWork::clickCanvas(int x, int y)
{
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, cellCentre(canvas(), x, y));
}

// Six commands times four answers give 24 rows; the fourth answer is Save with a save that cannot
// succeed.
void TestUnsavedWork::changedFontIsAskedAbout_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("saveFails");

    for (const char* command : {"close", "quit", "new", "open", "import", "recent"}) {
        QTest::addRow("%s, save", command) << command << int(QMessageBox::Save) << false;
        QTest::addRow("%s, discard", command) << command << int(QMessageBox::Discard) << false;
        QTest::addRow("%s, cancel", command) << command << int(QMessageBox::Cancel) << false;
        QTest::addRow("%s, the save fails", command) << command << int(QMessageBox::Save) << true;
    }
}

void TestUnsavedWork::changedFontIsAskedAbout()
{
    QFETCH(QString, command);
    QFETCH(int, button);
    QFETCH(bool, saveFails);

    // The second font is where new, open, import and recent go, so after a command that proceeds,
    // the document's path tells which file is open.
    const QString otherPath = home.filePath(QStringLiteral("fonts/other.pxro"));
    QVERIFY(NativeFontSaver().save(workFont(QStringLiteral("other.pxro")), otherPath));
    makeWindow();
    // Opened first so that it is on the recent list. It is unmodified, so opening work.pxro over
    // it asks nothing.
    if (command == QLatin1String("recent"))
        QVERIFY(window->openFile(otherPath)); // on the list of recent files
    open(workPath);
    // Kept to show later that Discard and Cancel leave the file byte for byte as it was.
    const QByteArray before = readAll(workPath);
    // Paints (1, 1) in glyph 0, which is clear in workFont, so the document becomes modified.
    clickCanvas(1, 1);
    QVERIFY(fontLabel().contains(QStringLiteral("(unsaved)")));
    // Done after the file was opened and edited, so only the save that the question triggers runs
    // into the folder.
    if (saveFails) {
        // The folder became a file's place: the save cannot replace it.
        QVERIFY(QFile::remove(workPath));
        QVERIFY(QDir().mkdir(workPath));
    }

    // Armed before the command, so the question it raises is answered. The button comes from the
    // table as an int and is cast back here.
    UnsavedChangesAnswer answer {QMessageBox::StandardButton(button)};
    // Declared outside the branches so that their answered flags can still be read after the
    // question.
    std::unique_ptr<FileDialogAnswer> openAnswer;
    std::unique_ptr<DialogAnswer<ImportDialog>> importAnswer;
    if (command == QLatin1String("close")) {
        window->close();
    } else if (command == QLatin1String("quit")) {
        action("actionQuit")->trigger();
    } else if (command == QLatin1String("new")) {
        window->doNew();
    } else if (command == QLatin1String("import")) {
        // Shown only when the question lets the import go on; the dialog then gets other.pxro and
        // is accepted.
        importAnswer = std::make_unique<DialogAnswer<ImportDialog>>([&](ImportDialog* dialog) {
            dialog->setFileName(otherPath);
            dialog->accept();
        });
        action("actionImport")->trigger();
    } else if (command == QLatin1String("recent")) {
        QAction* entry = nullptr;
        // Looks for entries whose text ends with other.pxro; the last such entry is the one
        // triggered.
        for (QAction* recent : window->findChild<QMenu*>(QStringLiteral("menuRecent"))->actions()) {
            if (recent->text().endsWith(QLatin1String("other.pxro")))
                entry = recent;
        }
        QVERIFY(entry);
        entry->trigger();
    } else {
        openAnswer = std::make_unique<FileDialogAnswer>([&](QFileDialog*) { return otherPath; });
        window->doLoad();
    }
    QVERIFY(answer.answered);
    // The question names the font without its .pxro extension.
    QCOMPARE(answer.text, QStringLiteral("Save changes to work?"));

    // Discard goes on, and Save goes on only when the save works. Cancel, and Save with a failing
    // save, leave everything as it was.
    const bool proceeds =
        button == QMessageBox::Discard || (button == QMessageBox::Save && !saveFails);
    // The command went on, or left everything as it was.
    if (command == QLatin1String("close") || command == QLatin1String("quit")) {
        // Close and quit hide the window only when the command goes on.
        QCOMPARE(window->isVisible(), !proceeds);
    } else if (command == QLatin1String("new")) {
        // A new font has no file path, so an empty path shows that New went on.
        QCOMPARE(window->document()->filePath().isEmpty(), proceeds);
    } else if (command == QLatin1String("import")) {
        QCOMPARE(importAnswer->answered, proceeds);
        // An imported font has no file of its own yet.
        QCOMPARE(window->document()->filePath().isEmpty(), proceeds);
    } else if (command == QLatin1String("recent")) {
        // The document keeps absolute paths, so the expected side goes through absoluteFilePath
        // too.
        QCOMPARE(window->document()->filePath(),
                 QFileInfo(proceeds ? otherPath : workPath).absoluteFilePath());
    } else {
        QCOMPARE(openAnswer->answered, proceeds);
        QCOMPARE(window->document()->filePath(),
                 QFileInfo(proceeds ? otherPath : workPath).absoluteFilePath());
    }
    // When the command stopped, the edit is still on glyph 0 and the label still marks the font
    // unsaved.
    if (!proceeds) {
        QVERIFY(canvas()->glyph()->isBitSet(1, 1));
        QVERIFY(fontLabel().contains(QStringLiteral("(unsaved)")));
    }
    // The status bar reports the failed save. A folder now sits at workPath and cannot be loaded,
    // so the row ends here.
    if (saveFails) {
        QVERIFY(window->statusBar()->currentMessage().startsWith(QStringLiteral("Could not save")));
        return;
    }
    // Saved in place, or the file untouched.
    const auto onDisk = NativeFontLoader().load(workPath);
    QVERIFY(onDisk);
    // The painted cell (1, 1) is on disk only for the Save answer; for Discard and Cancel the
    // bytes also match the copy taken before the edit.
    QCOMPARE(onDisk->getGlyph(0)->isBitSet(1, 1), button == QMessageBox::Save);
    if (button != QMessageBox::Save)
        QCOMPARE(readAll(workPath), before);
}

void TestUnsavedWork::unchangedFontIsNeverAskedAbout_data()
{
    QTest::addColumn<QString>("state");
    // Five ways to a clean document: the start-up font, a new one, a freshly opened file, an edit
    // undone, and an edit saved.
    QTest::newRow("default font just opened") << "start";
    QTest::newRow("new font") << "new";
    QTest::newRow("opened file") << "open";
    QTest::newRow("edited, then undone") << "undone";
    QTest::newRow("edited, then saved") << "saved";
}

void TestUnsavedWork::unchangedFontIsNeverAskedAbout()
{
    QFETCH(QString, state);
    makeWindow();
    // New and open leave the document clean. The undone and saved rows first paint (2, 2) and then
    // take the change back or write it.
    if (state == QLatin1String("new")) {
        window->doNew();
    } else if (state != QLatin1String("start")) {
        open(workPath);
        if (state != QLatin1String("open")) {
            clickCanvas(2, 2);
            if (state == QLatin1String("undone"))
                action("actionUndo")->trigger();
            else
                action("actionSave")->trigger();
        }
    }
    QVERIFY(!fontLabel().contains(QStringLiteral("(unsaved)")));
    // Cancel is armed so that any question would keep the window open. Neither New nor closing may
    // raise one, and the window must end hidden.
    UnsavedChangesAnswer answer(QMessageBox::Cancel);
    window->doNew();
    window->close();
    QVERIFY(!answer.answered);
    QVERIFY(!window->isVisible());
}

void TestUnsavedWork::saveWritesInPlace()
{
    makeWindow();
    open(workPath);
    clickCanvas(3, 3);
    // Ctrl+S is a window shortcut, so the window must be active for the key to reach it.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    {
        // No dialog may show: any that does is cancelled, and the file stays old.
        FileDialogAnswer noDialog([](QFileDialog*) { return QString(); }, 2000);
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        // No file dialog came up during the wait, so Save wrote straight to work.pxro.
        QVERIFY(!noDialog.answered);
    }

    const auto onDisk = NativeFontLoader().load(workPath);
    QVERIFY(onDisk);
    // Cell (3, 3), painted on glyph 0, is now on disk.
    QVERIFY(onDisk->getGlyph(0)->isBitSet(3, 3));
    // Nothing with the same name was written into the home folder.
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral("work.pxro"))));
    // The label has no unsaved marker after the save.
    QCOMPARE(fontLabel(), QStringLiteral("Currently editing: <b>work</b> "));
    QVERIFY(window->statusBar()->currentMessage().startsWith(QStringLiteral("Saved")));

    // Save as... asks, starting where the font lives.
    QString offered;
    // Records the path the dialog preselects and answers with an empty string, so nothing is
    // written.
    FileDialogAnswer saveAs([&](QFileDialog* dialog) {
        offered = dialog->selectedFiles().value(0);
        return QString();
    });
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(saveAs.answered);
    // The dialog starts on the font's own file in fonts/, not in the home folder.
    QCOMPARE(offered, QFileInfo(workPath).absoluteFilePath());
}

void TestUnsavedWork::typedNameGetsExtensionAndReopens()
{
    makeWindow();
    window->doNew();
    clickCanvas(4, 4);
    // Set by both dialogs in turn; only the value from the Open dialog is compared.
    QString folderOffered;
    {
        FileDialogAnswer answer([&](QFileDialog* dialog) {
            folderOffered = dialog->directory().absolutePath();
            // A name typed without an extension.
            return home.filePath(QStringLiteral("fonts/clock"));
        });
        window->doSave();
        QVERIFY(answer.answered);
    }
    const QString saved = home.filePath(QStringLiteral("fonts/clock.pxro"));
    QVERIFY(QFile::exists(saved));
    // The extension was added to the typed name, and no file without it was written.
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral("fonts/clock"))));

    // Reopened through the dialog, which lists it and starts in its folder.
    window->doNew();
    QStringList listed;
    {
        FileDialogAnswer answer([&](QFileDialog* dialog) {
            folderOffered = dialog->directory().absolutePath();
            listed = dialog->nameFilters();
            return saved;
        });
        window->doLoad();
        QVERIFY(answer.answered);
    }
    QCOMPARE(folderOffered, QDir(home.filePath(QStringLiteral("fonts"))).absolutePath());
    // The first filter starts with *.pxro and lists more patterns after it. On failure the message
    // shows every filter, joined by '|'.
    QVERIFY2(listed.value(0).startsWith(QStringLiteral("Fonts (*.pxro ")),
             qPrintable(listed.join('|')));
    QVERIFY(listed.contains(QStringLiteral("All files (*)")));
    // The pixel painted before the save survived the round trip through the file.
    QVERIFY(canvas()->glyph()->isBitSet(4, 4));
    QCOMPARE(fontLabel(), QStringLiteral("Currently editing: <b>clock</b> "));
}

void TestUnsavedWork::nativeFileOpensByContent()
{
    makeWindow();
    // The same bytes under a foreign extension and under no extension at all must both load by
    // what is in them.
    for (const char* name : {"font.fnt", "noextension"}) {
        const QString path = home.filePath(QStringLiteral("fonts/") + QLatin1String(name));
        // QFile::copy does not overwrite, so the target must not exist yet; cleanup removes the
        // fonts folder after each test.
        QVERIFY(QFile::copy(workPath, path));
        open(path);
        QVERIFY2(window->statusBar()->currentMessage().startsWith(QStringLiteral("Loaded")),
                 qPrintable(window->statusBar()->currentMessage()));
        QCOMPARE(window->document()->filePath(), QFileInfo(path).absoluteFilePath());
        // Glyph 65's L is compared with a freshly built font, whose name plays no part in the
        // picture.
        QCOMPARE(picture(*window->document()->font()->getGlyph(65)),
                 picture(*workFont(QString())->getGlyph(65)));
    }

    // No font at all: one sentence naming every format tried.
    const QString text = home.filePath(QStringLiteral("fonts/notes.txt"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a font at all\n");
    file.close();
    open(text);
    // The message shows the path with the platform's own separators.
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("%1 is not a font Pixaro reads: not a Pixaro font, BDF, PCF, PSF, "
                            "Unifont .hex, GFX or C font header, nor an outline font FreeType "
                            "opens")
                 .arg(QDir::toNativeSeparators(text)));
}

void TestUnsavedWork::spinBoxesShowTheEditedGlyph()
{
    // At start-up: the default font's first glyph, not the form's 7/8/8.
    auto startFont = workFont(QStringLiteral("5x7"));
    // Baseline 5 on the first glyph, so the start-up values 5, 5, 7 differ from the form's 7, 8,
    // 8.
    startFont->getGlyph(0)->setBaseline(5);
    const QString defaultPath = home.filePath(QStringLiteral("fonts/5x7.pxro"));
    QVERIFY(NativeFontSaver().save(startFont, defaultPath));
    // Built by hand with the saved file as its default font and not shown yet; the boxes must
    // already hold the default font's first glyph.
    window = std::make_unique<MainWindow>(
        MainWindow::Paths {defaultPath, home.filePath(QStringLiteral("none/libChipsmith.so"))});
    const auto shown = [this] {
        return QList<int> {spinBox("baselineSpinBox")->value(), spinBox("widthSpinBox")->value(),
                           spinBox("heightSpinBox")->value()};
    };
    QCOMPARE(shown(), (QList<int> {5, 5, 7}));

    // A new font shows baseline 7 and an 8 x 8 glyph.
    window->doNew();
    QCOMPARE(shown(), (QList<int> {7, 8, 8}));

    auto tall = workFont(QString());
    // Glyph 0 becomes 8 x 14 with baseline 11, values that match neither the start-up font nor a
    // new one.
    tall->getGlyph(0)->setSize(QSize(8, 14));
    tall->getGlyph(0)->setBaseline(11);
    const QString tallPath = home.filePath(QStringLiteral("fonts/tall.pxro"));
    QVERIFY(NativeFontSaver().save(tall, tallPath));
    // Kept to prove at the end that a change and its undo leave the saved file byte for byte the
    // same.
    const QByteArray tallBytes = readAll(tallPath);
    // Shown only now; open() answers a dialog that this window raises.
    window->show();
    open(tallPath);
    QCOMPARE(shown(), (QList<int> {11, 8, 14}));
    QVERIFY(!window->document()->isModified()); // showing changed nothing

    // One step of Width is one column, and undo moves the box back too.
    spinBox("widthSpinBox")->stepUp();
    // Width 8 becomes 9; the height stays 14.
    QCOMPARE(canvas()->glyph()->size, QSize(9, 14));
    action("actionUndo")->trigger();
    QCOMPARE(shown(), (QList<int> {11, 8, 14}));
    QCOMPARE(canvas()->glyph()->size, QSize(8, 14));
    // One undo returns the document to clean, so the Save that follows must write the same bytes.
    QVERIFY(!window->document()->isModified());
    action("actionSave")->trigger();
    QCOMPARE(readAll(tallPath), tallBytes);

    // A baseline step and its undo.
    spinBox("baselineSpinBox")->stepDown();
    // Baseline 11 steps down to 10; the field is unsigned, hence 10u.
    QCOMPARE(canvas()->glyph()->baseline, 10u);
    action("actionUndo")->trigger();
    QCOMPARE(shown(), (QList<int> {11, 8, 14}));
}

void TestUnsavedWork::shrinkGrowUndoRestoresEveryPixel()
{
    makeWindow();
    open(workPath);
    // The list row and the canvas are both moved to glyph 65, the L.
    window->findChild<FontListView*>()->setCurrentRow(65);
    canvas()->changeGlyph(window->findChild<FontListView*>()->item(65));
    // The L as opened, to compare with after the undo.
    const QString original = picture(*canvas()->glyph());

    QSpinBox* width = spinBox("widthSpinBox");
    width->stepDown();
    width->stepDown();
    // Two steps down from 5 leave 3 columns; the L's bottom row loses x = 3 and x = 4.
    QCOMPARE(canvas()->glyph()->size.width(), 3);
    width->stepUp();
    width->stepUp();
    QCOMPARE(canvas()->glyph()->size.width(), 5);
    // Widening adds empty columns, so the picture is no longer the original.
    QVERIFY(picture(*canvas()->glyph()) != original);
    // A typed value takes effect once, on Enter, and is part of the same step.
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("0"));
    // Typing alone leaves the width at 5; only Return applies the value, here 0 columns.
    QCOMPARE(canvas()->glyph()->size.width(), 5);
    QTest::keyClick(width, Qt::Key_Return);
    QCOMPARE(canvas()->glyph()->size.width(), 0);
    // Backspace deletes the 0, 5 is typed, and Return applies it.
    QTest::keyClicks(width, QStringLiteral("\b5"));
    QTest::keyClick(width, Qt::Key_Return);

    // A single undo goes back over both steps down, both steps up and both typed values, and the
    // document is clean again.
    action("actionUndo")->trigger();
    QCOMPARE(picture(*canvas()->glyph()), original);
    QCOMPARE(width->value(), 5);
    QVERIFY(!window->document()->isModified());
}

void TestUnsavedWork::oneStrokeOneUndo()
{
    makeWindow();
    open(workPath);
    const QString before = picture(*canvas()->glyph());
    // Cells x = 0 to 4 of row 3 in one press, move and release.
    drag(canvas(), {QPoint(0, 3), QPoint(1, 3), QPoint(2, 3), QPoint(3, 3), QPoint(4, 3)});
    for (int x = 0; x < 5; ++x)
        QVERIFY(canvas()->glyph()->isBitSet(x, 3));
    // The whole drag is one undo step named Paint.
    QCOMPARE(action("actionUndo")->text(), QStringLiteral("Undo Paint"));

    window->activateWindow();
    // The shortcuts below reach only an active window.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(picture(*canvas()->glyph()), before);
    // After one Ctrl+Z nothing is left to undo: the stroke was a single step.
    QVERIFY(!action("actionUndo")->isEnabled());
    // Both redo keys.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Shift+Z redoes the stroke.
    QVERIFY(canvas()->glyph()->isBitSet(4, 3));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z again, then Ctrl+Y as the second redo key.
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(canvas()->glyph()->isBitSet(4, 3));
}

void TestUnsavedWork::undoGoesBackToTheGlyphItChanged()
{
    makeWindow();
    open(workPath);
    // Pointer to glyph 0, compared as the same object after the undo.
    Glyph* first = canvas()->glyph();
    clickCanvas(2, 5);
    auto* list = window->findChild<FontListView*>();
    // The canvas moves to glyph 65 without any edit there.
    canvas()->changeGlyph(list->item(65));
    QCOMPARE(canvas()->glyph()->code, 65);

    action("actionUndo")->trigger();
    // Undo brings the canvas back to glyph 0, where (2, 5) was painted, and clears that cell.
    QCOMPARE(canvas()->glyph(), first);
    QVERIFY(!first->isBitSet(2, 5));
    // The glyph label and the width box follow the glyph the undo went back to.
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("glyphLabel"))->text(),
             MainWindow::glyphLabelText(0));
    QCOMPARE(spinBox("widthSpinBox")->value(), 5);
}

void TestUnsavedWork::largeGlyphIsNeverCropped()
{
    auto font = workFont(QString());
    Glyph* big = font->getGlyph(65);
    // 80 x 60 with baseline 50; the width is beyond what the width box can grow to.
    big->setSize(QSize(80, 60));
    big->setBaseline(50);
    // A diagonal from (20, 0) to (79, 59): the last i is 59, and its x, 79, is the rightmost of 80
    // columns.
    for (int i = 0; i < 60; ++i)
        big->setBit(i + 20, i);
    const QString path = home.filePath(QStringLiteral("fonts/big.pxro"));
    QVERIFY(NativeFontSaver().save(font, path));
    // Bytes to show that opening, the refused step and Save leave the file as it was.
    const QByteArray bytes = readAll(path);

    makeWindow();
    open(path);
    canvas()->changeGlyph(window->findChild<FontListView*>()->item(65));
    QCOMPARE(canvas()->glyph()->size, QSize(80, 60));
    QCOMPARE(spinBox("widthSpinBox")->value(), 80);
    QCOMPARE(spinBox("heightSpinBox")->value(), 60);
    QCOMPARE(spinBox("baselineSpinBox")->value(), 50);
    // Showing a glyph beyond the boxes' range must not change it.
    QVERIFY(!window->document()->isModified());

    // Growing beyond the editor's 50 is refused, and the box shows the glyph again.
    spinBox("widthSpinBox")->stepUp();
    QCOMPARE(spinBox("widthSpinBox")->value(), 80);
    QCOMPARE(canvas()->glyph()->size, QSize(80, 60));

    action("actionSave")->trigger();
    // Nothing was cropped: the saved bytes are unchanged.
    QCOMPARE(readAll(path), bytes);
}

void TestUnsavedWork::titleFollowsTheCleanState()
{
    makeWindow();
    open(workPath);
    // Qt shows an asterisk in place of [*] only while the window is marked modified.
    QCOMPARE(window->windowTitle(), QStringLiteral("work[*] - Pixaro"));
    QVERIFY(!window->isWindowModified());
    clickCanvas(1, 2);
    QVERIFY(window->isWindowModified());
    action("actionUndo")->trigger();
    QVERIFY(!window->isWindowModified());
    // After the undo the label again has no unsaved marker.
    QCOMPARE(fontLabel(), QStringLiteral("Currently editing: <b>work</b> "));
}

// QTEST_MAIN gives the test a main function with a QApplication; the moc include is needed because
// Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestUnsavedWork)
#include "tst_unsavedwork.moc"
