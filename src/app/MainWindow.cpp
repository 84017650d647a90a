#include "app/MainWindow.h"

#include "app/ImportDialog.h"
#include "app/MainWindowUi.h"
#include "io/FontFileReader.h"
#include "io/NativeFontLoader.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "plugins/Chipsmith/ExportInterface.h"
#include "widgets/FontEditControl.h"
#include "widgets/FontListView.h"
#include "widgets/FontPreviewControl.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPluginLoader>
#include <QStatusBar>

#include <boost/make_shared.hpp>

#include <iostream>

namespace {

// Stored escaped so that the rich-text font label shows the angle brackets.
const QString UnnamedFont = QStringLiteral("&lt;Unnamed&gt;");
const QString UnnamedFile = QStringLiteral("Unnamed.pxro");
const QString NativeSuffix = QStringLiteral("pxro");
const qsizetype LongestShownName = 255;

} // namespace

MainWindow::MainWindow(QWidget* parent) : MainWindow(builtInPaths(), parent) { }

MainWindow::MainWindow(const Paths& paths, QWidget* parent)
    : QMainWindow(parent), ui(new MainWindowUi)
{
    ui->setupUi(this);

    connect(this, &MainWindow::fontLoaded, ui->editControl, &FontEditControl::setFont);
    connect(this, &MainWindow::fontLoaded, ui->previewControl, &FontPreviewControl::setFont);
    connect(this, &MainWindow::fontLoaded, ui->listView, &FontListView::setFont);
    // Edits mark the font unsaved; the label shows it at once.
    connect(ui->editControl, &FontEditControl::imageChanged, this,
            [this] { updateFontLabel(font); });

    // A missing default font is normal (New takes its place); a damaged one is worth a word.
    QString error;
    if (QFileInfo::exists(paths.defaultFont))
        font = loadNative(paths.defaultFont, &error);
    if (!font || font->glyphs.empty()) {
        font.reset();
        doNew();
        if (!error.isEmpty())
            statusBar()->showMessage(tr("Could not load the default font %1: %2")
                                         .arg(QDir::toNativeSeparators(paths.defaultFont), error));
    } else {
        announceFont();
    }

    loadExportPlugin(paths.plugin);
}

MainWindow::~MainWindow()
{
    delete ui;
    font.reset();
}

void MainWindow::announceFont()
{
    emit fontLoaded(font);
    updateFontLabel(font);
    updateGlyphLabel(font->glyphs.empty() ? nullptr : font->glyphs.begin()->second);
}

void MainWindow::doNew()
{
    font = boost::make_shared<Font>();
    font->setName(UnnamedFont);
    for (int code = 0; code < 256; ++code)
        font->addGlyph(new Glyph(code, QSize(8, 8)));
    announceFont();
}

boost::shared_ptr<Font> MainWindow::loadNative(const QString& path, QString* error)
{
    if (QFileInfo(path).isDir()) {
        *error = tr("it is a folder, not a font file");
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    auto loaded = NativeFontLoader().load(file);
    if (!loaded)
        *error = tr("the file is damaged or cut short, or is not a Pixaro font");
    return loaded;
}

boost::shared_ptr<Font> MainWindow::loadFile(const QString& path, QString* error)
{
    FontFileReader::Result result = FontFileReader::read(path);
    *error = result.error;
    return result.font;
}

void MainWindow::doLoad()
{
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Load font..."), QDir::homePath(),
                                     tr("Pixaro files (*.pxro);; TrueType fonts (*.ttf)"));
    if (path.isEmpty())
        return;

    QString error;
    auto loaded = loadFile(path, &error);
    if (!loaded || loaded->glyphs.empty()) {
        if (error.isEmpty())
            error = tr("the file holds no glyphs");
        statusBar()->showMessage(
            tr("Could not load %1: %2").arg(QDir::toNativeSeparators(path), error));
        return;
    }

    font = loaded;
    font->setName(QFileInfo(path).fileName());
    font->setChanged(false);
    announceFont();
    statusBar()->showMessage(tr("Loaded %1").arg(QDir::toNativeSeparators(path)));
}

