#pragma once

#include "app/MainWindowUi.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class FontPreviewControl;

// The preview dock's controls, wired to the display preview and kept for
// the next start: the text (a line of the display for each of its lines),
// where the line with the text cursor stands, the display's size, its panel,
// the spacing and the scale. Dragging a line on the display makes it the
// line being edited.
class PreviewControls : public QObject
{
    Q_OBJECT

public:
    // The form's widgets and the preview must exist. A child of the preview,
    // it outlives the form's other widgets, whose signals it hears.
    explicit PreviewControls(const MainWindowUi& form);
    // Keeps a line's place that was still waiting to be kept.
    ~PreviewControls() override;

private:
    int currentLine() const;
    void showLinePosition();
    void moveCurrentLine();
    void showDisplaySize();
    // Only a size the user chose is written: a start that changes nothing
    // leaves the settings file alone.
    void keepDisplaySize();
    void chooseDisplaySize(int index);
    void typeDisplaySize();
    void restore();
    void linePositionsChanged();
    void saveLinePositions();

    // The form's widgets, not the form, which goes first.
    const MainWindowUi ui;
    FontPreviewControl* preview;
    // A dragged line's places are kept once it rests, not at every step;
    // until then they wait here (the preview may be gone by the time they
    // are written).
    QStringList positions;
    QTimer positionsToSave;
};
