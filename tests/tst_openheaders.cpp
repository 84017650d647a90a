// C headers through the window: a header of several fonts asks which one,
// a plain table asks its layout with a preview that follows the settings,
// Pixaro's pages headers open without a question; and a file dropped on
// the window opens as Open opens it, after the question about unsaved work.
#include "DialogAnswer.h"
#include "FileDialogAnswer.h"
#include "app/CommandLine.h"
#include "app/CTableDialog.h"
#include "app/FontChoiceDialog.h"
#include "app/MainWindow.h"
#include "document/FontDocument.h"
#include "export/ExportOptions.h"
#include "export/FontExporter.h"
#include "io/FontFileReader.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/FontEditControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <boost/make_shared.hpp>

#include <functional>
#include <memory>

namespace {

// Two GFX fonts in one header: Tiny, with an '!', and Wide, with an 'A' of
// two full rows of six.
const QByteArray TwoFonts = R"(
const uint8_t TinyBitmaps[] PROGMEM = { 0xE8 };
const GFXglyph TinyGlyphs[] PROGMEM = { { 0, 1, 5, 3, 1, -4 } };
const GFXfont Tiny PROGMEM = { (uint8_t *)TinyBitmaps, (GFXglyph *)TinyGlyphs, 0x21, 0x21, 7 };
const uint8_t WideBitmaps[] PROGMEM = { 0xFF, 0xF0 };
const GFXglyph WideGlyphs[] PROGMEM = { { 0, 6, 2, 7, 0, -1 } };
const GFXfont Wide PROGMEM = { (uint8_t *)WideBitmaps, (GFXglyph *)WideGlyphs, 0x41, 0x41, 4 };
)";

// The common 5 x 7 table of display drivers: 96 characters from the space,
// 5 column bytes each, bit 0 the top pixel. Only '!' and 'A' have ink.
QByteArray fiveBySevenTable()
{
    QByteArray text = "// 5x7 font, ASCII 32-127\nstatic const unsigned char font5x7[] PROGMEM = {\n";
    for (int code = 32; code < 128; ++code) {
        if (code == '!')
            text += "  0x00, 0x00, 0x5F, 0x00, 0x00, // !\n";
        else if (code == 'A')
            text += "  0x7E, 0x11, 0x11, 0x11, 0x7E, // A\n";
        else
            text += "  0x00, 0x00, 0x00, 0x00, 0x00,\n";
    }
    return text + "};\n";
}

// An 8 x 8 table in row bytes as a two-dimensional array, bit 0 the left
// pixel, from code 0: glyph 1 a step, glyph 65 an 'A'.
QByteArray eightByEightTable()
{
    QByteArray text = "const uint8_t font8x8[128][8] = {\n";
    for (int code = 0; code < 128; ++code) {
        if (code == 1)
            text += "  { 0x01, 0x03, 0x07, 0x0F, 0x00, 0x00, 0x00, 0x00 },\n";
        else if (code == 'A')
            text += "  { 0x0C, 0x1E, 0x33, 0x33, 0x3F, 0x33, 0x33, 0x00 },\n";
        else
            text += "  { 0 },\n";
    }
    return text + "};\n";
}

