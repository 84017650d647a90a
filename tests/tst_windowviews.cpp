// The glyph list and the preview in the window: choosing a glyph in the list
// opens it, the list follows the edited glyph, the preview shows the chosen
// display and keeps that choice, a line dragged on it stays where it was put,
// and neither widens the window.
#include "app/MainWindow.h"
#include "document/FontDocument.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/DisplayPanel.h"
#include "widgets/FontEditControl.h"
#include "widgets/FontListView.h"
#include "widgets/FontPreviewControl.h"
#include "widgets/ImageFactory.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <boost/make_shared.hpp>

#include <memory>

namespace {

// 256 glyphs of one size, each with a few pixels of ink of its own.
boost::shared_ptr<Font> fontOf(const QSize& size)
{
    auto font = boost::make_shared<Font>();
    font->setName(QStringLiteral("views"));
    for (int code = 0; code < 256; ++code) {
        auto* glyph = new Glyph(code, size);
        glyph->setBaseline(quint32(size.height() - 1));
        glyph->setBit(code % size.width(), 0);
        glyph->setBit(0, code % size.height());
        font->addGlyph(glyph);
    }
    return font;
}

QImage thumbnailImage(const FontListView& list, int row)
{
    const QIcon icon = list.thumbnail(row);
    return icon.pixmap(icon.availableSizes().value(0)).toImage();
}

QList<int> drawnCodes(const FontListView& list)
{
    QList<int> codes;
    for (int code = 0; code < 256; ++code) {
        if (list.isThumbnailDrawn(code))
            codes << code;
    }
    return codes;
}

QList<int> visibleRows(const FontListView& list)
{
    QList<int> rows;
    for (int row = 0; row < list.count(); ++row) {
        if (list.viewport()->rect().intersects(list.visualItemRect(list.item(row))))
            rows << row;
    }
    return rows;
}

// Runs what the event loop has pending, layout requests included, until the
// layouts have settled.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

bool isShownInList(const FontListView& list, int row)
{
    return list.viewport()->rect().contains(list.visualItemRect(list.item(row)).center());
}

} // namespace

class TestWindowViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void choosingInTheListOpensTheGlyph_data();
    void choosingInTheListOpensTheGlyph();
    void listFollowsTheEditedGlyph();
    void editShowsInThumbnailAndPreview();
    void startUpDrawsOnlyWhatIsSeen();
    void previewChoices_data();
    void previewChoices();
    void previewChoicesAreKept();
    void startUpLeavesTheSettingsAlone_data();
    void startUpLeavesTheSettingsAlone();
    void lineDraggedOnTheDisplay();
    void largeFontKeepsTheWindowWidth();
    void typingKeepsTheWindowWidth();

private:
    MainWindow* makeWindow();
    FontListView* list() { return window->findChild<FontListView*>(); }
    FontEditControl* canvas() { return window->findChild<FontEditControl*>(); }
    // The centre of a glyph cell at the zoom the window chose.
    QPoint cell(int x, int y)
    {
        const double s = 10.0 * double(canvas()->zoom());
        return QPoint(int(x * s + s / 2), int(y * s + s / 2));
    }
    FontPreviewControl* preview() { return window->findChild<FontPreviewControl*>(); }
    template<typename T>
    T* child(const char* name)
    {
        return window->findChild<T*>(QLatin1String(name));
    }
    QAction* action(const char* name) { return child<QAction>(name); }

    QTemporaryDir home;
    QString defaultFontPath;
    std::unique_ptr<MainWindow> window;
};

void TestWindowViews::initTestCase()
{
    // Settings go to a folder of the tests' own, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    defaultFontPath = home.filePath(QStringLiteral("default.pxro"));
}

void TestWindowViews::init()
{
    QSettings(QStringLiteral("Pixaro"), QStringLiteral("Pixaro")).clear();
    QVERIFY(NativeFontSaver().save(fontOf(QSize(5, 7)), defaultFontPath));
}

void TestWindowViews::cleanup()
{
    window.reset();
}

MainWindow* TestWindowViews::makeWindow()
{
    window = std::make_unique<MainWindow>(
        MainWindow::Paths {defaultFontPath, home.filePath(QStringLiteral("none/libChipsmith.so"))});
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    return window.get();
}

