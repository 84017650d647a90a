#pragma once

#include "ui_MainWindow.h"

class FlashCostLabel;
class FontEditControl;
class FontListView;
class FontPreviewControl;
class MainWindow;
class QAction;
class QActionGroup;
class QLabel;
class QScrollArea;
class QToolBar;
class QUndoGroup;

// The hand-written half of the main window's layout: the form, plus the
// canvas, preview, list, edit tool bar and status bar figures the form
// cannot hold, and the connections among them.
class MainWindowUi : public Ui_MainWindowClass
{
public:
    void setupUi(MainWindow* window);

    FontEditControl* editControl = nullptr;
    FontPreviewControl* previewControl = nullptr;
    FontListView* listView = nullptr;
    QToolBar* editToolBar = nullptr;
    // Holds the preview, so that a display larger than its dock scrolls
    // rather than widening the window.
    QScrollArea* previewScrollArea = nullptr;
    // The history of the open font, for Undo and Redo.
    QUndoGroup* undoGroup = nullptr;
    // Also in the Edit menu; their texts name the step they undo or redo.
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    // The drawing tools, one checked: the canvas's tools in their order.
    QToolBar* toolsToolBar = nullptr;
    QActionGroup* toolActions = nullptr;
    // Edit and Font menu entries the form does not hold.
    QAction* actionCut = nullptr;
    QAction* actionBold = nullptr;
    QAction* actionSelectAllGlyphs = nullptr;
    QAction* actionTrimRows = nullptr;
    QAction* actionTrimColumns = nullptr;
    // The zoom of the canvas, at the right of the status bar.
    QLabel* zoomLabel = nullptr;
    // What the font costs in flash, left of the zoom.
    FlashCostLabel* flashCostLabel = nullptr;
};
