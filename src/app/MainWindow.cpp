/*
 * The main window ties one FontDocument at a time to the canvas, the glyph list, the preview and
 * the flash-cost label, and turns menu actions into document edits and status-bar messages. Every
 * way of replacing the font (New, Open, Import, a drop, a recent entry or a recovered session)
 * first asks maybeSave, then builds a FontDocument and hands it to setDocument. setDocument
 * rewires the signals and refreshes the labels, the title and the metric boxes. Saving goes
 * through saveTo, which decides whether the font's name follows its file. Folders, recent files,
 * the grid and the window layout persist through EditorSettings, and an optional export plug-in is
 * loaded at construction and driven by doExport.
 */
#include "app/MainWindow.h"

#include "app/ApplicationIdentity.h"
#include "app/CTableDialog.h"
#include "app/EditorSettings.h"
#include "app/ExportSettings.h"
#include "app/FlashCostLabel.h"
#include "app/FontChoiceDialog.h"
#include "app/ImportDialog.h"
#include "app/MainWindowUi.h"
#include "document/FontDocument.h"
#include "document/GlyphMimeData.h"
#include "export/FontExporter.h"
#include "cheader/CHeaderReader.h"
#include "io/FontFileName.h"
#include "io/FontFileReader.h"
#include "io/NativeFontLoader.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"
#include "plugins/Chipsmith/ExportInterface.h"
#include "plugins/Chipsmith/FontWriterInterface.h"
#include "recovery/RecoveryFile.h"
#include "recovery/RecoveryFolder.h"
#include "recovery/RecoveryWriter.h"
#include "widgets/FontEditControl.h"
#include "widgets/FontListView.h"
#include "widgets/FontPreviewControl.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPluginLoader>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <QStatusBar>
#include <QUndoGroup>
#include <QUndoStack>

#include <boost/make_shared.hpp>
#include <boost/version.hpp>

#include <algorithm>
#include <iostream>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Stored escaped so that the rich-text font label shows the angle brackets.
const QString UnnamedFont = QStringLiteral("&lt;Unnamed&gt;");
// The extension of the editor's own files. Save as adds it when the user types none, and suggested
// file names use it.
const QString NativeSuffix = QStringLiteral("pxro");
// Names longer than this many UTF-16 units are cut in titles and labels, and isUsableName refuses
// them.
const qsizetype LongestShownName = 255;
// Settings keys, each read and written through EditorSettings::open().
const QString FontFolderKey = QStringLiteral("files/fontFolder");
const QString ImportFolderKey = QStringLiteral("files/importFolder");
const QString RecentFilesKey = QStringLiteral("files/recent");
const QString ShowGridKey = QStringLiteral("view/showGrid");
const QString GeometryKey = QStringLiteral("window/geometry");
const QString SplitterKey = QStringLiteral("window/splitter");
const QString StateKey = QStringLiteral("window/state");
// The recent list keeps at most this many absolute paths, newest first.
const int RecentFileCount = 8;
// Used only on a start with no stored geometry, and capped by the screen's available size.
const QSize FirstStartSize(1024, 720);

// The font's name as plain text, for titles and questions.
QString displayName(const Font& font)
{
    // In a plain-text title the escaped marker would show as entities, so it is turned back into
    // real angle brackets.
    if (font.name == UnnamedFont)
        return QStringLiteral("<Unnamed>");
    // Other names are cut to the cap but not escaped; every caller shows them as plain text.
    return font.name.left(LongestShownName);
}

// A name worth showing: some text of a sensible length, without control
// characters or broken UTF-16.
bool isUsableName(const QString& name)
{
    // Whitespace-only, over-long or malformed names are refused. For example, a 300-unit name
    // fails here, so openFile names the font after its file instead.
    if (name.trimmed().isEmpty() || name.size() > LongestShownName || !name.isValidUtf16())
        return false;
    // A single control, unassigned or private-use character is enough to refuse the whole name.
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_NotAssigned ||
            c.category() == QChar::Other_PrivateUse)
            return false;
    }
    return true;
}

// Returns the glyph at the start of the font's container, or null for a font without glyphs;
// setDocument makes this glyph current.
Glyph* firstGlyph(const Font& font)
{
    return font.glyphs.empty() ? nullptr : font.glyphs.begin()->second;
}

// The local file a drag carries, or an empty string.
QString draggedFile(const QMimeData* data)
{
    // No data, or data without URLs, offers nothing to open.
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    // Accepts exactly one URL, and only a local one. Two dropped files or a web link give an empty
    // string, so the drag is refused.
    return urls.size() == 1 && urls.first().isLocalFile() ? urls.first().toLocalFile() : QString();
}

// Formats whose fonts carry a name of their own: the editor's, and the
// variable names of C headers.
bool keepsItsName(FontFileReader::Format format)
{
    // openFile uses this to decide whether a stored name may stand. For any other format the font
    // is always named after its file.
    return format == FontFileReader::Format::Native || format == FontFileReader::Format::GfxHeader ||
        format == FontFileReader::Format::PagesHeader || format == FontFileReader::Format::CTable;
}

} // namespace

// Delegates to the main constructor with the built-in paths for the default font and the export
// plug-in.
MainWindow::MainWindow(QWidget* parent) : MainWindow(builtInPaths(), parent) { }

