// The editor's command line and the font it opens at start-up, in-process: the
// parser, then a real window given the file, as main() gives it.
#include "GlyphPicture.h"
#include "PixaroVersion.h"
#include "app/ApplicationIdentity.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/FontEditControl.h"
#include "widgets/FontListView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <boost/make_shared.hpp>

#include <iostream>
#include <memory>
#include <sstream>

namespace {

// A system path to an outline font; the tests that open it skip themselves when the file is
// absent, so they pass on machines without it.
const QString DejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// 256 glyphs of 5 x 7; glyph 0 carries a mark of the given shape so that the
// canvas, which shows glyph 0 after a font is loaded, tells fonts apart.
boost::shared_ptr<Font> markedFont(const QString& name, int mark)
{
    // Marks glyph 0 with its five pixels at x = (i * mark) % 5 on rows 0 to 4. Mark 1 gives the
    // diagonal (0,0) to (4,4); mark 2 gives x = 0, 2, 4, 1, 3, so the two fonts differ on every
    // one of those rows.
    auto font = boost::make_shared<Font>();
    font->setName(name);
    for (int code = 0; code < 256; ++code)
        font->addGlyph(new Glyph(code, QSize(5, 7)));
    for (int i = 0; i < 5; ++i)
        font->getGlyph(0)->setBit((i * mark) % 5, i);
    // (4, 6) is set whatever the mark, so row 5 is the only row left blank in every marked font.
    font->getGlyph(0)->setBit(4, 6);
    return font;
}

// What the canvas shows, read back from its pixels: 10 device pixels per
// glyph pixel at zoom 1, black ink on a light background.
QString canvasPicture(FontEditControl* canvas, QSize glyphSize)
{
    // Samples the centre of each glyph cell, s/2 into it; at zoom 1, s is 10 and cell (2, 3) is
    // read at pixel (25, 35). A gray value under 128 counts as ink.
    const QImage image = canvas->grab().toImage();
    // The canvas zooms to fit the font it opens.
    const int s = int(10 * canvas->zoom());
    QString text;
    for (int y = 0; y < glyphSize.height(); ++y) {
        for (int x = 0; x < glyphSize.width(); ++x)
            text += qGray(image.pixel(s * x + s / 2, s * y + s / 2)) < 128 ? QLatin1Char('#')
                                                                           : QLatin1Char('.');
        text += QLatin1Char('\n');
    }
    return text;
}

// QVERIFY and QCOMPARE return from this helper only: a failure is recorded, and the calling test
// goes on with whatever file was left.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

} // namespace

// Runs in-process. A window is built per test function from a default font saved once in a
// temporary home, then given a file through the same start-up call that main() uses.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void parse_data();
    void parse();
    void helpAndVersionTexts();

    void startUpWithNativeFile();
    void startUpWithOutlineFont();
    void startUpWithUnreadableFile_data();
    void startUpWithUnreadableFile();

    void identity();

private:
    MainWindow* makeWindow();
    // Dereferences the label without a check, so a window needs a child QLabel named "fontLabel"
    // before any test calls this.
    QString fontLabel() const
    {
        return window->findChild<QLabel*>(QStringLiteral("fontLabel"))->text();
    }

    // Holds the default font and every file the tests write. It lives as long as the test object,
    // so one test's files are still there for the next.
    QTemporaryDir home;
    QString defaultFontPath;
    // Owned here; cleanup() drops it after each test function, so every test starts from a freshly
    // built window.
    std::unique_ptr<MainWindow> window;
};

void TestCommandLine::initTestCase()
{
    // Settings go to a folder of the tests' own, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(home.isValid());
    // The default font is marked 1 and named "5x7"; later tests expect exactly that picture and
    // that label whenever a load fails.
    defaultFontPath = home.filePath(QStringLiteral("5x7.pxro"));
    QVERIFY(NativeFontSaver().save(markedFont(QStringLiteral("5x7"), 1), defaultFontPath));
}

void TestCommandLine::cleanup()
{
    window.reset();
}

