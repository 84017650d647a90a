#pragma once

#include <QToolBar>

// A tool bar of the edit panel, above the canvas: it fades from the window's
// colour at its top to white at its bottom, into the white of the canvas.
// Painted by the bar itself rather than by a style sheet, which would send
// the bar and every button on it through Qt's style sheet machinery, at a
// cost that showed in the editor's start-up.
class PanelToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit PanelToolBar(const QString& title, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