// The order matters. The UI must exist before the recovery writer, and both, along with the
// fontLoaded connections, must exist before the first setDocument, so the list and preview receive
// the starting font.
MainWindow::MainWindow(const Paths& paths, QWidget* parent)
    : QMainWindow(parent), ui(new MainWindowUi)
{
    ui->setupUi(this);
    // Unsaved changes outlive a crash in the user's data folder.
    recovery = new RecoveryWriter(RecoveryFolder::defaultPath(), this);

    connect(this, &MainWindow::fontLoaded, ui->previewControl, &FontPreviewControl::setFont);
    connect(this, &MainWindow::fontLoaded, ui->listView, &FontListView::setFont);

    connect(ui->actionSave_as, &QAction::triggered, this, &MainWindow::doSaveAs);

    // A missing default font is normal (New takes its place); a damaged one is worth a word.
    QString error;
    boost::shared_ptr<Font> start;
    // A missing file leaves error empty, so doNew runs without a message. A file that exists but
    // fails to load leaves its reason in error.
    if (QFileInfo::exists(paths.defaultFont))
        start = loadNative(paths.defaultFont, &error);
    // A font that loads but holds no glyphs is treated like a missing one.
    if (!start || start->glyphs.empty()) {
        // Builds a fresh unnamed font of 8 × 8 glyphs in place of the default.
        doNew();
        if (!error.isEmpty())
            statusBar()->showMessage(tr("Could not load the default font %1: %2")
                                         .arg(QDir::toNativeSeparators(paths.defaultFont), error));
    } else {
        // The default font lives with the program: it has no file of its own
        // to save to.
        auto document = std::make_unique<FontDocument>(start);
        // The name is marked as automatic, so it follows whatever file the user later saves to.
        document->setAutomaticName(start->name);
        setDocument(std::move(document));
    }

    updateRecentFiles();
    {
        // One settings object serves the three layout reads. An empty or invalid stored value
        // leaves the layout as setupUi built it.
        const QSettings store = EditorSettings::open();
        // A first start opens large enough for the canvas, the list and the
        // preview together, where the screen has the room.
        if (!restoreGeometry(store.value(GeometryKey).toByteArray()) && screen())
            resize(FirstStartSize.boundedTo(screen()->availableSize()).expandedTo(size()));
        ui->splitter->restoreState(store.value(SplitterKey).toByteArray());
        // The docks where the user left them.
        restoreState(store.value(StateKey).toByteArray());
    }
    // Drops are accepted only for a single local file; draggedFile decides.
    setAcceptDrops(true);
    // The grid as the user last left it.
    ui->actionShowGrid->setChecked(EditorSettings::open().value(ShowGridKey, true).toBool());
    // Each toggle writes straight to the settings, so the close handler need not save this choice.
    connect(ui->actionShowGrid, &QAction::toggled, this,
            [](bool visible) { EditorSettings::open().setValue(ShowGridKey, visible); });
    // Export stays disabled unless the plug-in loads and offers an exporter.
    loadExportPlugin(paths.plugin);
}

MainWindow::~MainWindow()
{
    // The UI object is held by a raw pointer, so it has to be deleted here.
    delete ui;
    // Releases this window's share of the font. The document is a QObject child of the window and
    // goes with it.
    font.reset();
}

// Takes ownership of the new document. The old one is held in a unique_ptr until this function
// returns, so it is deleted only after every view has switched to the new font.
void MainWindow::setDocument(std::unique_ptr<FontDocument> document)
{
    // The old document goes once every view holds the new font.
    std::unique_ptr<FontDocument> previous(currentDocument);
    // Cuts only the old document's connections to this window; its other connections end when it
    // is deleted.
    if (previous)
        disconnect(previous.get(), nullptr, this, nullptr);

    currentDocument = document.release();
    // From here the window, as the QObject parent, owns the document, and currentDocument is a raw
    // pointer to it.
    currentDocument->setParent(this);
    // The recovery writer follows the new document before any edit can reach it.
    recovery->setDocument(currentDocument);
    // font shares the document's font, so the labels, the title and the export all act on the same
    // object.
    font = currentDocument->font();
    // This runs before the connections below, so the labels and boxes are filled by hand at the
    // end of this function.
    currentDocument->setCurrentGlyph(firstGlyph(*font));
    // Each document's stack joins the group, and the active stack drives the group's undo and
    // redo.
    ui->undoGroup->addStack(currentDocument->undoStack());
    ui->undoGroup->setActiveStack(currentDocument->undoStack());
    ui->editControl->setDocument(currentDocument);
    ui->flashCostLabel->setDocument(currentDocument);

    // Every view follows the document, and the document alone.
    FontDocument* doc = currentDocument;
    // glyphChanged carries the glyph and its changed cells. The list and the preview redraw that
    // glyph whatever the change was.
    connect(doc, &FontDocument::glyphChanged, ui->listView, &FontListView::updateGlyph);
    connect(doc, &FontDocument::glyphChanged, ui->previewControl, &FontPreviewControl::updateImage);
    // A change of pixels alone leaves the values of the boxes as they are.
    connect(doc, &FontDocument::glyphChanged, this, [this](Glyph* glyph, const QRegion& cells) {
        // An empty region marks a change of metrics rather than of pixels. Only then, and only for
        // the glyph being edited, are the boxes reloaded.
        if (glyph == currentDocument->currentGlyph() && cells.isEmpty())
            showGlyphMetrics();
    });
    connect(doc, &FontDocument::currentGlyphChanged, this, [this](Glyph* glyph) {
        updateGlyphLabel(glyph);
        showGlyphMetrics();
    });
    // The list keeps the edited glyph selected, however it was chosen.
    connect(doc, &FontDocument::currentGlyphChanged, ui->listView, &FontListView::selectGlyph);
    // Both the font label and the title's [*] show whether there are unsaved changes, so both are
    // redrawn.
    connect(doc, &FontDocument::modificationChanged, this, [this] {
        updateFontLabel(font);
        updateTitle();
    });
    // A rename changes the text of both the label and the title.
    connect(doc, &FontDocument::nameChanged, this, [this] {
        updateFontLabel(font);
        updateTitle();
    });
    // What the status bar said of the last step is old news after the next
    // one, or after an undo.
    connect(doc->undoStack(), &QUndoStack::indexChanged, statusBar(), &QStatusBar::clearMessage);
    // Revert has something to do once the glyph differs from how it was chosen.
    connect(doc, &FontDocument::currentGlyphChangedSinceChosen, ui->revertButton,
            &QWidget::setEnabled);
    connect(doc, &FontDocument::currentGlyphChangedSinceChosen, ui->actionRevert,
            &QAction::setEnabled);
    // The signal reports only later changes, so the current state is set here once.
    ui->revertButton->setEnabled(doc->isCurrentGlyphChanged());
    ui->actionRevert->setEnabled(doc->isCurrentGlyphChanged());

    // Emitted after the document is wired, so the list and the preview hold the new font before
    // fitToView and selectGlyph use it.
    emit fontLoaded(font);
    ui->editControl->fitToView();
    ui->listView->selectGlyph(doc->currentGlyph());
    // The connections above missed the initial state, so the labels, boxes and title are filled
    // here.
    updateFontLabel(font);
    updateGlyphLabel(doc->currentGlyph());
    showGlyphMetrics();
    updateTitle();
}

