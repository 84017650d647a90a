// Import... through the real main window: Ctrl+I, the dialog worked with keys
// and clicks, the font that comes of it and the status bar's report.
#include "DialogAnswer.h"
#include "FileDialogAnswer.h"
#include "GlyphPicture.h"
#include "app/EditorSettings.h"
#include "app/ImportDialog.h"
#include "app/MainWindow.h"
#include "io/FreetypeFontLoader.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/FontListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Debian's fonts-dejavu-core.
const QString DejaVuSansMono =
    QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
const QString DejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// What the user does in the dialog; -1 leaves a spin box as it is.
struct Choices
{
    QString file;
    int pixelHeight = -1;
    int firstCode = -1;
    int lastCode = -1;
    bool keepMetrics = true;
};

// As a user types into a field: all of it selected, then the new text.
void typeInto(QWidget* field, const QString& text)
{
    // Ctrl+A selects the whole text first, so the keys replace it; without it, typing 29 into a
    // spin box that shows 16 would give 1629.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// Finds a widget by its object name and stops the whole run with qFatal when none exists, so a
// renamed widget fails loudly instead of being dereferenced as null.
template<typename T>
T* child(QWidget* parent, const char* name)
{
    auto* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

// The Ok button of the box named "buttons"; tests read whether it is enabled and click it to
// accept.
QPushButton* okButton(ImportDialog* dialog)
{
    return child<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok);
}

// Fills the fields in a fixed order, file first and Ok last, so the dialog sees every choice
// before it is accepted.
void choose(ImportDialog* dialog, const Choices& choices)
{
    typeInto(child<QLineEdit>(dialog, "fileEdit"), choices.file);
    // A height is typed only when above zero, but codes from zero up, so a first code of 0 can be
    // chosen while a height of 0 leaves the spin box alone.
    if (choices.pixelHeight > 0)
        typeInto(child<QSpinBox>(dialog, "heightSpinBox"), QString::number(choices.pixelHeight));
    if (choices.firstCode >= 0)
        typeInto(child<QSpinBox>(dialog, "firstCodeSpinBox"), QString::number(choices.firstCode));
    if (choices.lastCode >= 0)
        typeInto(child<QSpinBox>(dialog, "lastCodeSpinBox"), QString::number(choices.lastCode));
    auto* keepMetrics = child<QCheckBox>(dialog, "keepMetricsCheckBox");
    // Space toggles the box, so it is pressed only when the state differs; pressing it
    // unconditionally would flip a box that already matches.
    if (keepMetrics->isChecked() != choices.keepMetrics)
        QTest::keyClick(keepMetrics, Qt::Key_Space);
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
}

// The rows holding ink, from the top: first and last, or -1 for a blank glyph.
int lowestInkRow(const Glyph& glyph)
{
    // Scans rows from the bottom and returns the first row with any set bit. For a 19-row glyph
    // with ink on rows 3 to 14, it returns 14.
    for (int y = glyph.size.height() - 1; y >= 0; --y) {
        for (int x = 0; x < glyph.size.width(); ++x) {
            if (glyph.isBitSet(x, y))
                return y;
        }
    }
    return -1;
}

// A glyph is blank when no bit in it is set.
bool isBlank(const Glyph& glyph)
{
    return lowestInkRow(glyph) < 0;
}

// A header line plus the glyph's picture. It serves both as a failure message and as text to
// compare two glyphs, so a mismatch shows both bitmaps.
QString describe(const Glyph& glyph)
{
    return QStringLiteral("code %1, %2 x %3, baseline %4\n")
               .arg(glyph.code)
               .arg(glyph.size.width())
               .arg(glyph.size.height())
               .arg(glyph.baseline) +
        picture(glyph);
}

// A failing QVERIFY here returns only from this helper; the failure is recorded, but the calling
// test goes on.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// Yields an empty array when the file cannot be opened, so the contains() checks that follow fail
// instead of crashing.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Every test builds its own window with makeWindow. init clears the remembered import choices and
// cleanup destroys the window, so no test sees another's state.
class TestImportDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void monospaceWithMetrics_data();
    void monospaceWithMetrics();
    void withoutMetricsGlyphsAreInkBoxes_data();
    void withoutMetricsGlyphsAreInkBoxes();
    void codeRange();
    void defaultsAndBrowse();
    void cancelChangesNothing();
    void failedImportKeepsFont_data();
    void failedImportKeepsFont();
    void importsBdf();
    void heightOfTheDigits_data();
    void heightOfTheDigits();
    void choicesSurviveARestart();

private:
    // Creates, shows and activates a fresh main window and waits until it is active, so keyboard
    // shortcuts reach it.
    void makeWindow();
    // Runs Import with Ctrl+I and lets `work` answer the dialog. Returns the
    // font the window announced, or an empty pointer when it announced none.
    boost::shared_ptr<Font> import(const std::function<void(ImportDialog*)>& work);
    // Wraps choose(); the reference capture is sound because the dialog is answered before the
    // call returns.
    boost::shared_ptr<Font> import(const Choices& choices);
    QString label(const char* name) const;

    // Stands in for HOME during the whole run and holds the files the tests write; it is removed
    // with the test object.
    QTemporaryDir home;
    // Held by pointer so a test can destroy the window and build a new one, as
    // choicesSurviveARestart does.
    std::unique_ptr<MainWindow> window;
};