void TestWindowViews::choosingInTheListOpensTheGlyph_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("code");
    QTest::newRow("single click") << QStringLiteral("click") << 4;
    QTest::newRow("right arrow") << QStringLiteral("Right") << 1;
    QTest::newRow("down arrow, a row further") << QStringLiteral("Down") << -1;
    QTest::newRow("End") << QStringLiteral("End") << 255;
    QTest::newRow("typing A") << QStringLiteral("A") << 65;
    QTest::newRow("typing a blank") << QStringLiteral("Space") << 32;
    QTest::newRow("double click") << QStringLiteral("double click") << 4;
}

// However the user chooses a glyph in the list, the canvas, the glyph label
// and the spin boxes show it, and nothing else happens: no step to undo, no
// change to save.
void TestWindowViews::choosingInTheListOpensTheGlyph()
{
    QFETCH(QString, how);
    QFETCH(int, code);
    auto font = fontOf(QSize(5, 7));
    font->getGlyph(65)->setSize(QSize(6, 9));
    font->getGlyph(65)->setBaseline(4);
    QVERIFY(NativeFontSaver().save(font, defaultFontPath));
    makeWindow();
    FontListView* glyphs = list();
    QCOMPARE(canvas()->glyph()->code, 0);
    const QString before = MainWindow::fontLabelText(*window->document()->font());
    if (code < 0) {
        // A row of the grid further: as many glyphs on as stand in a row.
        code = 0;
        while (glyphs->visualItemRect(glyphs->item(code)).y() ==
               glyphs->visualItemRect(glyphs->item(0)).y())
            ++code;
    }

    if (how.contains(QLatin1String("click"))) {
        const QPoint centre = glyphs->visualItemRect(glyphs->item(code)).center();
        QTest::mouseClick(glyphs->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        if (how == QLatin1String("double click"))
            QTest::mouseDClick(glyphs->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    } else if (how.size() == 1) {
        glyphs->setFocus();
        QTest::keyClick(glyphs, how.at(0).toLatin1());
    } else {
        glyphs->setFocus();
        QTest::keyClick(glyphs, QKeySequence(how)[0].key());
    }

    QCOMPARE(canvas()->glyph()->code, code);
    QCOMPARE(window->document()->currentGlyph()->code, code);
    QCOMPARE(child<QLabel>("glyphLabel")->text(), MainWindow::glyphLabelText(code));
    const Glyph* glyph = window->document()->font()->getGlyph(code);
    QCOMPARE(child<QSpinBox>("widthSpinBox")->value(), glyph->size.width());
    QCOMPARE(child<QSpinBox>("heightSpinBox")->value(), glyph->size.height());
    QCOMPARE(child<QSpinBox>("baselineSpinBox")->value(), int(glyph->baseline));
    QCOMPARE(glyphs->currentRow(), code);
    QCOMPARE(glyphs->selectedItems(), QList<QListWidgetItem*> {glyphs->item(code)});
    QVERIFY(isShownInList(*glyphs, code));
    QVERIFY(!action("actionUndo")->isEnabled());
    QVERIFY(!window->document()->isModified());
    QCOMPARE(MainWindow::fontLabelText(*window->document()->font()), before);
}

// Whatever makes another glyph the edited one, the list selects it and
// scrolls to it: the list, an undo, a redo, New.
void TestWindowViews::listFollowsTheEditedGlyph()
{
    makeWindow();
    FontListView* glyphs = list();
    QCOMPARE(glyphs->currentRow(), 0);
    QVERIFY(glyphs->item(0)->isSelected());

    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, cell(1, 1));
    glyphs->setFocus();
    QTest::keyClick(glyphs, Qt::Key_End);
    QCOMPARE(canvas()->glyph()->code, 255);
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, cell(2, 0));
    QTest::keyClick(glyphs, 'A');
    QCOMPARE(canvas()->glyph()->code, 65);
    QVERIFY(!isShownInList(*glyphs, 255));

    // Undo goes back to glyph 255, then to glyph 0.
    action("actionUndo")->trigger();
    QCOMPARE(canvas()->glyph()->code, 255);
    QCOMPARE(glyphs->currentRow(), 255);
    QCOMPARE(glyphs->selectedItems(), QList<QListWidgetItem*> {glyphs->item(255)});
    QVERIFY(isShownInList(*glyphs, 255));
    action("actionUndo")->trigger();
    QCOMPARE(canvas()->glyph()->code, 0);
    QCOMPARE(glyphs->currentRow(), 0);
    QVERIFY(isShownInList(*glyphs, 0));
    action("actionRedo")->trigger();
    QCOMPARE(glyphs->currentRow(), 0);
    action("actionRedo")->trigger();
    QCOMPARE(canvas()->glyph()->code, 255);
    QCOMPARE(glyphs->currentRow(), 255);
    QVERIFY(isShownInList(*glyphs, 255));

    // A new font starts at its first glyph, selected.
    window->document()->setClean();
    window->doNew();
    QCOMPARE(glyphs->currentRow(), 0);
    QCOMPARE(glyphs->selectedItems(), QList<QListWidgetItem*> {glyphs->item(0)});
    QVERIFY(isShownInList(*glyphs, 0));
}

