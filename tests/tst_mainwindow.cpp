/*
 * Drives a MainWindow through its public slots and through simulated mouse and key input, then
 * checks labels, the status bar, spin boxes, actions, emitted signals and files on disk. Each test
 * builds a fresh window through makeWindow and has it destroyed in cleanup. Before each test, init
 * deletes the default font file and clears the stored preview and export settings. The child
 * template finds widgets by object name and ends the test when one is absent. Dialogs the window
 * raises are answered by callback helpers that the test creates before it triggers the action, and
 * every file lives under a temporary folder that initTestCase makes the home folder.
 */
#include "DialogAnswer.h"
#include "ExportDialogAnswer.h"
#include "FileDialogAnswer.h"
#include "app/MainWindow.h"
#include "io/NativeFontLoader.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/FontEditControl.h"
#include "widgets/FontListView.h"
#include "widgets/FontPreviewControl.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>

#include <boost/make_shared.hpp>

#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

// System font file used only by loadTrueType, which skips itself when the file does not exist.
const QString DejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
// A new font with no edits has nothing to save.
const QString NewFontLabel = QStringLiteral("Currently editing: <b>&lt;Unnamed&gt;</b> ");

// Returns the first file the dialog has preselected, or an empty string when it has none, because
// QStringList::value gives a default value for an index out of range; tests use it to learn which
// path the window offered.
QString suggestedPath(QFileDialog* dialog)
{
    return dialog->selectedFiles().value(0);
}

// The canvas zooms to fit the font it opens: its cells are as large as its
// zoom says.
QPoint cellCentre(const FontEditControl* canvas, int x, int y)
{
    // A cell is 10 pixels at zoom 1 and scales with zoom, truncated to whole pixels; e.g. at zoom
    // 2.5, s is 25 and cell (1, 1) has its centre at (37, 37).
    const int s = int(10 * canvas->zoom());
    return QPoint(x * s + s / 2, y * s + s / 2);
}

QSize canvasSize(const FontEditControl* canvas, int width, int height)
{
    const int s = int(10 * canvas->zoom());
    // One pixel more than the cells themselves; e.g. a 5 x 7 glyph at zoom 1 expects a 51 x 71
    // canvas.
    return QSize(width * s + 1, height * s + 1);
}

// Builds a 256-glyph font of 5 x 7 glyphs with exactly one set bit, column 2 of row 0 in glyph 65,
// so a saved and reloaded copy can be checked for its pixels.
boost::shared_ptr<Font> smallFont(const QString& name)
{
    auto font = boost::make_shared<Font>();
    font->setName(name);
    for (int code = 0; code < 256; ++code)
        font->addGlyph(new Glyph(code, QSize(5, 7)));
    font->getGlyph(65)->setBit(2, 0);
    return font;
}

} // namespace

// QtTest runs each private slot as a test, wraps each one in init and cleanup, and feeds each slot
// ending in _data as rows to the test of the same name.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void glyphLabel_data();
    void glyphLabel();
    void fontLabelFollowsTheFont();
    void newFont();
    void startUpWithDefaultFont();
    void startUpWithoutDefaultFont();
    void startUpWithDamagedDefaultFont();
    void longStoredNameKeepsTheWindowSmall();
    void doubleClickPicksGlyph();
    void undoActionState();
    void saveSuggestion_data();
    void saveSuggestion();
    void saveAndLoadRoundTrip();
    void loadTrueType();
    void cancelledDialogsChangeNothing();
    void failedSaveChangesNothing();
    void failedLoadKeepsFont_data();
    void failedLoadKeepsFont();
    void formContents();
    void editPanelLook();
    void labelsShowTheWholeText_data();
    void labelsShowTheWholeText();
    void pluginReport_data();
    void pluginReport();
    void previewFollowsTheText();
    void windowOpensAsItWasLeft();
    void exportWritesAndTells();
    void exportCancelledWritesNothing();
    void exportRefusedSaysWhy();
    void exportNeedsAnExporter_data();
    void exportNeedsAnExporter();

private:
    MainWindow* makeWindow(const QString& defaultFont = QString(),
                           const QString& plugin = QString());
    template<typename T>
    T* child(const char* name = nullptr)
    {
        // Looks up by object name when one is given, otherwise takes the first child of type T
        // anywhere under the window.
        T* found = name ? window->findChild<T*>(QLatin1String(name)) : window->findChild<T*>();
        if (!found) {
            // Going on would only crash: fail, and end the test here.
            QTest::qFail(qPrintable(QStringLiteral("the window has no child %1")
                                        .arg(QLatin1String(name ? name : "of that class"))),
                         __FILE__, __LINE__);
            // qFail only records the failure and returns, so the throw is what stops the calling
            // test before it uses a null pointer.
            throw std::runtime_error("missing child");
        }
        return found;
    }
    // Text of the named QLabel; fails the test if the window has no such label.
    QString label(const char* name) { return child<QLabel>(name)->text(); }

    // Temporary folder used as HOME for the whole run; QTemporaryDir removes it when the test
    // object is destroyed.
    QTemporaryDir home;
    // Where makeWindow points the window for its default font; init deletes this file, so only
    // tests that write it start with a stored font.
    QString defaultFontPath;
    // The window under test, replaced by each makeWindow and reset in cleanup so no window
    // outlives its test.
    std::unique_ptr<MainWindow> window;
};

void TestMainWindow::initTestCase()
{
    // Settings go to a folder of the tests' own, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    // The tests answer Qt's own dialogs; no platform dialog may take over.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // The folder must exist before HOME can point at it.
    QVERIFY(home.isValid());
    // With HOME pointing here, QDir::homePath, and so every folder the window offers for saving,
    // is the temporary folder; the comparison proves the change took effect.
    qputenv("HOME", QFile::encodeName(home.path()));
    QCOMPARE(QDir::homePath(), QDir(home.path()).canonicalPath());
    defaultFontPath = home.filePath(QStringLiteral("default.pxro"));
}

void TestMainWindow::init()
{
    // Without this a font saved by an earlier test would be opened at start-up and change the
    // labels every later test expects.
    QFile::remove(defaultFontPath);
    // Each window starts with the preview's and the export's own defaults.
    QSettings(QStringLiteral("Pixaro"), QStringLiteral("Pixaro")).remove(QStringLiteral("preview"));
    // Both groups are cleared from the application's settings so a value a previous window stored
    // cannot leak into this one.
    QSettings(QStringLiteral("Pixaro"), QStringLiteral("Pixaro")).remove(QStringLiteral("export"));
}

void TestMainWindow::cleanup()
{
    // Runs after each test, including one that failed early, so the next test never sees this
    // window.
    window.reset();
}