void TestImportDialog::initTestCase()
{
    // Settings go to a folder of the tests' own, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    // Makes Browse... open a Qt-drawn QFileDialog that FileDialogAnswer can reach, instead of a
    // native dialog.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    // A failure in initTestCase skips every test, since most of them read this font. DejaVuSans,
    // used by heightOfTheDigits, is not checked here.
    if (!QFile::exists(DejaVuSansMono))
        QFAIL("DejaVuSansMono.ttf is missing: install the Debian package fonts-dejavu-core");
}

// Each test starts from the dialog's own defaults.
void TestImportDialog::init()
{
    // Removes the whole "import" group from the stored settings.
    EditorSettings::open().remove(QStringLiteral("import"));
}

void TestImportDialog::cleanup()
{
    // Closes and deletes the window after every test, passed or failed.
    window.reset();
}

void TestImportDialog::makeWindow()
{
    // Both paths point into the temporary folder at files no test creates, so the window starts
    // without the default font and the plugin.
    MainWindow::Paths paths;
    paths.defaultFont = home.filePath(QStringLiteral("no-default-font.pxro"));
    paths.plugin = home.filePath(QStringLiteral("no-plugin/libChipsmith.so"));
    window = std::make_unique<MainWindow>(paths);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

QString TestImportDialog::label(const char* name) const
{
    // Reads the text of a QLabel found on the main window by its object name.
    return child<QLabel>(window.get(), name)->text();
}

boost::shared_ptr<Font> TestImportDialog::import(const std::function<void(ImportDialog*)>& work)
{
    // The spy must exist before Ctrl+I, or the emission that carries the imported font would be
    // missed.
    QSignalSpy announced(window.get(), &MainWindow::fontLoaded);
    DialogAnswer<ImportDialog> answer(work);
    QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier);
    // QVERIFY returns from the enclosing function, and this one must return a pointer; inside a
    // void lambda it only leaves the lambda, the failure stays recorded and import goes on.
    [&] { QVERIFY2(answer.answered, "Ctrl+I showed no import dialog"); }();
    // One import announces at most one font; a second emission would mean the window loaded twice.
    [&] { QVERIFY(announced.count() <= 1); }();
    // No emission happens both for a cancelled dialog and for a failed import.
    if (announced.isEmpty())
        return {};
    // The font is the first argument of the first and only emission.
    return announced.at(0).at(0).value<boost::shared_ptr<Font>>();
}

boost::shared_ptr<Font> TestImportDialog::import(const Choices& choices)
{
    return import([&](ImportDialog* dialog) { choose(dialog, choices); });
}