// A pixel drawn in the canvas shows in that glyph's thumbnail and in the
// preview, and in no other thumbnail.
void TestWindowViews::editShowsInThumbnailAndPreview()
{
    makeWindow();
    child<QPlainTextEdit>("previewTextEdit")
        ->setPlainText(QString(QChar(0)) + QStringLiteral("AB"));
    FontListView* glyphs = list();
    const QImage previewBefore = preview()->grab().toImage();
    QList<QImage> thumbnailsBefore;
    for (int row = 0; row < 3; ++row)
        thumbnailsBefore << thumbnailImage(*glyphs, row);

    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, cell(3, 4));
    QVERIFY(window->document()->font()->getGlyph(0)->isBitSet(3, 4));
    QTRY_VERIFY(glyphs->isThumbnailDrawn(0));
    QVERIFY(thumbnailImage(*glyphs, 0) != thumbnailsBefore.at(0));
    const std::unique_ptr<QPixmap> full(
        ImageFactory(window->document()->font(), 10).createListImage(0));
    QCOMPARE(thumbnailImage(*glyphs, 0),
             full->scaled(QSize(64, 64), Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage());
    for (int row = 1; row < 3; ++row)
        QCOMPARE(thumbnailImage(*glyphs, row), thumbnailsBefore.at(row));
    QVERIFY(preview()->grab().toImage() != previewBefore);
}

// Started on a font of large glyphs, the window draws the thumbnails on
// screen and no others.
void TestWindowViews::startUpDrawsOnlyWhatIsSeen()
{
    QVERIFY(NativeFontSaver().save(fontOf(QSize(50, 50)), defaultFontPath));
    makeWindow();
    FontListView* glyphs = list();
    QCOMPARE(glyphs->count(), 256);
    QTRY_VERIFY(!drawnCodes(*glyphs).isEmpty());
    QCOMPARE(drawnCodes(*glyphs), visibleRows(*glyphs));
    QVERIFY(drawnCodes(*glyphs).size() < 30);
}

void TestWindowViews::previewChoices_data()
{
    QTest::addColumn<int>("panel");
    for (int i = 0; i < int(DisplayPanel::all().size()); ++i)
        QTest::newRow(DisplayPanel::all()[size_t(i)].name) << i;
}