// An empty argument selects a default: the shared default font path, or a plugin path in a folder
// nobody creates, so export has no exporter unless the test names a plugin.
MainWindow* TestMainWindow::makeWindow(const QString& defaultFont, const QString& plugin)
{
    MainWindow::Paths paths;
    paths.defaultFont = defaultFont.isEmpty() ? defaultFontPath : defaultFont;
    paths.plugin =
        plugin.isEmpty() ? home.filePath(QStringLiteral("no-plugin/libChipsmith.so")) : plugin;
    // Assigning to the unique_ptr destroys any earlier window before the new one is kept.
    window = std::make_unique<MainWindow>(paths);
    // Showing and waiting for exposure gives widgets real geometry for grabs and mouse clicks; if
    // exposure fails the test only warns and goes on.
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    return window.get();
}

// Each row pairs a code with the label's exact text: the glyph as its character, with < escaped,
// then two lower-case hex digits, octal and decimal; e.g. 60 gives 0x3c, octal 74, and 255 gives
// 0xff, octal 377. Codes 0 and 10 put the raw character into the text.
void TestMainWindow::glyphLabel_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0
                       << QStringLiteral("Glyph: <b>") + QChar(0) +
            QStringLiteral("</b> Hex: 0x<b>00</b> Oct: <b>0</b> Dec: <b>0</b>");
    QTest::newRow("10") << 10
                        << QStringLiteral(
                               "Glyph: <b>\n</b> Hex: 0x<b>0a</b> Oct: <b>12</b> Dec: <b>10</b>");
    QTest::newRow("60") << 60
                        << QStringLiteral(
                               "Glyph: <b>&lt;</b> Hex: 0x<b>3c</b> Oct: <b>74</b> Dec: <b>60</b>");
    QTest::newRow("65") << 65
                        << QStringLiteral(
                               "Glyph: <b>A</b> Hex: 0x<b>41</b> Oct: <b>101</b> Dec: <b>65</b>");
    QTest::newRow("255")
        << 255
        << QStringLiteral("Glyph: <b>\u00ff</b> Hex: 0x<b>ff</b> Oct: <b>377</b> Dec: <b>255</b>");
}

void TestMainWindow::glyphLabel()
{
    QFETCH(int, code);
    QFETCH(QString, text);

    makeWindow();
    Glyph glyph(code, QSize(8, 8));
    // The glyph is on the stack and lives only for this test; the label is read right after.
    window->updateGlyphLabel(&glyph);
    QCOMPARE(label("glyphLabel"), text);

    // A null glyph leaves the previous text in place rather than clearing it.
    window->updateGlyphLabel(nullptr);
    QCOMPARE(label("glyphLabel"), text);
}

void TestMainWindow::fontLabelFollowsTheFont()
{
    makeWindow();
    QCOMPARE(label("fontLabel"), NewFontLabel);

    const QString path = home.filePath(QStringLiteral("label.pxro"));
    // The callback's return value is the path the save dialog is answered with; the font then
    // takes its name from the file name, label, without the extension.
    FileDialogAnswer answer([&](QFileDialog*) { return path; });
    window->doSave();
    QVERIFY(answer.answered);
    QCOMPARE(label("fontLabel"), QStringLiteral("Currently editing: <b>label</b> "));

    // An edit marks the font unsaved again.
    auto* canvas = child<FontEditControl>();
    // One click on cell (1, 1) paints it, which is enough to bring back the unsaved mark.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, cellCentre(canvas, 1, 1));
    QCOMPARE(label("fontLabel"),
             QStringLiteral("Currently editing: <b>label</b> <i>(unsaved)</i> "));

    // A name from a file is shown as text, never as markup.
    Font named;
    named.setName(QStringLiteral("<i>x</i>&"));
    // Cleared so the expected text carries no unsaved mark, only the escaped name and a trailing
    // space.
    named.setChanged(false);
    // fontLabelText is static, so it is called without a window; e.g. the name <i>x</i>& comes out
    // as &lt;i&gt;x&lt;/i&gt;&amp; inside the bold tags.
    QCOMPARE(MainWindow::fontLabelText(named),
             QStringLiteral("Currently editing: <b>&lt;i&gt;x&lt;/i&gt;&amp;</b> "));
}

void TestMainWindow::newFont()
{
    makeWindow();
    // The spy must exist before doNew to catch its single fontLoaded emission; the first argument
    // of that emission carries the new font.
    QSignalSpy announced(window.get(), &MainWindow::fontLoaded);
    window->doNew();
    QCOMPARE(announced.count(), 1);
    const auto font = announced.at(0).at(0).value<boost::shared_ptr<Font>>();
    QVERIFY(font);
    // The new font's name is stored already escaped, and the label shows it unchanged, as
    // NewFontLabel shows.
    QCOMPARE(font->name, QStringLiteral("&lt;Unnamed&gt;"));
    QVERIFY(!font->changed);
    QCOMPARE(font->glyphs.size(), size_t(256));
    // Each of the 256 glyphs is 8 x 8 with baseline 7, and its pixels match those of a freshly
    // built glyph of the same size.
    for (const auto& [code, glyph] : font->glyphs) {
        QCOMPARE(glyph->size, QSize(8, 8));
        QCOMPARE(glyph->baseline, 7u);
        QVERIFY(glyph->field == Glyph(code, QSize(8, 8)).field);
    }
    QCOMPARE(child<FontListView>()->count(), 256);
    QCOMPARE(label("fontLabel"), NewFontLabel);
    QVERIFY(label("glyphLabel").contains(QStringLiteral("Dec: <b>0</b>")));
}

void TestMainWindow::startUpWithDefaultFont()
{
    // Writing the default font before makeWindow makes the new window open it at start-up.
    QVERIFY(NativeFontSaver().save(smallFont(QStringLiteral("5x7")), defaultFontPath));
    makeWindow();
    // The default font just opened is not unsaved.
    QCOMPARE(label("fontLabel"), QStringLiteral("Currently editing: <b>5x7</b> "));
    QVERIFY(label("glyphLabel").contains(QStringLiteral("Dec: <b>0</b>")));
    QCOMPARE(child<FontListView>()->count(), 256);
    // The font just opened is fitted to the view: its glyph shows whole,
    // larger than at zoom 1.
    auto* canvas = child<FontEditControl>();
    // Glyph 0 is 5 x 7, so the canvas spans 5 x 7 cells at whatever zoom fitting chose.
    QCOMPARE(canvas->size(), canvasSize(canvas, 5, 7));
    QVERIFY(canvas->zoom() > 1.0f);
    const QWidget* viewport = child<QScrollArea>("scrollArea")->viewport();
    // The canvas's rectangle, mapped into the viewport's coordinates, lies wholly inside the
    // viewport, so the glyph needs no scrolling to be seen.
    QVERIFY(
        viewport->rect().contains(QRect(canvas->mapTo(viewport, QPoint(0, 0)), canvas->size())));
    // An empty status bar shows that opening the default font raised no error.
    QVERIFY(window->statusBar()->currentMessage().isEmpty());
    // The spin boxes show the glyph on the canvas.
    QCOMPARE(child<QSpinBox>("widthSpinBox")->value(), 5);
    QCOMPARE(child<QSpinBox>("heightSpinBox")->value(), 7);
    // smallFont never sets a baseline, so 6 is what a 7-row glyph gets by default, just as New's
    // 8-row glyphs get 7.
    QCOMPARE(child<QSpinBox>("baselineSpinBox")->value(), 6);
}

