/*
 * Tests the Chipsmith export plug-in through one QPluginLoader that initTestCase loads once and
 * every test shares: its metadata and interface casts, the shared instance, the default file path,
 * and full exports whose options and save dialogs are answered by callbacks. runExport is the
 * common path for dialog exports: it hooks the plug-in's reporter, installs an ExportDialogAnswer
 * with the test's options callback and a save-dialog callback that records what it saw, captures
 * std::cerr around exportFont, and returns the captured line and the reports. initMain must run
 * before the application exists, so that the offscreen platform, widget dialogs and a temporary
 * home directory are in place; exports land in that home, and several tests check it holds no
 * files. Tests run in declaration order, so deletedInstanceIsRecreated, which deletes the shared
 * instance, comes last.
 */
#include "ExportDialogAnswer.h"
#include "TestFonts.h"
#include "model/Font.h"
#include "plugins/Chipsmith/Chipsmith.h"
#include "plugins/Chipsmith/ExportInterface.h"
#include "plugins/Chipsmith/FontWriterInterface.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QPluginLoader>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

// An interface the plug-in does not implement.
class OtherInterface
{
public:
    virtual ~OtherInterface() { }
};
// Gives the interface an id with the same prefix as the plug-in's own ids, but the plug-in does
// not list it, so castsByInterfaceIdOnly expects qobject_cast to fail.
Q_DECLARE_INTERFACE(OtherInterface, "org.pixaro.Pixaro.OtherInterface/1.0")

namespace {

// Holds std::cerr's output while it lives.
class CerrCapture
{
public:
    // The buffer is swapped in the initializer, which relies on captured being declared before
    // previous: captured is built before its rdbuf() is taken, and the old buffer is kept so it
    // can be put back.
    CerrCapture() : previous(std::cerr.rdbuf(captured.rdbuf())) { }
    // Puts back the buffer that was current at construction, so overlapping captures must end in
    // reverse order of creation to leave std::cerr where it started.
    ~CerrCapture() { std::cerr.rdbuf(previous); }
    std::string text() const { return captured.str(); }

private:
    std::stringstream captured;
    std::streambuf* previous;
};

// What the test saw of the save dialog before answering it.
struct DialogSeen
{
    // Set only by the save-dialog callback, so it stays false when an export is cancelled at the
    // options dialog.
    bool shown = false;
    QString title;
    bool modal = false;
    // This default and the AcceptOpen default below are the opposite of what an export's save
    // dialog should show, so a dialog that was never recorded cannot pass those checks by
    // accident.
    bool hasParent = true;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QStringList nameFilters;
    // selectedFiles() is read before the answer is given, so it holds the path the dialog was
    // opened with.
    QStringList startFiles;
};

// The home directory for the whole run, so the dialog starts in a known,
// empty place and Qt's own settings stay out of the user's files.
std::unique_ptr<QTemporaryDir> home;

} // namespace

// All slots share one loader and so one plug-in instance; state kept on that instance, such as the
// export choices, carries from one test to the next.
class TestChipsmith : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls initMain before it constructs the application, which is why the environment
    // is set here and not in initTestCase.
    static void initMain();

private slots:
    void initTestCase();

    void loadsFromBuildTree();
    void castsByInterfaceIdOnly();
    void instanceIsShared();
    void exportName();
    void defaultPath_data();
    void defaultPath();
    void exportReportsChosenName_data();
    void exportReportsChosenName();
    void exportWritesTheChosenFormat_data();
    void exportWritesTheChosenFormat();
    void refusedExportLeavesNoFile();
    void reversedRangeIsRefusedNotRewritten();
    void exportCancelledWritesEmptyLine_data();
    void exportCancelledWritesEmptyLine();
    void choicesHoldForOneExport();
    void writesWithoutDialogs();
    void exportWithoutItsDialogsSaysSo();
    void linksNoModelCode_data();
    void linksNoModelCode();
    void needsNoWidgetLibrary();
    void deletedInstanceIsRecreated();