// Each entry of "Text color:" gives the preview its panel; the spacing,
// scale and display boxes give it theirs.
void TestWindowViews::previewChoices()
{
    QFETCH(int, panel);
    makeWindow();
    auto* colours = child<QComboBox>("comboBox");
    QCOMPARE(colours->count(), int(DisplayPanel::all().size()));
    QCOMPARE(colours->itemText(panel), QLatin1String(DisplayPanel::all()[size_t(panel)].name));
    QCOMPARE(colours->currentIndex(), 0);
    QCOMPARE(child<QSpinBox>("letterSpacingSpinBox")->value(), 1);
    // The scale fits the display to the dock until one is chosen.
    QCOMPARE(child<QSpinBox>("pixelScaleSpinBox")->value(), 0);
    QCOMPARE(child<QSpinBox>("pixelScaleSpinBox")->text(), QStringLiteral("Fit"));
    child<QSpinBox>("pixelScaleSpinBox")->setValue(5);
    QCOMPARE(preview()->shownPixelScale(), 5);

    colours->setCurrentIndex(panel);
    const DisplayPanel& chosen = DisplayPanel::all()[size_t(panel)];
    QCOMPARE(preview()->look().ink.rgb(), chosen.ink);
    QCOMPARE(preview()->look().background.rgb(), chosen.background);
    QCOMPARE(preview()->look().bandRows, chosen.bandRows);
    // Glyph 65 of the test font has ink in its top-left cell: the display's
    // first dot, the first line's top row touching the display's top.
    child<QPlainTextEdit>("previewTextEdit")->setPlainText(QStringLiteral("A"));
    const QImage image = preview()->grab().toImage();
    const QRgb topInk = chosen.bandRows > 0 ? chosen.bandInk : chosen.ink;
    QCOMPARE(image.pixel(preview()->dotRect(0, 0).center()), topInk);
    QCOMPARE(image.pixel(preview()->dotRect(1, 0).center()), chosen.background);
    QCOMPARE(image.pixel(preview()->displayRect().topLeft()), chosen.background);

    // Three blank columns after the first "A": the second one's first dot.
    child<QSpinBox>("letterSpacingSpinBox")->setValue(3);
    QCOMPARE(preview()->look().letterSpacing, 3);
    child<QPlainTextEdit>("previewTextEdit")->setPlainText(QStringLiteral("AA"));
    QVERIFY(preview()->frame().isLit(5 + 3, 0));
    QVERIFY(!preview()->frame().isLit(5 + 2, 0));
    child<QSpinBox>("pixelScaleSpinBox")->setValue(2);
    QCOMPARE(preview()->pixelScale(), 2);
    QCOMPARE(preview()->minimumWidth(), 128 * 2 + 12);

    // A display from the list, then a size typed in.
    auto* sizes = child<QComboBox>("displaySizeComboBox");
    sizes->setCurrentIndex(1);
    emit sizes->activated(1);
    QCOMPARE(preview()->displaySize(), QSize(128, 32));
    QCOMPARE(child<QSpinBox>("displayHeightSpinBox")->value(), 32);
    auto* width = child<QSpinBox>("displayWidthSpinBox");
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("100"));
    QTest::keyClick(width, Qt::Key_Return);
    QCOMPARE(preview()->displaySize(), QSize(100, 32));
    QCOMPARE(sizes->currentText(), QStringLiteral("Other size"));
    // The size of a listed display picks it in the list.
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("96"));
    QTest::keyClick(width, Qt::Key_Return);
    auto* height = child<QSpinBox>("displayHeightSpinBox");
    height->setFocus();
    height->selectAll();
    QTest::keyClicks(height, QStringLiteral("16"));
    QTest::keyClick(height, Qt::Key_Return);
    QCOMPARE(preview()->displaySize(), QSize(96, 16));
    QCOMPARE(sizes->currentText(), QStringLiteral("96 × 16"));
}