void TestMainWindow::startUpWithoutDefaultFont()
{
    makeWindow();
    QCOMPARE(label("fontLabel"), NewFontLabel);
    QCOMPARE(label("glyphLabel"), MainWindow::glyphLabelText(0));
    QCOMPARE(child<FontListView>()->count(), 256);
    // Both sides read the same canvas, so the check holds at any zoom the window picked for an 8 x
    // 8 glyph.
    QCOMPARE(child<FontEditControl>()->size(), canvasSize(child<FontEditControl>(), 8, 8));
    QVERIFY(window->statusBar()->currentMessage().isEmpty());
}

void TestMainWindow::startUpWithDamagedDefaultFont()
{
    QFile file(defaultFontPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("0000000200410008"));
    file.close();

    // A damaged default font is not fatal: the window falls back to a new font and names the file
    // in the status bar.
    makeWindow();
    QCOMPARE(label("fontLabel"), NewFontLabel);
    QVERIFY(window->statusBar()->currentMessage().contains(QStringLiteral("default.pxro")));
}

void TestMainWindow::longStoredNameKeepsTheWindowSmall()
{
    // A 100,000-character name; the label cuts it to 255 characters plus an ellipsis, U+2026, and
    // the window must stay narrower than 2000 pixels.
    QVERIFY(NativeFontSaver().save(smallFont(QString(100000, QLatin1Char('W'))), defaultFontPath));
    makeWindow();
    QVERIFY2(window->width() < 2000, qPrintable(QString::number(window->width())));
    QCOMPARE(label("fontLabel"),
             QStringLiteral("Currently editing: <b>") + QString(255, QLatin1Char('W')) +
                 QChar(0x2026) + QStringLiteral("</b> "));
}

void TestMainWindow::doubleClickPicksGlyph()
{
    auto font = smallFont(QStringLiteral("pick"));
    // Glyph 65 gets a size and baseline unlike glyph 0's, so the spin boxes can be seen to follow
    // the picked glyph.
    font->getGlyph(65)->setSize(QSize(6, 9));
    font->getGlyph(65)->setBaseline(4);
    QVERIFY(NativeFontSaver().save(font, defaultFontPath));
    makeWindow();

    auto* list = child<FontListView>();
    QListWidgetItem* item = list->item(65);
    list->scrollToItem(item);
    // QTRY_VERIFY keeps processing events until the scroll has brought the item's centre into the
    // viewport, or its timeout runs out.
    QTRY_VERIFY(list->viewport()->rect().contains(list->visualItemRect(item).center()));
    // A double click arrives as press, release, then the double-click press.
    const QPoint centre = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);

    // The label text is built by the same static function the window uses, so only the picked code
    // is under test.
    QCOMPARE(label("glyphLabel"), MainWindow::glyphLabelText(65));
    QCOMPARE(child<QSpinBox>("widthSpinBox")->value(), 6);
    QCOMPARE(child<QSpinBox>("heightSpinBox")->value(), 9);
    QCOMPARE(child<QSpinBox>("baselineSpinBox")->value(), 4);
    QCOMPARE(child<FontEditControl>()->size(), canvasSize(child<FontEditControl>(), 6, 9));

    // The spin boxes now drive the picked glyph.
    child<QSpinBox>("widthSpinBox")->setValue(3);
    // Width 3 shrinks the canvas to 3 x 9 cells, which proves the spin box edits glyph 65 and not
    // glyph 0.
    QCOMPARE(child<FontEditControl>()->size(), canvasSize(child<FontEditControl>(), 3, 9));
}

void TestMainWindow::undoActionState()
{
    makeWindow();
    auto* undo = child<QAction>("actionUndo");
    auto* redo = child<QAction>("actionRedo");
    QVERIFY(!undo->isEnabled()); // nothing to undo yet
    QVERIFY(!redo->isEnabled());

    auto* canvas = child<FontEditControl>();
    // One click pushes one command, whose text the actions then show as Undo Paint or Redo Paint.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, cellCentre(canvas, 0, 0));
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("Undo Paint"));
    QVERIFY(!redo->isEnabled());
    undo->trigger();
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("Redo Paint"));
    redo->trigger();
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    // Choosing another glyph keeps the history.
    child<FontListView>()->setCurrentRow(65);
    // Both the list's current row and the canvas's glyph change, yet the Paint on glyph 0 stays
    // undoable.
    canvas->changeGlyph(child<FontListView>()->item(65));
    QVERIFY(undo->isEnabled());
    // Undo and Redo are in the Edit menu too.
    QVERIFY(child<QMenu>("menu_Edit")->actions().contains(undo));
    QVERIFY(child<QMenu>("menu_Edit")->actions().contains(redo));

    // A new font takes the old font's history with it (its changes are discarded).
    DialogAnswer<QMessageBox> discard(
        [](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); });
    window->doNew();
    QVERIFY(discard.answered);
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
}

void TestMainWindow::saveSuggestion_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suggested");

    // Rows show suggestedSavePath by example: the extension becomes lower-case .pxro, escaped
    // angle brackets go, ../../etc/x.pxro stays in the given folder as etc_x.pxro, quotes are
    // dropped, a backslash becomes an underscore, and -\t-rf\n* leaves only rf_.
    QTest::newRow("new font") << QStringLiteral("&lt;Unnamed&gt;")
                              << QStringLiteral("/home/u/Unnamed.pxro");
    QTest::newRow("saved before") << QStringLiteral("5x7.pxro")
                                  << QStringLiteral("/home/u/5x7.pxro");
    QTest::newRow("no extension") << QStringLiteral("5x7") << QStringLiteral("/home/u/5x7.pxro");
    QTest::newRow("imported") << QStringLiteral("DejaVuSans.ttf")
                              << QStringLiteral("/home/u/DejaVuSans.pxro");
    QTest::newRow("upper case") << QStringLiteral("LCD.PXRO") << QStringLiteral("/home/u/LCD.pxro");
    QTest::newRow("name with a path")
        << QStringLiteral("../../etc/x.pxro") << QStringLiteral("/home/u/etc_x.pxro");
    QTest::newRow("quotes and a backslash")
        << QStringLiteral("My \"Big\" 8\\16") << QStringLiteral("/home/u/My Big 8_16.pxro");
    QTest::newRow("control characters and a leading dash")
        << QStringLiteral("-\t-rf\n*") << QStringLiteral("/home/u/rf_.pxro");
}

