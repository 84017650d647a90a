// The window's controls never swallow the editor's shortcuts nor change what
// is typed into something else, and its views show the state after every
// edit, paste and undo: Undo and Redo work from whichever widget has the
// focus; a value a glyph cannot take is refused where it is typed, with the
// reason, and the glyph stays as it was; the glyph list and the status bar
// show a glyph made smaller at once.
#include "GlyphPicture.h"
#include "app/MainWindow.h"
#include "document/FontDocument.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/FontEditControl.h"
#include "widgets/FontListView.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QClipboard>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <boost/make_shared.hpp>

#include <memory>

namespace {

// 256 glyphs of 5 x 7, baseline 6; glyph 65 an "L"; glyph 66 larger than the
// editor draws, 80 x 60 as a file may hold it.
boost::shared_ptr<Font> sampleFont()
{
    auto font = boost::make_shared<Font>();
    font->setName(QStringLiteral("inputs"));
    for (int code = 0; code < 256; ++code) {
        auto* glyph = new Glyph(code, QSize(5, 7));
        glyph->setBit(code % 5, code % 7);
        font->addGlyph(glyph);
    }
    Glyph* l = font->getGlyph(65);
    l->fillField();
    for (int y = 0; y < 7; ++y)
        l->setBit(0, y);
    for (int x = 0; x < 5; ++x)
        l->setBit(x, 6);
    Glyph* big = font->getGlyph(66);
    big->setSize(QSize(80, 60));
    big->setBaseline(50);
    return font;
}

// All a glyph is: pixels, size, baseline and pen metrics.
QString state(const Glyph& glyph)
{
    return QStringLiteral("%1x%2 baseline %3 advance %4 offset %5\n")
               .arg(glyph.size.width())
               .arg(glyph.size.height())
               .arg(glyph.baseline)
               .arg(glyph.advance())
               .arg(glyph.offset()) +
        picture(glyph);
}

// Runs what the event loop has pending until the layouts have settled.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

class TestWindowInputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void undoWorksWhicheverWidgetHasTheFocus_data();
    void undoWorksWhicheverWidgetHasTheFocus();
    void undoOfATypedWidthFromItsOwnBox();
    void refusedWhereTyped_data();
    void refusedWhereTyped();
    void listShowsAGlyphMadeSmaller_data();
    void listShowsAGlyphMadeSmaller();
    void statusSaysWhatAPasteDid();

private:
    void makeWindow();
    void choose(int code);
    template<typename T>
    T* child(const char* name)
    {
        return window->findChild<T*>(QLatin1String(name));
    }
    FontEditControl* canvas() { return window->findChild<FontEditControl*>(); }
    FontListView* list() { return window->findChild<FontListView*>(); }
    Glyph* glyph() { return window->document()->currentGlyph(); }
    QPoint cell(int x, int y)
    {
        const double s = 10.0 * double(canvas()->zoom());
        return QPoint(int(x * s + s / 2), int(y * s + s / 2));
    }
    // Types into the widget as a user does: focus, select what is there, keys.
    void type(QWidget* widget, const QString& text);
    // What the window shows of the widget: its part of the window's backing
    // store, as the repaints left it.
    QImage onScreen(QWidget* widget);

    QTemporaryDir home;
    QString fontPath;
    std::unique_ptr<MainWindow> window;
};

void TestWindowInputs::initTestCase()
{
    // Settings go to a folder of the tests' own, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    fontPath = home.filePath(QStringLiteral("inputs.pxro"));
}

void TestWindowInputs::init()
{
    QSettings(QStringLiteral("Pixaro"), QStringLiteral("Pixaro")).clear();
    QVERIFY(NativeFontSaver().save(sampleFont(), fontPath));
}

void TestWindowInputs::cleanup()
{
    window.reset();
}

void TestWindowInputs::makeWindow()
{
    window = std::make_unique<MainWindow>(
        MainWindow::Paths {fontPath, home.filePath(QStringLiteral("none/libChipsmith.so"))});
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    settle();
}

void TestWindowInputs::choose(int code)
{
    QListWidgetItem* item = list()->item(code);
    list()->scrollToItem(item);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list()->visualItemRect(item).center());
    QCOMPARE(glyph()->code, code);
}

void TestWindowInputs::type(QWidget* widget, const QString& text)
{
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());
    // The repaints the focus brings are over before anything is typed.
    settle();
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(widget, text);
}

QImage TestWindowInputs::onScreen(QWidget* widget)
{
    settle();
    const QImage whole = window->screen()
                             ->grabWindow(window->windowHandle()->winId())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    return whole.copy(QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size()));
}