private:
    ExportInterface* exporter();
    FontWriterInterface* writer();
    // Runs exportFont with its two dialogs answered: the options dialog set
    // up by `options` (false: cancel), the save dialog with fileName (empty:
    // cancel). Returns what was on std::cerr; `reports` gets what the
    // plug-in reported.
    std::string runExport(const Font& font, const std::function<bool(QDialog*)>& options,
                          const QString& fileName, DialogSeen& seen,
                          QStringList* reports = nullptr);

    // The path comes from the PIXARO_CHIPSMITH_PATH build define. Loading waits for initTestCase,
    // so a failure can be reported with errorString().
    QPluginLoader loader {QStringLiteral(PIXARO_CHIPSMITH_PATH)};
};

void TestChipsmith::initMain()
{
    // Qt's own widget dialog, which the test can answer, whatever the desktop offers.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    // A platform chosen from outside is respected; otherwise offscreen lets the dialogs run
    // without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);

    // HOME and XDG_CONFIG_HOME point into a temporary directory that lives for the whole run
    // because home is at namespace scope; QDir::homePath() then names it, and the tests create and
    // check files there.
    home = std::make_unique<QTemporaryDir>();
    qputenv("HOME", QFile::encodeName(home->path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home->filePath(QStringLiteral(".config"))));
}

void TestChipsmith::initTestCase()
{
    QVERIFY(home->isValid());
    // Confirms Qt picked up the new HOME. Only the right side is cleaned, because homePath() comes
    // back in cleaned form while the temporary path may not.
    QCOMPARE(QDir::homePath(), QDir::cleanPath(home->path()));
    // Every later test relies on loader.instance(); if loading fails, the case stops here and
    // shows the loader's error.
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
}

ExportInterface* TestChipsmith::exporter()
{
    // Returns null when the instance lacks the interface; callers check with QVERIFY, or, in
    // runExport, return "no exporter".
    return qobject_cast<ExportInterface*>(loader.instance());
}

FontWriterInterface* TestChipsmith::writer()
{
    return qobject_cast<FontWriterInterface*>(loader.instance());
}

void TestChipsmith::loadsFromBuildTree()
{
    QVERIFY(QFileInfo(loader.fileName()).fileName() == QStringLiteral("libChipsmith.so"));
    // The full suffix pins the copy in the build tree rather than any other file with the same
    // name.
    QVERIFY(loader.fileName().endsWith(QStringLiteral("/plugins/Chipsmith/libChipsmith.so")));
    QVERIFY(loader.isLoaded());

    const QJsonObject metaData = loader.metaData();
    // IID and className are read from the metadata embedded in the library, which needs no call
    // into its code.
    QCOMPARE(metaData.value(QStringLiteral("IID")).toString(),
             QStringLiteral(PIXARO_EXPORT_INTERFACE_IID));
    QCOMPARE(metaData.value(QStringLiteral("className")).toString(), QStringLiteral("Chipsmith"));
    QVERIFY(QStringLiteral(PIXARO_EXPORT_INTERFACE_IID).endsWith(".Pixaro.ExportInterface/1.0"));
}

void TestChipsmith::castsByInterfaceIdOnly()
{
    QObject* instance = loader.instance();
    QVERIFY(instance);
    // The instance must be a root object with no parent.
    QVERIFY(!instance->parent());
    QVERIFY(instance->inherits("Chipsmith"));

    auto* byId = qobject_cast<ExportInterface*>(instance);
    QVERIFY(byId);
    // qt_metacast answers both the interface's class name and its IID, and both must yield the
    // same pointer as qobject_cast.
    QCOMPARE(static_cast<ExportInterface*>(instance->qt_metacast("ExportInterface")), byId);
    QCOMPARE(static_cast<ExportInterface*>(instance->qt_metacast(PIXARO_EXPORT_INTERFACE_IID)),
             byId);

    // The second interface, by its own id.
    auto* second = qobject_cast<FontWriterInterface*>(instance);
    QVERIFY(second);
    QCOMPARE(
        static_cast<FontWriterInterface*>(instance->qt_metacast(PIXARO_FONT_WRITER_INTERFACE_IID)),
        second);
    QVERIFY(QStringLiteral(PIXARO_FONT_WRITER_INTERFACE_IID).startsWith("org.pixaro.Pixaro."));
    QVERIFY(QStringLiteral(PIXARO_FONT_WRITER_INTERFACE_IID).endsWith("/1.1"));

    QVERIFY(!qobject_cast<OtherInterface*>(instance));
    // An IID that differs only in version must not match, so an instance built for version 1.0 is
    // never taken for 2.0.
    QVERIFY(!instance->qt_metacast("org.pixaro.Pixaro.ExportInterface/2.0"));
}