void TestMainWindow::saveSuggestion()
{
    QFETCH(QString, name);
    QFETCH(QString, suggested);
    // suggestedSavePath is static and maps a folder and a font name to a path without needing a
    // window.
    QCOMPARE(MainWindow::suggestedSavePath(QStringLiteral("/home/u"), name), suggested);
}

void TestMainWindow::saveAndLoadRoundTrip()
{
    makeWindow();
    auto* canvas = child<FontEditControl>();
    // Cell (2, 3) of the canvas, with glyph 0 shown at start-up.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier,
                      cellCentre(canvas, 2, 3)); // pixel (2, 3) of glyph 0

    QString offered;
    const QString typed = home.filePath(QStringLiteral("mine"));
    const QString path = typed + QStringLiteral(".pxro");
    {
        // Records the path the dialog offered, then answers with a name that has no extension.
        FileDialogAnswer answer([&](QFileDialog* dialog) {
            offered = suggestedPath(dialog);
            return typed;
        });
        window->doSave();
        QVERIFY(answer.answered);
    }
    // A new font is offered Unnamed.pxro in the home folder.
    QCOMPARE(offered, home.filePath(QStringLiteral("Unnamed.pxro")));
    // A name typed without extension gets .pxro, so that Open lists it.
    QVERIFY(!QFile::exists(typed));
    QVERIFY(QFile::exists(path));
    QVERIFY(window->statusBar()->currentMessage().contains(QStringLiteral("Saved")));

    // Named after its file, which stores no name: a copy is named after the copy.
    QCOMPARE(label("fontLabel"), QStringLiteral("Currently editing: <b>mine</b> "));
    // Reading the file directly, outside the window, shows the native file holds an empty name and
    // that the painted pixel survived.
    const auto saved = NativeFontLoader().load(path);
    QVERIFY(saved);
    QCOMPARE(saved->name, QString());
    QVERIFY(saved->getGlyph(0)->isBitSet(2, 3));

    // Save as... always asks, and offers the saved name where it was saved.
    {
        FileDialogAnswer answer([&](QFileDialog* dialog) {
            offered = suggestedPath(dialog);
            // An empty answer cancels the dialog, so nothing is written a second time.
            return QString();
        });
        window->doSaveAs();
        QVERIFY(answer.answered);
    }
    QCOMPARE(offered, path);

    // Load a native file through the window; it keeps the name stored in it.
    const QString other = home.filePath(QStringLiteral("other.PXRO"));
    QVERIFY(NativeFontSaver().save(smallFont(QStringLiteral("stored")), other));
    window->doNew(); // nothing unsaved: no question
    // Created after doNew so that only the load's emission is counted.
    QSignalSpy announced(window.get(), &MainWindow::fontLoaded);
    {
        FileDialogAnswer answer([&](QFileDialog*) { return other; });
        window->doLoad();
    }
    QCOMPARE(announced.count(), 1);
    const auto loaded = announced.at(0).at(0).value<boost::shared_ptr<Font>>();
    QCOMPARE(loaded->name, QStringLiteral("stored"));
    QVERIFY(!loaded->changed);
    // The single bit smallFont set in glyph 65 came through the file.
    QVERIFY(loaded->getGlyph(65)->isBitSet(2, 0));
    QCOMPARE(label("fontLabel"), QStringLiteral("Currently editing: <b>stored</b> "));
}

void TestMainWindow::loadTrueType()
{
    // QSKIP ends the test as skipped on systems without the font file.
    if (!QFile::exists(DejaVuSans))
        QSKIP("fonts-dejavu-core is not installed");
    makeWindow();
    QSignalSpy announced(window.get(), &MainWindow::fontLoaded);
    FileDialogAnswer answer([&](QFileDialog*) { return DejaVuSans; });
    window->doLoad();
    QVERIFY(answer.answered);
    QCOMPARE(announced.count(), 1);
    const auto loaded = announced.at(0).at(0).value<boost::shared_ptr<Font>>();
    // An imported font is named after its file without the extension, holds 256 glyphs and counts
    // as unchanged.
    QCOMPARE(loaded->name, QStringLiteral("DejaVuSans"));
    QCOMPARE(loaded->glyphs.size(), size_t(256));
    QVERIFY(!loaded->changed);
    QCOMPARE(label("fontLabel"), QStringLiteral("Currently editing: <b>DejaVuSans</b> "));

    // An imported font has no Pixaro file yet: Save asks, away from the
    // system's font folder.
    QString offered;
    FileDialogAnswer save([&](QFileDialog* dialog) {
        offered = suggestedPath(dialog);
        return QString();
    });
    window->doSave();
    QVERIFY(save.answered);
    // The offer is the home folder with .pxro in place of .ttf, not the folder the font was read
    // from.
    QCOMPARE(offered, home.filePath(QStringLiteral("DejaVuSans.pxro")));
}

void TestMainWindow::cancelledDialogsChangeNothing()
{
    makeWindow();
    QSignalSpy announced(window.get(), &MainWindow::fontLoaded);
    const QString before = label("fontLabel");
    // Snapshot of the home folder's files, to show afterwards that neither cancelled dialog wrote
    // anything.
    const QStringList files = QDir(home.path()).entryList(QDir::Files);
    {
        // An empty answer cancels the open dialog.
        FileDialogAnswer answer([](QFileDialog*) { return QString(); });
        window->doLoad();
        QVERIFY(answer.answered);
    }
    {
        FileDialogAnswer answer([](QFileDialog*) { return QString(); });
        window->doSave();
        QVERIFY(answer.answered);
    }
    // No font was announced and the label is as before, so the cancelled load replaced nothing.
    QCOMPARE(announced.count(), 0);
    QCOMPARE(label("fontLabel"), before);
    QCOMPARE(QDir(home.path()).entryList(QDir::Files), files);
}