void TestImportDialog::monospaceWithMetrics_data()
{
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<int>("baseline");

    // DejaVu Sans Mono: an advance of 0.602 em, ascender 0.928 em and
    // descender 0.236 em, rounded by FreeType's hinting.
    QTest::newRow("12 px") << 12 << QSize(7, 15) << 12;
    // Worked for 16 px: 0.602 × 16 = 9.6 gives an advance of 10; 0.928 × 16 = 14.8 gives baseline
    // 15; 0.236 × 16 = 3.8 gives 4 rows below it; 15 + 4 = 19. For 12 px the ascender of 11.1
    // comes out as 12, the descender of 2.8 as 3, and 12 + 3 = 15.
    QTest::newRow("16 px") << 16 << QSize(10, 19) << 15;
}

void TestImportDialog::monospaceWithMetrics()
{
    QFETCH(int, pixelHeight);
    QFETCH(QSize, cell);
    QFETCH(int, baseline);

    makeWindow();
    Choices choices;
    choices.file = DejaVuSansMono;
    choices.pixelHeight = pixelHeight;
    const auto font = import(choices);
    QVERIFY(font);
    // The default range 0 to 255 gives one glyph for each of the 256 codes.
    QCOMPARE(font->glyphs.size(), std::size_t(256));

    // A monospace font stays monospace: every printable ASCII glyph, the
    // space and the digits among them, advances by one cell on one baseline.
    // A glyph whose ink hangs past the cell is wider, its advance kept.
    for (int code = 32; code < 127; ++code) {
        // Checks in one go: advance equal to the cell width, height equal to the cell height,
        // width never below the cell, offset never positive, and a common baseline.
        const Glyph* glyph = font->getGlyph(code);
        QVERIFY2(glyph->advance() == cell.width() && glyph->size.height() == cell.height() &&
                     glyph->size.width() >= cell.width() && glyph->offset() <= 0 &&
                     glyph->baseline == quint32(baseline),
                 qPrintable(describe(*glyph)));
    }
    // Digits fit the cell exactly, with no overhang.
    for (char digit = '0'; digit <= '9'; ++digit)
        QCOMPARE(font->getGlyph(digit)->size, cell);
    QVERIFY(isBlank(*font->getGlyph(' ')));
    for (char digit = '0'; digit <= '9'; ++digit)
        QVERIFY2(!isBlank(*font->getGlyph(digit)), qPrintable(describe(*font->getGlyph(digit))));

    // "a" sits on the baseline; "g" descends below it.
    const Glyph* a = font->getGlyph('a');
    const Glyph* g = font->getGlyph('g');
    // The baseline is counted in rows from the top, so row baseline − 1 is the last row above it;
    // at 16 px, "a" ends on row 14.
    QCOMPARE(lowestInkRow(*a), baseline - 1);
    // At 16 px, "g" must reach at least row 16.
    QVERIFY2(lowestInkRow(*g) >= baseline + 1, qPrintable(describe(*g)));
    // "-" and "." keep their height above the baseline instead of dropping.
    QCOMPARE(lowestInkRow(*font->getGlyph('.')), baseline - 1);
    // The dash's ink ends at least three rows above the baseline.
    QVERIFY(lowestInkRow(*font->getGlyph('-')) < baseline - 2);

    // Codes without a character are blank cells, not the missing-glyph box.
    for (int code : {0, 10, 31, 127, 159}) {
        const Glyph* glyph = font->getGlyph(code);
        QVERIFY2(glyph->size == cell && isBlank(*glyph), qPrintable(describe(*glyph)));
    }

    // 191 is the 95 printable codes 32 to 126 plus the 96 codes 160 to 255.
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Imported %1: 191 of 256 codes had characters")
                 .arg(QDir::toNativeSeparators(DejaVuSansMono)));
    QCOMPARE(font->name, QStringLiteral("DejaVuSansMono"));
    // A freshly imported font starts out not marked as changed.
    QVERIFY(!font->changed);
    QCOMPARE(label("fontLabel"), QStringLiteral("Currently editing: <b>DejaVuSansMono</b> "));
    // The list shows one entry per glyph, all 256.
    QCOMPARE(window->findChild<FontListView*>()->count(), 256);
}

void TestImportDialog::withoutMetricsGlyphsAreInkBoxes_data()
{
    QTest::addColumn<int>("pixelHeight");
    QTest::newRow("12 px") << 12;
    QTest::newRow("16 px") << 16;
}