QStringList pixels(const Glyph& glyph)
{
    QStringList rows;
    for (int y = 0; y < glyph.size.height(); ++y) {
        QString row;
        for (int x = 0; x < glyph.size.width(); ++x)
            row += glyph.isBitSet(x, y) ? u'#' : u'.';
        rows << row;
    }
    return rows;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Whether the preview shows ink at pixel (x, y) of glyph i.
bool previewInk(const CTableDialog* dialog, int i, int x, int y)
{
    const CTableLayout layout = dialog->layout();
    const int s = dialog->previewScale();
    const int px = (i % CTableDialog::PreviewColumns) * (layout.width + 1) + 1 + x;
    const int py = (i / CTableDialog::PreviewColumns) * (layout.height + 1) + 1 + y;
    return dialog->preview().pixel(px * s + s / 2, py * s + s / 2) == qRgb(0, 0, 0);
}

// Picks an entry of a combo box as a user does with the keyboard.
void choose(QComboBox* box, int index)
{
    box->setFocus();
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

// Types a value into a spin box and confirms it.
void type(QSpinBox* box, int value)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
    QTest::keyClick(box, Qt::Key_Tab);
}

void clickOpen(QDialog* dialog)
{
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
    QVERIFY(buttons);
    QPushButton* open = buttons->button(QDialogButtonBox::Open);
    QVERIFY(open && open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
}

// Drags the file over a widget of the window and drops it there, as a file
// manager does; tells whether the window took the drag.
bool dropFile(QWidget* target, const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace

class TestOpenHeaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void severalFontsAskWhichOne_data();
    void severalFontsAskWhichOne();
    void choosingNoFontChangesNothing();
    void tablePreviewFollowsTheLayout();
    void tableOpensWithTheChosenReading();
    void pagesHeaderOpensWithoutAsking();
    void droppedFileOpens_data();
    void droppedFileOpens();
    void dropAsksAboutUnsavedWork_data();
    void dropAsksAboutUnsavedWork();
    void dragsOfOtherThingsAreRefused();

private:
    MainWindow* makeWindow();
    // Opens the file in the way named: "open" (Open... and its dialog),
    // "command line" or "drop".
    void openBy(const QString& way, const QString& path);
    QString file(const QString& name) const { return home.filePath(name); }
    FontEditControl* canvas() const { return window->findChild<FontEditControl*>(); }

    QTemporaryDir home;
    std::unique_ptr<MainWindow> window;
};

void TestOpenHeaders::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    QVERIFY(writeFile(file(QStringLiteral("two.h")), TwoFonts));
    QVERIFY(writeFile(file(QStringLiteral("font5x7.c")), fiveBySevenTable()));
    QVERIFY(writeFile(file(QStringLiteral("font8x8.h")), eightByEightTable()));
}

void TestOpenHeaders::cleanup()
{
    window.reset();
}

MainWindow* TestOpenHeaders::makeWindow()
{
    window = std::make_unique<MainWindow>(
        MainWindow::Paths {file(QStringLiteral("none/5x7.pxro")),
                           file(QStringLiteral("none/libChipsmith.so"))});
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    return window.get();
}

void TestOpenHeaders::openBy(const QString& way, const QString& path)
{
    if (way == QLatin1String("open")) {
        FileDialogAnswer answer([&](QFileDialog*) { return path; });
        window->doLoad();
        QVERIFY(answer.answered);
    } else if (way == QLatin1String("command line")) {
        CommandLine::openAtStartUp(*window, path);
    } else {
        // The drop opens once it has ended: the callers wait for it.
        QVERIFY(dropFile(canvas(), path));
    }
}

void TestOpenHeaders::severalFontsAskWhichOne_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Open...") << QStringLiteral("open");
    QTest::newRow("the command line") << QStringLiteral("command line");
    QTest::newRow("a drop") << QStringLiteral("drop");
}

void TestOpenHeaders::severalFontsAskWhichOne()
{
    QFETCH(QString, way);
    makeWindow();
    QStringList offered;
    DialogAnswer<FontChoiceDialog> answer([&](FontChoiceDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("fontList"));
        for (int i = 0; i < list->count(); ++i)
            offered << list->item(i)->text();
        QListWidgetItem* wide = list->item(1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(wide).center());
        clickOpen(dialog);
    });
    openBy(way, file(QStringLiteral("two.h")));
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered, 10000);
    QCOMPARE(offered, QStringList({QStringLiteral("Tiny"), QStringLiteral("Wide")}));
    QTRY_COMPARE_WITH_TIMEOUT(window->document()->font()->name, QStringLiteral("Wide"), 10000);
    const Glyph* a = window->document()->font()->getGlyph('A');
    QCOMPARE(pixels(*a), QStringList({QStringLiteral("######."), QStringLiteral("######.")}));
    QCOMPARE(a->advance(), 7);
    // A header is no Pixaro file: Save asks where the font goes.
    QVERIFY(window->document()->filePath().isEmpty());
    QCOMPARE(window->windowTitle(), QStringLiteral("Wide[*] - Pixaro"));
}