void TestChipsmith::instanceIsShared()
{
    QObject* first = loader.instance();
    QVERIFY(first);
    QCOMPARE(loader.instance(), first);

    // The library's own entry point keeps the single instance, too.
    QLibrary library(loader.fileName());
    using InstanceFunction = QObject* (*)();
    // qt_plugin_instance is the entry point Qt plug-ins export to hand out their root object.
    // QLibrary on the same file reuses the library the loader already loaded, so both calls must
    // return the loader's object rather than a new one.
    auto entry = reinterpret_cast<InstanceFunction>(library.resolve("qt_plugin_instance"));
    QVERIFY(entry);
    QCOMPARE(entry(), first);
    QCOMPARE(entry(), first);
}

void TestChipsmith::exportName()
{
    ExportInterface* avr = exporter();
    QVERIFY(avr);
    QCOMPARE(avr->exportName(), QStringLiteral("AVR"));
    // Called twice to check that the name does not change between calls.
    QCOMPARE(avr->exportName(), QStringLiteral("AVR"));
}

void TestChipsmith::defaultPath_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("path");
    QTest::newRow("5x7") << "/home/u"
                         << "5x7"
                         << "h"
                         << "/home/u/5x7.h";
    // A known suffix is replaced, not kept: "5x7.pxro" with "h" becomes "/home/u/5x7.h", not
    // "5x7.pxro.h".
    QTest::newRow("saved font") << "/home/u"
                                << "5x7.pxro"
                                << "h"
                                << "/home/u/5x7.h";
    QTest::newRow("BDF") << "/home/u"
                         << "DejaVuSans.ttf"
                         << "bdf"
                         << "/home/u/DejaVuSans.bdf";
    // An empty name falls back to "Unnamed".
    QTest::newRow("empty name") << "/home/u" << QString() << "h"
                                << "/home/u/Unnamed.h";
    // Blanks and non-ASCII letters pass through unchanged, with no escaping.
    QTest::newRow("blank and umlaut") << "/home/u"
                                      << "Große Schrift"
                                      << "h"
                                      << "/home/u/Große Schrift.h";
}

void TestChipsmith::defaultPath()
{
    QFETCH(QString, home);
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, path);
    // defaultPath is static, so it is called without a plug-in instance.
    QCOMPARE(Chipsmith::defaultPath(home, name, extension), path);
}

std::string TestChipsmith::runExport(const Font& font, const std::function<bool(QDialog*)>& options,
                                     const QString& fileName, DialogSeen& seen,
                                     QStringList* reports)
{
    ExportInterface* avr = exporter();
    FontWriterInterface* second = writer();
    // "no exporter" as the returned text makes the caller's next comparison fail with a readable
    // value.
    if (!avr || !second)
        return "no exporter";
    QStringList heard;
    // The reporter captures heard by reference, so it is reset below before heard goes out of
    // scope; a later report would otherwise write into a list that no longer exists.
    second->setExportReporter([&heard](bool ok, const QString& message) {
        heard << (ok ? QStringLiteral("ok: ") : QStringLiteral("failed: ")) + message;
    });

    // The options callback is passed on as given; the file-dialog callback records the dialog's
    // state into seen before answering with fileName, where an empty name cancels.
    ExportDialogAnswer answer(options, [&](QFileDialog* dialog) {
        seen.shown = true;
        seen.title = dialog->windowTitle();
        seen.modal = dialog->isModal();
        seen.hasParent = dialog->parentWidget() != nullptr;
        seen.acceptMode = dialog->acceptMode();
        seen.nameFilters = dialog->nameFilters();
        seen.startFiles = dialog->selectedFiles();
        return fileName;
    });
    // The capture starts once the answers are in place, so only output from exportFont is kept.
    CerrCapture capture;
    avr->exportFont(&font);
    second->setExportReporter({});
    if (reports)
        *reports = heard;
    // text() is evaluated before capture's destructor runs, so the captured text is read before
    // std::cerr gets its buffer back.
    return capture.text();
}

namespace {

bool acceptDefaults(QDialog*)
{
    // Accepts the options dialog with whatever it was opened with.
    return true;
}

} // namespace

