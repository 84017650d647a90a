#pragma once

#include "io/FontFileReader.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <boost/shared_ptr.hpp>

#include "model/ShiftDirection.h"

#include <memory>

class Font;
class FontDocument;
class Glyph;
class MainWindowUi;
class QCloseEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class RecoveryWriter;

// The editor's only top-level window: holds the open font's document,
// announces the font to the views, and runs New, Open and Save. Unsaved
// changes are never dropped without asking.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Where the window finds its default font and its export plug-in.
    struct Paths
    {
        QString defaultFont;
        QString plugin;
    };

    // Uses the paths the editor was built with.
    explicit MainWindow(QWidget* parent = nullptr);
    MainWindow(const Paths& paths, QWidget* parent = nullptr);
    ~MainWindow() override;

    static Paths builtInPaths();

    // The rich texts of the two labels above the canvas.
    static QString fontLabelText(const Font& font);
    static QString glyphLabelText(unsigned char code);

    // Where Save proposes to write a font of this name, in the given folder.
    static QString suggestedSavePath(const QString& folder, const QString& fontName);

    // Reads the file (any format FontFileReader knows, told apart by its
    // content) and makes it the open font, without asking about unsaved
    // changes. A C header of several fonts asks which one, a table of
    // numbers how to read it. On failure or when the user cancels, the open
    // font stays and the status bar says why.
    bool openFile(const QString& path);

    FontDocument* document() const { return currentDocument; }

signals:
    void fontLoaded(const boost::shared_ptr<Font>& font);

public slots:
    void doSave();
    void doLoad();
    void doNew();
    // Hands the current font to the export plug-in; enabled only when one was loaded.
    void doExport();
    void doImport();
    void updateGlyphLabel(const Glyph* glyph);
    void updateFontLabel(const boost::shared_ptr<Font>& font);
    void doSaveAs();
    // Cut, Copy and Clear act on the canvas's selected pixels while there
    // are some, Copy and Clear on the whole glyph otherwise. Paste floats
    // pixels cut or copied from a selection (anything, while the select tool
    // is chosen) and replaces the whole glyph otherwise.
    void doCut();
    void doCopyGlyph();
    void doPasteGlyph();
    void doClearGlyph();
    void doInvert();
    void doFlipHorizontally();
    void doFlipVertically();
    // The one-pixel shifts and Bold; these edits, like Clear, Invert and the
    // flips, act on every glyph selected in the list as one undo step.
    void doShift(ShiftDirection direction);
    void doBold();
    // Selects every glyph in the list; the edited glyph stays the edited one.
    void doSelectAllGlyphs();
    // Font › Trim rows / Trim columns, one undo step each.
    void doTrimRows();
    void doTrimColumns();
    // The spin boxes below the canvas: values of every selected glyph.
    void setBaseline(int baseline);
    void setWidth(int width);
    void setHeight(int height);
    void setAdvance(int advance);
    void setOffset(int offset);
    // The glyph list's choices: the glyph to edit, the glyphs selected with it.
    void chooseGlyph(unsigned char code);
    void selectGlyphs(const QList<unsigned char>& codes);
    void doRename();
    // Gives every glyph the edited glyph's width, height and baseline, after
    // asking; one undo step.
    void doApply();
    // Back to the edited glyph as it was when chosen; one undo step.
    void doRevert();
    void doAbout();
    // Offers to restore the unsaved changes that an editor which crashed or
    // was killed left in a recovery file (Restore / Discard), one at a time
    // until one is restored. The program calls it once its window shows.
    void offerRecovery();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A font file dropped on the window opens as Open opens it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Makes the document the open one and tells every view.
    void setDocument(std::unique_ptr<FontDocument> document);
    // Asks whether to save a changed font; false when the user cancelled or
    // the save failed, so the action that asked must not go on.
    bool maybeSave();
    bool save();
    bool saveAs();
    bool saveTo(const QString& path);
    QString fontFolder() const;
    void rememberFontFolder(const QString& path);
    void addRecentFile(const QString& path);
    void updateRecentFiles();
    void openRecent(const QString& path);
    // Shows a whole-glyph edit's outcome: nothing changed says why.
    void editGlyph(bool changed, const QString& unchanged);
    // The same for an edit of the selected glyphs, which says how many
    // changed when they are more than one.
    void editGlyphs(int changed, const QString& unchanged);

    void showGlyphMetrics();
    void updateTitle();
    void loadExportPlugin(const QString& path);
    // Asks which font of a C header to open, or how its table of numbers
    // holds one, and reads the file again so; false when the user cancelled.
    bool chooseInHeader(const QString& path, FontFileReader::Result* result);
    boost::shared_ptr<Font> loadNative(const QString& path, QString* error);

    MainWindowUi* ui;
    boost::shared_ptr<Font> font;
    FontDocument* currentDocument = nullptr; // a child of the window
    RecoveryWriter* recovery = nullptr; // a child of the window
    // The export plug-in's instance, which the plug-in owns.
    QPointer<QObject> exportPlugin;
};