void MainWindow::showGlyphMetrics()
{
    // Called whenever the current glyph or its metrics may have changed. Without a document or a
    // glyph, the boxes keep their last values.
    const Glyph* glyph = currentDocument ? currentDocument->currentGlyph() : nullptr;
    if (!glyph)
        return;
    const int width = glyph->size.width();
    const int height = glyph->size.height();
    // The boxes offer what the glyph can take: a glyph larger than the
    // editor draws (from a file) may shrink, not grow.
    const struct
    {
        QSpinBox* box;
        int minimum, maximum, value;
    } shown[] = {
        {ui->baselineSpinBox, 0, height, int(glyph->baseline)},
        {ui->widthSpinBox, 0, FontLimits::largestSizeFor(width), width},
        {ui->heightSpinBox, 0, FontLimits::largestSizeFor(height), height},
        {ui->advanceSpinBox, 0, FontLimits::LargestAdvance, glyph->advance()},
        {ui->offsetSpinBox, -FontLimits::LargestOffset, FontLimits::LargestOffset, glyph->offset()},
    };
    // The range stretches to hold the value. For example, if the limit works out to 32 and a file
    // gave a width of 40, the range is 0 to 40, so the width may shrink but never grows past 40.
    for (const auto& metric : shown) {
        // Showing a glyph's values never edits it.
        const QSignalBlocker blocker(metric.box);
        metric.box->setRange(metric.minimum, std::max(metric.maximum, metric.value));
        metric.box->setValue(metric.value);
    }
}

void MainWindow::updateTitle()
{
    // Before any font is set there is nothing to name.
    if (!font)
        return;
    // [*] is Qt's placeholder: it shows as an asterisk only while the window is marked modified.
    setWindowTitle(tr("%1[*] - Pixaro").arg(displayName(*font)));
    setWindowModified(currentDocument && currentDocument->isModified());
}

void MainWindow::doNew()
{
    // Cancel in the save question leaves the current font untouched.
    if (!maybeSave())
        return;
    auto created = boost::make_shared<Font>();
    created->setName(UnnamedFont);
    // Creates one 8 × 8 glyph for each code from 0 up to FontLimits::CodeCount minus one.
    for (int code = 0; code < FontLimits::CodeCount; ++code)
        created->addGlyph(new Glyph(code, QSize(8, 8)));
    auto document = std::make_unique<FontDocument>(created);
    // Marked as automatic, so the first save names the font after its file rather than storing the
    // marker.
    document->setAutomaticName(UnnamedFont);
    setDocument(std::move(document));
}