void TestMainWindow::failedSaveChangesNothing()
{
    makeWindow();
    // The folder is never created, so writing the file fails.
    const QString path = home.filePath(QStringLiteral("missing-folder/font.pxro"));
    FileDialogAnswer answer([&](QFileDialog*) { return path; });
    window->doSave();
    QVERIFY(answer.answered);

    // The font keeps its name and unsaved mark after a failed save.
    QCOMPARE(label("fontLabel"), NewFontLabel); // name and unsaved mark as they were
    QVERIFY(window->statusBar()->currentMessage().startsWith(QStringLiteral("Could not save")));
    QVERIFY(window->statusBar()->currentMessage().contains(QStringLiteral("font.pxro")));
    // Saving creates no folders on its way.
    QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("missing-folder"))));

    // The next attempt still offers the unnamed file.
    QString offered;
    // Cancels with an empty answer; only the offered path is of interest.
    FileDialogAnswer again([&](QFileDialog* dialog) {
        offered = suggestedPath(dialog);
        return QString();
    });
    window->doSave();
    QCOMPARE(offered, home.filePath(QStringLiteral("Unnamed.pxro")));
}

void TestMainWindow::failedLoadKeepsFont_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message"); // %1: the file's path

    // A file no reader takes gets one sentence naming every format tried.
    const QString notAFont =
        QStringLiteral("%1 is not a font Pixaro reads: not a Pixaro font, BDF, PCF, PSF, Unifont "
                       ".hex, GFX or C font header, nor an outline font FreeType opens");
    // Rows differ in the message they get: a native-extension file cut short gets the damaged
    // message, an empty native file, text in a .ttf and image bytes all get the shared notAFont
    // sentence, and a .gz name with bad bytes gets the message about compressed data.
    QTest::newRow("truncated native file")
        << QStringLiteral("cut.pxro") << QByteArray::fromHex("00000002004100")
        << QStringLiteral("Could not load %1: it is a Pixaro font that is damaged or cut short");
    QTest::newRow("empty native file") << QStringLiteral("empty.pxro") << QByteArray() << notAFont;
    QTest::newRow("not a TrueType font")
        << QStringLiteral("text.ttf") << QByteArray("hello") << notAFont;
    QTest::newRow("PNG image") << QStringLiteral("font.png")
                               << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")
                               << notAFont;
    QTest::newRow("gzip garbage") << QStringLiteral("font.pcf.gz")
                                  << QByteArray::fromHex("1f8b0800000000000003ffffffff")
                                  << QStringLiteral("Could not load %1: the compressed data is "
                                                    "damaged");
}

void TestMainWindow::failedLoadKeepsFont()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    const QString path = home.filePath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    makeWindow();
    QSignalSpy announced(window.get(), &MainWindow::fontLoaded);
    const QString fontLabel = label("fontLabel");
    const QString glyphLabel = label("glyphLabel");
    FileDialogAnswer answer([&](QFileDialog*) { return path; });
    window->doLoad();
    QVERIFY(answer.answered);

    // No fontLoaded signal and unchanged labels show the open font was kept.
    QCOMPARE(announced.count(), 0);
    QCOMPARE(label("fontLabel"), fontLabel);
    QCOMPARE(label("glyphLabel"), glyphLabel);
    // The expected message is the row's text with the path, in native separators, filled into %1.
    QCOMPARE(window->statusBar()->currentMessage(), message.arg(QDir::toNativeSeparators(path)));
    // Removing the file keeps the home folder's listing the same for tests that compare it.
    file.remove();
}