void TestOpenHeaders::choosingNoFontChangesNothing()
{
    makeWindow();
    const auto before = window->document()->font();
    DialogAnswer<FontChoiceDialog> answer([](FontChoiceDialog* dialog) {
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QVERIFY(!window->openFile(file(QStringLiteral("two.h"))));
    QVERIFY(answer.answered);
    QCOMPARE(window->document()->font(), before);
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Did not open %1").arg(QDir::toNativeSeparators(file(QStringLiteral("two.h")))));
}

void TestOpenHeaders::tablePreviewFollowsTheLayout()
{
    makeWindow();
    bool checked = false;
    DialogAnswer<CTableDialog> answer([&](CTableDialog* dialog) {
        // The guess from 480 bytes: 96 glyphs of 5 columns, bit 0 at the top, from the space.
        const CTableLayout guess = dialog->layout();
        QVERIFY(guess.columns);
        QVERIFY(!guess.msbFirst);
        QCOMPARE(QSize(guess.width, guess.height), QSize(5, 8));
        QCOMPARE(guess.firstCode, 32);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("summaryLabel"))->text(),
                 QStringLiteral("96 glyphs, codes 32 to 127."));
        // Glyph 1 is the '!': column 2 inked in rows 0 to 4 and 6.
        for (int y = 0; y < 8; ++y)
            QVERIFY2(previewInk(dialog, 1, 2, y) == (y <= 4 || y == 6), qPrintable(QString::number(y)));
        QVERIFY(!previewInk(dialog, 1, 1, 0));

        // Bit 7 at the top turns the column upside down.
        choose(dialog->findChild<QComboBox*>(QStringLiteral("bitOrderBox")), 1);
        QVERIFY(dialog->layout().msbFirst);
        for (int y = 0; y < 8; ++y)
            QVERIFY2(previewInk(dialog, 1, 2, y) == (y == 1 || y >= 3), qPrintable(QString::number(y)));

        // Rows of bits: the same bytes read across, 5 wide, 5 to a glyph now.
        choose(dialog->findChild<QComboBox*>(QStringLiteral("linesBox")), 1);
        QVERIFY(!dialog->layout().columns);
        QCOMPARE(dialog->layout().valuesPerGlyph, 8);
        type(dialog->findChild<QSpinBox*>(QStringLiteral("heightBox")), 5);
        QCOMPARE(dialog->layout().valuesPerGlyph, 5);
        // Byte 2 of glyph 1 is 0x5F: its row 2, bit 7 first, is .#.##
        const QString row = QStringLiteral(".#.##");
        for (int x = 0; x < 5; ++x)
            QCOMPARE(previewInk(dialog, 1, x, 2), row.at(x) == u'#');

        // A wider glyph makes a wider preview.
        const int before = dialog->preview().width();
        type(dialog->findChild<QSpinBox*>(QStringLiteral("widthBox")), 8);
        QCOMPARE(dialog->layout().width, 8);
        QVERIFY(dialog->preview().width() > before);
        checked = true;
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    const auto before = window->document()->font();
    QVERIFY(!window->openFile(file(QStringLiteral("font5x7.c"))));
    QVERIFY(answer.answered);
    QVERIFY(checked);
    QCOMPARE(window->document()->font(), before);
}

void TestOpenHeaders::tableOpensWithTheChosenReading()
{
    makeWindow();
    // The 5 x 7 table as guessed.
    DialogAnswer<CTableDialog> accept5x7([](CTableDialog* dialog) { clickOpen(dialog); });
    QVERIFY(window->openFile(file(QStringLiteral("font5x7.c"))));
    QVERIFY(accept5x7.answered);
    auto font = window->document()->font();
    QCOMPARE(font->name, QStringLiteral("font5x7"));
    QCOMPARE(pixels(*font->getGlyph('A')),
             QStringList({".###.", "#...#", "#...#", "#...#", "#####", "#...#", "#...#", "....."}));
    QCOMPARE(pixels(*font->getGlyph('!')),
             QStringList({"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#..", "....."}));
    QCOMPARE(font->getGlyph('A')->baseline, 7u);

    // The 8 x 8 row table guessed with bit 7 at the left; the user sees the
    // mirrored step and turns the bit order round.
    DialogAnswer<CTableDialog> accept8x8([](CTableDialog* dialog) {
        QCOMPARE(dialog->layout().firstCode, 0);
        QVERIFY(!dialog->layout().columns);
        QVERIFY(previewInk(dialog, 1, 7, 3));
        choose(dialog->findChild<QComboBox*>(QStringLiteral("bitOrderBox")), 0);
        QVERIFY(previewInk(dialog, 1, 0, 3));
        QVERIFY(!previewInk(dialog, 1, 7, 3));
        clickOpen(dialog);
    });
    QVERIFY(window->openFile(file(QStringLiteral("font8x8.h"))));
    QVERIFY(accept8x8.answered);
    font = window->document()->font();
    QCOMPARE(font->name, QStringLiteral("font8x8"));
    QCOMPARE(pixels(*font->getGlyph('A')),
             QStringList({"..##....", ".####...", "##..##..", "##..##..", "######..", "##..##..",
                          "##..##..", "........"}));
}

void TestOpenHeaders::pagesHeaderOpensWithoutAsking()
{
    // A drawn font of several widths, exported as a pages header.
    auto drawn = boost::make_shared<Font>();
    drawn->setName(QStringLiteral("drawn"));
    for (int code = 0; code < 256; ++code)
        drawn->addGlyph(new Glyph(code, QSize(4, 9)));
    Glyph* g = drawn->getGlyph('g');
    g->setWidth(3);
    g->setBaseline(6);
    for (const QPoint& p : {QPoint(0, 2), QPoint(1, 2), QPoint(2, 3), QPoint(2, 8), QPoint(0, 8)})
        g->setBit(p.x(), p.y());
    drawn->getGlyph('H')->setBit(3, 0);
    const QString header = file(QStringLiteral("drawn-pages.h"));
    ExportOptions options;
    options.letterSpacing = 0;
    const ExportResult exported = FontExporter::write(*drawn, QStringLiteral("pages"), header, options);
    QVERIFY2(exported.ok(), qPrintable(exported.error));

    makeWindow();
    // Opening is done when openFile returns: a dialog would have been up, and answered, by then.
    DialogAnswer<QDialog> anyDialog([](QDialog*) { });
    QVERIFY(window->openFile(header));
    QVERIFY(!anyDialog.answered);
    const auto font = window->document()->font();
    QCOMPARE(font->name, QStringLiteral("drawnPages"));
    for (const unsigned char code : {'g', 'H', 'x'}) {
        const Glyph* original = drawn->getGlyph(code);
        const Glyph* read = font->getGlyph(code);
        // The common cell: 8 rows above the baseline as most glyphs have,
        // 3 below it as the 'g' has.
        QCOMPARE(read->size, QSize(original->size.width(), 11));
        QCOMPARE(read->baseline, 8u);
        for (int x = 0; x < original->size.width(); ++x) {
            for (int y = 0; y < original->size.height(); ++y) {
                const int row = y + 8 - int(original->baseline);
                const bool ink = original->isBitSet(x, y);
                QCOMPARE(read->isValidCoordinate(x, row) && read->isBitSet(x, row), ink);
            }
        }
    }
}

void TestOpenHeaders::droppedFileOpens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fontName");
    QTest::newRow("a Pixaro font") << QStringLiteral("dropped.pxro") << QStringLiteral("dropped");
    QTest::newRow("a GFX header") << QStringLiteral("tiny.h") << QStringLiteral("Tiny");
}

void TestOpenHeaders::droppedFileOpens()
{
    QFETCH(QString, name);
    QFETCH(QString, fontName);
    const QString path = file(name);
    if (name.endsWith(QLatin1String(".pxro"))) {
        Font font;
        font.setName(fontName);
        for (int code = 0; code < 256; ++code)
            font.addGlyph(new Glyph(code, QSize(3, 3)));
        QVERIFY(writeFile(path, NativeFontSaver::encode(font)));
    } else {
        QVERIFY(writeFile(path, TwoFonts.left(TwoFonts.indexOf("const uint8_t Wide"))));
    }
    makeWindow();
    QVERIFY(dropFile(canvas(), path));
    QTRY_COMPARE_WITH_TIMEOUT(window->document()->font()->name, fontName, 10000);
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Loaded %1").arg(QDir::toNativeSeparators(path)));
}

void TestOpenHeaders::dropAsksAboutUnsavedWork_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("discard") << int(QMessageBox::Discard);
    QTest::newRow("cancel") << int(QMessageBox::Cancel);
}