void TestWindowInputs::undoWorksWhicheverWidgetHasTheFocus_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("floating"); // the preview's dock a window of its own
    for (const char* name :
         {"widthSpinBox", "heightSpinBox", "baselineSpinBox", "advanceSpinBox", "offsetSpinBox",
          "letterSpacingSpinBox", "pixelScaleSpinBox", "previewTextEdit", "lineXSpinBox",
          "displayWidthSpinBox", "listView"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
    QTest::newRow("previewTextEdit, the dock floating") << QStringLiteral("previewTextEdit")
                                                       << true;
}

// A stroke on the canvas, then the focus elsewhere: the editor's Undo and
// both of Redo's keys reach the document, whatever text undo the focused
// widget has of its own.
void TestWindowInputs::undoWorksWhicheverWidgetHasTheFocus()
{
    QFETCH(QString, focus);
    QFETCH(bool, floating);
    makeWindow();
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, cell(2, 3));
    QVERIFY(glyph()->isBitSet(2, 3));
    QCOMPARE(child<QAction>("actionUndo")->text(), QStringLiteral("Undo Paint"));

    auto* widget = child<QWidget>(qPrintable(focus));
    QVERIFY(widget);
    if (floating) {
        auto* dock = child<QDockWidget>("previewDock");
        dock->setFloating(true);
        dock->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dock));
    }
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());
    QWidget* focused = QApplication::focusWidget();

    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!glyph()->isBitSet(2, 3));
    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(glyph()->isBitSet(2, 3));
    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(focused, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(glyph()->isBitSet(2, 3));
    QCOMPARE(window->document()->undoStack()->index(), 1);
}

// The case as met: a width typed and taken, then Ctrl+Z in the same box
// while the tool bar offers "Undo Resize".
void TestWindowInputs::undoOfATypedWidthFromItsOwnBox()
{
    makeWindow();
    choose(65);
    const QString before = state(*glyph());
    auto* width = child<QSpinBox>("widthSpinBox");
    type(width, QStringLiteral("3"));
    QTest::keyClick(width, Qt::Key_Return);
    QCOMPARE(glyph()->size.width(), 3);
    QCOMPARE(child<QAction>("actionUndo")->text(), QStringLiteral("Undo Resize"));

    QTest::keyClick(width, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(state(*glyph()), before);
    QCOMPARE(width->value(), 5);
    QCOMPARE(width->text(), QStringLiteral("5"));
    QVERIFY(!window->document()->isModified());
}

void TestWindowInputs::refusedWhereTyped_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");

    const QString growth = QStringLiteral("; a glyph grows to 50 pixels at most");
    QTest::newRow("width -5") << 65 << "widthSpinBox"
                              << "-5" << QStringLiteral("Width: -5 is not within 0 to 50") + growth;
    QTest::newRow("width 51") << 65 << "widthSpinBox"
                              << "51" << QStringLiteral("Width: 51 is not within 0 to 50") + growth;
    QTest::newRow("width 999") << 65 << "widthSpinBox"
                               << "999"
                               << QStringLiteral("Width: 999 is not within 0 to 50") + growth;
    QTest::newRow("width, no number")
        << 65 << "widthSpinBox"
        << "4x" << QStringLiteral("Width: \"4x\" is not a whole number");
    QTest::newRow("width, only a sign")
        << 65 << "widthSpinBox"
        << "-" << QStringLiteral("Width: \"-\" is not a whole number");
    QTest::newRow("height -1") << 65 << "heightSpinBox"
                               << "-1"
                               << QStringLiteral("Height: -1 is not within 0 to 50") + growth;
    QTest::newRow("height 51") << 65 << "heightSpinBox"
                               << "51"
                               << QStringLiteral("Height: 51 is not within 0 to 50") + growth;
    QTest::newRow("baseline below the glyph")
        << 65 << "baselineSpinBox"
        << "8"
        << QStringLiteral("Baseline: 8 is not within 0 to 7; the baseline lies within the glyph");
    QTest::newRow("baseline -1")
        << 65 << "baselineSpinBox"
        << "-1"
        << QStringLiteral("Baseline: -1 is not within 0 to 7; the baseline lies within the glyph");
    QTest::newRow("advance -3") << 65 << "advanceSpinBox"
                                << "-3" << QStringLiteral("Advance: -3 is not within 0 to 255");
    QTest::newRow("offset 300") << 65 << "offsetSpinBox"
                                << "300" << QStringLiteral("Offset: 300 is not within -255 to 255");
    // A glyph from a file larger than the editor draws may shrink, not grow.
    QTest::newRow("large glyph, width 81")
        << 66 << "widthSpinBox"
        << "81" << QStringLiteral("Width: 81 is not within 0 to 80") + growth;
}

