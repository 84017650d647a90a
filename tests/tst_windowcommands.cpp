// The window's commands by their effects: every action of every menu does
// something a user can see, the shift actions move pixels their own way, the
// spin boxes change the edited glyph, Apply and Revert do what they say and
// nothing else, copy and paste carry a glyph through the clipboard, and a
// renamed font keeps its name in its file.
#include "DialogAnswer.h"
#include "ExportDialogAnswer.h"
#include "FileDialogAnswer.h"
#include "GlyphPicture.h"
#include "PixaroVersion.h"
#include "app/ImportDialog.h"
#include "app/MainWindow.h"
#include "document/FontDocument.h"
#include "document/GlyphMimeData.h"
#include "drawing/DrawingTool.h"
#include "io/NativeFontLoader.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/FontEditControl.h"
#include "widgets/FontListView.h"
#include "widgets/FontPreviewControl.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUndoStack>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// 256 glyphs of 5 x 7; glyph 0 has a dot at (1, 2), glyph 70 an "F".
boost::shared_ptr<Font> sampleFont(const QString& name)
{
    // Codes 0 to 255, each a 5 x 7 glyph, so list row and code coincide. The baseline is not set
    // here; the spin box rows below expect 6 for these glyphs.
    auto font = boost::make_shared<Font>();
    font->setName(name);
    for (int code = 0; code < 256; ++code)
        font->addGlyph(new Glyph(code, QSize(5, 7)));
    // The lone dot at (1, 2) in glyph 0 is what checkAction's commands move, flip, trim or clear.
    font->getGlyph(0)->setBit(1, 2);
    // The F is column 0 from top to bottom, row 0 across, and a middle bar at (1, 3) and (2, 3),
    // drawn as #####, #...., #...., ###.., #...., #...., #.....
    Glyph* f = font->getGlyph(70);
    for (int y = 0; y < 7; ++y)
        f->setBit(0, unsigned(y));
    for (int x = 0; x < 5; ++x)
        f->setBit(unsigned(x), 0);
    f->setBit(1, 3);
    f->setBit(2, 3);
    return font;
}

// Glyphs 65 to 70 each unlike the others: sizes, baselines, pen metrics, ink.
boost::shared_ptr<Font> variedFont()
{
    // Glyphs 65 to 69 are rebuilt from the table; 70 keeps the F, and every other glyph stays as
    // sampleFont made it.
    auto font = sampleFont(QStringLiteral("varied.pxro"));
    const struct
    {
        int code;
        QSize size;
        int baseline;
        int advance, offset;
        const char* rows;
    } glyphs[] = {
        {65, QSize(5, 7), 6, 5, 0, "#....#....#....#....#....#....#####"},
        {66, QSize(4, 6), 4, 4, 0, "#####.#..#..####.#..#..##"},
        {67, QSize(6, 8), 7, 7, -1, "#......#......#......#......#......#............"},
        {68, QSize(5, 7), 5, 6, 1, ".###.#...##...##...##...##...#.###."},
        {69, QSize(3, 3), 2, 3, 0, "#.#.#.#.#"},
    };
    for (const auto& g : glyphs) {
        Glyph* glyph = font->getGlyph(g.code);
        glyph->setSize(g.size);
        glyph->fillField();
        glyph->setBaseline(g.baseline);
        glyph->setPenMetrics(g.advance, g.offset);
        // Rows are read left to right, top to bottom: index i is cell (i % width, i / width), so
        // in the 3 x 3 glyph 69 index 4 is (1, 1). The loop ends at the string's end or after
        // width × height cells, whichever comes first.
        for (int i = 0; g.rows[i] && i < g.size.width() * g.size.height(); ++i) {
            if (g.rows[i] == '#')
                glyph->setBit(i % g.size.width(), i / g.size.width());
        }
    }
    return font;
}

// All a glyph is: pixels, size, baseline and pen metrics.
QString state(const Glyph& glyph)
{
    // Any difference in size, baseline, advance, offset or pixels makes two states differ, which
    // is what the one-step tests compare.
    return QStringLiteral("%1x%2 baseline %3 advance %4 offset %5\n")
               .arg(glyph.size.width())
               .arg(glyph.size.height())
               .arg(glyph.baseline)
               .arg(glyph.advance())
               .arg(glyph.offset()) +
        picture(glyph);
}

QPoint cellCentre(int x, int y, float zoom = 1.0f)
{
    // The same cell arithmetic, in doubles and then truncated: at zoom 1.5 a cell is 15 pixels,
    // and cell (2, 3) has its centre at (37, 52), from 37.5 and 52.5.
    const double s = 10.0 * double(zoom);
    return QPoint(int(x * s + s / 2), int(y * s + s / 2));
}

void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& position, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // button is the one that changed and buttons those held after the event, so a move passes
    // Qt::NoButton with Qt::LeftButton held.
    QMouseEvent event(type, QPointF(position), QPointF(widget->mapToGlobal(position)), button,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestWindowCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyMenuActionDoesSomething();
    void shiftsMoveAPixelTheirWay_data();
    void shiftsMoveAPixelTheirWay();
    void spinBoxesChangeTheEditedGlyph_data();
    void spinBoxesChangeTheEditedGlyph();
    void canvasEditReachesThumbnailAndPreview();
    void applyAsksThenResizesEveryGlyph();
    void revertGoesBackToTheChosenGlyph();
    void copyAndPasteThroughTheClipboard();
    void toolsByTheirKeysAndTheToolBar();
    void cutAndPasteAcrossGlyphs();
    void copyAndPasteWithinAGlyph();
    void deleteClearsTheSelectionOnly();
    void renamedFontKeepsItsName();
    void listSelectsGlyphsByClicks();
    void editsOfSelectedGlyphsAreOneStep_data();
    void editsOfSelectedGlyphsAreOneStep();
    void advanceAndOffsetOfTheEditedGlyph();
    void dialogsSayWhatTheyDoAndStartWhereTheUserWas();
    void recentFilesKeepTheLastEight();
    void automaticNameFollowsTheFile();

private:
    void makeWindow(bool withPlugin = false);
    void openSample();
    // Triggers the action, answering what it shows, and checks its effect.
    void checkAction(QAction* action);
    // The recent files menu is made anew whenever a file is opened or saved.
    void checkRecentFiles();
    template<typename T>
    T* child(const char* name = nullptr)
    {
        // A missing child fails the test and throws, so no caller gets a null pointer back;
        // QVERIFY cannot be used here because it returns without a value.
        T* found = name ? window->findChild<T*>(QLatin1String(name)) : window->findChild<T*>();
        if (!found) {
            QTest::qFail(qPrintable(QStringLiteral("no child %1").arg(QLatin1String(name))),
                         __FILE__, __LINE__);
            throw std::runtime_error("missing child");
        }
        return found;
    }
    FontEditControl* canvas() { return child<FontEditControl>(); }
    // A drag with the left button on the canvas, from one glyph cell to another.
    void dragOnCanvas(const QPoint& from, const QPoint& to);
    // Makes the window the active one, so that shortcuts reach it.
    bool activate();
    Glyph* glyph() { return canvas()->glyph(); }
    FontDocument* document() { return window->document(); }
    QString fontLabel() { return child<QLabel>("fontLabel")->text(); }
    // A click on the list item of the code, with the keys held.
    void clickItem(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QList<int> selectedCodes();
    // Opens the varied font and selects 65, 67 and 70 in the list by clicks,
    // 70 the edited glyph.
    void selectThreeGlyphs();

    QTemporaryDir home;
    QString samplePath;
    std::unique_ptr<MainWindow> window;
};

void TestWindowCommands::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
}

void TestWindowCommands::init()
{
    samplePath = home.filePath(QStringLiteral("sample.pxro"));
    QVERIFY(NativeFontSaver().save(sampleFont(QStringLiteral("sample.pxro")), samplePath));
}

void TestWindowCommands::cleanup()
{
    window.reset();
}

void TestWindowCommands::makeWindow(bool withPlugin)
{
    // Without the plugin, the second path names a file in a folder that is never created; with it,
    // the build's PIXARO_CHIPSMITH_PATH is used, as the tests that pass true need.
    window = std::make_unique<MainWindow>(
        MainWindow::Paths {home.filePath(QStringLiteral("none/5x7.pxro")),
                           withPlugin ? QStringLiteral(PIXARO_CHIPSMITH_PATH)
                                      : home.filePath(QStringLiteral("none/libChipsmith.so"))});
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
}