void TestChipsmith::exportReportsChosenName_data()
{
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("chosen");
    // The chosen name differs from the suggested one, so the stderr line and the report must
    // follow the answer given in the dialog, not the default.
    QTest::newRow("5x7") << "5x7"
                         << "5x7.h"
                         << "avr-5x7.h";
    QTest::newRow("Latin-1 letters") << "Schrift-ü.pxro"
                                     << "Schrift-ü.h"
                                     << "Schrift-ü.h";
    // Cyrillic letters check that the name survives encoding beyond Latin-1.
    QTest::newRow("beyond Latin-1") << "Шрифт"
                                    << "Шрифт.h"
                                    << "Шрифт 5x7.h";
}

void TestChipsmith::exportReportsChosenName()
{
    QFETCH(QString, fontName);
    QFETCH(QString, suggested);
    QFETCH(QString, chosen);

    const auto font = TestFonts::drawnNewFont();
    font->setName(fontName);
    const QString chosenPath = QDir(QDir::homePath()).filePath(chosen);
    DialogSeen seen;
    QStringList reports;
    const std::string line = runExport(*font, acceptDefaults, chosenPath, seen, &reports);

    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("Export font"));
    QVERIFY(seen.modal);
    QVERIFY(!seen.hasParent);
    QCOMPARE(seen.acceptMode, QFileDialog::AcceptSave);
    QCOMPARE(seen.nameFilters.size(), 1);
    QVERIFY(seen.nameFilters.first().startsWith(QStringLiteral("GFX font header")));
    QVERIFY(seen.nameFilters.first().endsWith(QStringLiteral("(*.h)")));
    // The dialog opens at the home directory joined with '/' to the name that defaultPath would
    // give.
    QCOMPARE(seen.startFiles, QStringList {QDir::homePath() + QLatin1Char('/') + suggested});

    // The name as the file system spells it (UTF-8 here), then one line end.
    QCOMPARE(QByteArray::fromStdString(line), chosenPath.toUtf8() + '\n');
    QVERIFY(QFile::exists(chosenPath));
    QCOMPARE(reports.size(), 1);
    // 202 glyphs is 233 − 32 + 1, the default range; the byte counts that follow depend on the
    // font, so only the ending is checked.
    QVERIFY2(reports.first().startsWith(QStringLiteral("ok: Exported ") + chosenPath +
                                        QStringLiteral(": GFX header, 202 glyphs, codes 32-233, ")),
             qPrintable(reports.first()));
    QVERIFY(reports.first().endsWith(QStringLiteral(" bytes of flash")));
    // Removed so that later checks for an empty home directory hold.
    QFile::remove(chosenPath);
}

void TestChipsmith::exportWritesTheChosenFormat_data()
{
    QTest::addColumn<int>("formatIndex");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    // Index 1 is "pages" and index 2 "bdf", matching the order of formats checked below.
    QTest::newRow("pages, codes 65-66, no spacing")
        << 1 << "font.h" << QByteArray("UnnamedPagesData, 0, 0, 2, 65, 8, 8, 7, 0");
    // The name is given without an extension to check that the BDF export adds one.
    QTest::newRow("BDF, extension added") << 2 << "font" << QByteArray("STARTFONT 2.1\n");
}

void TestChipsmith::exportWritesTheChosenFormat()
{
    QFETCH(int, formatIndex);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);

    const auto font = TestFonts::drawnNewFont();
    DialogSeen seen;
    QStringList offered;
    const auto options = [&](QDialog* dialog) {
        auto* format = dialog->findChild<QComboBox*>(QStringLiteral("formatBox"));
        auto* first = dialog->findChild<QSpinBox*>(QStringLiteral("firstCodeBox"));
        auto* last = dialog->findChild<QSpinBox*>(QStringLiteral("lastCodeBox"));
        auto* spacing = dialog->findChild<QSpinBox*>(QStringLiteral("spacingBox"));
        // A missing widget cancels the dialog, so the test fails on its comparisons instead of
        // dereferencing null.
        if (!format || !first || !last || !spacing)
            return false;
        for (int i = 0; i < format->count(); ++i)
            offered << format->itemData(i).toString();
        // Starts at the defaults: from the space to the last code with ink, one column.
        offered << QString::number(first->value()) << QString::number(last->value())
                << QString::number(spacing->value());
        format->setCurrentIndex(formatIndex);
        // Lowering last first, then raising first, passes through 32-66 and then 65-66, so the
        // range is never reversed on the way.
        last->setValue('B');
        first->setValue('A');
        spacing->setValue(0);
        return true;
    };
    const QString path = QDir(QDir::homePath()).filePath(file);
    const std::string line = runExport(*font, options, path, seen);
    // Item data gives the format ids in order, followed by the defaults first 32, last 233 and
    // spacing 1.
    QCOMPARE(offered, (QStringList {"gfx", "pages", "bdf", "32", "233", "1"}));

    // For BDF the exporter writes "font.bdf" and prints that name; the pages case keeps "font.h"
    // as given.
    const QString written = formatIndex == 2 ? path + QStringLiteral(".bdf") : path;
    QCOMPARE(QString::fromStdString(line), written + QLatin1Char('\n'));
    QFile output(written);
    QVERIFY(output.open(QIODevice::ReadOnly));
    const QByteArray bytes = output.readAll();
    // On failure the whole file is printed to show what was written instead.
    QVERIFY2(bytes.contains(content), bytes.constData());
    output.remove();
}

