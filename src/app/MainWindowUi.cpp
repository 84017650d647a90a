#include "app/MainWindowUi.h"

#include "app/ExportSettings.h"
#include "app/FlashCostLabel.h"
#include "app/MainWindow.h"
#include "app/PanelToolBar.h"
#include "app/PreviewControls.h"
#include "app/ShortcutPrecedence.h"
#include "app/StandardIconEngine.h"
#include "app/ToolIcon.h"
#include "document/FontDocument.h"
#include "document/GlyphMimeData.h"
#include "drawing/DrawingTool.h"
#include "model/Font.h"
#include "model/FontLimits.h"
#include "widgets/CheckedSpinBox.h"
#include "widgets/FontEditControl.h"
#include "widgets/FontListView.h"
#include "widgets/FontPreviewControl.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUndoGroup>

namespace {

// The drawing tools on a tool bar of their own, one checked, each also
// chosen by its key while the canvas has the focus: the keys are letters,
// which the glyph list and the text fields keep for themselves.
void setUpTools(MainWindowUi& ui, MainWindow* window)
{
    FontEditControl* canvas = ui.editControl;
    ui.toolsToolBar =
        new PanelToolBar(QCoreApplication::translate("MainWindowUi", "Tools"), window);
    ui.toolsToolBar->setObjectName(QStringLiteral("toolsToolBar"));
    ui.toolActions = new QActionGroup(window);
    for (DrawingTool* tool : canvas->tools()) {
        QString id = QLatin1String(tool->id());
        id[0] = id[0].toUpper();
        QAction* action = ui.toolsToolBar->addAction(ToolIcon::forTool(tool->id()), tool->name());
        action->setObjectName(QStringLiteral("actionTool") + id);
        action->setCheckable(true);
        action->setChecked(tool == canvas->tool());
        action->setToolTip(tool->toolTip());
        action->setShortcut(tool->shortcut());
        action->setShortcutContext(Qt::WidgetShortcut);
        canvas->addAction(action);
        ui.toolActions->addAction(action);
        QObject::connect(action, &QAction::triggered, canvas, [canvas, tool] {
            canvas->setTool(tool);
        });
        QObject::connect(canvas, &FontEditControl::toolChanged, action,
                         [action, tool](DrawingTool* chosen) {
                             if (chosen == tool)
                                 action->setChecked(true);
                         });
    }
}

// Copy and Delete act on the canvas's selection while there is one, Paste
// floats the pixels of one; their texts say so.
void setUpSelectionTexts(MainWindowUi& ui)
{
    FontEditControl* canvas = ui.editControl;
    const auto show = [&ui, canvas] {
        const bool selection = canvas->hasSelection();
        ui.actionCut->setEnabled(selection);
        ui.actionCopyGlyph->setText(
            selection ? QCoreApplication::translate("MainWindowUi", "Copy selection")
                      : QCoreApplication::translate("MainWindowUi", "Copy glyph"));
        ui.actionClearGlyph->setText(
            selection ? QCoreApplication::translate("MainWindowUi", "Delete selection")
                      : QCoreApplication::translate("MainWindowUi", "Clear glyph"));
        const bool pixels =
            GlyphMimeData::holdsPixels(QGuiApplication::clipboard()->mimeData()) ||
            canvas->tool() == canvas->selectTool();
        ui.actionPasteGlyph->setText(
            pixels ? QCoreApplication::translate("MainWindowUi", "Paste pixels")
                   : QCoreApplication::translate("MainWindowUi", "Paste glyph"));
    };
    QObject::connect(canvas, &FontEditControl::selectionChanged, ui.actionCut, show);
    QObject::connect(canvas, &FontEditControl::toolChanged, ui.actionCut, show);
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, ui.actionCut, show);
    show();
}

} // namespace

