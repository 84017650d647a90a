#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <memory>

class Font;
class FontDocument;
class Glyph;
class MainWindowUi;
class QCloseEvent;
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

    // Reads the file (a Pixaro font or an outline font, told apart by their
    // content) and makes it the open font, without asking about unsaved
    // changes. On failure the open font stays and the status bar says why.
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
    void doCopyGlyph();
    void doPasteGlyph();
    void doClearGlyph();
    void doInvert();
    void doFlipHorizontally();
    void doFlipVertically();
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

    void showGlyphMetrics();
    void updateTitle();
    void updateUndoActions();
    void loadExportPlugin(const QString& path);
    boost::shared_ptr<Font> loadNative(const QString& path, QString* error);

    MainWindowUi* ui;
    boost::shared_ptr<Font> font;
    FontDocument* currentDocument = nullptr; // a child of the window
    RecoveryWriter* recovery = nullptr; // a child of the window
    // The export plug-in's instance, which the plug-in owns.
    QPointer<QObject> exportPlugin;
};
