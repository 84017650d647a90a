#pragma once

#include <QObject>

class FontPreviewControl;
class MainWindowUi;

// The preview dock's controls, wired to the display preview and kept for
// the next start: the text (a line of the display for each of its lines),
// where the line with the text cursor stands, the display's size, its panel,
// the spacing and the scale. Dragging a line on the display makes it the
// line being edited.
class PreviewControls : public QObject
{
    Q_OBJECT

public:
    // The form's widgets and the preview must exist; lives as long as `parent`.
    PreviewControls(MainWindowUi& form, QObject* parent);

private:
    int currentLine() const;
    void showLinePosition();
    void moveCurrentLine();
    void showDisplaySize();
    void chooseDisplaySize(int index);
    void typeDisplaySize();
    void restore();
    void saveLinePositions();

    MainWindowUi& ui;
    FontPreviewControl* preview;
};