void TestChipsmith::refusedExportLeavesNoFile()
{
    const auto font = TestFonts::solidFont(50);
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("solid.h"));
    DialogSeen seen;
    QStringList reports;
    const std::string line = runExport(*font, acceptDefaults, path, seen, &reports);
    QCOMPARE(QString::fromStdString(line), path + QLatin1Char('\n'));
    // The whole report is compared: the GFX export is refused once a glyph's offset in the bitmap
    // would exceed 65535, and the message names the glyph and the byte.
    QCOMPARE(reports,
             QStringList {QStringLiteral("failed: Could not export ") + path +
                          QStringLiteral(": glyph 242 (0xF2) would start at byte 65730 of the "
                                         "bitmap, beyond the 16-bit offset limit of GFX (65535)")});
    // Even though the save dialog was answered, no file is created, and the home directory holds
    // no file at all.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(QDir::homePath()).entryList(QDir::Files), QStringList());
}

// "From" 58, then 48 typed into "to": each keystroke leaves "From" as it
// is; the dialog says why it cannot go on and waits, also on Enter, until
// the range is mended.
void TestChipsmith::reversedRangeIsRefusedNotRewritten()
{
    const auto font = TestFonts::drawnNewFont();
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("range.h"));
    QStringList steps;
    const auto options = [&](QDialog* dialog) {
        auto* first = dialog->findChild<QSpinBox*>(QStringLiteral("firstCodeBox"));
        auto* last = dialog->findChild<QSpinBox*>(QStringLiteral("lastCodeBox"));
        auto* message = dialog->findChild<QLabel*>(QStringLiteral("rangeMessage"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!first || !last || !message || !buttons)
            return false;
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        const auto state = [&] {
            steps << QStringLiteral("%1-%2 %3 %4")
                         .arg(first->value())
                         .arg(last->value())
                         .arg(ok->isEnabled() ? QStringLiteral("ok") : QStringLiteral("refused"))
                         .arg(message->isVisible() ? message->text() : QString());
        };
        // Activating the window lets the key clicks reach the focused spin box.
        dialog->activateWindow();
        first->setValue(58);
        last->setFocus();
        // Selecting the text makes the typed digits replace the value instead of being added to
        // it.
        last->selectAll();
        QTest::keyClick(last, Qt::Key_4);
        state();
        QTest::keyClick(last, Qt::Key_8);
        state();
        // Return would normally accept the dialog; with the range still reversed it must be
        // refused, so the dialog stays visible.
        QTest::keyClick(last, Qt::Key_Return);
        steps << (dialog->isVisible() ? QStringLiteral("still open") : QStringLiteral("closed"));
        last->selectAll();
        // Typing "70" over the selection gives 58-70: the button is enabled and the message
        // hidden, so the step ends "ok" followed by an empty message.
        QTest::keyClicks(last, QStringLiteral("70"));
        state();
        return true;
    };
    DialogSeen seen;
    QStringList reports;
    runExport(*font, options, path, seen, &reports);
    const QString refused = QStringLiteral(
        "The first code, 58, is above the last, %1: no code lies between them.");
    QCOMPARE(steps, (QStringList {QStringLiteral("58-4 refused ") + refused.arg(4),
                                  QStringLiteral("58-48 refused ") + refused.arg(48),
                                  QStringLiteral("still open"), QStringLiteral("58-70 ok ")}));
    QCOMPARE(reports.size(), 1);
    // The report uses the mended range.
    QVERIFY2(reports.first().contains(QStringLiteral("codes 58-70")), qPrintable(reports.first()));
    QVERIFY(QFile::remove(path));
}