// The choices hold for the next window, and for the next start.
void TestWindowViews::previewChoicesAreKept()
{
    makeWindow();
    child<QComboBox>("comboBox")->setCurrentIndex(2);
    child<QSpinBox>("letterSpacingSpinBox")->setValue(0);
    child<QSpinBox>("pixelScaleSpinBox")->setValue(7);
    auto* sizes = child<QComboBox>("displaySizeComboBox");
    sizes->setCurrentIndex(4);
    emit sizes->activated(4);
    child<QPlainTextEdit>("previewTextEdit")->setPlainText(QStringLiteral("AB\nCD"));
    // The second line put elsewhere, typed into its boxes.
    QTextCursor cursor = child<QPlainTextEdit>("previewTextEdit")->textCursor();
    cursor.movePosition(QTextCursor::End);
    child<QPlainTextEdit>("previewTextEdit")->setTextCursor(cursor);
    child<QSpinBox>("lineXSpinBox")->setValue(17);
    child<QSpinBox>("lineYSpinBox")->setValue(40);
    QCOMPARE(preview()->linePosition(1), QPoint(17, 40));
    window.reset();

    makeWindow();
    QCOMPARE(child<QComboBox>("comboBox")->currentIndex(), 2);
    QCOMPARE(child<QSpinBox>("letterSpacingSpinBox")->value(), 0);
    QCOMPARE(child<QSpinBox>("pixelScaleSpinBox")->value(), 7);
    QCOMPARE(child<QComboBox>("displaySizeComboBox")->currentIndex(), 4);
    const DisplayPanel& chosen = DisplayPanel::all()[2];
    QCOMPARE(preview()->look().ink.rgb(), chosen.ink);
    QCOMPARE(preview()->look().bandInk.rgb(), chosen.bandInk);
    QCOMPARE(preview()->look().bandRows, 16);
    QCOMPARE(preview()->look().letterSpacing, 0);
    QCOMPARE(preview()->pixelScale(), 7);
    QCOMPARE(preview()->displaySize(), QSize(240, 64));
    QCOMPARE(preview()->text(), QStringLiteral("AB\nCD"));
    QVERIFY(!preview()->isLinePlaced(0));
    QCOMPARE(preview()->linePosition(1), QPoint(17, 40));
    window.reset();

    // Stored values the boxes cannot show give way to the defaults or the
    // nearest value.
    QSettings settings(QStringLiteral("Pixaro"), QStringLiteral("Pixaro"));
    settings.setValue(QStringLiteral("preview/panel"), QStringLiteral("Green on Purple"));
    settings.setValue(QStringLiteral("preview/letterSpacing"), 99);
    settings.setValue(QStringLiteral("preview/pixelScale"), QStringLiteral("large"));
    settings.setValue(QStringLiteral("preview/displaySize"), QStringLiteral("5000x0"));
    settings.setValue(QStringLiteral("preview/linePositions"),
                      QStringList {QStringLiteral("x,y"), QStringLiteral("3")});
    settings.sync();
    makeWindow();
    QCOMPARE(child<QComboBox>("comboBox")->currentIndex(), 0);
    QCOMPARE(child<QSpinBox>("letterSpacingSpinBox")->value(), 4);
    QCOMPARE(preview()->look().letterSpacing, 4);
    // A scale that is no number gives the default, Fit.
    QCOMPARE(child<QSpinBox>("pixelScaleSpinBox")->value(), 0);
    QCOMPARE(preview()->pixelScale(), int(FontPreviewControl::FitPixelScale));
    QCOMPARE(preview()->displaySize(), QSize(1024, 1));
    QVERIFY(!preview()->isLinePlaced(0));
    QVERIFY(!preview()->isLinePlaced(1));
}

void TestWindowViews::startUpLeavesTheSettingsAlone_data()
{
    QTest::addColumn<QString>("storedSize");
    QTest::addColumn<QSize>("shownSize");
    QTest::newRow("none stored") << QString() << QSize(128, 64);
    QTest::newRow("a listed display") << QStringLiteral("84x48") << QSize(84, 48);
    QTest::newRow("another size") << QStringLiteral("100x40") << QSize(100, 40);
    QTest::newRow("beyond the limits") << QStringLiteral("5000x0") << QSize(1024, 1);
}

// Starting changes no setting, so the settings file is not written (each
// write waits for the disk); a size the user types is still kept.
void TestWindowViews::startUpLeavesTheSettingsAlone()
{
    QFETCH(QString, storedSize);
    QFETCH(QSize, shownSize);
    QString path;
    {
        QSettings settings(QStringLiteral("Pixaro"), QStringLiteral("Pixaro"));
        settings.setValue(QStringLiteral("preview/pixelScale"), 3);
        if (!storedSize.isEmpty())
            settings.setValue(QStringLiteral("preview/displaySize"), storedSize);
        path = settings.fileName();
    }
    QByteArray before;
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadWrite), qPrintable(file.errorString()));
        before = file.readAll();
        QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }

    makeWindow();
    settle();
    QCOMPARE(preview()->displaySize(), shownSize);
    QCOMPARE(child<QSpinBox>("displayWidthSpinBox")->value(), shownSize.width());
    QCOMPARE(QFileInfo(path).lastModified(), longAgo);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();

    auto* height = child<QSpinBox>("displayHeightSpinBox");
    height->setFocus();
    height->selectAll();
    QTest::keyClicks(height, QStringLiteral("20"));
    QTest::keyClick(height, Qt::Key_Return);
    QCOMPARE(preview()->displaySize(), QSize(shownSize.width(), 20));
    window.reset();
    makeWindow();
    QCOMPARE(preview()->displaySize(), QSize(shownSize.width(), 20));
}