// Unchecked, the glyphs are what Open has always made: each rendering's ink box.
void TestImportDialog::withoutMetricsGlyphsAreInkBoxes()
{
    QFETCH(int, pixelHeight);

    makeWindow();
    Choices choices;
    choices.file = DejaVuSansMono;
    choices.pixelHeight = pixelHeight;
    choices.keepMetrics = false;
    const auto font = import(choices);
    QVERIFY(font);

    // The same file loaded straight through FreetypeFontLoader is the reference, so an import with
    // the box unchecked must match it glyph for glyph.
    const auto inkBoxes = FreetypeFontLoader().load(DejaVuSansMono, QSize(0, pixelHeight));
    QCOMPARE(font->glyphs.size(), inkBoxes->glyphs.size());
    // Comparing through describe() checks code, size, baseline and bitmap together, and prints
    // both glyphs on a mismatch.
    for (const auto& [code, glyph] : inkBoxes->glyphs)
        QCOMPARE(describe(*font->getGlyph(code)), describe(*glyph));
    // Cut to the ink: "1" is narrower than "0", the space is one pixel.
    QVERIFY(font->getGlyph('1')->size.width() < font->getGlyph('0')->size.width());
    // The space has no ink, yet it is stored as a single pixel.
    QCOMPARE(font->getGlyph(' ')->size, QSize(1, 1));
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Imported %1: 191 of 256 codes had characters")
                 .arg(QDir::toNativeSeparators(DejaVuSansMono)));
}

void TestImportDialog::codeRange()
{
    makeWindow();
    Choices choices;
    choices.file = DejaVuSansMono;
    // 48 to 57 are the codes of the digits 0 to 9.
    choices.firstCode = 48;
    choices.lastCode = 57;
    const auto font = import(choices);
    QVERIFY(font);
    const QSize cell = font->getGlyph('0')->size;
    // The height is left at its default of 16, so the cell is the 10 x 19 of the 16 px row above.
    QCOMPARE(cell, QSize(10, 19));
    // Codes outside the range still exist, at the cell size, but are blank.
    for (int code = 0; code < 256; ++code) {
        const Glyph* glyph = font->getGlyph(code);
        QCOMPARE(glyph->size, cell);
        QVERIFY2(isBlank(*glyph) == (code < 48 || code > 57), qPrintable(describe(*glyph)));
    }
    // The count covers the chosen range only: 10 of 10, against 191 of 256 for the full range.
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Imported %1: 10 of 10 codes had characters")
                 .arg(QDir::toNativeSeparators(DejaVuSansMono)));
}