namespace {

// Lists a widget's action texts in order, with | for each separator, so a whole tool bar or menu
// compares as one list.
QStringList actionTexts(const QWidget* widget)
{
    QStringList texts;
    for (const QAction* action : widget->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

} // namespace

void TestMainWindow::labelsShowTheWholeText_data()
{
    // Names chosen to stress the label: spaces, characters that need escaping, and sheer length.
    QTest::addColumn<QString>("name");
    QTest::newRow("an imported font") << "DejaVu Sans Mono 16";
    QTest::newRow("markup characters") << "Clock <digits> & dial, 8 × 16";
    QTest::newRow("a long name")
        << "An outline font rendered sixteen pixels high for an OLED module of 128 by 64 pixels";
}

// At the size the window first opens at (smaller than a 1280 pixel wide
// screen gives it), every word of both labels shows, the unsaved mark too.
void TestMainWindow::labelsShowTheWholeText()
{
    QFETCH(QString, name);
    // Clearing the stored window geometry makes the window open at its first-run size.
    QSettings(QStringLiteral("Pixaro"), QStringLiteral("Pixaro")).remove(QStringLiteral("window"));
    const QString path = home.filePath(QStringLiteral("labels.pxro"));
    QVERIFY(NativeFontSaver().save(smallFont(name), path));
    makeWindow();
    // openFile reports success, so the font under test is surely the one shown.
    QVERIFY(window->openFile(path));
    auto* canvas = child<FontEditControl>();
    // The click adds the unsaved mark, giving the label its longest text.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, cellCentre(canvas, 1, 1));
    // Lets queued label updates and layout run before the labels are measured.
    QCoreApplication::processEvents();
    const auto* fontLabel = child<QLabel>("fontLabel");
    QVERIFY(fontLabel->text().endsWith(QStringLiteral("<i>(unsaved)</i> ")));
    // The cast gives both entries the same type, which the braced list needs to deduce one element
    // type.
    for (const QLabel* label : {fontLabel, static_cast<const QLabel*>(child<QLabel>("glyphLabel"))}) {
        // The label's text laid out in the room it has: no word sticks out,
        // no line is below its bottom.
        QTextDocument text;
        // Lays the label's HTML out in a QTextDocument with the label's font, no margin and the
        // label's content width, which measures the room the text needs.
        text.setDefaultFont(label->font());
        text.setDocumentMargin(0);
        text.setHtml(label->text());
        const QRect room = label->contentsRect();
        text.setTextWidth(room.width());
        // A pixel of slack absorbs rounding of the document's fractional size; e.g. a width of
        // 300.4 against 300 pixels of room still passes.
        QVERIFY2(text.size().width() <= room.width() + 1 &&
                     text.size().height() <= room.height() + 1,
                 qPrintable(QStringLiteral("%1 needs %2 x %3, has %4 x %5")
                                .arg(label->objectName())
                                .arg(text.size().width())
                                .arg(text.size().height())
                                .arg(room.width())
                                .arg(room.height())));
    }
}

void TestMainWindow::formContents()
{
    makeWindow();
    QCOMPARE(window->objectName(), QStringLiteral("MainWindowClass"));
    // The [*] marks where Qt shows the modified mark; it stays hidden while isWindowModified is
    // false, which the next line checks.
    QCOMPARE(window->windowTitle(), QStringLiteral("<Unnamed>[*] - Pixaro"));
    QVERIFY(!window->isWindowModified());

    const struct
    {
        const char* name;
        int minimum, maximum, value;
    } spinBoxes[] = {// The baseline lies within the glyph; glyphs grow up to 50 pixels.
                     {"baselineSpinBox", 0, 8, 7},
                     {"widthSpinBox", 0, 50, 8},
                     {"heightSpinBox", 0, 50, 8},
                     // A glyph without metrics of its own steps on by its width, from 0.
                     {"advanceSpinBox", 0, 255, 8},
                     {"offsetSpinBox", -255, 255, 0}};
    // Each spin box must match its range and start value; e.g. the baseline can reach 8 on an
    // 8-row glyph and starts at 7.
    for (const auto& expected : spinBoxes) {
        const auto* spinBox = child<QSpinBox>(expected.name);
        QCOMPARE(spinBox->minimum(), expected.minimum);
        QCOMPARE(spinBox->maximum(), expected.maximum);
        QCOMPARE(spinBox->value(), expected.value);
    }

    // The colour schemes in order, with the first one selected.
    const auto* colours = child<QComboBox>("comboBox");
    QStringList entries;
    for (int i = 0; i < colours->count(); ++i)
        entries << colours->itemText(i);
    QCOMPARE(
        entries,
        (QStringList {QStringLiteral("Blue on Black"), QStringLiteral("White on Black"),
                      QStringLiteral("Yellow and Blue on Black"), QStringLiteral("Amber on Black"),
                      QStringLiteral("White on Green"), QStringLiteral("White on Blue"),
                      QStringLiteral("Black on White"), QStringLiteral("Black on Red"),
                      QStringLiteral("Black on Yellow"), QStringLiteral("Black on Green")}));
    QCOMPARE(colours->currentIndex(), 0);
    QCOMPARE(child<QPlainTextEdit>("previewTextEdit")->toPlainText(),
             QStringLiteral("Hello World!"));
    // Display sizes in order, with 128 × 64 first and selected.
    const auto* sizes = child<QComboBox>("displaySizeComboBox");
    entries.clear();
    for (int i = 0; i < sizes->count(); ++i)
        entries << sizes->itemText(i);
    QCOMPARE(entries,
             (QStringList {QStringLiteral("128 × 64"), QStringLiteral("128 × 32"),
                           QStringLiteral("84 × 48"), QStringLiteral("96 × 16"),
                           QStringLiteral("240 × 64"), QStringLiteral("Other size")}));
    QCOMPARE(sizes->currentIndex(), 0);
    // The preview is a dock the user can move, detach and close.
    const auto* dock = child<QDockWidget>("previewDock");
    // dockWidgetArea takes a non-const pointer, hence the const_cast.
    QCOMPARE(window->dockWidgetArea(const_cast<QDockWidget*>(dock)), Qt::BottomDockWidgetArea);
    QVERIFY(dock->features().testFlag(QDockWidget::DockWidgetFloatable));
    QVERIFY(dock->features().testFlag(QDockWidget::DockWidgetMovable));
    QVERIFY(dock->features().testFlag(QDockWidget::DockWidgetClosable));
    QVERIFY(dock->isAncestorOf(child<FontPreviewControl>()));

    QCOMPARE(actionTexts(child<QToolBar>("mainToolBar")),
             (QStringList {QStringLiteral("New"), QStringLiteral("Open..."), QStringLiteral("Save"),
                           QStringLiteral("Save as..."), QStringLiteral("|"),
                           QStringLiteral("Import..."), QStringLiteral("Export...")}));
    QCOMPARE(
        actionTexts(child<QToolBar>("editToolBar")),
        (QStringList {QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("|"),
                      QStringLiteral("Shift glyph up"), QStringLiteral("Shift glyph down"),
                      QStringLiteral("Shift glyph left"), QStringLiteral("Shift glyph right")}));
    QCOMPARE(actionTexts(child<QToolBar>("toolsToolBar")),
             (QStringList {QStringLiteral("Pencil"), QStringLiteral("Line"),
                           QStringLiteral("Rectangle"), QStringLiteral("Fill"),
                           QStringLiteral("Select")}));
    QCOMPARE(
        actionTexts(child<QMenuBar>("menuBar")),
        (QStringList {QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("F&ont"),
                      QStringLiteral("&View"), QStringLiteral("&Help")}));
    QCOMPARE(actionTexts(child<QMenu>("menuFile")),
             (QStringList {QStringLiteral("New"), QStringLiteral("Open..."),
                           QStringLiteral("Open &recent"), QStringLiteral("Save"),
                           QStringLiteral("Save as..."), QStringLiteral("|"),
                           QStringLiteral("Import..."), QStringLiteral("Export..."),
                           QStringLiteral("|"), QStringLiteral("Quit")}));
    QCOMPARE(
        actionTexts(child<QMenu>("menu_Edit")),
        (QStringList {QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("|"),
                      QStringLiteral("Cut selection"), QStringLiteral("Copy glyph"),
                      QStringLiteral("Paste glyph"), QStringLiteral("Clear glyph"),
                      QStringLiteral("|"), QStringLiteral("Invert"),
                      QStringLiteral("Flip horizontally"), QStringLiteral("Flip vertically"),
                      QStringLiteral("Bold"), QStringLiteral("|"), QStringLiteral("Shift glyph up"),
                      QStringLiteral("Shift glyph down"), QStringLiteral("Shift glyph left"),
                      QStringLiteral("Shift glyph right"), QStringLiteral("|"),
                      QStringLiteral("Select all glyphs")}));
    QCOMPARE(
        actionTexts(child<QMenu>("menuFont")),
        (QStringList {QStringLiteral("Rename..."), QStringLiteral("Apply size to all glyphs..."),
                      QStringLiteral("Revert glyph"), QStringLiteral("|"),
                      QStringLiteral("Trim rows to the ink"),
                      QStringLiteral("Trim columns to the ink")}));
    QCOMPARE(actionTexts(child<QMenu>("menuView")),
             (QStringList {QStringLiteral("Zoom in"), QStringLiteral("Zoom out"),
                           QStringLiteral("Fit"), QStringLiteral("|"), QStringLiteral("Show grid"),
                           QStringLiteral("|"), QStringLiteral("Preview")}));
    QCOMPARE(actionTexts(child<QMenu>("menu_Help")), QStringList {QStringLiteral("About")});

    // An empty string builds an empty QKeySequence, so About is checked to have no shortcut at
    // all.
    const struct
    {
        const char* action;
        const char* shortcut;
    } shortcuts[] = {{"actionNew", "Ctrl+N"},
                     {"actionOpen", "Ctrl+O"},
                     {"actionSave", "Ctrl+S"},
                     {"actionSave_as", "Ctrl+Shift+S"},
                     {"actionImport", "Ctrl+I"},
                     {"actionExport", "Ctrl+E"},
                     {"actionQuit", "Ctrl+Q"},
                     {"actionAbout", ""},
                     {"actionUndo", "Ctrl+Z"},
                     {"actionRedo", "Ctrl+Shift+Z"},
                     {"actionCut", "Ctrl+X"},
                     {"actionCopyGlyph", "Ctrl+C"},
                     {"actionPasteGlyph", "Ctrl+V"},
                     {"actionClearGlyph", "Del"},
                     {"actionShiftUp", "Alt+Up"},
                     {"actionShiftDown", "Alt+Down"},
                     {"actionShiftLeft", "Alt+Left"},
                     {"actionShiftRight", "Alt+Right"},
                     {"actionZoomIn", "Ctrl++"},
                     {"actionZoomOut", "Ctrl+-"},
                     {"actionFit", "Ctrl+0"},
                     {"actionSelectAllGlyphs", "Ctrl+A"},
                     {"actionToolPencil", "P"},
                     {"actionToolLine", "L"},
                     {"actionToolRectangle", "R"},
                     {"actionToolFill", "F"},
                     {"actionToolSelect", "S"}};
    for (const auto& expected : shortcuts)
        QCOMPARE(child<QAction>(expected.action)->shortcut(),
                 QKeySequence(QLatin1String(expected.shortcut)));

    // The edit tool bar and the tools sit in the edit panel, above the canvas.
    QCOMPARE(child<QToolBar>("editToolBar")->parentWidget(), child<QFrame>("frame_5"));
    QCOMPARE(child<QToolBar>("toolsToolBar")->parentWidget(), child<QFrame>("frame_5"));
    // Only the main tool bar stays in the window's own tool bar area.
    QCOMPARE(window->toolBarArea(child<QToolBar>("mainToolBar")), Qt::TopToolBarArea);
}

// The canvas and its labels stand on white; the tool bars above them fade
// from the window's colour into that white; the canvas's scroll bars keep
// the look of the window's other scroll bars.
void TestMainWindow::editPanelLook()
{
    makeWindow();
    // A fixed size makes the zoomed canvas larger than its viewport.
    window->resize(1024, 720);
    // Zoomed in far enough for the canvas to scroll.
    for (int i = 0; i < 6; ++i)
        child<QAction>("actionZoomIn")->trigger();
    // Delivers posted resize and layout events before the widgets are grabbed.
    QCoreApplication::sendPostedEvents();
    const QColor windowColour = window->palette().color(QPalette::Window);
    const QRgb white = QColor(Qt::white).rgb();

    for (const char* name : {"toolsToolBar", "editToolBar"}) {
        const QImage bar = child<QToolBar>(name)->grab().toImage();
        // The right end of a bar holds no button.
        const int x = bar.width() - 1;
        // The top pixel at the right end is the window colour.
        QCOMPARE(QColor(bar.pixel(x, 0)), windowColour);
        const QColor bottom = bar.pixel(x, bar.height() - 1);
        // The bottom pixel is lighter than the window colour and near white, lightness 250 or more
        // out of 255, which shows the fade.
        QVERIFY2(bottom.lightness() > windowColour.lightness() && bottom.lightness() >= 250,
                 qPrintable(bottom.name()));
    }

    const QImage panel = child<QFrame>("frame_6")->grab().toImage();
    // Two rows down in the middle of the panel, away from its edge, the panel is white.
    QCOMPARE(panel.pixel(panel.width() / 2, 2), white);
    auto* area = child<QScrollArea>("scrollArea");
    // The scroll bar is checked visible so the palette check below concerns a bar that is really
    // shown.
    QVERIFY(area->verticalScrollBar()->isVisible());
    const QImage viewport = area->viewport()->grab().toImage();
    QCOMPARE(viewport.pixel(0, 0), white);
    QCOMPARE(area->verticalScrollBar()->palette().color(QPalette::Window), windowColour);
    QCOMPARE(child<QLabel>("fontLabel")->palette().color(QPalette::Window), QColor(Qt::white));
}

// Each line typed is a line of the display; the boxes show where the line
// with the text cursor stands.
void TestMainWindow::previewFollowsTheText()
{
    makeWindow();
    auto* preview = child<FontPreviewControl>();
    auto* text = child<QPlainTextEdit>("previewTextEdit");
    QCOMPARE(preview->text(), QStringLiteral("Hello World!"));
    // Focus first, so the key clicks reach the text edit.
    text->setFocus();
    // Selecting all makes the typed text replace the preset Hello World!.
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("AB"));
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("C"));
    QCOMPARE(preview->text(), QStringLiteral("AB\nC"));
    QCOMPARE(preview->lineCount(), 2);
    // A blank New font: 8 x 8 glyphs, baseline 7; the second line 9 rows lower.
    QCOMPARE(child<QLabel>("linePositionLabel")->text(), QStringLiteral("Line 2 at:"));
    // The line position boxes follow the line that holds the text cursor, the second one after
    // typing C.
    QCOMPARE(child<QSpinBox>("lineXSpinBox")->value(), 0);
    QCOMPARE(child<QSpinBox>("lineYSpinBox")->value(), 6 + 9);
    text->clear();
    // Clearing the text leaves one empty line, not zero.
    QCOMPARE(preview->lineCount(), 1);
    QCOMPARE(preview->text(), QString());
}