void TestWindowCommands::dragOnCanvas(const QPoint& from, const QPoint& to)
{
    // The zoom is read once. Then come the press, a single move straight to the end cell with the
    // left button held, and the release there.
    const float zoom = canvas()->zoom();
    const QPoint start = cellCentre(from.x(), from.y(), zoom);
    const QPoint end = cellCentre(to.x(), to.y(), zoom);
    sendMouse(canvas(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    sendMouse(canvas(), QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    sendMouse(canvas(), QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
}

bool TestWindowCommands::activate()
{
    window->activateWindow();
    // Shortcuts reach only the active window; the result is left to the caller's QVERIFY.
    return QTest::qWaitForWindowActive(window.get());
}

void TestWindowCommands::openSample()
{
    // A QVERIFY failure here returns only from this helper; the calling test continues.
    QVERIFY(window->openFile(samplePath));
}

void TestWindowCommands::checkAction(QAction* action)
{
    const QString name = action->objectName();
    const QString text = action->text();
    // Each command starts from the sample font, glyph 0, a dot at (1, 2).
    if (window->document()->isModified()) {
        DialogAnswer<QMessageBox> discard(
            [](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); });
        window->doNew();
    }
    // Written again for every action, because Save may have changed the sample on disk.
    QVERIFY(NativeFontSaver().save(sampleFont(QStringLiteral("sample.pxro")), samplePath));
    openSample();
    // Revert, undo, redo and cut depend on an earlier edit or a selection, so only they may start
    // disabled.
    QVERIFY(action->isEnabled() || name == QLatin1String("actionRevert") ||
            name == QLatin1String("actionUndo") || name == QLatin1String("actionRedo") ||
            name == QLatin1String("actionCut"));
    // A copy of glyph 0 as opened, for Copy and Revert to compare with.
    const Glyph before(*glyph());
    // Compared by address: New must replace the document object.
    const FontDocument* documentBefore = document();

    if (name.isEmpty()) {
        QFAIL(qPrintable(QStringLiteral("the action %1 has no name").arg(text)));
    } else if (name == QLatin1String("actionNew")) {
        action->trigger();
        QVERIFY(document() != documentBefore);
        // A new font's glyph is 8 x 8.
        QCOMPARE(glyph()->size, QSize(8, 8));
    } else if (name == QLatin1String("actionOpen")) {
        // New first, so that Open has to load the sample again.
        window->doNew();
        FileDialogAnswer answer([&](QFileDialog*) { return samplePath; });
        action->trigger();
        QVERIFY(answer.answered);
        QCOMPARE(document()->filePath(), QFileInfo(samplePath).absoluteFilePath());
    } else if (name == QLatin1String("actionSave")) {
        // The width change is the edit Save must write: glyph 0 on disk becomes 3 x 7.
        canvas()->setFieldWidth(3);
        action->trigger();
        QCOMPARE(NativeFontLoader().load(samplePath)->getGlyph(0)->size, QSize(3, 7));
    } else if (name == QLatin1String("actionSave_as")) {
        const QString copy = home.filePath(QStringLiteral("copy.pxro"));
        FileDialogAnswer answer([&](QFileDialog*) { return copy; });
        action->trigger();
        QVERIFY(answer.answered);
        QVERIFY(QFile::exists(copy));
        QCOMPARE(document()->filePath(), QFileInfo(copy).absoluteFilePath());
        // Removed so that later runs start without it.
        QFile::remove(copy);
    } else if (name == QLatin1String("actionImport")) {
        // Rejected at once: a shown dialog is all this check asks for.
        DialogAnswer<ImportDialog> answer([](ImportDialog* dialog) { dialog->reject(); });
        action->trigger();
        QVERIFY(answer.answered);
    } else if (name == QLatin1String("actionExport")) {
        // The export window is answered as a plain QDialog and rejected.
        DialogAnswer<QDialog> answer([](QDialog* dialog) { dialog->reject(); });
        action->trigger();
        QVERIFY(answer.answered);
    } else if (name == QLatin1String("actionQuit")) {
        action->trigger();
        // Quit hides the window; it is shown again for the actions that follow.
        QVERIFY(!window->isVisible());
        window->show();
    } else if (name == QLatin1String("actionUndo") || name == QLatin1String("actionRedo")) {
        // Undo and Redo share one check: a click at (4, 4), undone, then redone.
        QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier,
                          cellCentre(4, 4, canvas()->zoom()));
        child<QAction>("actionUndo")->trigger();
        QVERIFY(!glyph()->isBitSet(4, 4));
        child<QAction>("actionRedo")->trigger();
        QVERIFY(glyph()->isBitSet(4, 4));
    } else if (name == QLatin1String("actionCut")) {
        // Enabled by a selection, made with the select tool.
        QVERIFY(!action->isEnabled());
        child<QAction>("actionToolSelect")->trigger();
        // The selection runs from cell (0, 1) to (2, 3), three by three around the dot at (1, 2).
        dragOnCanvas(QPoint(0, 1), QPoint(2, 3));
        QVERIFY(action->isEnabled());
        action->trigger();
        QVERIFY(!glyph()->isBitSet(1, 2));
        QVERIFY(!action->isEnabled());
        // The clipboard holds pixel data and a text form: a baseline line, then one row per line
        // of . and #.
        QVERIFY(GlyphMimeData::holdsPixels(QApplication::clipboard()->mimeData()));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("baseline 3\n...\n.#.\n...\n"));
        // Back to the pencil, which the later checks paint with.
        child<QAction>("actionToolPencil")->trigger();
    } else if (name == QLatin1String("actionCopyGlyph")) {
        // Cleared first, so the compare proves that Copy wrote the clipboard.
        QApplication::clipboard()->clear();
        action->trigger();
        QCOMPARE(QApplication::clipboard()->text(), GlyphMimeData::toText(before));
    } else if (name == QLatin1String("actionPasteGlyph")) {
        // Plain text rows are enough to paste a 2 x 2 glyph.
        QApplication::clipboard()->setText(QStringLiteral("##\n##\n"));
        action->trigger();
        QCOMPARE(picture(*glyph()), QStringLiteral("##\n##\n"));
    } else if (name == QLatin1String("actionClearGlyph")) {
        action->trigger();
        QVERIFY(!glyph()->isBitSet(1, 2));
    } else if (name == QLatin1String("actionInvert")) {
        action->trigger();
        QVERIFY(!glyph()->isBitSet(1, 2));
        // Invert clears the dot and sets the cells that were clear, (0, 0) among them.
        QVERIFY(glyph()->isBitSet(0, 0));
    } else if (name == QLatin1String("actionFlipHorizontally")) {
        action->trigger();
        // A horizontal flip maps x to width − 1 − x: 5 − 1 − 1 = 3.
        QVERIFY(glyph()->isBitSet(3, 2));
    } else if (name == QLatin1String("actionFlipVertically")) {
        action->trigger();
        // A vertical flip maps y to height − 1 − y: 7 − 1 − 2 = 4.
        QVERIFY(glyph()->isBitSet(1, 4));
    } else if (name.startsWith(QLatin1String("actionShift"))) {
        action->trigger();
        // All four shifts share this check, that the dot leaves (1, 2); shiftsMoveAPixelTheirWay
        // tests each direction.
        QVERIFY(!glyph()->isBitSet(1, 2));
    } else if (name == QLatin1String("actionBold")) {
        action->trigger();
        QVERIFY(glyph()->isBitSet(1, 2));
        // Bold keeps the dot and adds the cell to its right.
        QVERIFY(glyph()->isBitSet(2, 2));
    } else if (name == QLatin1String("actionSelectAllGlyphs")) {
        action->trigger();
        QCOMPARE(document()->selectedGlyphs().size(), size_t(256));
        // Selecting all keeps glyph 0 as the edited one.
        QCOMPARE(document()->currentGlyph()->code, 0);
        QCOMPARE(child<FontListView>()->selectedItems().size(), 256);
    } else if (name == QLatin1String("actionTrimRows")) {
        // Glyphs 0 and 1 selected: the dot's row alone, on the baseline.
        document()->setSelectedGlyphs({glyph(), document()->font()->getGlyph(1)});
        // Glyph 0 becomes 5 x 4 with baseline 4 and the dot on row 0; glyph 70 was not selected
        // and keeps 5 x 7.
        action->trigger();
        QCOMPARE(glyph()->size, QSize(5, 4));
        QCOMPARE(glyph()->baseline, 4u);
        QVERIFY(glyph()->isBitSet(1, 0));
        QCOMPARE(document()->font()->getGlyph(70)->size, QSize(5, 7));
    } else if (name == QLatin1String("actionTrimColumns")) {
        // Every glyph: the dot's column, where the pen met it.
        action->trigger();
        // Width 1 holds only the dot's column; offset 1 is the one column cut from the left, and
        // advance 5 is the old width.
        QCOMPARE(glyph()->size, QSize(1, 7));
        QCOMPARE(glyph()->offset(), 1);
        QCOMPARE(glyph()->advance(), 5);
        QVERIFY(glyph()->isBitSet(0, 2));
    } else if (name == QLatin1String("actionRename")) {
        DialogAnswer<QInputDialog> answer([](QInputDialog* dialog) {
            dialog->setTextValue(QStringLiteral("Renamed"));
            dialog->accept();
        });
        action->trigger();
        QVERIFY(answer.answered);
        QCOMPARE(document()->font()->name, QStringLiteral("Renamed"));
    } else if (name == QLatin1String("actionApply")) {
        canvas()->setFieldWidth(3);
        DialogAnswer<QMessageBox> answer(
            [](QMessageBox* box) { box->button(QMessageBox::Apply)->click(); });
        action->trigger();
        QVERIFY(answer.answered);
        // Apply reaches glyphs far from the edited one, glyph 200 among them.
        QCOMPARE(document()->font()->getGlyph(200)->size, QSize(3, 7));
    } else if (name == QLatin1String("actionRevert")) {
        // Disabled until the edited glyph differs from how it was chosen.
        QVERIFY(!action->isEnabled());
        canvas()->setFieldWidth(3);
        QVERIFY(action->isEnabled());
        action->trigger();
        QCOMPARE(picture(*glyph()), picture(before));
    } else if (name == QLatin1String("actionZoomIn")) {
        const float zoom = canvas()->zoom();
        action->trigger();
        QVERIFY(canvas()->zoom() > zoom);
    } else if (name == QLatin1String("actionZoomOut")) {
        child<QAction>("actionZoomIn")->trigger();
        const float zoom = canvas()->zoom();
        action->trigger();
        QVERIFY(canvas()->zoom() < zoom);
    } else if (name == QLatin1String("actionFit")) {
        // Zoomed out to the minimum first, so Fit has to zoom in.
        while (canvas()->zoom() > FontEditControl::MinimumZoom)
            child<QAction>("actionZoomOut")->trigger();
        action->trigger();
        QVERIFY(canvas()->zoom() > FontEditControl::MinimumZoom);
    } else if (name == QLatin1String("actionShowPreview")) {
        auto* dock = child<QDockWidget>("previewDock");
        // The preview starts visible; two triggers hide it and show it again.
        QVERIFY(action->isChecked());
        QVERIFY(dock->isVisible());
        action->trigger();
        QVERIFY(!dock->isVisible());
        action->trigger();
        QVERIFY(dock->isVisible());
    } else if (name == QLatin1String("actionShowGrid")) {
        // The left grid line of cell (1, 1): white, then the cell's grey.
        const int s = int(10 * canvas()->zoom());
        // Cell (1, 1) begins at x = s, so (s, s + s / 2) lies on its left grid line at mid-height.
        const QPoint onGrid(s, s + s / 2);
        QVERIFY(action->isChecked());
        QCOMPARE(canvas()->grab().toImage().pixel(onGrid), QColor(Qt::white).rgb());
        action->trigger();
        QVERIFY(canvas()->grab().toImage().pixel(onGrid) != QColor(Qt::white).rgb());
        // Triggered again to put the grid back for the later checks.
        action->trigger();
    } else if (name == QLatin1String("actionAbout")) {
        QString shown;
        DialogAnswer<QMessageBox> answer([&](QMessageBox* box) {
            shown = box->text();
            box->accept();
        });
        action->trigger();
        QVERIFY(answer.answered);
        // PIXARO_VERSION is joined to "Pixaro " at compile time; the text must also name the
        // licence and the three libraries.
        for (const char* part : {"Pixaro " PIXARO_VERSION, "MIT", "Qt ", "FreeType ", "Boost "})
            QVERIFY2(shown.contains(QLatin1String(part)), qPrintable(shown));
    } else {
        // An action without a case here fails, so every new menu action needs its own check.
        QFAIL(qPrintable(QStringLiteral("no check for %1 (%2)").arg(name, text)));
    }
}

void TestWindowCommands::checkRecentFiles()
{
    QMenu* recent = child<QMenu>("menuRecent");
    // Opening the sample puts it first on the list; New leaves it there with the menu enabled.
    openSample();
    window->doNew();
    QVERIFY(recent->isEnabled());
    QVERIFY(recent->actions().first()->text().endsWith(QStringLiteral("sample.pxro")));
    recent->actions().first()->trigger();
    QCOMPARE(document()->filePath(), QFileInfo(samplePath).absoluteFilePath());
    // Clear list is the last entry; once it is triggered the menu has no actions and is disabled.
    QCOMPARE(recent->actions().last()->text(), QStringLiteral("Clear list"));
    recent->actions().last()->trigger();
    QVERIFY(!recent->isEnabled());
    QVERIFY(recent->actions().isEmpty());
}

void TestWindowCommands::everyMenuActionDoesSomething()
{
    makeWindow(true);
    openSample(); // a recent file to open again
    QStringList checked;
    QList<QMenu*> menus;
    // Each top-level menu is queued, and submenus join the end of the queue, so menus are walked
    // breadth first.
    for (QAction* top : child<QMenuBar>("menuBar")->actions())
        menus << top->menu();
    while (!menus.isEmpty()) {
        QMenu* menu = menus.takeFirst();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // The recent menu's entries are files, so it gets its own check instead of being
            // walked.
            if (action->menu() == child<QMenu>("menuRecent")) {
                checkRecentFiles();
                checked << action->text();
                continue;
            }
            if (action->menu()) {
                menus << action->menu();
                continue;
            }
            checkAction(action);
            // Stops at the first failing action and names it, since a QFAIL inside checkAction
            // only returned from there.
            if (QTest::currentTestFailed()) {
                qWarning("while checking %s", qPrintable(action->text()));
                return;
            }
            checked << action->text();
        }
    }
    qInfo("%s", qPrintable(checked.join(QStringLiteral(", "))));
    // At least 25 actions must have been checked, so an emptied menu bar cannot pass.
    QVERIFY(checked.size() >= 25);
}