void MainWindowUi::setupUi(MainWindow* window)
{
    Ui_MainWindowClass::setupUi(window);

    // The file actions; the form leaves them to us so that they are checked
    // at compile time.
    QObject::connect(actionNew, &QAction::triggered, window, &MainWindow::doNew);
    QObject::connect(actionOpen, &QAction::triggered, window, &MainWindow::doLoad);
    QObject::connect(actionSave, &QAction::triggered, window, &MainWindow::doSave);
    QObject::connect(actionExport, &QAction::triggered, window, &MainWindow::doExport);
    QObject::connect(actionImport, &QAction::triggered, window, &MainWindow::doImport);
    QObject::connect(actionQuit, &QAction::triggered, window, &QWidget::close);

    editControl = new FontEditControl(window);
    editControl->setObjectName(QStringLiteral("editControl"));
    editControl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    editBoxLayout->addWidget(editControl);

    previewControl = new FontPreviewControl(window);
    previewControl->setObjectName(QStringLiteral("previewControl"));
    // A display larger than the dock scrolls within it.
    previewScrollArea = new QScrollArea(window);
    previewScrollArea->setObjectName(QStringLiteral("previewScrollArea"));
    previewScrollArea->setFrameShape(QFrame::NoFrame);
    previewScrollArea->setWidgetResizable(true);
    previewScrollArea->setWidget(previewControl);
    previewLayout->addWidget(previewScrollArea);
    previewDock->toggleViewAction()->setObjectName(QStringLiteral("actionShowPreview"));

    listView = new FontListView(window);
    listView->setObjectName(QStringLiteral("listView"));
    listFrame->layout()->addWidget(listView);

    editToolBar = new PanelToolBar(QString(), window);
    editToolBar->setObjectName(QStringLiteral("editToolBar"));

    // Undo and Redo follow the open font's history, whichever it is; their
    // texts name the step they take back ("Undo Paint").
    undoGroup = new QUndoGroup(window);
    undoAction = undoGroup->createUndoAction(window);
    undoAction->setObjectName(QStringLiteral("actionUndo"));
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    editToolBar->addAction(undoAction);
    redoAction = undoGroup->createRedoAction(window);
    redoAction->setObjectName(QStringLiteral("actionRedo"));
    redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    editToolBar->addAction(redoAction);
    editToolBar->addSeparator();
    menu_Edit->addAction(undoAction);
    menu_Edit->addAction(redoAction);
    menu_Edit->addSeparator();

    const struct
    {
        QStyle::StandardPixmap icon;
        const char* text;
        const char* name;
        Qt::Key key;
        ShiftDirection direction;
    } shifts[] = {
        {QStyle::SP_ArrowUp, QT_TRANSLATE_NOOP("MainWindowUi", "Shift glyph up"), "actionShiftUp",
         Qt::Key_Up, ShiftUp},
        {QStyle::SP_ArrowDown, QT_TRANSLATE_NOOP("MainWindowUi", "Shift glyph down"),
         "actionShiftDown", Qt::Key_Down, ShiftDown},
        {QStyle::SP_ArrowLeft, QT_TRANSLATE_NOOP("MainWindowUi", "Shift glyph left"),
         "actionShiftLeft", Qt::Key_Left, ShiftLeft},
        {QStyle::SP_ArrowRight, QT_TRANSLATE_NOOP("MainWindowUi", "Shift glyph right"),
         "actionShiftRight", Qt::Key_Right, ShiftRight},
    };
    QList<QAction*> shiftActions;
    for (const auto& shift : shifts) {
        QAction* action =
            editToolBar->addAction(StandardIconEngine::icon(shift.icon),
                                   QCoreApplication::translate("MainWindowUi", shift.text));
        action->setObjectName(QLatin1String(shift.name));
        action->setShortcut(QKeySequence(Qt::ALT | shift.key));
        const ShiftDirection direction = shift.direction;
        QObject::connect(action, &QAction::triggered, window,
                         [window, direction] { window->doShift(direction); });
        shiftActions << action;
    }

    actionBold = new QAction(QCoreApplication::translate("MainWindowUi", "Bold"), window);
    actionBold->setObjectName(QStringLiteral("actionBold"));
    actionBold->setToolTip(QCoreApplication::translate(
        "MainWindowUi", "Ink the right neighbour of every ink pixel of the selected glyphs"));
    actionSelectAllGlyphs =
        new QAction(QCoreApplication::translate("MainWindowUi", "Select all glyphs"), window);
    actionSelectAllGlyphs->setObjectName(QStringLiteral("actionSelectAllGlyphs"));
    actionSelectAllGlyphs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    actionTrimRows =
        new QAction(QCoreApplication::translate("MainWindowUi", "Trim rows to the ink"), window);
    actionTrimRows->setObjectName(QStringLiteral("actionTrimRows"));
    actionTrimRows->setToolTip(QCoreApplication::translate(
        "MainWindowUi",
        "Give every glyph (or every selected one) just the rows that hold ink in "
        "any of them, keeping the baseline"));
    actionTrimColumns =
        new QAction(QCoreApplication::translate("MainWindowUi", "Trim columns to the ink"), window);
    actionTrimColumns->setObjectName(QStringLiteral("actionTrimColumns"));
    actionTrimColumns->setToolTip(QCoreApplication::translate(
        "MainWindowUi",
        "Cut each glyph (or each selected one) to its ink; its advance and "
        "offset keep set text where it was"));
    menuFont->addSeparator();
    menuFont->addActions({actionTrimRows, actionTrimColumns});
    QObject::connect(actionBold, &QAction::triggered, window, &MainWindow::doBold);
    QObject::connect(actionSelectAllGlyphs, &QAction::triggered, window,
                     &MainWindow::doSelectAllGlyphs);
    QObject::connect(actionTrimRows, &QAction::triggered, window, &MainWindow::doTrimRows);
    QObject::connect(actionTrimColumns, &QAction::triggered, window, &MainWindow::doTrimColumns);

    // Cut takes the selected pixels of the canvas; Copy, Paste and Delete
    // work on them too while there are some, else on the whole glyph.
    actionCut =
        new QAction(QCoreApplication::translate("MainWindowUi", "Cut selection"), window);
    actionCut->setObjectName(QStringLiteral("actionCut"));
    actionCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    QObject::connect(actionCut, &QAction::triggered, window, &MainWindow::doCut);

    // Every edit of the glyph is in the Edit menu, each one undo step.
    menu_Edit->addActions({actionCut, actionCopyGlyph, actionPasteGlyph, actionClearGlyph});
    menu_Edit->addSeparator();
    menu_Edit->addActions({actionInvert, actionFlipHorizontally, actionFlipVertically, actionBold});
    menu_Edit->addSeparator();
    menu_Edit->addActions(shiftActions);
    menu_Edit->addSeparator();
    menu_Edit->addAction(actionSelectAllGlyphs);
    QObject::connect(actionCopyGlyph, &QAction::triggered, window, &MainWindow::doCopyGlyph);
    QObject::connect(actionPasteGlyph, &QAction::triggered, window, &MainWindow::doPasteGlyph);
    QObject::connect(actionClearGlyph, &QAction::triggered, window, &MainWindow::doClearGlyph);
    QObject::connect(actionInvert, &QAction::triggered, window, &MainWindow::doInvert);
    QObject::connect(actionFlipHorizontally, &QAction::triggered, window,
                     &MainWindow::doFlipHorizontally);
    QObject::connect(actionFlipVertically, &QAction::triggered, window,
                     &MainWindow::doFlipVertically);
    QObject::connect(actionRename, &QAction::triggered, window, &MainWindow::doRename);
    QObject::connect(actionApply, &QAction::triggered, window, &MainWindow::doApply);
    QObject::connect(actionRevert, &QAction::triggered, window, &MainWindow::doRevert);
    QObject::connect(applyButton, &QPushButton::clicked, window, &MainWindow::doApply);
    QObject::connect(revertButton, &QPushButton::clicked, window, &MainWindow::doRevert);
    QObject::connect(actionAbout, &QAction::triggered, window, &MainWindow::doAbout);

    // The view: zoom around the centre of what is shown, fit, the grid.
    QObject::connect(actionZoomIn, &QAction::triggered, editControl, &FontEditControl::zoomIn);
    QObject::connect(actionZoomOut, &QAction::triggered, editControl, &FontEditControl::zoomOut);
    QObject::connect(actionFit, &QAction::triggered, editControl, &FontEditControl::fitToView);
    QObject::connect(actionShowGrid, &QAction::toggled, editControl,
                     &FontEditControl::setGridVisible);
    // Ctrl+= too, where + needs Shift on the keyboard.
    actionZoomIn->setShortcuts(
        {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    actionZoomOut->setShortcuts({QKeySequence(QKeySequence::ZoomOut)});
    flashCostLabel = new FlashCostLabel(window);
    flashCostLabel->setChoices(ExportSettings::load());
    statusBar->addPermanentWidget(flashCostLabel);
    zoomLabel = new QLabel(window);
    zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    statusBar->addPermanentWidget(zoomLabel);
    const auto showZoom = [this](float zoom) {
        zoomLabel->setText(
            QCoreApplication::translate("MainWindowUi", "Zoom %1%").arg(qRound(zoom * 100)));
    };
    QObject::connect(editControl, &FontEditControl::zoomChanged, zoomLabel, showZoom);
    showZoom(editControl->zoom());
    applyButton->setToolTip(QCoreApplication::translate(
        "MainWindowUi", "Give every glyph of the font this glyph's width, height and baseline"));
    revertButton->setToolTip(QCoreApplication::translate(
        "MainWindowUi", "Undo every change of this glyph since it was chosen"));
    actionApply->setToolTip(applyButton->toolTip());
    actionRevert->setToolTip(revertButton->toolTip());

    // The tools and the edit tool bar belong to the edit panel, above the
    // canvas; the tools first, where the Undo text, which grows and shrinks
    // with the step it names, does not move them.
    setUpTools(*this, window);
    setUpSelectionTexts(*this);
    auto* bars = new QHBoxLayout;
    bars->setSpacing(0);
    bars->addWidget(toolsToolBar);
    bars->addWidget(editToolBar);
    bars->addStretch();
    static_cast<QBoxLayout*>(frame_5->layout())->insertLayout(0, bars);

    // A long font name must not widen the window: the label takes the room
    // there is and wraps, so that the unsaved mark is never cut off.
    fontLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fontLabel->setWordWrap(true);

    // The canvas and its labels stand on white. A palette rather than a style
    // sheet, which would send every widget inside through Qt's style sheet
    // machinery, at a cost that showed in the editor's start-up.
    // The canvas's scroll bars keep the window's colour, as they had.
    const QColor windowColour = frame_6->palette().color(QPalette::Window);
    QPalette white = frame_6->palette();
    white.setColor(QPalette::Window, Qt::white);
    frame_6->setPalette(white);
    frame_6->setAutoFillBackground(true);
    for (QScrollBar* bar : {scrollArea->horizontalScrollBar(), scrollArea->verticalScrollBar()}) {
        QPalette own = bar->palette();
        own.setColor(QPalette::Window, windowColour);
        bar->setPalette(own);
    }

    applyButton->setIcon(StandardIconEngine::icon(QStyle::SP_DialogApplyButton));
    revertButton->setIcon(StandardIconEngine::icon(QStyle::SP_DialogDiscardButton));

    // The values of the edited glyph; typed values take effect on Enter,
    // and a value the glyph cannot take is refused with the reason.
    const struct
    {
        CheckedSpinBox* box;
        const char* name;
    } metrics[] = {{baselineSpinBox, QT_TRANSLATE_NOOP("MainWindowUi", "Baseline")},
                   {widthSpinBox, QT_TRANSLATE_NOOP("MainWindowUi", "Width")},
                   {heightSpinBox, QT_TRANSLATE_NOOP("MainWindowUi", "Height")},
                   {advanceSpinBox, QT_TRANSLATE_NOOP("MainWindowUi", "Advance")},
                   {offsetSpinBox, QT_TRANSLATE_NOOP("MainWindowUi", "Offset")}};
    for (const auto& metric : metrics) {
        metric.box->setQuantityName(QCoreApplication::translate("MainWindowUi", metric.name));
        QObject::connect(metric.box, &CheckedSpinBox::refused, statusBar,
                         [this](const QString& reason) { statusBar->showMessage(reason); });
    }
    const QString sizeNote =
        QCoreApplication::translate("MainWindowUi", "a glyph grows to %1 pixels at most")
            .arg(FontLimits::LargestDrawnGlyph);
    widthSpinBox->setRangeNote(sizeNote);
    heightSpinBox->setRangeNote(sizeNote);
    baselineSpinBox->setRangeNote(
        QCoreApplication::translate("MainWindowUi", "the baseline lies within the glyph"));
    widthSpinBox->setRange(0, FontLimits::LargestDrawnGlyph);
    heightSpinBox->setRange(0, FontLimits::LargestDrawnGlyph);
    advanceSpinBox->setRange(0, FontLimits::LargestAdvance);
    offsetSpinBox->setRange(-FontLimits::LargestOffset, FontLimits::LargestOffset);
    QObject::connect(baselineSpinBox, &QSpinBox::valueChanged, window, &MainWindow::setBaseline);
    QObject::connect(widthSpinBox, &QSpinBox::valueChanged, window, &MainWindow::setWidth);
    QObject::connect(heightSpinBox, &QSpinBox::valueChanged, window, &MainWindow::setHeight);
    QObject::connect(advanceSpinBox, &QSpinBox::valueChanged, window, &MainWindow::setAdvance);
    QObject::connect(offsetSpinBox, &QSpinBox::valueChanged, window, &MainWindow::setOffset);

    // Undo and Redo work whichever widget of the window has the focus, also
    // a spin box with an undo of its own text.
    new ShortcutPrecedence(window, {undoAction, redoAction});

    // The preview as the chosen display shows it, and the View menu shows or
    // hides its dock.
    new PreviewControls(*this);
    menuView->addSeparator();
    menuView->addAction(previewDock->toggleViewAction());

    // Choosing a glyph in the list (a click, the arrow keys, Enter, typing its
    // character) makes it the edited one; the glyphs selected with it are
    // those the edits of many glyphs act on.
    QObject::connect(listView, &FontListView::glyphChosen, window, &MainWindow::chooseGlyph);
    QObject::connect(listView, &FontListView::glyphsSelected, window, &MainWindow::selectGlyphs);
}