void TestMainWindow::windowOpensAsItWasLeft()
{
    makeWindow();
    window->resize(950, 620);
    auto* splitter = child<QSplitter>("splitter");
    splitter->setSizes({300, 600});
    // Read back after setSizes, since the splitter may adjust the sizes it was asked for.
    const QList<int> sizes = splitter->sizes();
    // After close, the next window must come back with the same size and splitter sizes.
    QVERIFY(window->close());

    // The second makeWindow destroys the closed window before the new one opens.
    makeWindow();
    QCOMPARE(window->size(), QSize(950, 620));
    QCOMPARE(child<QSplitter>("splitter")->sizes(), sizes);
}

void TestMainWindow::pluginReport_data()
{
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<QString>("report");

    // Each report is the exact text the window writes to std::cerr while loading the given plugin
    // path; the two path macros are used as given.
    QTest::newRow("the AVR exporter") << QStringLiteral(PIXARO_CHIPSMITH_PATH)
                                      << QStringLiteral("Unknown error\nLoaded plugin \nAVR\n");
    QTest::newRow("missing") << home.filePath(QStringLiteral("none/libChipsmith.so"))
                             << QStringLiteral("The shared library was not found.\n:(\n");
    QTest::newRow("a plug-in without an exporter")
        << QStringLiteral(PIXARO_NOT_AN_EXPORTER_PATH)
        << QStringLiteral("Unknown error\nLoaded plugin \n"
                          "The plugin offers no exporter; export is not available.\n");
}