void TestChipsmith::exportCancelledWritesEmptyLine_data()
{
    QTest::addColumn<bool>("atOptions");
    QTest::newRow("options dialog") << true;
    QTest::newRow("save dialog") << false;
}

void TestChipsmith::exportCancelledWritesEmptyLine()
{
    QFETCH(bool, atOptions);
    const auto font = TestFonts::drawnNewFont();
    font->setName(QStringLiteral("5x7"));
    DialogSeen seen;
    QStringList reports;
    const std::string line = runExport(
        *font, [atOptions](QDialog*) { return !atOptions; }, QString(), seen, &reports);

    QCOMPARE(seen.shown, !atOptions);
    if (!atOptions)
        QCOMPARE(seen.startFiles, QStringList {QDir::homePath() + QStringLiteral("/5x7.h")});
    // Both cancellations print exactly one empty line, send no report and leave the home directory
    // empty.
    QCOMPARE(line, std::string("\n"));
    QVERIFY(reports.isEmpty());
    QCOMPARE(QDir(QDir::homePath()).entryList(QDir::Files), QStringList());
}

// The choices given start the next dialog only; what the user accepts there
// is given back, codes left at the font's own range as -1.
void TestChipsmith::choicesHoldForOneExport()
{
    const auto font = TestFonts::drawnNewFont();
    ExportChoices given;
    given.format = QStringLiteral("pages");
    given.options.firstCode = 'A';
    given.options.lastCode = 'g';
    given.options.letterSpacing = 0;
    // 256 * 1024 is 262144, the value expected in flashBox next to the chip "ATmega2560 (256 KB)".
    given.options.flashLimit = 256 * 1024;
    // Set before the dialog opens, so that dialog starts from these choices.
    writer()->setExportChoices(given);

    // Shown, and cancelled: nothing changes.
    QStringList shown;
    // The callback reads each widget and returns false, cancelling the export after looking.
    const auto look = [&shown](QDialog* dialog) {
        shown
            << dialog->findChild<QComboBox*>(QStringLiteral("formatBox"))->currentData().toString();
        for (const char* name : {"firstCodeBox", "lastCodeBox", "spacingBox", "flashBox"})
            shown << QString::number(dialog->findChild<QSpinBox*>(QLatin1String(name))->value());
        shown << dialog->findChild<QComboBox*>(QStringLiteral("chipBox"))->currentText();
        shown << dialog->findChild<QLabel*>(QStringLiteral("costLabel"))->text();
        return false;
    };
    DialogSeen seen;
    runExport(*font, look, QString(), seen);
    // Codes 65-103 in two pages ('_' and 'g' reach three rows below): 38
    // glyphs of 8 columns and 'g' of 5, a width and an offset each, the record.
    QCOMPARE(
        shown,
        (QStringList {"pages", "65", "103", "0", "262144", "ATmega2560 (256 KB)",
                      QStringLiteral("%1 bytes of flash").arg(38 * 8 * 2 + 5 * 2 + 3 * 39 + 13)}));
    // A cancelled dialog leaves the stored choices equal to the ones given.
    QVERIFY(writer()->exportChoices() == given);

    // The next dialog starts from the defaults; accepted with another
    // format and the font's own codes, those are the choices.
    shown.clear();
    // Accepts with BDF and spacing 2; the empty file name then cancels the save dialog, yet the
    // accepted options are still stored as the choices, as checked below.
    const auto gfx = [&](QDialog* dialog) {
        look(dialog);
        auto* format = dialog->findChild<QComboBox*>(QStringLiteral("formatBox"));
        format->setCurrentIndex(format->findData(QStringLiteral("bdf")));
        dialog->findChild<QSpinBox*>(QStringLiteral("spacingBox"))->setValue(2);
        return true;
    };
    runExport(*font, gfx, QString(), seen);
    // Only the first six entries are compared, since the cost label depends on the format and
    // range.
    QCOMPARE(shown.mid(0, 6),
             (QStringList {"gfx", "32", "233", "1", "32768", "ATmega328P (32 KB)"}));
    const ExportChoices accepted = writer()->exportChoices();
    QCOMPARE(accepted.format, QStringLiteral("bdf"));
    // Codes left untouched come back as -1, meaning the font's own range.
    QCOMPARE(accepted.options.firstCode, -1);
    QCOMPARE(accepted.options.lastCode, -1);
    QCOMPARE(accepted.options.letterSpacing, 2);
    // The default limit of 32768 bytes matches the 32 KB chip shown.
    QCOMPARE(accepted.options.flashLimit, qint64(32768));
}