void TestWindowCommands::shiftsMoveAPixelTheirWay_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("to");
    // Each arrow moves the dot at (1, 2) one cell: up to (1, 1), down to (1, 3), left to (0, 2),
    // right to (2, 2).
    QTest::newRow("Alt+Up") << int(Qt::Key_Up) << QPoint(1, 1);
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << QPoint(1, 3);
    QTest::newRow("Alt+Left") << int(Qt::Key_Left) << QPoint(0, 2);
    QTest::newRow("Alt+Right") << int(Qt::Key_Right) << QPoint(2, 2);
}

void TestWindowCommands::shiftsMoveAPixelTheirWay()
{
    QFETCH(int, key);
    QFETCH(QPoint, to);
    makeWindow();
    openSample();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Alt with an arrow is the shift shortcut; the window was activated for it.
    QTest::keyClick(window.get(), Qt::Key(key), Qt::AltModifier);
    QVERIFY(!glyph()->isBitSet(1, 2));
    QVERIFY(glyph()->isBitSet(unsigned(to.x()), unsigned(to.y())));
    // Exactly one set cell among the 35 proves the dot moved, neither copied nor lost.
    int ink = 0;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 7; ++y)
            ink += glyph()->isBitSet(unsigned(x), unsigned(y)) ? 1 : 0;
    QCOMPARE(ink, 1);
}

void TestWindowCommands::spinBoxesChangeTheEditedGlyph_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("baseline");
    // Glyph 70 starts 5 x 7 with baseline 6: one step of width gives 6 x 7 and one of height 5 x
    // 8, both with baseline 6, and one step of baseline gives 7.
    QTest::newRow("width") << "widthSpinBox" << QSize(6, 7) << 6;
    QTest::newRow("height") << "heightSpinBox" << QSize(5, 8) << 6;
    QTest::newRow("baseline") << "baselineSpinBox" << QSize(5, 7) << 7;
}