// A line dragged on the display becomes the line being edited, its boxes
// show where it went, and it stays there for the next start.
void TestWindowViews::lineDraggedOnTheDisplay()
{
    makeWindow();
    child<QSpinBox>("pixelScaleSpinBox")->setValue(3);
    auto* text = child<QPlainTextEdit>("previewTextEdit");
    text->setPlainText(QStringLiteral("AAA\nAAA\nAAA"));
    settle();
    // The second line: 5 x 7 glyphs, its cursor row 5 + 8; a dot of its "A".
    QCOMPARE(preview()->linePosition(1), QPoint(0, 13));
    const QPoint press = preview()->dotRect(0, 8).center();
    QTest::mousePress(preview(), Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(preview(), press + QPoint(3 * 10, 3 * 20));
    QTest::mouseRelease(preview(), Qt::LeftButton, Qt::NoModifier, press + QPoint(3 * 10, 3 * 20));
    QCOMPARE(preview()->linePosition(1), QPoint(10, 33));
    QCOMPARE(text->textCursor().blockNumber(), 1);
    QCOMPARE(child<QLabel>("linePositionLabel")->text(), QStringLiteral("Line 2 at:"));
    QCOMPARE(child<QSpinBox>("lineXSpinBox")->value(), 10);
    QCOMPARE(child<QSpinBox>("lineYSpinBox")->value(), 33);
    // The third line follows it.
    QCOMPARE(preview()->linePosition(2), QPoint(10, 41));
    window.reset();

    makeWindow();
    QVERIFY(!preview()->isLinePlaced(0));
    QCOMPARE(preview()->linePosition(1), QPoint(10, 33));
    QCOMPARE(preview()->linePosition(2), QPoint(10, 41));
}

// A font of 50 x 50 glyphs, even at the largest scale, leaves the window as
// wide and as high as the default font does; the display scrolls instead.
void TestWindowViews::largeFontKeepsTheWindowWidth()
{
    makeWindow();
    const QSize defaultSize = window->size();
    const QSize defaultMinimum = window->minimumSizeHint();
    window.reset();

    QVERIFY(NativeFontSaver().save(fontOf(QSize(50, 50)), defaultFontPath));
    QSettings(QStringLiteral("Pixaro"), QStringLiteral("Pixaro"))
        .setValue(QStringLiteral("preview/pixelScale"), 8);
    makeWindow();
    settle();
    QCOMPARE(preview()->minimumWidth(), 128 * 8 + 1 + 12);
    QVERIFY(window->width() <= defaultSize.width());
    QVERIFY(window->height() <= defaultSize.height());
    QCOMPARE(window->minimumSizeHint(), defaultMinimum);
    auto* scrollArea = child<QScrollArea>("previewScrollArea");
    QCOMPARE(scrollArea->widget(), preview());
    QTRY_VERIFY(scrollArea->horizontalScrollBar()->maximum() > 0);
}

// However long the text, the display keeps its size and the window its own.
void TestWindowViews::typingKeepsTheWindowWidth()
{
    makeWindow();
    settle();
    const QSize size = window->size();
    const QSize minimum = window->minimumSizeHint();
    const QSize display = preview()->minimumSize();
    auto* text = child<QPlainTextEdit>("previewTextEdit");
    text->setFocus();
    QTest::keyClicks(text, QString(60, QLatin1Char('W')));
    settle();
    QCOMPARE(preview()->minimumSize(), display);
    QCOMPARE(window->size(), size);
    QCOMPARE(window->minimumSizeHint(), minimum);

    text->clear();
    settle();
    QCOMPARE(window->size(), size);
    QCOMPARE(preview()->minimumSize(), display);
}

QTEST_MAIN(TestWindowViews)
#include "tst_windowviews.moc"