MainWindow* TestCommandLine::makeWindow()
{
    // The second path names a library in a folder that nothing creates, so the window never finds
    // a file at that path.
    window = std::make_unique<MainWindow>(MainWindow::Paths {
        defaultFontPath, home.filePath(QStringLiteral("no-plugin/libChipsmith.so"))});
    window->show();
    // When the window is not exposed, only a warning is given; the canvas is still grabbed
    // afterwards.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    return window.get();
}

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Request>("request");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");

    using R = CommandLine::Request;
    // A null QString, the expected file and error of every row that has none.
    const QString none;
    QTest::newRow("nothing") << QStringList() << R::Start << none << none;
    QTest::newRow("a file") << QStringList {QStringLiteral("fonts/lcd.pxro")} << R::Start
                            << QStringLiteral("fonts/lcd.pxro") << none;
    // "--" ends the options, so "-v.pxro" is taken as the file and not as -v.
    QTest::newRow("a file named like an option")
        << QStringList {QStringLiteral("--"), QStringLiteral("-v.pxro")} << R::Start
        << QStringLiteral("-v.pxro") << none;
    QTest::newRow("--help") << QStringList {QStringLiteral("--help")} << R::Help << none << none;
    QTest::newRow("-h") << QStringList {QStringLiteral("-h")} << R::Help << none << none;
    // Help wins over a file, and the file is then not reported.
    QTest::newRow("help with a file")
        << QStringList {QStringLiteral("a.pxro"), QStringLiteral("--help")} << R::Help << none
        << none;
    QTest::newRow("--version") << QStringList {QStringLiteral("--version")} << R::Version << none
                               << none;
    QTest::newRow("-v") << QStringList {QStringLiteral("-v")} << R::Version << none << none;
    // Help wins over version whatever their order on the line.
    QTest::newRow("help before version")
        << QStringList {QStringLiteral("--version"), QStringLiteral("--help")} << R::Help << none
        << none;
    QTest::newRow("unknown option") << QStringList {QStringLiteral("--bogus")} << R::Mistake << none
                                    << QStringLiteral("Unknown option 'bogus'.");
    // Left for QApplication to take out; main() parses again after it.
    QTest::newRow("Qt's own option")
        << QStringList {QStringLiteral("-platform"), QStringLiteral("offscreen")} << R::Mistake
        << none << QStringLiteral("Unknown option 'platform'.");
    QTest::newRow("two files") << QStringList {QStringLiteral("a.pxro"), QStringLiteral("b.pxro")}
                               << R::Mistake << none
                               << QStringLiteral("One font at a time: 2 files were given.");
    // One argument that is an empty string, not an empty argument list.
    QTest::newRow("empty file name") << QStringList {QString()} << R::Mistake << none
                                     << QStringLiteral("The file name is empty.");
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Request, request);
    QFETCH(QString, file);
    QFETCH(QString, error);

    CommandLine commandLine;
    // The program name goes first, as argv[0] does, so the arguments start at index 1.
    QCOMPARE(commandLine.parse(QStringList {QStringLiteral("pixaro")} + arguments), request);
    QCOMPARE(commandLine.file(), file);
    QCOMPARE(commandLine.error(), error);

    // A second parse starts afresh, as main() does after QApplication.
    QCOMPARE(commandLine.parse({QStringLiteral("pixaro")}), CommandLine::Request::Start);
    QVERIFY(commandLine.file().isEmpty());
    QVERIFY(commandLine.error().isEmpty());
}

void TestCommandLine::helpAndVersionTexts()
{
    QCOMPARE(CommandLine::versionText(), QStringLiteral("pixaro " PIXARO_VERSION "\n"));
    // The version must be three dotted numbers: "1.2.3" matches, "1.2" or "1.2.3-rc" do not.
    QVERIFY(QStringLiteral(PIXARO_VERSION)
                .contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))));

    const QString help = CommandLine().helpText();
    for (const char* part : {"[options] [file]", "-h, --help", "-v, --version",
                             "-platform offscreen", "Pixaro font (.pxro)"})
        QVERIFY2(help.contains(QLatin1String(part)), part);
}

void TestCommandLine::startUpWithNativeFile()
{
    const QString path = home.filePath(QStringLiteral("lcd.pxro"));
    // Mark 2 on glyph 0, and a stored name unlike the file name "lcd", so both the canvas and the
    // label show whether this file was loaded.
    const auto stored = markedFont(QStringLiteral("stored name"), 2);
    QVERIFY(NativeFontSaver().save(stored, path));

    makeWindow();
    auto* canvas = window->findChild<FontEditControl*>();
    QCOMPARE(canvasPicture(canvas, QSize(5, 7)),
             picture(*markedFont(QString(), 1)->getGlyph(0))); // the default font's

    // The spy has to exist before the call, or the emission would go unrecorded.
    QSignalSpy announced(window.get(), &MainWindow::fontLoaded);
    QVERIFY(CommandLine::openAtStartUp(*window, path));

    // The file's glyphs are in the window: announced, listed, and on the canvas.
    QCOMPARE(announced.count(), 1);
    // The first argument of the first emission, the font the window took.
    const auto shown = announced.at(0).at(0).value<boost::shared_ptr<Font>>();
    for (const auto& [code, glyph] : stored->glyphs)
        QCOMPARE(picture(*shown->getGlyph(code)), picture(*glyph));
    QCOMPARE(window->findChild<FontListView*>()->count(), 256);
    // QTRY_COMPARE polls until the picture matches or its timeout passes.
    QTRY_COMPARE(canvasPicture(canvas, QSize(5, 7)), picture(*stored->getGlyph(0)));
    // As after Open: named after the file, nothing unsaved.
    QCOMPARE(fontLabel(), QStringLiteral("Currently editing: <b>stored name</b> "));
    QVERIFY(window->statusBar()->currentMessage().startsWith(QStringLiteral("Loaded")));
}