void TestChipsmith::writesWithoutDialogs()
{
    FontWriterInterface* second = writer();
    QVERIFY(second);
    QStringList names;
    for (const ExportFormat& format : second->formats())
        names << format.name + QLatin1Char('.') + format.extension;
    // Formats come in a fixed order, each with its file extension.
    QCOMPARE(names, (QStringList {"gfx.h", "pages.h", "bdf.bdf"}));

    const auto font = TestFonts::drawnNewFont();
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("direct.h"));
    ExportOptions options;
    options.identifier = QStringLiteral("direct");
    // writeFont skips the dialogs; its result carries the sizes of the file and of the flash data.
    const ExportResult result = second->writeFont(*font, path, QStringLiteral("gfx"), options);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // fileBytes must equal the size on disk.
    QCOMPARE(QFileInfo(path).size(), result.fileBytes);
    QVERIFY(result.flashBytes > 0);
    QFile::remove(path);

    // An unknown format returns an error naming it and creates no file.
    const ExportResult unknown = second->writeFont(*font, path, QStringLiteral("png"), options);
    QVERIFY(unknown.error.startsWith(QStringLiteral("there is no export format \"png\"")));
    QVERIFY(!QFile::exists(path));
}

// A plug-in copied without the library of its dialogs beside it: an export
// from the window says why it cannot ask, as a cancelled one writes an
// empty line, and writes nothing; writing without dialogs still works.
void TestChipsmith::exportWithoutItsDialogsSaysSo()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("libChipsmith.so"));
    // The copy sits in a folder without libChipsmithDialogs.so beside it.
    QVERIFY(QFile::copy(loader.fileName(), copy));
    QPluginLoader alone(copy);
    QObject* instance = alone.instance();
    QVERIFY2(instance, qPrintable(alone.errorString()));
    // A different file path means a separate library load and so a separate instance from the
    // shared one.
    QVERIFY(instance != loader.instance());
    auto* avr = qobject_cast<ExportInterface*>(instance);
    auto* second = qobject_cast<FontWriterInterface*>(instance);
    QVERIFY(avr && second);

    QStringList heard;
    second->setExportReporter([&heard](bool ok, const QString& message) {
        heard << (ok ? QStringLiteral("ok: ") : QStringLiteral("failed: ")) + message;
    });
    const auto font = TestFonts::drawnNewFont();
    std::string line;
    {
        CerrCapture capture;
        // No ExportDialogAnswer is installed; the export must fail before asking anything, with a
        // report that names the missing library.
        avr->exportFont(font.get());
        line = capture.text();
    }
    QCOMPARE(line, std::string("\n"));
    QCOMPARE(heard.size(), 1);
    QVERIFY2(heard.first().startsWith(QStringLiteral("failed: Could not export: ")),
             qPrintable(heard.first()));
    QVERIFY2(heard.first().contains(QStringLiteral("libChipsmithDialogs.so")),
             qPrintable(heard.first()));
    // The failed export leaves the home directory empty.
    QCOMPARE(QDir(QDir::homePath()).entryList(QDir::Files), QStringList());

    const QString path = folder.filePath(QStringLiteral("direct.bdf"));
    // Writing without dialogs still works in the copy.
    QVERIFY(second->writeFont(*font, path, QStringLiteral("bdf"), ExportOptions()).ok());
    QVERIFY(QFile::exists(path));
    // The copy's instance is deleted before QTemporaryDir removes the folder at the end of scope.
    delete instance;
}