void TestWindowCommands::spinBoxesChangeTheEditedGlyph()
{
    QFETCH(QString, box);
    QFETCH(QSize, size);
    QFETCH(int, baseline);
    makeWindow();
    openSample();
    // Glyph 70, so glyph 71 below is a neighbour that must stay as it was.
    canvas()->changeGlyph(child<FontListView>()->item(70));
    child<QSpinBox>(qPrintable(box))->stepUp();
    QCOMPARE(glyph()->code, 70);
    QCOMPARE(glyph()->size, size);
    QCOMPARE(int(glyph()->baseline), baseline);
    // Only that glyph.
    QCOMPARE(document()->font()->getGlyph(71)->size, QSize(5, 7));
    const float zoom = canvas()->zoom();
    // The canvas is sized to the glyph: at zoom 1 a 6 x 7 glyph gives 61 x 71 pixels, ten per cell
    // plus one.
    QCOMPARE(canvas()->size(),
             QSize(int(size.width() * 10 * zoom) + 1, int(size.height() * 10 * zoom) + 1));
}

void TestWindowCommands::canvasEditReachesThumbnailAndPreview()
{
    makeWindow();
    openSample();
    auto* list = child<FontListView>();
    auto* preview = child<FontPreviewControl>();
    // The preview shows F, which is glyph 70, so an edit of 70 must change it.
    child<QPlainTextEdit>("previewTextEdit")->setPlainText(QStringLiteral("F"));
    canvas()->changeGlyph(list->item(70));
    // Scrolled into view so its rectangle can be grabbed; processEvents lets the list and the
    // preview paint before the grab.
    list->scrollToItem(list->item(70));
    QCoreApplication::processEvents();
    const QImage thumbnailBefore =
        list->viewport()->grab(list->visualItemRect(list->item(70))).toImage();
    const QImage previewBefore = preview->grab().toImage();

    // Cell (4, 6) is clear in the F, so the click adds a pixel.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, cellCentre(4, 6, canvas()->zoom()));
    QVERIFY(glyph()->isBitSet(4, 6));
    QCoreApplication::processEvents();
    QVERIFY(list->viewport()->grab(list->visualItemRect(list->item(70))).toImage() !=
            thumbnailBefore);
    QVERIFY(preview->grab().toImage() != previewBefore);
}

void TestWindowCommands::applyAsksThenResizesEveryGlyph()
{
    makeWindow();
    openSample();
    canvas()->changeGlyph(child<FontListView>()->item(70));
    // Glyph 70 becomes 4 wide with baseline 5, the values that Apply offers to give every glyph.
    canvas()->setFieldWidth(4);
    canvas()->setBaseline(5);
    const Glyph f(*glyph());
    // Steps counted, so that Cancel can be shown to add none and Apply exactly one.
    const int undoSteps = document()->undoStack()->count();

    // Cancel: nothing changes.
    QString question;
    {
        DialogAnswer<QMessageBox> cancel([&](QMessageBox* box) {
            question = box->text();
            box->button(QMessageBox::Cancel)->click();
        });
        child<QPushButton>("applyButton")->click();
        QVERIFY(cancel.answered);
    }
    // 255 of the 256 glyphs change: the edited glyph already is 4 × 7 with baseline 5.
    QCOMPARE(question,
             QStringLiteral("Make every glyph 4 × 7 with the baseline at 5? "
                            "255 glyphs will change."));
    QCOMPARE(document()->font()->getGlyph(0)->size, QSize(5, 7));
    QCOMPARE(document()->undoStack()->count(), undoSteps);

    {
        DialogAnswer<QMessageBox> apply(
            [](QMessageBox* box) { box->button(QMessageBox::Apply)->click(); });
        child<QPushButton>("applyButton")->click();
        QVERIFY(apply.answered);
    }
    for (const auto& entry : document()->font()->glyphs) {
        // Every glyph, the edited one included, is now 4 x 7 with baseline 5.
        QCOMPARE(entry.second->size, QSize(4, 7));
        QCOMPARE(entry.second->baseline, 5u);
    }
    // The edited glyph itself is as it was; pixels of the others keep their place.
    QCOMPARE(picture(*glyph()), picture(f));
    // The dot at (1, 2) lies within the first four columns, so it survives the narrowing.
    QVERIFY(document()->font()->getGlyph(0)->isBitSet(1, 2));
    QCOMPARE(document()->undoStack()->count(), undoSteps + 1);
    child<QAction>("actionUndo")->trigger();
    QCOMPARE(document()->font()->getGlyph(0)->size, QSize(5, 7));
    // Undo takes back Apply alone; the edited glyph's own changes are earlier steps and stay.
    QCOMPARE(glyph()->size, QSize(4, 7)); // only the Apply step went back

    // Nothing to change: no question.
    canvas()->setFieldWidth(5);
    canvas()->setBaseline(6);
    // After the undo, glyph 70 set back to width 5 and baseline 6 matches every other glyph. This
    // answer rejects any box that comes up during its wait, and none may come: Apply only reports
    // it in the status bar.
    DialogAnswer<QMessageBox> none([](QMessageBox* box) { box->reject(); }, 1000);
    child<QPushButton>("applyButton")->click();
    QVERIFY(!none.answered);
    QVERIFY(window->statusBar()->currentMessage().startsWith(QStringLiteral("Every glyph is")));
}

void TestWindowCommands::revertGoesBackToTheChosenGlyph()
{
    makeWindow();
    openSample();
    auto* revert = child<QPushButton>("revertButton");
    canvas()->changeGlyph(child<FontListView>()->item(70));
    const QString chosen = picture(*glyph());
    // Revert is off while the glyph is as chosen, and both buttons carry a tooltip.
    QVERIFY(!revert->isEnabled());
    QVERIFY(!revert->toolTip().isEmpty());
    QVERIFY(!child<QPushButton>("applyButton")->toolTip().isEmpty());

    // Three edits in turn: a pixel, an inversion and a height of 9.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, cellCentre(4, 6, canvas()->zoom()));
    child<QAction>("actionInvert")->trigger();
    canvas()->setFieldHeight(9);
    QVERIFY(revert->isEnabled());
    revert->click();
    QCOMPARE(picture(*glyph()), chosen);
    QVERIFY(!revert->isEnabled());
    // The height box follows the revert back to 7.
    QCOMPARE(child<QSpinBox>("heightSpinBox")->value(), 7);
    // One step, and only this glyph.
    QCOMPARE(child<QAction>("actionUndo")->text(), QStringLiteral("Undo Revert"));
    // Glyph 0 still equals the sample's: Revert changed only the edited glyph.
    QCOMPARE(picture(*document()->font()->getGlyph(0)),
             picture(*sampleFont(QString())->getGlyph(0)));
    child<QAction>("actionUndo")->trigger();
    // Undoing the revert brings back the 5 x 9 glyph.
    QCOMPARE(glyph()->size, QSize(5, 9));
}

void TestWindowCommands::copyAndPasteThroughTheClipboard()
{
    makeWindow();
    openSample();
    auto* list = child<FontListView>();
    canvas()->changeGlyph(list->item(70));
    // Baseline 3, unlike the glyphs' 6, so the paste can be seen to carry it.
    canvas()->setBaseline(3);
    const Glyph f(*glyph());
    child<QAction>("actionCopyGlyph")->trigger();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // The clipboard carries the glyph's own MIME type and its text form together.
    QVERIFY(data->hasFormat(GlyphMimeData::MimeType));
    QCOMPARE(data->text(), GlyphMimeData::toText(f));

    canvas()->changeGlyph(list->item(66));
    child<QAction>("actionPasteGlyph")->trigger();
    // Paste replaces pixels and baseline but keeps the target's code, 66.
    QCOMPARE(glyph()->code, 66);
    QCOMPARE(picture(*glyph()), picture(f));
    QCOMPARE(glyph()->baseline, 3u);
    QCOMPARE(child<QSpinBox>("baselineSpinBox")->value(), 3);

    // The text form, as a text editor gives it back: a smaller glyph.
    QApplication::clipboard()->setText(QStringLiteral("baseline 2\n.#.\n###\n.#.\n"));
    // Glyph 43 takes the 3 x 3 size of the text, with baseline 2.
    canvas()->changeGlyph(list->item(43));
    child<QAction>("actionPasteGlyph")->trigger();
    QCOMPARE(glyph()->size, QSize(3, 3));
    QCOMPARE(glyph()->baseline, 2u);
    QCOMPARE(picture(*glyph()), QStringLiteral(".#.\n###\n.#.\n"));
    QCOMPARE(child<QAction>("actionUndo")->text(), QStringLiteral("Undo Paste"));

    // Text that is no glyph changes nothing.
    QApplication::clipboard()->setText(QStringLiteral("hello"));
    child<QAction>("actionPasteGlyph")->trigger();
    // Text with no glyph in it leaves the 3 x 3 glyph as it was, and the status bar says so.
    QCOMPARE(glyph()->size, QSize(3, 3));
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("The clipboard holds no glyph"));
}

