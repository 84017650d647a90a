#pragma once

#include <QMainWindow>
#include <QString>

#include <boost/shared_ptr.hpp>

class Font;
class Glyph;
class MainWindowUi;

// The editor's only top-level window: owns the current font, announces it to
// the views, and runs New, Load and Save.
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

    // Where Save proposes to write a font of this name.
    static QString suggestedSavePath(const QString& home, const QString& fontName);

signals:
    void fontLoaded(const boost::shared_ptr<Font>& font);

public slots:
    void doSave();
    void doLoad();
    void doNew();
    void doImport();
    void updateGlyphLabel(const Glyph* glyph);
    void updateFontLabel(const boost::shared_ptr<Font>& font);

private:
    void announceFont();
    void loadExportPlugin(const QString& path);
    boost::shared_ptr<Font> loadNative(const QString& path, QString* error);
    boost::shared_ptr<Font> loadFile(const QString& path, QString* error);

    MainWindowUi* ui;
    boost::shared_ptr<Font> font;
};