// Returns null with a reason in error. error is written without a check, so it must not be null.
boost::shared_ptr<Font> MainWindow::loadNative(const QString& path, QString* error)
{
    // A folder gets its own reason rather than an open or parse error.
    if (QFileInfo(path).isDir()) {
        *error = tr("it is a folder, not a font file");
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    // A null result means the content was not a readable native font.
    auto loaded = NativeFontLoader().load(file);
    if (!loaded)
        *error = tr("the file is damaged or cut short, or is not a Pixaro font");
    return loaded;
}

// Returns false, with a message in the status bar, when nothing was opened; the current document
// then stays as it was.
bool MainWindow::openFile(const QString& path)
{
    // read gives a font, or a list of choices when the file offers several (as a C header may), or
    // an error.
    FontFileReader::Result result = FontFileReader::read(path);
    // When there is no font but there are candidates, the user picks one. A cancel ends here with
    // a plain message rather than an error.
    if (!result.font && !result.choices.isEmpty() && !chooseInHeader(path, &result)) {
        statusBar()->showMessage(tr("Did not open %1").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // This also catches a choice whose second read failed, and a C table that chooseInHeader could
    // not parse.
    if (!result.font) {
        // Works on a copy, so the generic "no glyphs" reason can fill an empty error without
        // changing result.
        FontFileReader::Result failure = result;
        if (failure.error.isEmpty())
            failure.error = tr("the file holds no glyphs");
        statusBar()->showMessage(FontFileReader::failureMessage(
            failure, QDir::toNativeSeparators(path), tr("Could not load %1: %2")));
        return false;
    }
    // Only a Pixaro font is saved back where it came from; an imported font
    // asks where its Pixaro file goes.
    const bool native = result.format == FontFileReader::Format::Native;
    // A Pixaro font keeps a name the user gave it, a font from a C header its
    // variable's; the others, and a font stored without one (none, a file
    // name as earlier versions stored, or noise from a damaged file), are
    // named after their file, and follow it.
    const bool ownName = keepsItsName(result.format) && isUsableName(result.font->name) &&
        !(native && FontFileName::isFileName(result.font->name));
    // For example, a native file whose stored name is itself a file name, or a header variable
    // name holding a control character, gets this automatic name instead.
    const QString automatic = FontFileName::automaticName(path);
    if (!ownName)
        result.font->setName(automatic);
    // The path is stored absolute, so a later change of working directory does not move the save
    // target.
    auto document = std::make_unique<FontDocument>(
        result.font, native ? QFileInfo(path).absoluteFilePath() : QString());
    if (!ownName)
        document->setAutomaticName(automatic);
    setDocument(std::move(document));
    // Fonts imported from other formats join the recent list too.
    addRecentFile(path);
    // The folder of the user's own fonts, not of the system's outline fonts.
    if (native)
        rememberFontFolder(path);
    QString loaded = tr("Loaded %1").arg(QDir::toNativeSeparators(path));
    // skippedCodes counts the glyphs the reader dropped beyond code 255; zero adds nothing to the
    // message.
    if (result.skippedCodes == 1)
        loaded += tr("; 1 glyph beyond code 255 left out");
    else if (result.skippedCodes > 1)
        loaded += tr("; %1 glyphs beyond code 255 left out").arg(result.skippedCodes);
    statusBar()->showMessage(loaded);
    return true;
}

// Returns false only when the user cancels. It returns true when result now holds the chosen font,
// and also when the table cannot be read, leaving result as the first read left it.
bool MainWindow::chooseInHeader(const QString& path, FontFileReader::Result* result)
{
    CHeaderChoice choice;
    // A C table needs a layout chosen from the parsed tables; other headers offer a list of named
    // fonts.
    if (result->format == FontFileReader::Format::CTable) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) ||
            !CHeaderReader::sizeRefusal(file.size()).isEmpty())
            return true; // read() says why below
        const CHeaderReader reader(file.readAll());
        // With no table found, result stays as first read, and openFile reports the failure.
        if (reader.tables().empty())
            return true;
        CTableDialog dialog(reader, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        choice.table = dialog.layout();
    } else {
        FontChoiceDialog dialog(QFileInfo(path).fileName(), result->choices, this);
        // An accepted dialog with nothing chosen counts as a cancel.
        if (dialog.exec() != QDialog::Accepted || dialog.chosenFont().isEmpty())
            return false;
        choice.font = dialog.chosenFont();
    }
    *result = FontFileReader::read(path, {}, choice);
    // result now holds the second read, which may still have failed; openFile judges it.
    return true;
}

// Enter and move apply the same test, so only a single local file can be dropped.
void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!draggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (!draggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString path = draggedFile(event->mimeData());
    if (path.isEmpty())
        return;
    // Accepted before the file is read, so the source program learns the outcome at once.
    event->acceptProposedAction();
    // The drop ends in the program it came from before any question is asked.
    QTimer::singleShot(0, this, [this, path] {
        if (maybeSave())
            openFile(path);
    });
}

void MainWindow::doLoad()
{
    if (!maybeSave())
        return;
    // The first filter is the default. "All files" leaves the choice of format to
    // FontFileReader::read.
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open font"), fontFolder(),
        tr("Fonts (*.pxro *.ttf *.otf *.ttc *.otc *.pfb *.pfa *.bdf *.bdf.gz *.pcf *.pcf.gz *.psf "
           "*.psf.gz *.psfu *.psfu.gz *.hex *.h *.c);;C headers (*.h *.c);;All files (*)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    openFile(path);
}

void MainWindow::doImport()
{
    if (!maybeSave())
        return;
    ImportDialog dialog(this);
    // Imports start in their own remembered folder, kept apart from the font folder.
    dialog.setStartFolder(EditorSettings::open().value(ImportFolderKey).toString());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The folder is remembered even if the read then fails.
    EditorSettings::open().setValue(ImportFolderKey,
                                    QFileInfo(dialog.fileName()).absolutePath());
    const FontFileReader::Result result = FontFileReader::read(dialog.fileName(), dialog.options());
    // On failure the current document stays, and the report below says why.
    if (result.font) {
        const QString automatic = FontFileName::automaticName(dialog.fileName());
        result.font->setName(automatic);
        // An import has no Pixaro file of its own yet: Save asks where it goes.
        auto document = std::make_unique<FontDocument>(result.font);
        document->setAutomaticName(automatic);
        setDocument(std::move(document));
    }
    // The dialog words the outcome, whether the import succeeded or failed.
    statusBar()->showMessage(dialog.report(result));
}

// The stored folder is used only if it still exists as a folder; otherwise the home folder is
// used.
QString MainWindow::fontFolder() const
{
    const QString folder = EditorSettings::open().value(FontFolderKey).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir::homePath();
}

// Called after native opens and successful saves, so Open and Save as start where the user's own
// fonts are.
void MainWindow::rememberFontFolder(const QString& path)
{
    EditorSettings::open().setValue(FontFolderKey, QFileInfo(path).absolutePath());
}

QString MainWindow::suggestedSavePath(const QString& folder, const QString& fontName)
{
    // Never a way elsewhere, never the outline font's own file.
    return folder + QLatin1Char('/') + FontExporter::suggestedFileName(fontName, NativeSuffix);
}

// Both slots wrap save() and saveAs() and drop the result, which only maybeSave needs.
void MainWindow::doSave()
{
    save();
}

void MainWindow::doSaveAs()
{
    saveAs();
}

// Returns whether the font was written. A document without a file asks for one.
bool MainWindow::save()
{
    if (currentDocument->filePath().isEmpty())
        return saveAs();
    return saveTo(currentDocument->filePath());
}

bool MainWindow::saveAs()
{
    // Save as starts beside the current file, or in the remembered font folder for a font never
    // saved.
    const QString folder = currentDocument->filePath().isEmpty()
        ? fontFolder()
        : QFileInfo(currentDocument->filePath()).absolutePath();
    QFileDialog dialog(this, tr("Save font as"), QString(), tr("Pixaro files (*.pxro)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without extension gets .pxro, so that Open lists it.
    dialog.setDefaultSuffix(NativeSuffix);
    // Selecting a full path also opens the dialog in that folder.
    dialog.selectFile(suggestedSavePath(folder, font->name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty())
        return false;
    // For example, "digits" becomes "digits.pxro", while "digits.fnt" keeps its own extension.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + NativeSuffix;
    return saveTo(path);
}

bool MainWindow::saveTo(const QString& path)
{
    // A font named after its file takes the new file's name and the file
    // stores none, so that a copy is named after the copy; a name the user
    // gave it stays, and is stored. A failed save keeps the old name.
    const QString previousName = font->name;
    // For example, a font named after old.pxro and saved as new.pxro takes the name automaticName
    // derives from the new path before writing.
    const bool namedAfterFile = currentDocument->isNamedAfterFile();
    if (namedAfterFile)
        font->setName(FontFileName::automaticName(path));
    QString error;
    if (!NativeFontSaver().save(font, path, &error,
                                namedAfterFile ? NativeFontSaver::Name::NotStored
                                               : NativeFontSaver::Name::Stored)) {
        // The name is restored, so a failed save leaves the label and the title as they were.
        font->setName(previousName);
        statusBar()->showMessage(
            tr("Could not save %1: %2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    // The document adopts the path only after a successful write, so later saves go there.
    currentDocument->setFilePath(QFileInfo(path).absoluteFilePath());
    // Records the new automatic name, so the font keeps following its file.
    if (namedAfterFile)
        currentDocument->setAutomaticName(font->name);
    currentDocument->setClean();
    rememberFontFolder(path);
    addRecentFile(path);
    // Redrawn by hand, since the font's name may have just changed here.
    updateFontLabel(font);
    updateTitle();
    statusBar()->showMessage(tr("Saved %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

// Returns true when the caller may go on: there was nothing to save, the save succeeded, or the
// changes were discarded. Returns false on Cancel or a failed save.
bool MainWindow::maybeSave()
{
    if (!currentDocument || !currentDocument->isModified())
        return true;
    QMessageBox box(QMessageBox::Warning, tr("Pixaro"),
                    tr("Save changes to %1?").arg(displayName(*font)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("unsavedChangesBox"));
    // The name is the user's text, never markup.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(tr("Your changes will be lost if you don't save them."));
    // Enter saves and Esc cancels, so no single key throws the changes away.
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        // A failed or cancelled Save as keeps the caller from going on.
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!maybeSave()) {
        // Ignoring the event keeps the window open with its changes.
        event->ignore();
        return;
    }
    // Saved, or dropped on purpose: nothing is left to recover.
    recovery->setDocument(nullptr);
    // The window opens next time as the user left it.
    QSettings store = EditorSettings::open();
    // Written only on a close that goes ahead.
    store.setValue(GeometryKey, saveGeometry());
    store.setValue(SplitterKey, ui->splitter->saveState());
    store.setValue(StateKey, saveState());
    event->accept();
}

void MainWindow::addRecentFile(const QString& path)
{
    QSettings store = EditorSettings::open();
    QStringList files = store.value(RecentFilesKey).toStringList();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Paths are compared in absolute form, so a file opened again moves to the top instead of
    // appearing twice. With eight entries, opening a ninth file drops the oldest.
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > RecentFileCount)
        files.removeLast();
    store.setValue(RecentFilesKey, files);
    updateRecentFiles();
}

void MainWindow::updateRecentFiles()
{
    // The entry that opened a file may still be in its triggered(): its
    // action goes once control is back in the event loop.
    const QList<QAction*> old = ui->menuRecent->actions();
    for (QAction* action : old) {
        ui->menuRecent->removeAction(action);
        action->deleteLater();
    }
    const QStringList files = EditorSettings::open().value(RecentFilesKey).toStringList();
    // Entries are numbered from 1 with & shortcuts and show only the file name; the tooltip and
    // status tip show the full path.
    for (int i = 0; i < files.size(); ++i) {
        const QString& path = files.at(i);
        // The lambda copies the path, so the entry still knows it after the list is rebuilt.
        QAction* action =
            ui->menuRecent->addAction(tr("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()), this,
                                      [this, path] { openRecent(path); });
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(QDir::toNativeSeparators(path));
    }
    // The separator and Clear list appear only when there is something to clear.
    if (!files.isEmpty()) {
        ui->menuRecent->addSeparator();
        ui->menuRecent->addAction(tr("Clear list"), this, [this] {
            EditorSettings::open().remove(RecentFilesKey);
            updateRecentFiles();
        });
    }
    // An empty list greys out the submenu.
    ui->menuRecent->setEnabled(!files.isEmpty());
}

void MainWindow::openRecent(const QString& path)
{
    // openFile does not ask about unsaved changes, so the question comes first here.
    if (!maybeSave())
        return;
    // Both tests must hold. For example, a file that exists but fails to parse keeps its entry.
    if (!openFile(path) && !QFileInfo::exists(path)) {
        // A file that is gone leaves the list; one that failed otherwise stays.
        QSettings store = EditorSettings::open();
        QStringList files = store.value(RecentFilesKey).toStringList();
        // path comes from the stored absolute list, so removeAll matches it.
        files.removeAll(path);
        store.setValue(RecentFilesKey, files);
        updateRecentFiles();
    }
}

// Only an edit that changed nothing gets a message; a real change shows in the views.
void MainWindow::editGlyph(bool changed, const QString& unchanged)
{
    if (!changed)
        statusBar()->showMessage(unchanged);
}

// changed is the number of glyphs edited. Zero shows why nothing happened, more than one shows the
// undo stack's latest step text and the count (for example "…: 3 glyphs changed"), and exactly one
// adds no message.
void MainWindow::editGlyphs(int changed, const QString& unchanged)
{
    if (changed == 0)
        statusBar()->showMessage(unchanged);
    else if (changed > 1)
        statusBar()->showMessage(
            tr("%1: %2 glyphs changed").arg(currentDocument->undoStack()->undoText()).arg(changed));
}

void MainWindow::doCut()
{
    FontEditControl* canvas = ui->editControl;
    // With no pixel selection there is nothing to cut; copying the whole glyph is left to Copy.
    const std::unique_ptr<Glyph> pixels = canvas->selectedPixels();
    if (!pixels)
        return;
    // The clipboard is filled from the copy held in pixels before the selection is cut from the
    // canvas.
    QGuiApplication::clipboard()->setMimeData(GlyphMimeData::createPixels(*pixels));
    canvas->cutSelection();
    statusBar()->showMessage(
        tr("Cut %1 × %2 pixels").arg(pixels->size.width()).arg(pixels->size.height()));
}

void MainWindow::doCopyGlyph()
{
    // A pixel selection takes precedence over the whole glyph.
    if (const std::unique_ptr<Glyph> pixels = ui->editControl->selectedPixels()) {
        QGuiApplication::clipboard()->setMimeData(GlyphMimeData::createPixels(*pixels));
        statusBar()->showMessage(
            tr("Copied %1 × %2 pixels").arg(pixels->size.width()).arg(pixels->size.height()));
        return;
    }
    const Glyph* glyph = currentDocument->currentGlyph();
    if (!glyph)
        return;
    QGuiApplication::clipboard()->setMimeData(GlyphMimeData::create(*glyph));
    statusBar()->showMessage(tr("Copied glyph %1").arg(glyph->code));
}

void MainWindow::doPasteGlyph()
{
    const std::unique_ptr<Glyph> pasted =
        GlyphMimeData::read(QGuiApplication::clipboard()->mimeData());
    if (!pasted) {
        statusBar()->showMessage(tr("The clipboard holds no glyph"));
        return;
    }
    FontEditControl* canvas = ui->editControl;
    // Pixels, or any glyph while the select tool is active, float on the canvas; otherwise the
    // whole glyph replaces the current one.
    if (GlyphMimeData::holdsPixels(QGuiApplication::clipboard()->mimeData()) ||
        canvas->tool() == canvas->selectTool()) {
        canvas->pasteFloating(*pasted);
        statusBar()->showMessage(tr("Pasted %1 × %2 pixels: drag them or move them with the "
                                    "arrow keys, Esc puts them down")
                                     .arg(pasted->size.width())
                                     .arg(pasted->size.height()));
        return;
    }
    // False means the current glyph already matched what was pasted.
    if (!currentDocument->replaceCurrentGlyph(*pasted, tr("Paste"))) {
        statusBar()->showMessage(tr("The glyph is already as pasted"));
        return;
    }
    // The code is read after the replace, from the glyph that took the paste.
    statusBar()->showMessage(tr("Pasted a glyph of %1 × %2 into glyph %3")
                                 .arg(pasted->size.width())
                                 .arg(pasted->size.height())
                                 .arg(currentDocument->currentGlyph()->code));
}

void MainWindow::doClearGlyph()
{
    // A canvas selection is cleared on its own; otherwise every glyph selected in the list is
    // cleared.
    if (ui->editControl->hasSelection()) {
        ui->editControl->deleteSelection();
        return;
    }
    editGlyphs(currentDocument->clearSelectedGlyphs(), tr("The glyph is already clear"));
}

void MainWindow::doInvert()
{
    editGlyphs(currentDocument->invertSelectedGlyphs(), tr("The glyph has no pixels to invert"));
}

void MainWindow::doFlipHorizontally()
{
    editGlyphs(currentDocument->flipSelectedGlyphs(Qt::Horizontal),
               tr("The glyph looks the same flipped"));
}

void MainWindow::doFlipVertically()
{
    editGlyphs(currentDocument->flipSelectedGlyphs(Qt::Vertical),
               tr("The glyph looks the same flipped"));
}

void MainWindow::doShift(ShiftDirection direction)
{
    editGlyphs(currentDocument->shiftSelectedGlyphs(direction),
               tr("The glyph looks the same shifted"));
}

void MainWindow::doBold()
{
    editGlyphs(currentDocument->emboldenSelectedGlyphs(),
               tr("The glyph has no ink to make bold, or no room for it"));
}

void MainWindow::doSelectAllGlyphs()
{
    ui->listView->selectAll();
}

// Trims every selected glyph's rows to its ink and reports the result.
void MainWindow::doTrimRows()
{
    QString why;
    // why is set only when trimming was refused. Zero with no reason means nothing needed
    // trimming.
    const int changed = currentDocument->trimRowsToInk(&why);
    if (changed > 0)
        statusBar()->showMessage(tr("Trimmed the rows of %1 glyphs to the ink").arg(changed));
    else if (!why.isEmpty())
        statusBar()->showMessage(tr("Could not trim the rows: %1").arg(why));
    else
        statusBar()->showMessage(tr("The rows already fit the ink"));
}

void MainWindow::doTrimColumns()
{
    // Column trimming gives no reason, so zero is always reported as already fitting.
    const int changed = currentDocument->trimColumnsToInk();
    if (changed > 0)
        statusBar()->showMessage(tr("Trimmed the columns of %1 glyphs to the ink").arg(changed));
    else
        statusBar()->showMessage(tr("The columns already fit the ink"));
}

// The document applies the value to the selected glyphs, and the boxes are then reloaded from the
// current glyph.
void MainWindow::setBaseline(int baseline)
{
    currentDocument->setSelectedBaseline(baseline);
    // A value no glyph took goes back to the glyph's own.
    showGlyphMetrics();
}

void MainWindow::setWidth(int width)
{
    currentDocument->setSelectedWidth(width);
    showGlyphMetrics();
}

void MainWindow::setHeight(int height)
{
    currentDocument->setSelectedHeight(height);
    showGlyphMetrics();
}

void MainWindow::setAdvance(int advance)
{
    currentDocument->setSelectedAdvance(advance);
    showGlyphMetrics();
}

void MainWindow::setOffset(int offset)
{
    currentDocument->setSelectedOffset(offset);
    showGlyphMetrics();
}

void MainWindow::chooseGlyph(unsigned char code)
{
    // Does nothing before a font exists.
    if (font)
        currentDocument->setCurrentGlyph(font->getGlyph(code));
}

void MainWindow::selectGlyphs(const QList<unsigned char>& codes)
{
    if (!font)
        return;
    // Each code maps to one glyph, in the order the list gave the codes.
    std::vector<Glyph*> glyphs;
    glyphs.reserve(size_t(codes.size()));
    for (const unsigned char code : codes)
        glyphs.push_back(font->getGlyph(code));
    currentDocument->setSelectedGlyphs(glyphs);
}

void MainWindow::doRename()
{
    bool accepted = false;
    // The unnamed marker shows as an empty field rather than as its escaped text.
    const QString name =
        QInputDialog::getText(this, tr("Rename font"), tr("Name of the font:"), QLineEdit::Normal,
                              font->name == UnnamedFont ? QString() : font->name, &accepted)
            .trimmed();
    // Cancel, or a name that is blank after trimming, keeps the old name.
    if (!accepted || name.isEmpty())
        return;
    currentDocument->rename(name);
}

void MainWindow::doApply()
{
    const Glyph* glyph = currentDocument->currentGlyph();
    if (!glyph)
        return;
    // Counted first, so the question can say how many glyphs will change, and is skipped when none
    // will.
    const int count = currentDocument->glyphsWithOtherMetrics();
    const QString metrics = tr("%1 × %2 with the baseline at %3")
                                .arg(glyph->size.width())
                                .arg(glyph->size.height())
                                .arg(glyph->baseline);
    if (count == 0) {
        statusBar()->showMessage(tr("Every glyph is already %1").arg(metrics));
        return;
    }
    const QString changes =
        count == 1 ? tr("1 glyph will change.") : tr("%1 glyphs will change.").arg(count);
    QMessageBox box(QMessageBox::Question, tr("Apply size to all glyphs"),
                    tr("Make every glyph %1? %2").arg(metrics, changes),
                    QMessageBox::Apply | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("applyBox"));
    box.setInformativeText(
        tr("Pixels keep their place from the top-left corner; this is one step to undo."));
    box.setDefaultButton(QMessageBox::Apply);
    // Any answer but Apply, Esc included, cancels.
    if (box.exec() != QMessageBox::Apply)
        return;
    const int changed = currentDocument->applyCurrentMetricsToAll();
    statusBar()->showMessage(changed == 1 ? tr("1 glyph made %1").arg(metrics)
                                          : tr("%1 glyphs made %2").arg(changed).arg(metrics));
}

void MainWindow::doRevert()
{
    // A false result means the glyph already matches its state when it was chosen.
    editGlyph(currentDocument->revertCurrentGlyph(), tr("The glyph is as it was when chosen"));
}

void MainWindow::offerRecovery()
{
    // Orphans are recovery files left by sessions that ended before saving. They are handled one
    // at a time, and at most one is restored per call.
    for (RecoveryFolder::Orphan& orphan : RecoveryFolder::orphans(RecoveryFolder::defaultPath())) {
        RecoveryFile::Content content;
        QString error;
        if (!RecoveryFile::read(orphan.path(), &content, &error)) {
            // Nothing in it can be given back.
            statusBar()->showMessage(tr("Could not restore unsaved changes from %1: %2")
                                         .arg(QDir::toNativeSeparators(orphan.path()), error));
            // An unreadable file is dropped, and the next orphan is tried.
            orphan.discard();
            continue;
        }
        QMessageBox box(QMessageBox::Question, tr("Restore unsaved changes"),
                        tr("Pixaro ended before the changes to %1 were saved.")
                            .arg(displayName(*content.font)),
                        QMessageBox::NoButton, this);
        box.setObjectName(QStringLiteral("recoveryBox"));
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(
            tr("The last change is from %1. Restore the changes, or discard them for good?")
                .arg(QLocale().toString(content.written, QLocale::ShortFormat)));
        QPushButton* restore = box.addButton(tr("Restore"), QMessageBox::AcceptRole);
        QPushButton* discard = box.addButton(tr("Discard"), QMessageBox::DestructiveRole);
        box.setDefaultButton(restore);
        box.exec();
        // Discard drops this orphan and moves on to the next one.
        if (box.clickedButton() == discard) {
            orphan.discard();
            continue;
        }
        // Closed without an answer: offered again at the next start.
        if (box.clickedButton() != restore || !maybeSave())
            return;
        // The font comes back with the file path it had, so Save writes back there; with an empty
        // path, Save asks where.
        auto document = std::make_unique<FontDocument>(content.font, content.filePath);
        if (content.namedAfterFile)
            document->setAutomaticName(content.font->name);
        setDocument(std::move(document));
        // Unsaved, as it was: Save writes it to its file, or asks where.
        currentDocument->undoStack()->resetClean();
        // This editor keeps the changes before the old file goes.
        if (recovery->writeNow())
            orphan.discard();
        statusBar()->showMessage(
            tr("Restored the unsaved changes to %1").arg(displayName(*content.font)));
        return;
    }
}

void MainWindow::doAbout()
{
    QMessageBox box(this);
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setWindowTitle(tr("About Pixaro"));
    box.setIconPixmap(ApplicationIdentity::icon().pixmap(64, 64));
    // The header's version numbers are used unless the running library can be started and reports
    // its own.
    FT_Library library = nullptr;
    FT_Int major = FREETYPE_MAJOR;
    FT_Int minor = FREETYPE_MINOR;
    FT_Int patch = FREETYPE_PATCH;
    if (FT_Init_FreeType(&library) == 0) {
        FT_Library_Version(library, &major, &minor, &patch);
        FT_Done_FreeType(library);
    }
    box.setTextFormat(Qt::RichText);
    // Boost's version string separates its parts with underscores, which are turned into dots for
    // display.
    box.setText(tr("<h3>Pixaro %1</h3>"
                   "<p>An editor for small bitmap fonts: the 5 × 7, 8 × 8 and 16-pixel fonts "
                   "of dot-matrix, LCD and OLED displays driven by microcontrollers.</p>"
                   "<p>Released under the MIT licence.</p>"
                   "<p>Built with Qt %2 (running on Qt %3), FreeType %4.%5.%6 and "
                   "Boost %7.</p>")
                    .arg(ApplicationIdentity::version(), QStringLiteral(QT_VERSION_STR),
                         QString::fromLatin1(qVersion()))
                    .arg(major)
                    .arg(minor)
                    .arg(patch)
                    .arg(QString::fromLatin1(BOOST_LIB_VERSION)
                             .replace(QLatin1Char('_'), QLatin1Char('.'))));
    box.exec();
}

QString MainWindow::fontLabelText(const Font& font)
{
    // The unnamed marker is stored escaped already; any other name comes from
    // a file and must not be taken as markup. A file name never runs longer
    // than the cap; a name stored in a damaged file may, and is cut short.
    QString name = font.name;
    // Stored escaped already, the marker must not be escaped a second time.
    if (name != UnnamedFont) {
        if (name.size() > LongestShownName)
            name = name.left(LongestShownName) + QChar(0x2026);
        // Escaped after cutting, so an entity is never cut in half.
        name = name.toHtmlEscaped();
    }
    QString text = QStringLiteral("Currently editing: <b>") + name + QStringLiteral("</b> ");
    // font.changed marks unsaved edits in the label.
    if (font.changed)
        text += QStringLiteral("<i>(unsaved)</i> ");
    return text;
}

void MainWindow::updateFontLabel(const boost::shared_ptr<Font>& shown)
{
    if (shown)
        ui->fontLabel->setText(fontLabelText(*shown));
}

// For example, code 65 gives A, hex 41, octal 101 and decimal 65. A code such as '<' is escaped so
// it is not read as markup.
QString MainWindow::glyphLabelText(unsigned char code)
{
    // Hex is padded to two digits, so code 10 gives 0a.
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

void MainWindow::doExport()
{
    // Export does nothing without an exporter or a font.
    auto* exporter = qobject_cast<ExportInterface*>(exportPlugin.data());
    if (!exporter || !font)
        return;
    // The plug-in tells how its dialogs ended; only this export is ours to hear.
    auto* writer = qobject_cast<FontWriterInterface*>(exportPlugin.data());
    // A plug-in that is not also a font writer exports without a reporter or remembered choices.
    if (writer) {
        writer->setExportReporter(
            [this](bool, const QString& message) { statusBar()->showMessage(message); });
        // The dialog starts where the last export left it, and is remembered.
        writer->setExportChoices(ui->flashCostLabel->choices());
    }
    // The plug-in gets a raw pointer, and font keeps the object alive for the call.
    exporter->exportFont(font.get());
    // exportPlugin is checked again, since it becomes null if the plug-in object is destroyed
    // while its dialogs run.
    if (writer && exportPlugin) {
        writer->setExportReporter({});
        const ExportChoices chosen = writer->exportChoices();
        // The choices are saved only when they changed, and the label then takes the new choices.
        if (chosen != ui->flashCostLabel->choices()) {
            ExportSettings::save(chosen);
            ui->flashCostLabel->setChoices(chosen);
        }
    }
}

void MainWindow::loadExportPlugin(const QString& path)
{
    // Disabled first, so any early return leaves Export unavailable.
    ui->actionExport->setEnabled(false);
    QPluginLoader loader(path);
    QObject* instance = loader.instance();
    // The loader's message goes to standard error on every attempt, whether or not loading
    // succeeded.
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
    // exportPlugin keeps the instance; the loader going out of scope does not unload the plug-in.
    exportPlugin = instance;
    ui->actionExport->setEnabled(true);
}