void TestWindowCommands::toolsByTheirKeysAndTheToolBar()
{
    makeWindow();
    openSample();
    QVERIFY(activate());
    const auto toolId = [this] { return QByteArray(canvas()->tool()->id()); };
    QCOMPARE(toolId(), QByteArray("pencil"));
    QVERIFY(child<QAction>("actionToolPencil")->isChecked());

    // A tool button, clicked.
    auto* bar = child<QToolBar>("toolsToolBar");
    // A click on the tool bar's button for the select action.
    QTest::mouseClick(bar->widgetForAction(child<QAction>("actionToolSelect")), Qt::LeftButton);
    QCOMPARE(toolId(), QByteArray("select"));
    // A click on the canvas gives it the keys: each letter chooses its tool.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, cellCentre(4, 6, canvas()->zoom()));
    // The click on (4, 6) with the select tool gives the canvas the keyboard focus.
    QVERIFY(canvas()->hasFocus());
    const struct
    {
        Qt::Key key;
        const char* tool;
        const char* action;
    } keys[] = {{Qt::Key_L, "line", "actionToolLine"},
                {Qt::Key_R, "rectangle", "actionToolRectangle"},
                {Qt::Key_F, "fill", "actionToolFill"},
                {Qt::Key_S, "select", "actionToolSelect"},
                {Qt::Key_P, "pencil", "actionToolPencil"}};
    // Each letter picks its tool and checks its action, ending on the pencil.
    for (const auto& key : keys) {
        QTest::keyClick(canvas(), key.key);
        QCOMPARE(toolId(), QByteArray(key.tool));
        QVERIFY(child<QAction>(key.action)->isChecked());
    }
    // Neither the tool changes nor the click with the select tool made an undo step.
    QCOMPARE(document()->undoStack()->count(), 0);

    // In the glyph list a letter still finds its glyph.
    QTest::keyClick(canvas(), Qt::Key_L);
    auto* list = child<FontListView>();
    list->setFocus();
    // With the list focused, F goes to glyph 'f', code 102, by the list's own key search, and the
    // tool stays the line chosen by L.
    QTest::keyClick(list, Qt::Key_F);
    QCOMPARE(glyph()->code, 'f');
    QCOMPARE(toolId(), QByteArray("line"));
}

