// What a font costs in flash, as the window tells it: the figure in the
// status bar is the exported header's own count, follows edits and the
// Export dialog's remembered choices, and what will not fit an AVR is said
// before the export, in the status bar and in the dialog.
#include "ExportDialogAnswer.h"
#include "TestFonts.h"
#include "app/MainWindow.h"
#include "document/FontDocument.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/FontEditControl.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The number before "bytes of flash" in a text; -1 when there is none.
qint64 flashIn(const QString& text)
{
    static const QRegularExpression figure(QStringLiteral("(\\d+) bytes of flash"));
    const QRegularExpressionMatch match = figure.match(text);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// What the export dialog is to be set to; negative values are left alone.
struct Choice
{
    QString format;
    int first = -1;
    int last = -1;
    int spacing = -1;
    int chip = -1;
};

bool choose(QDialog* dialog, const Choice& choice)
{
    auto* format = dialog->findChild<QComboBox*>(QStringLiteral("formatBox"));
    if (!choice.format.isEmpty())
        format->setCurrentIndex(format->findData(choice.format));
    // The last code first, as a user would widen a range.
    if (choice.last >= 0)
        dialog->findChild<QSpinBox*>(QStringLiteral("lastCodeBox"))->setValue(choice.last);
    if (choice.first >= 0)
        dialog->findChild<QSpinBox*>(QStringLiteral("firstCodeBox"))->setValue(choice.first);
    if (choice.spacing >= 0)
        dialog->findChild<QSpinBox*>(QStringLiteral("spacingBox"))->setValue(choice.spacing);
    if (choice.chip >= 0) {
        auto* chips = dialog->findChild<QComboBox*>(QStringLiteral("chipBox"));
        chips->setCurrentIndex(choice.chip);
        emit chips->activated(choice.chip);
    }
    return true;
}

} // namespace

class TestFlashCost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void figureIsTheExportedCount_data();
    void figureIsTheExportedCount();
    void choicesAreRemembered();
    void warnsBeforeExport();
    void refusedFontSaysWhy();

private:
    void makeWindow(const QString& defaultFont);
    QLabel* figure() { return window->findChild<QLabel*>(QStringLiteral("flashCostLabel")); }
    // The figure once the edits have settled.
    qint64 shownFlash();
    // Exports through the window's Export action, the dialog set to `choice`;
    // returns the status bar's message.
    QString exportAs(const QString& path, const Choice& choice);
    void clickPixel(unsigned char code, int x, int y);

    QTemporaryDir home;
    std::unique_ptr<MainWindow> window;
};

void TestFlashCost::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
}

void TestFlashCost::init()
{
    // Each window starts with the export's defaults.
    QSettings(QStringLiteral("Pixaro"), QStringLiteral("Pixaro")).remove(QStringLiteral("export"));
}

void TestFlashCost::cleanup()
{
    if (window)
        window->document()->setClean();
    window.reset();
}

void TestFlashCost::makeWindow(const QString& defaultFont)
{
    window = std::make_unique<MainWindow>(
        MainWindow::Paths {defaultFont, QStringLiteral(PIXARO_CHIPSMITH_PATH)});
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
}

qint64 TestFlashCost::shownFlash()
{
    static const QRegularExpression shown(QStringLiteral("Flash: (\\d+) bytes"));
    // Worked out soon after the window has settled.
    if (!QTest::qWaitFor([this] { return shown.match(figure()->text()).hasMatch(); }, 5000))
        return -1;
    const QRegularExpressionMatch match = shown.match(figure()->text());
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

QString TestFlashCost::exportAs(const QString& path, const Choice& choice)
{
    QFile::remove(path);
    ExportDialogAnswer answer([choice](QDialog* dialog) { return choose(dialog, choice); },
                              [path](QFileDialog*) { return path; });
    window->findChild<QAction*>(QStringLiteral("actionExport"))->trigger();
    if (!answer.fileShown)
        return QString();
    return window->statusBar()->currentMessage();
}

void TestFlashCost::clickPixel(unsigned char code, int x, int y)
{
    FontDocument* document = window->document();
    document->setCurrentGlyph(document->font()->getGlyph(code));
    auto* canvas = window->findChild<FontEditControl*>();
    const double s = 10.0 * double(canvas->zoom());
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier,
                      QPoint(int(x * s + s / 2), int(y * s + s / 2)));
    QVERIFY(document->font()->getGlyph(code)->isBitSet(unsigned(x), unsigned(y)));
}