void MainWindow::doImport()
{
    ImportDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const FontFileReader::Result result = FontFileReader::read(dialog.fileName(), dialog.options());
    if (result.font) {
        font = result.font;
        font->setName(QFileInfo(dialog.fileName()).fileName());
        font->setChanged(false);
        announceFont();
    }
    statusBar()->showMessage(dialog.report(result));
}

QString MainWindow::suggestedSavePath(const QString& home, const QString& fontName)
{
    if (fontName == UnnamedFont)
        return home + QLatin1Char('/') + UnnamedFile;
    // A name read from a file is only ever a file name, never a way elsewhere.
    QString name = QFileInfo(fontName).fileName();
    const QString suffix = QFileInfo(name).suffix();
    // Never propose to overwrite the outline font a font was imported from.
    if (!suffix.isEmpty() && suffix.compare(NativeSuffix, Qt::CaseInsensitive) != 0)
        name = name.left(name.size() - suffix.size()) + NativeSuffix;
    return home + QLatin1Char('/') + name;
}

void MainWindow::doSave()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save font as..."), suggestedSavePath(QDir::homePath(), font->name),
        tr("Pixaro files (*.pxro)"));
    if (path.isEmpty())
        return;

    // The file stores the name it is saved under; a failed save keeps the old one.
    const QString previousName = font->name;
    font->setName(QFileInfo(path).fileName());
    QString error;
    if (!NativeFontSaver().save(font, path, &error)) {
        font->setName(previousName);
        statusBar()->showMessage(
            tr("Could not save %1: %2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    font->setChanged(false);
    updateFontLabel(font);
    statusBar()->showMessage(tr("Saved %1").arg(QDir::toNativeSeparators(path)));
}

QString MainWindow::fontLabelText(const Font& font)
{
    // The unnamed marker is stored escaped already; any other name comes from
    // a file and must not be taken as markup. A file name never runs longer
    // than the cap; a name stored in a damaged file may, and is cut short.
    QString name = font.name;
    if (name != UnnamedFont) {
        if (name.size() > LongestShownName)
            name = name.left(LongestShownName) + QChar(0x2026);
        name = name.toHtmlEscaped();
    }
    QString text = QStringLiteral("Currently editing: <b>") + name + QStringLiteral("</b> ");
    if (font.changed)
        text += QStringLiteral("<i>(unsaved)</i> ");
    return text;
}

void MainWindow::updateFontLabel(const boost::shared_ptr<Font>& shown)
{
    if (shown)
        ui->fontLabel->setText(fontLabelText(*shown));
}

QString MainWindow::glyphLabelText(unsigned char code)
{
    const QString hex = QString::number(code, 16).rightJustified(2, QLatin1Char('0'));
    const QString character = QString(QChar::fromLatin1(char(code))).toHtmlEscaped();
    return QStringLiteral("Glyph: <b>%1</b> Hex: 0x<b>%2</b> Oct: <b>%3</b> Dec: <b>%4</b>")
        .arg(character, hex, QString::number(code, 8), QString::number(code));
}

void MainWindow::updateGlyphLabel(const Glyph* glyph)
{
    if (glyph)
        ui->glyphLabel->setText(glyphLabelText(glyph->code));
}

void MainWindow::loadExportPlugin(const QString& path)
{
    QPluginLoader loader(path);
    QObject* instance = loader.instance();
    std::cerr << loader.errorString().toLocal8Bit().constData() << std::endl;
    if (!loader.isLoaded()) {
        std::cerr << ":(" << std::endl;
        return;
    }
    std::cerr << "Loaded plugin " << std::endl;
    auto* exporter = qobject_cast<ExportInterface*>(instance);
    if (!exporter) {
        std::cerr << "The plugin offers no exporter; export is not available." << std::endl;
        return;
    }
    std::cerr << exporter->exportName().toLocal8Bit().constData() << std::endl;
}