void TestWindowCommands::cutAndPasteAcrossGlyphs()
{
    makeWindow();
    openSample();
    QVERIFY(activate());
    // Glyph 70, the F, becomes the edited glyph.
    window->chooseGlyph(70);
    const Glyph f(*glyph());
    QUndoStack* stack = document()->undoStack();
    child<QAction>("actionToolSelect")->trigger();

    // The top of the F: its first two rows.
    dragOnCanvas(QPoint(0, 0), QPoint(4, 1));
    QVERIFY(canvas()->hasSelection());
    // With a selection, Copy is labelled as copying the selection.
    QCOMPARE(child<QAction>("actionCopyGlyph")->text(), QStringLiteral("Copy selection"));
    QTest::keyClick(canvas(), Qt::Key_X, Qt::ControlModifier);
    // Ctrl+X clears both rows: the F loses row 0 and the pixel at (0, 1).
    QCOMPARE(picture(*glyph()),
             QStringLiteral(".....\n.....\n#....\n###..\n#....\n#....\n#....\n"));
    QVERIFY(!canvas()->hasSelection());
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Cut"));

    // Into glyph 0, where the pointer is: the cell (2, 3).
    window->chooseGlyph(0);
    // The pointer over cell (2, 3) decides where the paste lands; Paste is now labelled for
    // pixels.
    QTest::mouseMove(canvas(), cellCentre(2, 3, canvas()->zoom()));
    QCOMPARE(child<QAction>("actionPasteGlyph")->text(), QStringLiteral("Paste pixels"));
    QTest::keyClick(canvas(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(glyph()->code, 0);
    // The 5 x 2 block lands with its top-left at (2, 3). Its row ##### keeps x = 2 to 4 as ..###
    // and loses the two columns past the edge; #.... becomes ..#.. below it. The dot at (1, 2)
    // stays.
    QCOMPARE(picture(*glyph()),
             QStringLiteral(".....\n.....\n.#...\n..###\n..#..\n.....\n.....\n"));
    // Moved one down before it is put down: still the paste's one step.
    QTest::keyClick(canvas(), Qt::Key_Down);
    // The Down key moved the floating pixels one row; Escape puts them down, still within the one
    // Paste step.
    QTest::keyClick(canvas(), Qt::Key_Escape);
    QCOMPARE(picture(*glyph()),
             QStringLiteral(".....\n.....\n.#...\n.....\n..###\n..#..\n.....\n"));
    // Two steps in all: Cut and Paste.
    QCOMPARE(stack->count(), 2);
    QCOMPARE(child<QAction>("actionUndo")->text(), QStringLiteral("Undo Paste"));

    // One undo each: the paste, then the cut, back in the F.
    child<QAction>("actionUndo")->trigger();
    // Undoing the paste leaves glyph 0 with its dot alone.
    QCOMPARE(picture(*glyph()), QStringLiteral(".....\n.....\n.#...\n.....\n.....\n.....\n.....\n"));
    child<QAction>("actionUndo")->trigger();
    // Undoing the cut goes back to glyph 70 and gives the F back whole.
    QCOMPARE(glyph()->code, 70);
    QCOMPARE(picture(*glyph()), picture(f));
}

void TestWindowCommands::copyAndPasteWithinAGlyph()
{
    makeWindow();
    openSample();
    QVERIFY(activate());
    window->chooseGlyph(70);
    QUndoStack* stack = document()->undoStack();
    child<QAction>("actionToolSelect")->trigger();

    // The F's middle bar, copied: nothing changes.
    dragOnCanvas(QPoint(0, 3), QPoint(2, 3));
    // Ctrl+C with a selection changes no pixel and adds no undo step.
    QTest::keyClick(canvas(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(stack->count(), 0);
    QVERIFY(GlyphMimeData::holdsPixels(QApplication::clipboard()->mimeData()));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("baseline 1\n###\n"));

    // The pointer away from the canvas: pasted at the top-left cell in view,
    // then dragged to the bottom.
    QEvent leave(QEvent::Leave);
    // A Leave event tells the canvas the pointer is away, so Paste falls back to the top-left cell
    // in view, here (0, 0).
    QApplication::sendEvent(canvas(), &leave);
    QTest::keyClick(canvas(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(canvas()->selectTool()->selection(), QRect(0, 0, 3, 1));
    // Dragging from (1, 0) to (3, 6) moves the floating 3 x 1 block by (2, 6), from (0, 0) to (2,
    // 6), which makes the bottom row #.###.
    dragOnCanvas(QPoint(1, 0), QPoint(3, 6));
    QTest::keyClick(canvas(), Qt::Key_Escape);
    QCOMPARE(picture(*glyph()),
             QStringLiteral("#####\n#....\n#....\n###..\n#....\n#....\n#.###\n"));
    // Paste, drag and Escape make one step named Paste.
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Paste"));

    // With the select tool a whole glyph on the clipboard floats as well.
    QApplication::clipboard()->setText(QStringLiteral("#.\n.#\n"));
    QTest::mouseMove(canvas(), cellCentre(3, 1, canvas()->zoom()));
    // The two-pixel glyph floats at the pointer's cell (3, 1), setting (3, 1) and (4, 2), and the
    // glyph keeps its 5 x 7 size.
    QTest::keyClick(canvas(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(glyph()->size, QSize(5, 7));
    QCOMPARE(picture(*glyph()),
             QStringLiteral("#####\n#..#.\n#...#\n###..\n#....\n#....\n#.###\n"));
}

void TestWindowCommands::deleteClearsTheSelectionOnly()
{
    makeWindow();
    openSample();
    QVERIFY(activate());
    window->chooseGlyph(70);
    child<QAction>("actionToolSelect")->trigger();
    auto* clear = child<QAction>("actionClearGlyph");

    dragOnCanvas(QPoint(0, 0), QPoint(4, 0));
    // With a selection, the clear action is labelled Delete selection, and Delete clears row 0
    // only.
    QCOMPARE(clear->text(), QStringLiteral("Delete selection"));
    QTest::keyClick(canvas(), Qt::Key_Delete);
    QCOMPARE(picture(*glyph()),
             QStringLiteral(".....\n#....\n#....\n###..\n#....\n#....\n#....\n"));
    QCOMPARE(document()->undoStack()->undoText(), QStringLiteral("Delete"));

    // Without a selection, the whole glyph.
    QTest::keyClick(canvas(), Qt::Key_Escape);
    // Escape drops the selection; the label returns to Clear glyph, and Delete then clears every
    // pixel.
    QCOMPARE(clear->text(), QStringLiteral("Clear glyph"));
    QTest::keyClick(canvas(), Qt::Key_Delete);
    QCOMPARE(picture(*glyph()),
             QStringLiteral(".....\n.....\n.....\n.....\n.....\n.....\n.....\n"));
    // Two steps: Delete, then the clear.
    QCOMPARE(document()->undoStack()->count(), 2);
}

void TestWindowCommands::renamedFontKeepsItsName()
{
    makeWindow();
    openSample();
    {
        DialogAnswer<QInputDialog> answer([](QInputDialog* dialog) {
            dialog->setTextValue(QStringLiteral("Clock <digits>"));
            dialog->accept();
        });
        child<QAction>("actionRename")->trigger();
        QVERIFY(answer.answered);
    }
    // The label shows the name with < and > escaped as HTML; the title shows it as typed.
    QCOMPARE(fontLabel(),
             QStringLiteral("Currently editing: <b>Clock &lt;digits&gt;</b> <i>(unsaved)</i> "));
    QCOMPARE(window->windowTitle(), QStringLiteral("Clock <digits>[*] - Pixaro"));

    // Saved under another file name, the font keeps the name it was given.
    const QString other = home.filePath(QStringLiteral("clock.pxro"));
    {
        FileDialogAnswer answer([&](QFileDialog*) { return other; });
        window->doSaveAs();
        QVERIFY(answer.answered);
    }
    // Saving as clock.pxro writes the given name into the file.
    QCOMPARE(NativeFontLoader().load(other)->name, QStringLiteral("Clock <digits>"));
    window->doNew();
    QVERIFY(window->openFile(other));
    QCOMPARE(fontLabel(), QStringLiteral("Currently editing: <b>Clock &lt;digits&gt;</b> "));

    // A rename undone: the font is named after its file again, and follows it.
    QVERIFY(window->openFile(samplePath));
    {
        DialogAnswer<QInputDialog> answer([](QInputDialog* dialog) {
            dialog->setTextValue(QStringLiteral("Temporary"));
            dialog->accept();
        });
        child<QAction>("actionRename")->trigger();
    }
    child<QAction>("actionUndo")->trigger();
    // After the undo, the name comes from the file sample.pxro, without its extension.
    QCOMPARE(document()->font()->name, QStringLiteral("sample"));
    const QString third = home.filePath(QStringLiteral("third.pxro"));
    {
        FileDialogAnswer answer([&](QFileDialog*) { return third; });
        window->doSaveAs();
    }
    // A name taken from the file follows Save as, and the file stores an empty name for it.
    QCOMPARE(document()->font()->name, QStringLiteral("third"));
    QCOMPARE(NativeFontLoader().load(third)->name, QString());
}

// Each file dialog says what it does, offers a file name that needs no
// quoting, and starts in the folder last used for its kind of file: fonts,
// imports, exports.
void TestWindowCommands::dialogsSayWhatTheyDoAndStartWhereTheUserWas()
{
    QDir base(home.filePath(QStringLiteral("places")));
    // Cleared first, so each run starts from empty folders.
    QVERIFY(base.removeRecursively() || !base.exists());
    for (const char* folder : {"fonts", "imports", "exports"})
        QVERIFY(base.mkpath(QLatin1String(folder)));
    const QString fonts = base.filePath(QStringLiteral("fonts"));
    const QString imports = base.filePath(QStringLiteral("imports"));
    const QString exports = base.filePath(QStringLiteral("exports"));
    // A font whose name holds quotes and a backslash.
    const QString font = fonts + QStringLiteral("/big.pxro");
    // The name holds two quotes and a backslash, none of which may reach a file name.
    QVERIFY(NativeFontSaver().save(sampleFont(QStringLiteral("My \"Big\" 8\\16")), font));
    // A BDF file as any BDF writer makes one: one glyph, '!'.
    const QString bdf = imports + QStringLiteral("/dial.bdf");
    {
        QFile file(bdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("STARTFONT 2.1\nFONT -misc-dial\nSIZE 8 75 75\nFONTBOUNDINGBOX 2 8 0 -1\n"
                   "CHARS 1\nSTARTCHAR exclam\nENCODING 33\nSWIDTH 500 0\nDWIDTH 2 0\n"
                   "BBX 2 8 0 -1\nBITMAP\n40\n40\n40\n40\n40\n00\n40\n00\nENDCHAR\n"
                   "ENDFONT\n");
    }
    // Removes the stored files group, so no folder and no recent file is remembered from earlier
    // tests.
    QSettings(QStringLiteral("Pixaro"), QStringLiteral("Pixaro")).remove(QStringLiteral("files"));
    makeWindow(true);

    struct Seen
    {
        QString title;
        QString folder;
        QString file;
    };
    // Records a dialog's title, its starting folder and the first file it preselects.
    const auto see = [](QFileDialog* dialog) {
        return Seen {dialog->windowTitle(), dialog->directory().absolutePath(),
                     dialog->selectedFiles().value(0)};
    };
    const auto open = [&](const QString& path) {
        Seen seen;
        FileDialogAnswer answer([&](QFileDialog* dialog) {
            seen = see(dialog);
            return path;
        });
        window->doLoad();
        // QVERIFY returns without a value, so it runs inside a void lambda called at once; a
        // failure there does not stop the enclosing lambda.
        [&] { QVERIFY(answer.answered); }();
        return seen;
    };
    const auto importFrom = [&](const QString& path) {
        Seen seen;
        DialogAnswer<ImportDialog> answer([&](ImportDialog* dialog) {
            // The import dialog's Browse button opens a file dialog, answered from inside the
            // import dialog's own answer.
            FileDialogAnswer browse([&](QFileDialog* files) {
                seen = see(files);
                return path;
            });
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("browseButton")),
                              Qt::LeftButton);
            QVERIFY(browse.answered);
            dialog->accept();
        });
        window->doImport();
        [&] { QVERIFY(answer.answered); }();
        return seen;
    };
    const auto exportTo = [&](const QString& path) {
        Seen seen;
        ExportDialogAnswer answer([](QDialog*) { return true; }, [&](QFileDialog* dialog) {
            seen = see(dialog);
            return path;
        });
        window->doExport();
        [&] { QVERIFY(answer.fileShown); }();
        return seen;
    };

    // Fonts: the home folder at first, then where the user's fonts are.
    Seen seen = open(font);
    QCOMPARE(seen.title, QStringLiteral("Open font"));
    // With nothing remembered, the first Open starts in the home folder.
    QCOMPARE(seen.folder, QDir::homePath());
    // Quotes are escaped as &quot; in the label; the backslash is left as it is.
    QCOMPARE(fontLabel(), QStringLiteral("Currently editing: <b>My &quot;Big&quot; 8\\16</b> "));
    window->doNew();
    {
        FileDialogAnswer answer([&](QFileDialog* dialog) {
            seen = see(dialog);
            return QString();
        });
        window->doSaveAs();
        QVERIFY(answer.answered);
    }
    QCOMPARE(seen.title, QStringLiteral("Save font as"));
    // A new font is offered as Unnamed.pxro in the fonts folder, the folder last opened from.
    QCOMPARE(seen.file, fonts + QStringLiteral("/Unnamed.pxro"));
    seen = open(font);
    QCOMPARE(seen.folder, fonts);

    // Exports: home at first, then the folder of the last export; the file
    // offered carries no quote or backslash.
    seen = exportTo(exports + QStringLiteral("/big.h"));
    QCOMPARE(seen.title, QStringLiteral("Export font"));
    // Quotes are dropped and the backslash becomes an underscore, so My "Big" 8\16 gives My Big
    // 8_16. The first export starts at home.
    QCOMPARE(seen.file, QDir::homePath() + QStringLiteral("/My Big 8_16.h"));
    QVERIFY(QFile::exists(exports + QStringLiteral("/big.h")));
    // An empty answer cancels; this time the dialog starts in the exports folder.
    seen = exportTo(QString());
    QCOMPARE(seen.file, exports + QStringLiteral("/My Big 8_16.h"));
    {
        FileDialogAnswer answer([&](QFileDialog* dialog) {
            seen = see(dialog);
            return QString();
        });
        window->doSaveAs();
        QVERIFY(answer.answered);
    }
    // Save as offers the same cleaned name with .pxro, in the fonts folder: the export did not
    // move it.
    QCOMPARE(seen.file, fonts + QStringLiteral("/My Big 8_16.pxro"));

    // Imports: home at first, then the folder of the last import; the font
    // folder stays the fonts'.
    seen = importFrom(bdf);
    // The first import starts at home, and the one-glyph file becomes a font named dial.
    QCOMPARE(seen.folder, QDir::homePath());
    QCOMPARE(document()->font()->name, QStringLiteral("dial"));
    seen = importFrom(QString());
    QCOMPARE(seen.folder, imports);
    seen = open(QString());
    // Open still starts in the fonts folder after the imports.
    QCOMPARE(seen.folder, fonts);
}

// The eight files opened or saved last, the latest first, each once.
void TestWindowCommands::recentFilesKeepTheLastEight()
{
    // Forgets earlier recent files, so only this test's files are listed.
    QSettings(QStringLiteral("Pixaro"), QStringLiteral("Pixaro")).remove(QStringLiteral("files"));
    makeWindow();
    // Entry texts in menu order, separators left out.
    const auto entries = [&] {
        QStringList names;
        for (QAction* action : child<QMenu>("menuRecent")->actions()) {
            if (!action->isSeparator())
                names << action->text();
        }
        return names;
    };
    QStringList paths;
    for (int i = 1; i <= 10; ++i) {
        paths << home.filePath(QStringLiteral("recent-%1.pxro").arg(i));
        // recent-10.pxro is removed and not created, so the later Save as writes it new.
        QFile::remove(paths.last());
        if (i < 10)
            QVERIFY(NativeFontSaver().save(sampleFont(QString()), paths.last()));
    }
    for (int i = 0; i < 9; ++i)
        QVERIFY(window->openFile(paths.at(i)));
    QStringList expected;
    // Nine files opened, eight kept: i = 9 gives &1 recent-9.pxro and i = 2 gives &8
    // recent-2.pxro, while recent-1 has dropped off.
    for (int i = 9; i >= 2; --i)
        expected << QStringLiteral("&%1 recent-%2.pxro").arg(10 - i).arg(i);
    QCOMPARE(entries(), expected + QStringList {QStringLiteral("Clear list")});

    // Opened again, a file moves to the top; saved, a new one joins it.
    QVERIFY(window->openFile(paths.at(4)));
    {
        FileDialogAnswer answer([&](QFileDialog*) { return paths.at(9); });
        window->doSaveAs();
        QVERIFY(answer.answered);
    }
    // recent-5 moves to second place under the newly saved recent-10, and recent-2 drops off the
    // end.
    QCOMPARE(entries(),
             (QStringList {"&1 recent-10.pxro", "&2 recent-5.pxro", "&3 recent-9.pxro",
                           "&4 recent-8.pxro", "&5 recent-7.pxro", "&6 recent-6.pxro",
                           "&7 recent-4.pxro", "&8 recent-3.pxro", "Clear list"}));
    // The settings hold the eight paths; Clear list is not one of them.
    QCOMPARE(QSettings(QStringLiteral("Pixaro"), QStringLiteral("Pixaro"))
                 .value(QStringLiteral("files/recent"))
                 .toStringList()
                 .size(),
             8);
}

// A font named after its file takes each new file's name, never with its
// extension, in every place that shows it: title, label, the unsaved-changes
// question, the export's file and its C names.
void TestWindowCommands::automaticNameFollowsTheFile()
{
    const QDir folder(home.filePath(QStringLiteral("names")));
    // Cleared first, so no file from an earlier run is there.
    QVERIFY(QDir(folder).removeRecursively() || !folder.exists());
    QVERIFY(QDir().mkpath(folder.path()));
    const QString bdf = folder.filePath(QStringLiteral("clock.bdf"));
    {
        QFile file(bdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A one-glyph BDF file named clock.bdf.
        file.write("STARTFONT 2.1\nFONT -misc-clock\nSIZE 8 75 75\nFONTBOUNDINGBOX 2 8 0 -1\n"
                   "CHARS 1\nSTARTCHAR colon\nENCODING 58\nSWIDTH 500 0\nDWIDTH 2 0\n"
                   "BBX 2 8 0 -1\nBITMAP\n00\n40\n40\n00\n40\n40\n00\n00\nENDCHAR\n"
                   "ENDFONT\n");
    }
    makeWindow(true);
    // Checks the name in the document, the title and the label together.
    const auto shows = [&](const QString& name) {
        QCOMPARE(document()->font()->name, name);
        QCOMPARE(window->windowTitle(), name + QStringLiteral("[*] - Pixaro"));
        QVERIFY2(fontLabel().startsWith(QStringLiteral("Currently editing: <b>%1</b> ").arg(name)),
                 qPrintable(fontLabel()));
    };
    const auto saveAs = [&](const QString& fileName) {
        FileDialogAnswer answer([&](QFileDialog*) { return folder.filePath(fileName); });
        window->doSaveAs();
        QVERIFY(answer.answered);
    };

    {
        DialogAnswer<ImportDialog> answer([&](ImportDialog* dialog) {
            dialog->setFileName(bdf);
            dialog->accept();
        });
        window->doImport();
        QVERIFY(answer.answered);
    }
    // After the import the font is named clock, without .bdf.
    shows(QStringLiteral("clock"));
    saveAs(QStringLiteral("clock.pxro"));
    // Saving under the same base name keeps clock; saving as renamed.pxro renames the font.
    shows(QStringLiteral("clock"));
    saveAs(QStringLiteral("renamed.pxro"));
    shows(QStringLiteral("renamed"));
    QVERIFY(QFile::copy(folder.filePath(QStringLiteral("renamed.pxro")),
                        folder.filePath(QStringLiteral("copy.pxro"))));
    QVERIFY(window->openFile(folder.filePath(QStringLiteral("copy.pxro"))));
    // The copy, once opened, is named copy after its file.
    shows(QStringLiteral("copy"));

    // The question names it so.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, cellCentre(0, 0, canvas()->zoom()));
    QString asked;
    {
        DialogAnswer<QMessageBox> answer([&](QMessageBox* box) {
            asked = box->text();
            box->button(QMessageBox::Cancel)->click();
        });
        window->doNew();
        QVERIFY(answer.answered);
    }
    // The unsaved-changes question uses the same name.
    QCOMPARE(asked, QStringLiteral("Save changes to copy?"));

    // The export offers copy.h, and its C names are the font's.
    QString offered;
    const QString header = folder.filePath(QStringLiteral("copy.h"));
    {
        ExportDialogAnswer answer([](QDialog*) { return true; }, [&](QFileDialog* dialog) {
            offered = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            return header;
        });
        window->doExport();
        QVERIFY(answer.fileShown);
    }
    // The export offers copy.h and writes copy as the C name of the GFXfont.
    QCOMPARE(offered, QStringLiteral("copy.h"));
    QFile exported(header);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QVERIFY(exported.readAll().contains("const GFXfont copy PROGMEM"));

    // Saved as time.pxro: a name of the C library gets a suffix in C.
    saveAs(QStringLiteral("time.pxro"));
    shows(QStringLiteral("time"));
    const QString timeHeader = folder.filePath(QStringLiteral("time.h"));
    {
        ExportDialogAnswer answer([](QDialog*) { return true; },
                                  [&](QFileDialog*) { return timeHeader; });
        window->doExport();
        QVERIFY(answer.fileShown);
    }
    QFile timeExport(timeHeader);
    QVERIFY(timeExport.open(QIODevice::ReadOnly));
    // time, a name the C library uses, is written as timeFont in C, while the font itself keeps
    // the name time.
    QVERIFY(timeExport.readAll().contains("const GFXfont timeFont PROGMEM"));
}

void TestWindowCommands::clickItem(int code, Qt::KeyboardModifiers modifiers)
{
    auto* list = child<FontListView>();
    // Scrolled first, so the item's rectangle is inside the viewport when its centre is clicked.
    list->scrollToItem(list->item(code));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(list->item(code)).center());
}

QList<int> TestWindowCommands::selectedCodes()
{
    QList<int> codes;
    // In the order the document returns them; the tests compare with lists in ascending order.
    for (const Glyph* glyph : document()->selectedGlyphs())
        codes << glyph->code;
    return codes;
}

void TestWindowCommands::selectThreeGlyphs()
{
    QVERIFY(NativeFontSaver().save(variedFont(), samplePath));
    openSample();
    // 65 alone; Shift on 67 adds 66 and 67; Ctrl on 70 adds it and makes it the edited glyph; Ctrl
    // on 66 takes 66 out, which leaves 65, 67 and 70.
    clickItem(65);
    clickItem(67, Qt::ShiftModifier);
    clickItem(70, Qt::ControlModifier);
    clickItem(66, Qt::ControlModifier);
    QCOMPARE(selectedCodes(), (QList<int> {65, 67, 70}));
    QCOMPARE(glyph()->code, 70);
}

// Shift and Ctrl with a click select more glyphs; the edited glyph is the
// one clicked last, stays the list's current item and stays selected.
void TestWindowCommands::listSelectsGlyphsByClicks()
{
    makeWindow();
    openSample();
    auto* list = child<FontListView>();
    // Rows of the list's own selection, sorted, to compare with the document's.
    const auto listed = [list] {
        QList<int> rows;
        for (QListWidgetItem* item : list->selectedItems())
            rows << list->row(item);
        std::sort(rows.begin(), rows.end());
        return rows;
    };

    clickItem(48);
    // Shift from 48 to 57 selects the ten codes between them, both ends included.
    clickItem(57, Qt::ShiftModifier);
    // A run of codes, the digits, whatever the grid's rows.
    QCOMPARE(selectedCodes(), (QList<int> {48, 49, 50, 51, 52, 53, 54, 55, 56, 57}));
    QCOMPARE(listed(), selectedCodes());
    QCOMPARE(glyph()->code, 57);
    // The last click, 57, is both the edited glyph and the current row.
    QCOMPARE(list->currentRow(), 57);

    clickItem(65, Qt::ControlModifier);
    // Ctrl adds 65 to the ten, which makes eleven, and 65 becomes the edited glyph.
    QCOMPARE(selectedCodes().size(), 11);
    QCOMPARE(glyph()->code, 65);
    // Ctrl+click on another selected glyph takes it out, the edited glyph stays.
    clickItem(50, Qt::ControlModifier);
    QCOMPARE(selectedCodes().size(), 10);
    QVERIFY(!selectedCodes().contains(50));
    QCOMPARE(glyph()->code, 65);
    QCOMPARE(list->currentRow(), 65);
    // On the edited glyph's own item it changes nothing.
    clickItem(65, Qt::ControlModifier);
    QCOMPARE(selectedCodes().size(), 10);
    QCOMPARE(listed(), selectedCodes());

    // Ctrl+A selects every glyph, a plain click one again.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Ctrl+A on the canvas selects all 256 glyphs and keeps 65 as the edited glyph.
    QTest::keyClick(canvas(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(selectedCodes().size(), 256);
    QCOMPARE(glyph()->code, 65);
    clickItem(3);
    // A plain click leaves glyph 3 selected alone, in both the document and the list.
    QCOMPARE(selectedCodes(), QList<int> {3});
    QCOMPARE(listed(), QList<int> {3});
    // An undo that goes back to another glyph selects it alone.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, cellCentre(0, 0, canvas()->zoom()));
    // A cell painted on glyph 3 becomes an undo step; then 10 to 12 are selected.
    clickItem(10);
    clickItem(12, Qt::ShiftModifier);
    child<QAction>("actionUndo")->trigger();
    // Undo goes back to glyph 3 and makes it the only selected glyph again.
    QCOMPARE(glyph()->code, 3);
    QCOMPARE(selectedCodes(), QList<int> {3});
    QCOMPARE(listed(), QList<int> {3});
}

void TestWindowCommands::editsOfSelectedGlyphsAreOneStep_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    // Nine menu actions, which take no typed value, then five boxes with a value each.
    for (const char* action :
         {"actionClearGlyph", "actionInvert", "actionFlipHorizontally", "actionFlipVertically",
          "actionBold", "actionShiftUp", "actionShiftDown", "actionShiftLeft", "actionShiftRight"})
        QTest::newRow(action) << QString::fromLatin1(action) << QString();
    // Each typed value differs from what the selected glyphs hold: width 2 against 5, 6 and 5,
    // height 9 against 7, 8 and 7, so every one of the three must change.
    QTest::newRow("width") << "widthSpinBox"
                           << "2";
    QTest::newRow("height") << "heightSpinBox"
                            << "9";
    QTest::newRow("baseline") << "baselineSpinBox"
                              << "1";
    QTest::newRow("advance") << "advanceSpinBox"
                             << "9";
    QTest::newRow("offset") << "offsetSpinBox"
                            << "-2";
}

// An edit with three glyphs selected changes all three and nothing else,
// as one step: one undo gives back every glyph whole (pixels, size,
// baseline, advance and offset), one redo the edit again.
void TestWindowCommands::editsOfSelectedGlyphsAreOneStep()
{
    QFETCH(QString, control);
    QFETCH(QString, typed);
    makeWindow();
    selectThreeGlyphs();
    const Font& font = *document()->font();
    QStringList before;
    // States of 64 to 71: the three selected glyphs and the five around them.
    for (int code = 64; code <= 71; ++code)
        before << state(*font.getGlyph(code));
    const int steps = document()->undoStack()->count();

    if (typed.isEmpty()) {
        child<QAction>(qPrintable(control))->trigger();
    } else {
        auto* box = child<QSpinBox>(qPrintable(control));
        box->setFocus();
        // Ctrl+A selects the box's text, so the typed value replaces it; Return applies it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Exactly one new undo step, however many glyphs changed.
    QCOMPARE(document()->undoStack()->count(), steps + 1);
    QStringList after;
    for (int code = 64; code <= 71; ++code)
        after << state(*font.getGlyph(code));
    for (int i = 0; i < before.size(); ++i) {
        const int code = 64 + i;
        const bool selected = code == 65 || code == 67 || code == 70;
        // A glyph changed if and only if it is 65, 67 or 70; the failure message prints its new
        // state.
        QVERIFY2((after[i] != before[i]) == selected,
                 qPrintable(QStringLiteral("glyph %1: %2").arg(code).arg(after[i])));
    }
    QCOMPARE(glyph()->code, 70);
    // The actions report in the status bar; a typed box value leaves it empty.
    QCOMPARE(window->statusBar()->currentMessage().isEmpty(), !typed.isEmpty());

    child<QAction>("actionUndo")->trigger();
    QStringList undone;
    for (int code = 64; code <= 71; ++code)
        undone << state(*font.getGlyph(code));
    // One undo gives back every glyph whole and keeps 70 as the edited glyph.
    QCOMPARE(undone, before);
    QCOMPARE(glyph()->code, 70);
    child<QAction>("actionRedo")->trigger();
    QStringList redone;
    for (int code = 64; code <= 71; ++code)
        redone << state(*font.getGlyph(code));
    // One redo brings back the same states as the edit.
    QCOMPARE(redone, after);
}

// The boxes show the edited glyph's advance and offset (a glyph without its
// own: its width and 0); a change is a step of its own.
void TestWindowCommands::advanceAndOffsetOfTheEditedGlyph()
{
    makeWindow();
    QVERIFY(NativeFontSaver().save(variedFont(), samplePath));
    openSample();
    auto* advance = child<QSpinBox>("advanceSpinBox");
    auto* offset = child<QSpinBox>("offsetSpinBox");
    clickItem(66);
    // Glyph 66 has its own metrics, advance 4 and offset 0; 67 has 7 and -1.
    QCOMPARE(advance->value(), 4);
    QCOMPARE(offset->value(), 0);
    clickItem(67);
    QCOMPARE(advance->value(), 7);
    QCOMPARE(offset->value(), -1);

    advance->stepUp();
    // A step of advance changes only the advance: 7 becomes 8, and the offset stays -1.
    QCOMPARE(glyph()->advance(), 8);
    QCOMPARE(glyph()->offset(), -1);
    QCOMPARE(child<QAction>("actionUndo")->text(), QStringLiteral("Undo Set advance and offset"));
    offset->stepDown();
    QCOMPARE(glyph()->offset(), -2);
    // Two undos, one per change, give back 7 and -1, and the boxes follow.
    child<QAction>("actionUndo")->trigger();
    child<QAction>("actionUndo")->trigger();
    QCOMPARE(glyph()->advance(), 7);
    QCOMPARE(glyph()->offset(), -1);
    QCOMPARE(advance->value(), 7);
    QCOMPARE(offset->value(), -1);
    // Back to the width and 0: no metrics of its own.
    clickItem(66);
    // Glyph 66 is 4 wide with advance 4. A step to offset 1 gives it metrics of its own; a step
    // back to 0 makes them equal to its width and 0 again, which counts as none.
    offset->stepUp();
    QVERIFY(glyph()->hasPenMetrics());
    offset->stepDown();
    QVERIFY(!glyph()->hasPenMetrics());
}

// QTEST_MAIN gives the test a main function with a QApplication; the moc include is needed because
// Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestWindowCommands)
#include "tst_windowcommands.moc"