void TestFlashCost::figureIsTheExportedCount_data()
{
    QTest::addColumn<QString>("font");
    QTest::newRow("default 5x7") << QStringLiteral(PIXARO_DEFAULT_FONT_FILE);
    // Imported with the face's metrics: advances and offsets of their own.
    QTest::newRow("DejaVu Sans 16 px") << QStringLiteral("DejaVu");
}

// The figure is what the header says of itself, before an edit and after it,
// in GFX and then in the pages layout, once chosen.
void TestFlashCost::figureIsTheExportedCount()
{
    QFETCH(QString, font);
    if (font == QLatin1String("DejaVu")) {
        OutlineImportOptions metrics;
        metrics.keepMetrics = true;
        const auto imported = FontFileReader::read(TestFonts::DejaVuSans, metrics).font;
        QVERIFY2(imported, "fonts-dejavu-core is not installed");
        font = home.filePath(QStringLiteral("DejaVuSans16.pxro"));
        QVERIFY(NativeFontSaver().save(imported, font));
    }
    makeWindow(font);
    const QString header = home.filePath(QStringLiteral("font.h"));

    const qint64 before = shownFlash();
    QVERIFY(before > 0);
    QVERIFY(figure()->text().contains(QLatin1String("GFX")));
    const QString exported = exportAs(header, Choice());
    QVERIFY2(exported.startsWith(QLatin1String("Exported")), qPrintable(exported));
    QCOMPARE(flashIn(exported), before);
    QFile file(header);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(flashIn(QString::fromLatin1(file.readAll())), before);
    file.close();

    // Ink in the blank space: one byte of bitmap more, once the edit settles,
    // not at once.
    clickPixel(' ', 1, 1);
    QCoreApplication::processEvents();
    QCOMPARE(shownFlash(), before);
    QTRY_COMPARE(shownFlash(), before + 1);
    QCOMPARE(flashIn(exportAs(header, Choice())), before + 1);

    // The pages layout, chosen in the dialog, from then on.
    Choice pages;
    pages.format = QStringLiteral("pages");
    const qint64 pagesFlash = flashIn(exportAs(header, pages));
    QVERIFY(pagesFlash > 0);
    QTRY_COMPARE(shownFlash(), pagesFlash);
    QVERIFY(figure()->text().contains(QLatin1String("PAGES")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(flashIn(QString::fromLatin1(file.readAll())), pagesFlash);
}

// The dialog's choices hold for the figure and for the next dialog, also
// after a new start; a range left as the font's own follows the font.
void TestFlashCost::choicesAreRemembered()
{
    makeWindow(QStringLiteral(PIXARO_DEFAULT_FONT_FILE));
    const QString header = home.filePath(QStringLiteral("digits.h"));
    Choice digits;
    digits.format = QStringLiteral("pages");
    digits.first = '0';
    digits.last = '9';
    digits.spacing = 0;
    digits.chip = 1;
    const qint64 exported = flashIn(exportAs(header, digits));
    // Ten digits of five columns, and the record.
    QCOMPARE(exported, qint64(10 * 5 + 13));
    QTRY_COMPARE(shownFlash(), exported);

    window.reset();
    makeWindow(QStringLiteral(PIXARO_DEFAULT_FONT_FILE));
    QCOMPARE(shownFlash(), exported);
    QStringList started;
    {
        ExportDialogAnswer answer(
            [&started](QDialog* dialog) {
                started << dialog->findChild<QComboBox*>(QStringLiteral("formatBox"))
                               ->currentData()
                               .toString();
                for (const char* box : {"firstCodeBox", "lastCodeBox", "spacingBox", "flashBox"})
                    started << QString::number(
                        dialog->findChild<QSpinBox*>(QLatin1String(box))->value());
                return false;
            },
            nullptr);
        window->findChild<QAction*>(QStringLiteral("actionExport"))->trigger();
    }
    QCOMPARE(started, (QStringList {"pages", "48", "57", "0", "262144"}));
    // Cancelled: nothing changes.
    QCOMPARE(shownFlash(), exported);

    // Back to the font's own range, from the space to its last letter with
    // ink (0xFC, ü): ink at a higher code then counts.
    Choice own;
    own.format = QStringLiteral("gfx");
    own.first = 32;
    own.last = 0xFC;
    const qint64 latin = flashIn(exportAs(header, own));
    QTRY_COMPARE(shownFlash(), latin);
    clickPixel(0xFE, 0, 0);
    // Glyph 0xFE's record and its byte of bits, and the record of 0xFD.
    QTRY_COMPARE(shownFlash(), latin + 2 * 7 + 1);
    QCOMPARE(shownFlash(), flashIn(exportAs(header, Choice())));
}

// 119 glyphs of 50 x 50: a GFX bitmap of 37247 bytes, which avr-gcc refuses,
// and 38089 bytes in all, more than an ATmega328P has.
void TestFlashCost::warnsBeforeExport()
{
    const QString font = home.filePath(QStringLiteral("large.pxro"));
    QVERIFY(NativeFontSaver().save(TestFonts::solidGlyphs(50, 32, 150), font));
    makeWindow(font);
    QCOMPARE(shownFlash(), qint64(38089));
    const QString array = QStringLiteral(
        "The array solidBitmaps takes 37247 bytes, more than the 32767 bytes avr-gcc accepts in "
        "one array.");
    const QString flash = QStringLiteral("The font takes 38089 bytes of flash, more than the 32768 "
                                         "bytes of the microcontroller.");
    QVERIFY2(figure()->text().startsWith(QChar(0x26A0)), qPrintable(figure()->text()));
    QVERIFY2(figure()->toolTip().contains(array), qPrintable(figure()->toolTip()));
    QVERIFY(figure()->toolTip().contains(flash));
    QVERIFY(!figure()->styleSheet().isEmpty());

    // The dialog says the same before anything is written, and follows the chip.
    QStringList warned;
    {
        ExportDialogAnswer look(
            [&warned](QDialog* dialog) {
                auto* warning = dialog->findChild<QLabel*>(QStringLiteral("warningLabel"));
                if (!warning->isHidden())
                    warned << warning->text();
                choose(dialog, [] {
                    Choice mega;
                    mega.chip = 1;
                    return mega;
                }());
                warned << (warning->isHidden() ? QString() : warning->text());
                return false;
            },
            nullptr);
        window->findChild<QAction*>(QStringLiteral("actionExport"))->trigger();
    }
    QCOMPARE(warned, (QStringList {array + QLatin1Char('\n') + flash, array}));
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral("large.h"))));

    // Exported all the same, on an ATmega2560: the array still will not do.
    Choice mega;
    mega.chip = 1;
    const QString message = exportAs(home.filePath(QStringLiteral("large.h")), mega);
    QVERIFY2(message.contains(QLatin1String("but the array solidBitmaps takes 37247 bytes")),
             qPrintable(message));
    QTRY_VERIFY(!figure()->toolTip().contains(flash));
    QVERIFY(figure()->toolTip().contains(array));

    // A font that fits gives a plain figure.
    window->document()->setClean();
    window->openFile(QStringLiteral(PIXARO_DEFAULT_FONT_FILE));
    QTRY_VERIFY(!figure()->text().startsWith(QChar(0x26A0)));
    QCOMPARE(figure()->styleSheet(), QString());
    QVERIFY(!figure()->toolTip().contains(QLatin1String("avr-gcc")));
}

// A font beyond the format's own limits has no figure, but the reason.
void TestFlashCost::refusedFontSaysWhy()
{
    const QString font = home.filePath(QStringLiteral("solid.pxro"));
    QVERIFY(NativeFontSaver().save(TestFonts::solidFont(50), font));
    makeWindow(font);
    QTRY_COMPARE(figure()->text(), QStringLiteral("\u26A0 Flash: cannot export as GFX"));
    QVERIFY2(figure()->toolTip().contains(QLatin1String("beyond the 16-bit offset limit of GFX")),
             qPrintable(figure()->toolTip()));
    QVERIFY(!figure()->styleSheet().isEmpty());
}

QTEST_MAIN(TestFlashCost)
#include "tst_flashcost.moc"