// The plug-in and its dialogs read fonts through their declarations: no
// code of Font or Glyph is in them, and the link left no symbol open.
void TestChipsmith::linksNoModelCode_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("ownSymbol");
    // The dialogs library is expected in the same directory as the plug-in.
    const QString folder = QFileInfo(QStringLiteral(PIXARO_CHIPSMITH_PATH)).absolutePath();
    QTest::newRow("plug-in") << QStringLiteral(PIXARO_CHIPSMITH_PATH)
                             << QStringLiteral("FontExporter::");
    QTest::newRow("its dialogs") << folder + QStringLiteral("/libChipsmithDialogs.so")
                                 << QStringLiteral("ExportOptionsDialog::");
}

void TestChipsmith::linksNoModelCode()
{
    QFETCH(QString, file);
    QFETCH(QString, ownSymbol);
    QProcess nm;
    // nm -C demangles the names, so class-qualified symbols such as "Font::" appear as text.
    nm.start(QStringLiteral("nm"), {QStringLiteral("-C"), file});
    QVERIFY(nm.waitForFinished(30000));
    // The check on ownSymbol below ensures the symbols of this file were really listed, so empty
    // output cannot pass.
    QCOMPARE(nm.exitCode(), 0);
    const QString symbols = QString::fromLocal8Bit(nm.readAllStandardOutput());
    QVERIFY(symbols.contains(ownSymbol));
    // Requiring a space or colon before the name matches "Font::name" or "ns::Glyph::", but not
    // "FontExporter::" or a name that only ends in Font, such as "XFont::".
    static const QRegularExpression model(QStringLiteral("[ :](Font|Glyph)::"));
    const QRegularExpressionMatch found = model.match(symbols);
    QVERIFY2(!found.hasMatch(), qPrintable(found.captured(0)));
}

// Writing a font, as the converter does, loads no widget library: the
// plug-in needs Qt's core library alone, and its dialogs the rest.
void TestChipsmith::needsNoWidgetLibrary()
{
    const auto needed = [](const QString& file) {
        QProcess readelf;
        readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), file});
        // On failure the list holds a single marker, so the checks that follow fail and print it.
        if (!readelf.waitForFinished(30000) || readelf.exitCode() != 0)
            return QStringList {QStringLiteral("readelf failed")};
        QStringList libraries;
        // readelf -d prints each dependency as a "(NEEDED)" row with the library name in brackets,
        // e.g. "[libQt6Core.so.6]"; the capture takes the text inside them.
        static const QRegularExpression entry(QStringLiteral("\\(NEEDED\\).*\\[(.*)\\]"));
        for (const QString& row :
             QString::fromLocal8Bit(readelf.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = entry.match(row);
            if (match.hasMatch())
                libraries << match.captured(1);
        }
        return libraries;
    };
    const QStringList plugin = needed(loader.fileName());
    QVERIFY2(plugin.contains(QStringLiteral("libQt6Core.so.6")), qPrintable(plugin.join(' ')));
    // A prefix test excludes libQt6Gui and libQt6Widgets whatever their version suffix.
    for (const QString& library : plugin)
        QVERIFY2(!library.startsWith(QStringLiteral("libQt6Gui")) &&
                     !library.startsWith(QStringLiteral("libQt6Widgets")),
                 qPrintable(library));
    const QStringList dialogs = needed(QFileInfo(loader.fileName()).absolutePath() +
                                       QStringLiteral("/libChipsmithDialogs.so"));
    // Widgets are expected to come in only through the dialogs library.
    QVERIFY2(dialogs.contains(QStringLiteral("libQt6Widgets.so.6")), qPrintable(dialogs.join(' ')));
}

// Runs last: the library makes a fresh instance once its own one is gone.
void TestChipsmith::deletedInstanceIsRecreated()
{
    // QPointer becomes null once its object is deleted, which confirms below that the delete
    // reached the shared instance.
    QPointer<QObject> first = loader.instance();
    QVERIFY(first);
    delete first.data();
    QVERIFY(first.isNull());

    // The loader hands out a fresh object, which works as before and is again shared.
    QObject* second = loader.instance();
    QVERIFY(second);
    auto* avr = qobject_cast<ExportInterface*>(second);
    QVERIFY(avr);
    QCOMPARE(avr->exportName(), QStringLiteral("AVR"));
    QCOMPARE(loader.instance(), second);
}

// QTEST_MAIN calls initMain, creates the application object and runs the slots in declaration
// order.
QTEST_MAIN(TestChipsmith)
#include "tst_chipsmith.moc"