void TestWindowInputs::refusedWhereTyped()
{
    QFETCH(int, code);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    makeWindow();
    choose(code);
    const QString before = state(*glyph());
    auto* spinBox = child<QSpinBox>(qPrintable(box));
    const int value = spinBox->value();

    type(spinBox, typed);
    QTest::keyClick(spinBox, Qt::Key_Return);

    // Nothing changed, and the box still holds what was typed, to be mended.
    QCOMPARE(state(*glyph()), before);
    QCOMPARE(window->document()->undoStack()->count(), 0);
    QCOMPARE(window->statusBar()->currentMessage(), reason);
    QCOMPARE(spinBox->text(), typed);
    QCOMPARE(spinBox->value(), value);

    // Leaving the box says so again and shows the glyph's value.
    window->statusBar()->clearMessage();
    canvas()->setFocus();
    QTRY_VERIFY(!spinBox->hasFocus());
    QCOMPARE(window->statusBar()->currentMessage(), reason);
    QCOMPARE(spinBox->text(), QString::number(value));
    QCOMPARE(state(*glyph()), before);

    // A value the glyph can take is taken as typed.
    type(spinBox, QString::number(value - 1));
    QTest::keyClick(spinBox, Qt::Key_Return);
    QCOMPARE(spinBox->value(), value - 1);
    QCOMPARE(window->document()->undoStack()->count(), 1);
}

void TestWindowInputs::listShowsAGlyphMadeSmaller_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("height 0") << QStringLiteral("height 0");
    QTest::newRow("width 0") << QStringLiteral("width 0");
    QTest::newRow("a 3 x 2 glyph pasted") << QStringLiteral("paste");
    QTest::newRow("a smaller glyph undone") << QStringLiteral("undo");
}

// What the list has on screen after the edit is what it paints afresh: no
// old thumbnail or second label left behind.
void TestWindowInputs::listShowsAGlyphMadeSmaller()
{
    QFETCH(QString, edit);
    auto font = sampleFont();
    // The glyph starts larger than it ends for the undo.
    if (edit == QLatin1String("undo"))
        font->getGlyph(3)->setSize(QSize(2, 2));
    QVERIFY(NativeFontSaver().save(font, fontPath));
    makeWindow();
    choose(3);
    const QRect item = list()->visualItemRect(list()->item(3));
    QVERIFY(list()->viewport()->rect().contains(item));
    QImage shown = onScreen(list()->viewport());
    QCOMPARE(shown, list()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));

    if (edit == QLatin1String("height 0")) {
        type(child<QSpinBox>("heightSpinBox"), QStringLiteral("0"));
        QTest::keyClick(child<QSpinBox>("heightSpinBox"), Qt::Key_Return);
        QCOMPARE(glyph()->size, QSize(5, 0));
    } else if (edit == QLatin1String("width 0")) {
        type(child<QSpinBox>("widthSpinBox"), QStringLiteral("0"));
        QTest::keyClick(child<QSpinBox>("widthSpinBox"), Qt::Key_Return);
        QCOMPARE(glyph()->size, QSize(0, 7));
    } else if (edit == QLatin1String("paste")) {
        QApplication::clipboard()->setText(QStringLiteral("#.#\n.#.\n"));
        QTest::keyClick(canvas(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(glyph()->size, QSize(3, 2));
    } else {
        type(child<QSpinBox>("widthSpinBox"), QStringLiteral("5"));
        QTest::keyClick(child<QSpinBox>("widthSpinBox"), Qt::Key_Return);
        type(child<QSpinBox>("heightSpinBox"), QStringLiteral("7"));
        QTest::keyClick(child<QSpinBox>("heightSpinBox"), Qt::Key_Return);
        settle();
        QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(glyph()->size, QSize(2, 2));
    }

    shown = onScreen(list()->viewport());
    const QImage fresh = list()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), fresh.size());
    // The item's room, and all round it, as painted afresh.
    const QRect around = item.adjusted(-20, -20, 20, 60) & list()->viewport()->rect();
    QCOMPARE(shown.copy(around), fresh.copy(around));
}

// The status bar says what the last paste did: a failed paste's "no glyph"
// does not outlive a paste that worked, nor the undo after it.
void TestWindowInputs::statusSaysWhatAPasteDid()
{
    makeWindow();
    choose(65);
    QApplication::clipboard()->setText(QStringLiteral("hello"));
    QTest::keyClick(canvas(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("The clipboard holds no glyph"));

    QApplication::clipboard()->setText(QStringLiteral("baseline 2\n#.#\n.#.\n"));
    QTest::keyClick(canvas(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(glyph()->size, QSize(3, 2));
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Pasted a glyph of 3 × 2 into glyph 65"));

    QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(glyph()->size, QSize(5, 7));
    QCOMPARE(window->statusBar()->currentMessage(), QString());
}

QTEST_MAIN(TestWindowInputs)
#include "tst_windowinputs.moc"
