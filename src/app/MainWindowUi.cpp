#include "app/MainWindowUi.h"

#include "app/EditorSettings.h"
#include "app/MainWindow.h"
#include "document/FontDocument.h"
#include "model/Font.h"
#include "widgets/DisplayPanel.h"
#include "widgets/FontEditControl.h"
#include "widgets/FontListView.h"
#include "widgets/FontPreviewControl.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace {

// Tells the preview the height of the scroll area's viewport it lies in.
class ViewportHeight : public QObject
{
public:
    explicit ViewportHeight(FontPreviewControl* preview) : QObject(preview), preview(preview) { }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            preview->setFitHeight(static_cast<QWidget*>(watched)->height());
        return false;
    }

private:
    FontPreviewControl* preview;
};

const QString PanelKey = QStringLiteral("preview/panel");
const QString TextKey = QStringLiteral("preview/text");
const QString LetterSpacingKey = QStringLiteral("preview/letterSpacing");
const QString PixelScaleKey = QStringLiteral("preview/pixelScale");

// The "Text color:" box, the spacing and the scale drive the preview and are
// kept for the next start. The box lists the panels in their own order.
void setUpPreviewChoices(MainWindowUi& ui)
{
    FontPreviewControl* preview = ui.previewControl;
    const auto& panels = DisplayPanel::all();
    const auto showPanel = [preview, &panels](int index) {
        if (index < 0 || size_t(index) >= panels.size())
            return;
        preview->setColors(QColor::fromRgb(panels[size_t(index)].ink),
                           QColor::fromRgb(panels[size_t(index)].background));
    };

    QSettings settings = EditorSettings::open();
    const DisplayPanel* panel = DisplayPanel::find(settings.value(PanelKey).toString());
    ui.comboBox->setCurrentIndex(panel ? int(panel - panels.data()) : 0);
    // The boxes keep a stored value within their ranges.
    ui.letterSpacingSpinBox->setValue(
        settings.value(LetterSpacingKey, FontPreviewControl::DefaultLetterSpacing).toInt());
    ui.pixelScaleSpinBox->setValue(
        settings.value(PixelScaleKey, FontPreviewControl::FitPixelScale).toInt());
    // The sample text the user last typed.
    ui.previewLineEdit->setText(settings.value(TextKey, ui.previewLineEdit->text()).toString());
    showPanel(ui.comboBox->currentIndex());
    preview->setLetterSpacing(ui.letterSpacingSpinBox->value());
    preview->setPixelScale(ui.pixelScaleSpinBox->value());

    QObject::connect(ui.comboBox, &QComboBox::currentIndexChanged, preview,
                     [showPanel, &panels](int index) {
                         showPanel(index);
                         if (index >= 0 && size_t(index) < panels.size())
                             EditorSettings::open().setValue(
                                 PanelKey, QLatin1String(panels[size_t(index)].name));
                     });
    QObject::connect(ui.letterSpacingSpinBox, &QSpinBox::valueChanged, preview,
                     [preview](int value) {
                         preview->setLetterSpacing(value);
                         EditorSettings::open().setValue(LetterSpacingKey, value);
                     });
    QObject::connect(ui.previewLineEdit, &QLineEdit::textChanged, preview,
                     [](const QString& text) { EditorSettings::open().setValue(TextKey, text); });
    QObject::connect(ui.pixelScaleSpinBox, &QSpinBox::valueChanged, preview, [preview](int value) {
        preview->setPixelScale(value);
        EditorSettings::open().setValue(PixelScaleKey, value);
    });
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
    previewControl->setText(QStringLiteral("Hello World!"));
    previewControl->updateImage(nullptr);
    // The window keeps the width of its form: the preview scrolls within it.
    previewScrollArea = new QScrollArea(window);
    previewScrollArea->setObjectName(QStringLiteral("previewScrollArea"));
    previewScrollArea->setFrameShape(QFrame::NoFrame);
    previewScrollArea->setWidgetResizable(true);
    previewScrollArea->setWidget(previewControl);
    previewLayout->addWidget(previewScrollArea);
    // At the scale "Fit" the line takes the height the preview has.
    previewScrollArea->viewport()->installEventFilter(new ViewportHeight(previewControl));

    listView = new FontListView(window);
    listView->setObjectName(QStringLiteral("listView"));
    listFrame->layout()->addWidget(listView);

    editToolBar = new QToolBar(QString(), window);
    editToolBar->setObjectName(QStringLiteral("editToolBar"));
    editToolBar->setStyleSheet(
        QStringLiteral("QToolBar { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
                       "stop: 0 palette(window), stop: 1 white); }"));

    QStyle* style = window->style();
    undoAction = editToolBar->addAction(QCoreApplication::translate("MainWindowUi", "Undo"));
    undoAction->setObjectName(QStringLiteral("actionUndo"));
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QObject::connect(undoAction, &QAction::triggered, editControl, &FontEditControl::undo);
    QObject::connect(editControl, &FontEditControl::undoAvailable, undoAction,
                     &QAction::setEnabled);
    redoAction = editToolBar->addAction(QCoreApplication::translate("MainWindowUi", "Redo"));
    redoAction->setObjectName(QStringLiteral("actionRedo"));
    redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    QObject::connect(redoAction, &QAction::triggered, editControl, &FontEditControl::redo);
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
        void (FontEditControl::*slot)();
    } shifts[] = {
        {QStyle::SP_ArrowUp, QT_TRANSLATE_NOOP("MainWindowUi", "Shift glyph up"), "actionShiftUp",
         Qt::Key_Up, &FontEditControl::shiftGlyphUp},
        {QStyle::SP_ArrowDown, QT_TRANSLATE_NOOP("MainWindowUi", "Shift glyph down"),
         "actionShiftDown", Qt::Key_Down, &FontEditControl::shiftGlyphDown},
        {QStyle::SP_ArrowLeft, QT_TRANSLATE_NOOP("MainWindowUi", "Shift glyph left"),
         "actionShiftLeft", Qt::Key_Left, &FontEditControl::shiftGlyphLeft},
        {QStyle::SP_ArrowRight, QT_TRANSLATE_NOOP("MainWindowUi", "Shift glyph right"),
         "actionShiftRight", Qt::Key_Right, &FontEditControl::shiftGlyphRight},
    };
    QList<QAction*> shiftActions;
    for (const auto& shift : shifts) {
        QAction* action =
            editToolBar->addAction(style->standardIcon(shift.icon),
                                   QCoreApplication::translate("MainWindowUi", shift.text));
        action->setObjectName(QLatin1String(shift.name));
        action->setShortcut(QKeySequence(Qt::ALT | shift.key));
        QObject::connect(action, &QAction::triggered, editControl, shift.slot);
        shiftActions << action;
    }

    // Every edit of the glyph is in the Edit menu, each one undo step.
    menu_Edit->addActions({actionCopyGlyph, actionPasteGlyph, actionClearGlyph});
    menu_Edit->addSeparator();
    menu_Edit->addActions({actionInvert, actionFlipHorizontally, actionFlipVertically});
    menu_Edit->addSeparator();
    menu_Edit->addActions(shiftActions);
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

    // The edit tool bar belongs to the edit panel, above the canvas.
    static_cast<QBoxLayout*>(frame_5->layout())->insertWidget(0, editToolBar);

    // A long font name must not widen the window: the label takes the room
    // there is and wraps, so that the unsaved mark is never cut off.
    fontLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fontLabel->setWordWrap(true);

    frame_6->setStyleSheet(QStringLiteral("QFrame { background-color: white; }"));
    scrollAreaWidgetContents->setStyleSheet(QStringLiteral("background-color: white;"));

    applyButton->setIcon(style->standardIcon(QStyle::SP_DialogApplyButton));
    revertButton->setIcon(style->standardIcon(QStyle::SP_DialogDiscardButton));

    // Typed values take effect on Enter, not digit by digit: typing 12 must
    // not pass through a width of 1, dropping columns on the way.
    for (QSpinBox* box : {baselineSpinBox, widthSpinBox, heightSpinBox})
        box->setKeyboardTracking(false);
    QObject::connect(heightSpinBox, &QSpinBox::valueChanged, editControl,
                     &FontEditControl::setFieldHeight);
    QObject::connect(widthSpinBox, &QSpinBox::valueChanged, editControl,
                     &FontEditControl::setFieldWidth);
    QObject::connect(baselineSpinBox, &QSpinBox::valueChanged, editControl,
                     &FontEditControl::setBaseline);
    // Showing the glyph's values must not come back as edits.
    const auto show = [](QSpinBox* box) {
        return [box](int value) {
            const QSignalBlocker blocker(box);
            box->setValue(value);
        };
    };
    QObject::connect(editControl, &FontEditControl::fieldHeightChanged, heightSpinBox,
                     show(heightSpinBox));
    QObject::connect(editControl, &FontEditControl::fieldWidthChanged, widthSpinBox,
                     show(widthSpinBox));
    QObject::connect(editControl, &FontEditControl::baselineChanged, baselineSpinBox,
                     show(baselineSpinBox));
    QObject::connect(editControl, &FontEditControl::imageChanged, window,
                     &MainWindow::updateGlyphLabel);
    QObject::connect(listView, &QListWidget::itemDoubleClicked, editControl,
                     &FontEditControl::changeGlyph);
    QObject::connect(previewLineEdit, &QLineEdit::textChanged, previewControl,
                     &FontPreviewControl::setText);

    // The preview as the chosen display shows it.
    setUpPreviewChoices(*this);

    // Choosing a glyph in the list (a click, the arrow keys, Enter, typing its
    // character) makes it the edited one.
    QObject::connect(listView, &FontListView::glyphChosen, editControl, [this](unsigned char code) {
        FontDocument* document = editControl->document();
        if (document && document->font())
            document->setCurrentGlyph(document->font()->getGlyph(code));
    });
}
