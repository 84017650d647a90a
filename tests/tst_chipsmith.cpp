#include "model/Font.h"
#include "plugins/Chipsmith/Chipsmith.h"
#include "plugins/Chipsmith/ExportInterface.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLineEdit>
#include <QPluginLoader>
#include <QPointer>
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
Q_DECLARE_INTERFACE(OtherInterface, "org.pixaro.Pixaro.OtherInterface/1.0")

namespace {

// Holds std::cerr's output while it lives.
class CerrCapture
{
public:
    CerrCapture() : previous(std::cerr.rdbuf(captured.rdbuf())) { }
    ~CerrCapture() { std::cerr.rdbuf(previous); }
    std::string text() const { return captured.str(); }

private:
    std::stringstream captured;
    std::streambuf* previous;
};

// What the test saw of the save dialog before answering it.
struct DialogSeen
{
    bool shown = false;
    QString title;
    bool modal = false;
    bool hasParent = true;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QStringList nameFilters;
    QStringList startFiles;
};

// The home directory for the whole run, so the dialog starts in a known,
// empty place and Qt's own settings stay out of the user's files.
std::unique_ptr<QTemporaryDir> home;

} // namespace

class TestChipsmith : public QObject
{
    Q_OBJECT

public:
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
    void exportCancelledWritesEmptyLine();
    void deletedInstanceIsRecreated();

private:
    ExportInterface* exporter();
    // Shows the dialog through exportFont and answers it with fileName, or
    // cancels it when fileName is empty. Returns what was on std::cerr.
    std::string runExport(const Font& font, const QString& fileName, DialogSeen& seen);

    QPluginLoader loader {QStringLiteral(PIXARO_CHIPSMITH_PATH)};
};

void TestChipsmith::initMain()
{
    // Qt's own widget dialog, which the test can answer, whatever the desktop offers.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);

    home = std::make_unique<QTemporaryDir>();
    qputenv("HOME", QFile::encodeName(home->path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home->filePath(QStringLiteral(".config"))));
}

void TestChipsmith::initTestCase()
{
    QVERIFY(home->isValid());
    QCOMPARE(QDir::homePath(), QDir::cleanPath(home->path()));
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
}

ExportInterface* TestChipsmith::exporter()
{
    return qobject_cast<ExportInterface*>(loader.instance());
}

void TestChipsmith::loadsFromBuildTree()
{
    QVERIFY(QFileInfo(loader.fileName()).fileName() == QStringLiteral("libChipsmith.so"));
    QVERIFY(loader.fileName().endsWith(QStringLiteral("/plugins/Chipsmith/libChipsmith.so")));
    QVERIFY(loader.isLoaded());

    const QJsonObject metaData = loader.metaData();
    QCOMPARE(metaData.value(QStringLiteral("IID")).toString(),
             QStringLiteral(PIXARO_EXPORT_INTERFACE_IID));
    QCOMPARE(metaData.value(QStringLiteral("className")).toString(), QStringLiteral("Chipsmith"));
    QVERIFY(QStringLiteral(PIXARO_EXPORT_INTERFACE_IID).endsWith(".Pixaro.ExportInterface/1.0"));
}

void TestChipsmith::castsByInterfaceIdOnly()
{
    QObject* instance = loader.instance();
    QVERIFY(instance);
    QVERIFY(!instance->parent());
    QVERIFY(instance->inherits("Chipsmith"));

    auto* byId = qobject_cast<ExportInterface*>(instance);
    QVERIFY(byId);
    QCOMPARE(static_cast<ExportInterface*>(instance->qt_metacast("ExportInterface")), byId);
    QCOMPARE(static_cast<ExportInterface*>(instance->qt_metacast(PIXARO_EXPORT_INTERFACE_IID)),
             byId);

    QVERIFY(!qobject_cast<OtherInterface*>(instance));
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
    QCOMPARE(avr->exportName(), QStringLiteral("AVR"));
}