void TestCommandLine::startUpWithOutlineFont()
{
    if (!QFile::exists(DejaVuSans))
        QSKIP("fonts-dejavu-core is not installed");
    makeWindow();
    QSignalSpy announced(window.get(), &MainWindow::fontLoaded);
    QVERIFY(CommandLine::openAtStartUp(*window, DejaVuSans));
    QCOMPARE(announced.count(), 1);
    const auto shown = announced.at(0).at(0).value<boost::shared_ptr<Font>>();
    // The outline font yields 256 glyphs, and 'A' has ink.
    QCOMPARE(shown->glyphs.size(), size_t(256));
    QVERIFY(picture(*shown->getGlyph('A')).contains(QLatin1Char('#')));
    QCOMPARE(fontLabel(), QStringLiteral("Currently editing: <b>DejaVuSans</b> "));
}

void TestCommandLine::startUpWithUnreadableFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("damaged") << QStringLiteral("cut.pxro")
                             << QByteArray::fromHex("0000000200410008");
    QTest::newRow("empty") << QStringLiteral("empty.pxro") << QByteArray();
    QTest::newRow("not a font") << QStringLiteral("notes.txt") << QByteArray("5x7 font, draft\n");
    // Nothing is written for this row, and the folder row gets a directory instead of a file.
    QTest::newRow("missing") << QStringLiteral("missing.pxro") << QByteArray();
    QTest::newRow("a folder") << QStringLiteral("folder.pxro") << QByteArray();
}

void TestCommandLine::startUpWithUnreadableFile()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);

    const QString path = home.filePath(fileName);
    const QByteArray row = QTest::currentDataTag();
    // The data tag, not the content, chooses the setup, because the "missing" and "a folder" rows
    // both carry empty content.
    if (row == "a folder")
        QVERIFY(QDir(home.path()).mkpath(fileName));
    else if (row != "missing")
        writeFile(path, content);

    makeWindow();
    auto* canvas = window->findChild<FontEditControl*>();
    const QString defaultLabel = fontLabel();
    QCOMPARE(defaultLabel, QStringLiteral("Currently editing: <b>5x7</b> "));
    QSignalSpy announced(window.get(), &MainWindow::fontLoaded);

    std::ostringstream captured;
    // The stream is put back before any check runs; a failing check returns early and would leave
    // std::cerr writing into a destroyed buffer.
    std::streambuf* original = std::cerr.rdbuf(captured.rdbuf());
    const bool opened = CommandLine::openAtStartUp(*window, path);
    std::cerr.rdbuf(original);

    QVERIFY(!opened);
    // The default font stays, and the status bar and the error stream say why.
    QCOMPARE(announced.count(), 0);
    QCOMPARE(fontLabel(), defaultLabel);
    QCOMPARE(canvasPicture(canvas, QSize(5, 7)), picture(*markedFont(QString(), 1)->getGlyph(0)));
    // Files no reader takes get the sentence naming what was tried instead.
    const QString message = window->statusBar()->currentMessage();
    const QString unread = QStringLiteral("%1 is not a font Pixaro reads: not a Pixaro font, BDF, "
                                          "PCF, PSF, Unifont .hex, GFX or C font header, nor an "
                                          "outline font FreeType opens")
                               .arg(path);
    // Accepts either "Could not load <path>" with text after it (for a 20-character path the
    // message must be longer than 17 + 20 = 37 characters), or, for rows other than "damaged",
    // exactly the sentence listing every reader tried.
    QVERIFY2((message.startsWith(QStringLiteral("Could not load ")) && message.contains(path) &&
              message.size() > QStringLiteral("Could not load : ").size() + path.size()) ||
                 (row != "damaged" && message == unread),
             qPrintable(message));
    // The error stream carries the same text as the status bar, with a program prefix and a
    // newline.
    QCOMPARE(QString::fromLocal8Bit(captured.str().c_str()),
             QStringLiteral("pixaro: ") + message + QLatin1Char('\n'));
}

void TestCommandLine::identity()
{
    ApplicationIdentity::apply();
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.pixaro.Pixaro"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(PIXARO_VERSION));

    const QList<int> sizes {16, 24, 32, 48, 64, 128, 256};
    QCOMPARE(ApplicationIdentity::iconSizes(), sizes);
    makeWindow();
    const QIcon icon = window->windowIcon();
    // One size per listed entry, and each pixmap must equal its resource image once converted to
    // the resource's format.
    QCOMPARE(icon.availableSizes().size(), sizes.size());
    for (int size : sizes) {
        const QImage image(ApplicationIdentity::iconResource(size));
        QCOMPARE(image.size(), QSize(size, size));
        QCOMPARE(icon.pixmap(QSize(size, size)).toImage().convertToFormat(image.format()), image);
    }
}

// QTEST_MAIN builds a QApplication, which the windows and canvas grabs here need.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