// The dialog opens with the usual choices, and Browse... fills in the file.
void TestImportDialog::defaultsAndBrowse()
{
    makeWindow();
    bool browsed = false;
    const auto font = import([&](ImportDialog* dialog) {
        QCOMPARE(child<QSpinBox>(dialog, "heightSpinBox")->value(), 16);
        QCOMPARE(child<QSpinBox>(dialog, "firstCodeSpinBox")->value(), 0);
        QCOMPARE(child<QSpinBox>(dialog, "lastCodeSpinBox")->value(), 255);
        auto* keepMetrics = child<QCheckBox>(dialog, "keepMetricsCheckBox");
        QVERIFY(keepMetrics->isChecked());
        QCOMPARE(keepMetrics->text(), QStringLiteral("Keep the font's metrics"));
        // Nothing to import yet.
        QVERIFY(!okButton(dialog)->isEnabled());

        // Stands in for the user picking DejaVuSansMono in the file dialog.
        FileDialogAnswer answer([&](QFileDialog*) { return DejaVuSansMono; });
        QTest::mouseClick(child<QPushButton>(dialog, "browseButton"), Qt::LeftButton);
        QVERIFY(answer.answered);
        browsed = true;
        // The field shows the path with the platform's separators.
        QCOMPARE(child<QLineEdit>(dialog, "fileEdit")->text(),
                 QDir::toNativeSeparators(DejaVuSansMono));
        QVERIFY(okButton(dialog)->isEnabled());
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    // A failing QCOMPARE leaves the lambda early; browsed is set only when the lambda gets past
    // Browse..., which this checks.
    QVERIFY(browsed);
    QVERIFY(font);
    // Default height 16 with metrics kept gives the 10 x 19 cell.
    QCOMPARE(font->getGlyph('0')->size, QSize(10, 19));
}

void TestImportDialog::cancelChangesNothing()
{
    makeWindow();
    // Taken before the dialog opens so it can be compared after cancelling.
    const QString fontLabel = label("fontLabel");
    const QString message = window->statusBar()->currentMessage();
    const auto font = import([](ImportDialog* dialog) {
        typeInto(child<QLineEdit>(dialog, "fileEdit"), DejaVuSansMono);
        // Escape rejects the dialog even with a file filled in.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
    });
    // Cancelling emits no fontLoaded.
    QVERIFY(!font);
    QCOMPARE(label("fontLabel"), fontLabel);
    QCOMPARE(window->statusBar()->currentMessage(), message);
}

void TestImportDialog::failedImportKeepsFont_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message"); // %1: the file's path

    QTest::newRow("text file")
        << QStringLiteral("notes.txt") << QByteArray("twelve o'clock\n")
        << QStringLiteral("%1 is not a font Pixaro reads: not a Pixaro font, BDF, PCF, PSF, "
                          "Unifont .hex, GFX or C font header, nor an outline font FreeType opens");
    QTest::newRow("BDF glyph too large")
        << QStringLiteral("large.bdf")
        << QByteArray("STARTFONT 2.1\nFONT large\nSIZE 16 75 75\nFONTBOUNDINGBOX 300 2 0 0\n"
                      "CHARS 1\nSTARTCHAR A\nENCODING 65\nDWIDTH 300 0\nBBX 2 2 0 0\nBITMAP\n"
                      "C0\nC0\nENDCHAR\nENDFONT\n")
        << QStringLiteral("Could not import %1: glyph 65 \"A\" (line 6) would be 300 x 2 pixels, "
                          "more than the 255 x 255 a glyph holds");
    // An empty file name means nothing is written, so the import looks for a file that does not
    // exist.
    QTest::newRow("missing file") << QString() << QByteArray()
                                  << QStringLiteral("Could not import %1: the file does not exist");
}

void TestImportDialog::failedImportKeepsFont()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    // missing.ttf is never created; it is replaced when the row names a file to write.
    QString path = home.filePath(QStringLiteral("missing.ttf"));
    if (!fileName.isEmpty()) {
        path = home.filePath(fileName);
        writeFile(path, content);
    }
    makeWindow();
    const QString fontLabel = label("fontLabel");
    Choices choices;
    choices.file = path;
    // A failed import announces no font, so import() returns an empty pointer.
    QVERIFY(!import(choices));
    QCOMPARE(label("fontLabel"), fontLabel);
    // The message's %1 is filled with the path in native separators.
    QCOMPARE(window->statusBar()->currentMessage(), message.arg(QDir::toNativeSeparators(path)));
}

// A BDF file imports with its own metrics; the dialog's choices are for outline fonts.
void TestImportDialog::importsBdf()
{
    const QString path = home.filePath(QStringLiteral("clock.bdf"));
    // Glyph "1" is 2 x 5 with an x offset of 1 and an advance of 4; each 40 row reads .# and each
    // C0 row reads ##. The colon is 1 x 4 with an advance of 2.
    writeFile(path,
              "STARTFONT 2.1\nFONT clock\nSIZE 8 75 75\nFONTBOUNDINGBOX 4 6 0 -1\n"
              "CHARS 2\nSTARTCHAR one\nENCODING 49\nDWIDTH 4 0\nBBX 2 5 1 0\nBITMAP\n"
              "40\nC0\n40\n40\nC0\nENDCHAR\nSTARTCHAR colon\nENCODING 58\nDWIDTH 2 0\n"
              "BBX 1 4 0 0\nBITMAP\n80\n00\n00\n80\nENDCHAR\nENDFONT\n");
    makeWindow();
    Choices choices;
    choices.file = path;
    // A height of 30 is asked for, yet the result below keeps the file's own 5-row glyph, so it is
    // ignored for BDF.
    choices.pixelHeight = 30;
    const auto font = import(choices);
    QVERIFY(font);
    // The 2-wide rows shifted right by 1 in a 4-pixel advance give "..#." and ".##."; the height
    // is the glyph's 5 rows, not the bounding box's 6, and a y offset of 0 puts the baseline under
    // row 4.
    QCOMPARE(describe(*font->getGlyph('1')),
             QStringLiteral("code 49, 4 x 5, baseline 5\n"
                            "..#.\n"
                            ".##.\n"
                            "..#.\n"
                            "..#.\n"
                            ".##.\n"));
    QCOMPARE(font->getGlyph(':')->size, QSize(2, 4));
    // Only codes 49 and 58 have characters, out of the default 256.
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Imported %1: 2 of 256 codes had characters")
                 .arg(QDir::toNativeSeparators(path)));
    QCOMPARE(font->name, QStringLiteral("clock"));
}