void TestChipsmith::defaultPath_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("5x7") << "/home/u"
                         << "5x7"
                         << "/home/u/5x7.pxro";
    QTest::newRow("empty name") << "/home/u" << QString() << "/home/u/.pxro";
    QTest::newRow("blank and umlaut") << "/home/u"
                                      << "Große Schrift"
                                      << "/home/u/Große Schrift.pxro";
}

void TestChipsmith::defaultPath()
{
    QFETCH(QString, home);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(Chipsmith::defaultPath(home, name), path);
}

std::string TestChipsmith::runExport(const Font& font, const QString& fileName, DialogSeen& seen)
{
    ExportInterface* avr = exporter();
    if (!avr)
        return "no exporter";

    // The dialog runs its own event loop; answer it from there once it shows.
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        answer.stop();
        seen.shown = true;
        seen.title = dialog->windowTitle();
        seen.modal = dialog->isModal();
        seen.hasParent = dialog->parentWidget() != nullptr;
        seen.acceptMode = dialog->acceptMode();
        seen.nameFilters = dialog->nameFilters();
        seen.startFiles = dialog->selectedFiles();
        if (fileName.isEmpty()) {
            dialog->reject();
        } else {
            // Typed like a user would: selectFile leaves a focused line edit alone.
            auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!nameEdit) {
                dialog->reject();
                return;
            }
            nameEdit->setText(fileName);
            // QFileDialog::accept is protected; it is reached through QDialog.
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    answer.start();

    CerrCapture capture;
    avr->exportFont(&font);
    answer.stop();
    return capture.text();
}

void TestChipsmith::exportReportsChosenName_data()
{
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("5x7") << "5x7"
                         << "avr-5x7.pxro";
    QTest::newRow("Latin-1 letters") << "Schrift-ü"
                                     << "Schrift-ü.pxro";
    QTest::newRow("beyond Latin-1") << "Шрифт"
                                    << "Шрифт 5x7.pxro";
}

void TestChipsmith::exportReportsChosenName()
{
    QFETCH(QString, fontName);
    QFETCH(QString, chosen);

    Font font;
    font.setName(fontName);
    const QString chosenPath = QDir(QDir::homePath()).filePath(chosen);
    DialogSeen seen;
    const std::string line = runExport(font, chosenPath, seen);

    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("Save font as..."));
    QVERIFY(seen.modal);
    QVERIFY(!seen.hasParent);
    QCOMPARE(seen.acceptMode, QFileDialog::AcceptSave);
    QCOMPARE(seen.nameFilters, QStringList {QStringLiteral("Pixaro files (*.pxro)")});
    QCOMPARE(
        seen.startFiles,
        QStringList {QDir::homePath() + QLatin1Char('/') + fontName + QStringLiteral(".pxro")});

    // The name as the file system spells it (UTF-8 here), then one line end.
    QCOMPARE(QByteArray::fromStdString(line), chosenPath.toUtf8() + '\n');
    // Reporting is all it does: nothing is written.
    QVERIFY(!QFile::exists(chosenPath));
}

void TestChipsmith::exportCancelledWritesEmptyLine()
{
    Font font;
    font.setName(QStringLiteral("5x7"));
    DialogSeen seen;
    const std::string line = runExport(font, QString(), seen);

    QVERIFY(seen.shown);
    QCOMPARE(seen.startFiles, QStringList {QDir::homePath() + QStringLiteral("/5x7.pxro")});
    QCOMPARE(line, std::string("\n"));
    QCOMPARE(QDir(QDir::homePath()).entryList(QDir::Files), QStringList());
}

// Runs last: the library makes a fresh instance once its own one is gone.
void TestChipsmith::deletedInstanceIsRecreated()
{
    QPointer<QObject> first = loader.instance();
    QVERIFY(first);
    delete first.data();
    QVERIFY(first.isNull());

    QObject* second = loader.instance();
    QVERIFY(second);
    auto* avr = qobject_cast<ExportInterface*>(second);
    QVERIFY(avr);
    QCOMPARE(avr->exportName(), QStringLiteral("AVR"));
    QCOMPARE(loader.instance(), second);
}

QTEST_MAIN(TestChipsmith)
#include "tst_chipsmith.moc"