void TestOpenHeaders::dropAsksAboutUnsavedWork()
{
    QFETCH(int, button);
    makeWindow();
    const auto before = window->document()->font();
    const int s = int(10 * canvas()->zoom());
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(s / 2, s / 2));
    QVERIFY(window->document()->isModified());

    QString asked;
    DialogAnswer<QMessageBox> answer([&](QMessageBox* box) {
        asked = box->text();
        box->button(QMessageBox::StandardButton(button))->click();
    });
    // Discarded: then the header's question, answered with its first font.
    DialogAnswer<FontChoiceDialog> choice([](FontChoiceDialog* dialog) { clickOpen(dialog); });
    QVERIFY(dropFile(canvas(), file(QStringLiteral("two.h"))));
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered, 10000);
    QCOMPARE(asked, QStringLiteral("Save changes to <Unnamed>?"));
    if (button == QMessageBox::Cancel) {
        QTest::qWait(100);
        QVERIFY(!choice.answered);
        QCOMPARE(window->document()->font(), before);
        QVERIFY(window->document()->isModified());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(choice.answered, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(window->document()->font()->name, QStringLiteral("Tiny"), 10000);
    QVERIFY(!window->document()->isModified());
}

void TestOpenHeaders::dragsOfOtherThingsAreRefused()
{
    makeWindow();
    const auto before = window->document()->font();
    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    const QPoint at = canvas()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &enter);
    QVERIFY(!enter.isAccepted());
    // Two files at once, or one that is not on this machine.
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(file(QStringLiteral("two.h"))),
                 QUrl::fromLocalFile(file(QStringLiteral("font5x7.c")))});
    QDragEnterEvent both(at, Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &both);
    QVERIFY(!both.isAccepted());
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/font.h"))});
    QDragEnterEvent far(at, Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &far);
    QVERIFY(!far.isAccepted());
    QTest::qWait(50);
    QCOMPARE(window->document()->font(), before);
}

QTEST_MAIN(TestOpenHeaders)
#include "tst_openheaders.moc"