void TestImportDialog::heightOfTheDigits_data()
{
    // The measure's text as the combo box shows it; "named" is the word the status message uses.
    QTest::addColumn<QString>("measure"); // as the list shows it
    QTest::addColumn<QString>("characters");
    QTest::addColumn<QString>("named");

    QTest::newRow("digits") << QStringLiteral("height of the digits")
                            << QStringLiteral("0123456789") << QStringLiteral("digits");
    QTest::newRow("capitals") << QStringLiteral("height of capitals") << QStringLiteral("EFHILT")
                              << QStringLiteral("capitals");
}

// A clock maker asks for digits 29 pixels tall: the size is found for it, and
// the status bar says which it took.
void TestImportDialog::heightOfTheDigits()
{
    QFETCH(QString, measure);
    QFETCH(QString, characters);
    QFETCH(QString, named);

    makeWindow();
    const auto font = import([&](ImportDialog* dialog) {
        typeInto(child<QLineEdit>(dialog, "fileEdit"), DejaVuSans);
        typeInto(child<QSpinBox>(dialog, "heightSpinBox"), QStringLiteral("29"));
        auto* measures = child<QComboBox>(dialog, "measureComboBox");
        // A new dialog starts on "pixel size".
        QCOMPARE(measures->currentText(), QStringLiteral("pixel size"));
        // Down the list with the keys, as a user without a mouse does.
        while (measures->currentText() != measure &&
               measures->currentIndex() < measures->count() - 1)
            QTest::keyClick(measures, Qt::Key_Down);
        QCOMPARE(measures->currentText(), measure);
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    QVERIFY(font);
    // Tracked in rows above the baseline across all the listed characters; −1 means nothing seen
    // yet.
    int top = -1;
    int bottom = -1;
    for (const QChar c : characters) {
        const Glyph* glyph = font->getGlyph(uchar(c.toLatin1()));
        for (int y = 0; y < glyph->size.height(); ++y) {
            for (int x = 0; x < glyph->size.width(); ++x) {
                if (!glyph->isBitSet(x, y))
                    continue;
                // Rows above the baseline, so that glyphs compare.
                const int up = int(glyph->baseline) - y;
                top = top < 0 ? up : qMax(top, up);
                bottom = bottom < 0 ? up : qMin(bottom, up);
            }
        }
    }
    // Inclusive span: top 28 and bottom 0 give 29 rows.
    QCOMPARE(top - bottom + 1, 29);
    const QString message = window->statusBar()->currentMessage();
    // The path is escaped because its dots would otherwise match any character; (\d+) captures the
    // pixel size that was chosen.
    const QString expected =
        QStringLiteral("Imported %1 at pixel size (\\d+), the %2 29 pixels "
                       "tall: 191 of 256 codes had characters")
            .arg(QRegularExpression::escape(QDir::toNativeSeparators(DejaVuSans)), named);
    const QRegularExpressionMatch match =
        QRegularExpression(QRegularExpression::anchoredPattern(expected)).match(message);
    QVERIFY2(match.hasMatch(), qPrintable(message));
    // Digits and capitals are shorter than the pixel size, so reaching 29 rows needs a size above
    // 29.
    QVERIFY(match.captured(1).toInt() > 29);
}

// The last accepted choices and the folder of the file come back in the next
// dialog, also after the window (and its settings object) is gone; a
// cancelled dialog leaves them as they were.
void TestImportDialog::choicesSurviveARestart()
{
    // A folder apart from home, so the remembered folder can be told from any other.
    QTemporaryDir fonts;
    QVERIFY(fonts.isValid());
    const QString bdf = fonts.filePath(QStringLiteral("clock.bdf"));
    // A one-glyph BDF that imports without error.
    writeFile(bdf,
              "STARTFONT 2.1\nFONT clock\nSIZE 8 75 75\nFONTBOUNDINGBOX 1 1 0 0\nCHARS 1\n"
              "STARTCHAR one\nENCODING 49\nDWIDTH 1 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"
              "ENDFONT\n");
    makeWindow();
    QVERIFY(import([&](ImportDialog* dialog) {
        typeInto(child<QLineEdit>(dialog, "fileEdit"), bdf);
        typeInto(child<QSpinBox>(dialog, "heightSpinBox"), QStringLiteral("21"));
        auto* measures = child<QComboBox>(dialog, "measureComboBox");
        // Picked by index here, not with keys, since only the stored value matters.
        measures->setCurrentIndex(measures->findText(QStringLiteral("height of capitals")));
        typeInto(child<QSpinBox>(dialog, "lastCodeSpinBox"), QStringLiteral("126"));
        typeInto(child<QSpinBox>(dialog, "firstCodeSpinBox"), QStringLiteral("32"));
        // After init the box starts checked, so this Space unchecks it.
        QTest::keyClick(child<QCheckBox>(dialog, "keepMetricsCheckBox"), Qt::Key_Space);
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    }));
    // Destroying the window also drops its settings object, as the comment above the test
    // describes.
    window.reset();
    // On the disk, in the tests' own settings folder.
    EditorSettings::open().sync();
    const QString file = EditorSettings::open().fileName();
    // Test mode puts the configuration location under the tests' own folder, never the user's.
    QVERIFY2(
        file.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)),
        qPrintable(file));
    const QByteArray stored = readFile(file);
    // The measure is stored by the word "capitals", not by the text the list shows.
    QVERIFY2(stored.contains("[import]") && stored.contains("height=21") &&
                 stored.contains("measure=capitals"),
             stored.constData());

    const auto expectRemembered = [&](ImportDialog* dialog) {
        // The file field starts empty; only its folder is remembered, and it is checked through
        // Browse... below.
        QCOMPARE(child<QLineEdit>(dialog, "fileEdit")->text(), QString());
        QCOMPARE(child<QSpinBox>(dialog, "heightSpinBox")->value(), 21);
        QCOMPARE(child<QComboBox>(dialog, "measureComboBox")->currentText(),
                 QStringLiteral("height of capitals"));
        QCOMPARE(child<QSpinBox>(dialog, "firstCodeSpinBox")->value(), 32);
        QCOMPARE(child<QSpinBox>(dialog, "lastCodeSpinBox")->value(), 126);
        QVERIFY(!child<QCheckBox>(dialog, "keepMetricsCheckBox")->isChecked());
    };
    makeWindow();
    // Changed, then cancelled: nothing is stored.
    QVERIFY(!import([&](ImportDialog* dialog) {
        expectRemembered(dialog);
        typeInto(child<QSpinBox>(dialog, "heightSpinBox"), QStringLiteral("99"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));
    // A fresh window checks that the cancelled change to 99 was not stored.
    window.reset();
    makeWindow();
    bool browsed = false;
    QVERIFY(!import([&](ImportDialog* dialog) {
        expectRemembered(dialog);
        // Browse... starts in the folder of the last file.
        FileDialogAnswer answer([&](QFileDialog* files) {
            // browsed is true only when the file dialog opens in the BDF's folder; the empty
            // string returned cancels the browse.
            browsed = QDir(files->directory()) == QDir(fonts.path());
            return QString();
        });
        QTest::mouseClick(child<QPushButton>(dialog, "browseButton"), Qt::LeftButton);
        QVERIFY(answer.answered);
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));
    QVERIFY(browsed);
}

// Creates the QApplication and runs every private slot as a test.
QTEST_MAIN(TestImportDialog)
#include "tst_importdialog.moc"