void TestMainWindow::pluginReport()
{
    QFETCH(QString, plugin);
    QFETCH(QString, report);

    std::ostringstream captured;
    // Redirects std::cerr only around the constructor, so the stream is put back before any check
    // that could leave the function.
    std::streambuf* original = std::cerr.rdbuf(captured.rdbuf());
    // The window is built directly and never shown; child still finds its widgets.
    window = std::make_unique<MainWindow>(MainWindow::Paths {defaultFontPath, plugin});
    std::cerr.rdbuf(original);

    QCOMPARE(QString::fromStdString(captured.str()), report);
    // Whatever the plugin, the font list still holds all 256 glyphs.
    QCOMPARE(child<FontListView>()->count(), 256); // the editor runs on either way
}

void TestMainWindow::exportWritesAndTells()
{
    makeWindow(QString(), QStringLiteral(PIXARO_CHIPSMITH_PATH));
    auto* exportAction = child<QAction>("actionExport");
    // With a plugin that offers an exporter the action starts enabled.
    QVERIFY(exportAction->isEnabled());
    // A pixel drawn in the canvas reaches the export: glyph 0 is then the last with ink.
    QTest::mouseClick(child<FontEditControl>(), Qt::LeftButton, Qt::NoModifier,
                      cellCentre(child<FontEditControl>(), 2, 3));
    const QString fontLabel = label("fontLabel");

    QString offered;
    const QString path = home.filePath(QStringLiteral("exported.h"));
    // The first callback handles the options dialog and returns whether to go on; the second
    // answers the file dialog with a path.
    ExportDialogAnswer answer(
        [](QDialog* dialog) {
            // Glyph 0 lies before the space: the range is chosen by hand.
            auto* first = dialog->findChild<QSpinBox*>(QStringLiteral("firstCodeBox"));
            auto* last = dialog->findChild<QSpinBox*>(QStringLiteral("lastCodeBox"));
            // Without both spin boxes the callback returns false, and the export stops there.
            if (!first || !last)
                return false;
            first->setValue(0);
            last->setValue(65);
            return true;
        },
        [&](QFileDialog* dialog) {
            offered = suggestedPath(dialog);
            return path;
        });
    exportAction->trigger();
    QVERIFY(answer.fileShown);

    // The offered file is the font's name with .h, in the home folder.
    QCOMPARE(offered, home.filePath(QStringLiteral("Unnamed.h")));
    QVERIFY(QFile::exists(path));
    QFile header(path);
    QVERIFY(header.open(QIODevice::ReadOnly));
    QVERIFY(header.readAll().contains("0x00, 0x41, 9"));
    const QString message = window->statusBar()->currentMessage();
    // 66 glyphs is codes 0 through 65 inclusive.
    QVERIFY2(message.startsWith(
                 QStringLiteral("Exported %1: GFX header, 66 glyphs, codes 0-65, ").arg(path)),
             qPrintable(message));
    QVERIFY(message.endsWith(QStringLiteral(" bytes of flash")));
    // Exporting is not saving: the font keeps its unsaved mark.
    QCOMPARE(label("fontLabel"), fontLabel);
    header.remove();
}

void TestMainWindow::exportCancelledWritesNothing()
{
    makeWindow(QString(), QStringLiteral(PIXARO_CHIPSMITH_PATH));
    const QStringList files = QDir(home.path()).entryList(QDir::Files);
    // The first pass cancels at the options dialog, so the file dialog never shows; the second
    // accepts the options and cancels the file dialog.
    for (bool atOptions : {true, false}) {
        ExportDialogAnswer answer([atOptions](QDialog*) { return !atOptions; },
                                  [](QFileDialog*) { return QString(); });
        child<QAction>("actionExport")->trigger();
        QVERIFY(answer.optionsShown);
        QCOMPARE(answer.fileShown, !atOptions);
    }
    // Neither pass writes a file or leaves a status message.
    QCOMPARE(window->statusBar()->currentMessage(), QString());
    QCOMPARE(QDir(home.path()).entryList(QDir::Files), files);
}

void TestMainWindow::exportRefusedSaysWhy()
{
    // Every glyph is 50 x 50 with all 2500 bits set, so the bitmap grows past what the exporter's
    // offsets can hold.
    auto solid = boost::make_shared<Font>();
    solid->setName(QStringLiteral("solid"));
    for (int code = 0; code < 256; ++code) {
        auto* glyph = new Glyph(code, QSize(50, 50));
        for (int x = 0; x < 50; ++x)
            for (int y = 0; y < 50; ++y)
                glyph->setBit(x, y);
        solid->addGlyph(glyph);
    }
    QVERIFY(NativeFontSaver().save(solid, defaultFontPath));
    makeWindow(QString(), QStringLiteral(PIXARO_CHIPSMITH_PATH));

    const QString path = home.filePath(QStringLiteral("solid.h"));
    ExportDialogAnswer answer([](QDialog*) { return true; }, [&](QFileDialog*) { return path; });
    child<QAction>("actionExport")->trigger();
    QVERIFY(answer.fileShown);
    // The message names the first glyph whose start passes 65535 and gives its code in decimal and
    // hex.
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Could not export %1: glyph 242 (0xF2) would start at byte 65730 of "
                            "the bitmap, beyond the 16-bit offset limit of GFX (65535)")
                 .arg(path));
    // A refused export writes no file.
    QVERIFY(!QFile::exists(path));
}

void TestMainWindow::exportNeedsAnExporter_data()
{
    QTest::addColumn<QString>("plugin");
    // An empty string makes makeWindow use its plugin path in a folder that does not exist.
    QTest::newRow("missing") << QString();
    QTest::newRow("a plug-in without an exporter") << QStringLiteral(PIXARO_NOT_AN_EXPORTER_PATH);
}

void TestMainWindow::exportNeedsAnExporter()
{
    QFETCH(QString, plugin);
    makeWindow(QString(), plugin);
    auto* exportAction = child<QAction>("actionExport");
    QVERIFY(!exportAction->isEnabled());

    ExportDialogAnswer answer([](QDialog*) { return false; },
                              [](QFileDialog*) { return QString(); });
    // Tries the shortcut, the action and the slot in turn; the short wait lets any dialog they
    // queued appear before checking that none did.
    QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier);
    exportAction->trigger();
    window->doExport();
    QTest::qWait(50);
    QVERIFY(!answer.optionsShown);
    QCOMPARE(window->statusBar()->currentMessage(), QString());
}

// QTEST_MAIN provides main, creates the application object and runs the tests; the moc include is
// needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
