/*
 * Connects the preview dock's widgets to a FontPreviewControl and keeps each choice in
 * EditorSettings under the preview/ keys. The constructor fills the lists and ranges, lets
 * restore() push the stored values into the boxes and the preview, and only then connects the
 * signals, so a start writes nothing back. From then on, a widget change goes to the preview and
 * to the settings at once. Line positions are the exception: linePositionsChanged() gathers them
 * and a single-shot timer writes them once a drag rests. The display-size and line-position boxes
 * are set under QSignalBlocker where the code fills them itself, so such an update does not come
 * back as an edit.
 */
#include "app/PreviewControls.h"

#include "app/EditorSettings.h"
#include "widgets/DisplayPanel.h"
#include "widgets/FontPreviewControl.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextBlock>

#include <utility>

namespace {

// Keys of the stored settings: the display size is kept as text "WxH", and the line positions as a
// list of "x,y" strings.
const QString PanelKey = QStringLiteral("preview/panel");
const QString TextKey = QStringLiteral("preview/text");
const QString LetterSpacingKey = QStringLiteral("preview/letterSpacing");
const QString PixelScaleKey = QStringLiteral("preview/pixelScale");
const QString DisplaySizeKey = QStringLiteral("preview/displaySize");
const QString LinePositionsKey = QStringLiteral("preview/linePositions");

// "128x64", as kept in the settings.
QString sizeText(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Reads "WxH" back. "128x64" gives 128 × 64, while "128", "12x" or "axb" give an invalid QSize,
// which restore() takes as no stored size.
QSize sizeFrom(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return QSize();
    bool width = false;
    bool height = false;
    const QSize size(parts.at(0).toInt(&width), parts.at(1).toInt(&height));
    return width && height ? size : QSize();
}

// Tells the preview the room the scroll area's viewport gives it.
class ViewportSize : public QObject
{
public:
    // Its parent is the preview, so the filter goes when the preview goes.
    explicit ViewportSize(FontPreviewControl* preview) : QObject(preview), preview(preview) { }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast holds because the filter is installed only on the scroll area's viewport.
        if (event->type() == QEvent::Resize)
            preview->setFitSize(static_cast<QWidget*>(watched)->size());
        // Returning false lets the viewport handle its resize as usual; the filter only watches.
        return false;
    }

private:
    FontPreviewControl* preview;
};

} // namespace

PreviewControls::PreviewControls(const MainWindowUi& form)
    : QObject(form.previewControl), ui(form), preview(form.previewControl)
{
    // At the scale "Fit" the display takes the room the dock gives it.
    ui.previewScrollArea->viewport()->installEventFilter(new ViewportSize(preview));

    // The boxes list what the preview knows, in its own order.
    for (const DisplayPanel& panel : DisplayPanel::all())
        ui.comboBox->addItem(QString::fromLatin1(panel.name));
    // Each standard size goes in with its QSize as item data, which showDisplaySize() finds again
    // with findData().
    for (const QSize& size : FontPreviewControl::standardDisplaySizes())
        ui.displaySizeComboBox->addItem(tr("%1 × %2").arg(size.width()).arg(size.height()), size);
    // An invalid QSize marks this last item: chooseDisplaySize() tells it apart by that, and
    // showDisplaySize() falls back to it as the last index.
    ui.displaySizeComboBox->addItem(tr("Other size"), QSize());
    for (QSpinBox* box : {ui.displayWidthSpinBox, ui.displayHeightSpinBox})
        box->setRange(1, FontPreviewControl::LargestDisplaySide);
    // Typed values take effect on Enter, not digit by digit.
    for (QSpinBox* box :
         {ui.displayWidthSpinBox, ui.displayHeightSpinBox, ui.lineXSpinBox, ui.lineYSpinBox})
        box->setKeyboardTracking(false);

    // Restored before any connect, so setting the boxes here fires no handler and nothing stored
    // is written back at start.
    restore();

    connect(ui.comboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto& panels = DisplayPanel::all();
        // The combo box reports -1 when it has no current item, and any index outside the panel
        // list is ignored.
        if (index < 0 || size_t(index) >= panels.size())
            return;
        preview->setPanel(panels[size_t(index)]);
        // Stored by name, which DisplayPanel::find() looks up in restore(), not by index.
        EditorSettings::open().setValue(PanelKey, QLatin1String(panels[size_t(index)].name));
    });
    connect(ui.letterSpacingSpinBox, &QSpinBox::valueChanged, this, [this](int value) {
        preview->setLetterSpacing(value);
        EditorSettings::open().setValue(LetterSpacingKey, value);
    });
    connect(ui.pixelScaleSpinBox, &QSpinBox::valueChanged, this, [this](int value) {
        preview->setPixelScale(value);
        EditorSettings::open().setValue(PixelScaleKey, value);
    });
    connect(ui.previewTextEdit, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = ui.previewTextEdit->toPlainText();
        preview->setText(text);
        EditorSettings::open().setValue(TextKey, text);
    });
    // activated, not currentIndexChanged: it fires only on the user's choice, so showDisplaySize()
    // setting the index does not call chooseDisplaySize() again.
    connect(ui.displaySizeComboBox, &QComboBox::activated, this,
            &PreviewControls::chooseDisplaySize);
    for (QSpinBox* box : {ui.displayWidthSpinBox, ui.displayHeightSpinBox})
        connect(box, &QSpinBox::valueChanged, this, &PreviewControls::typeDisplaySize);

    // The line with the text cursor is the one whose place the boxes show.
    connect(ui.previewTextEdit, &QPlainTextEdit::cursorPositionChanged, this,
            &PreviewControls::showLinePosition);
    // After the preview's lines change, the boxes show the cursor's line again.
    connect(preview, &FontPreviewControl::linesChanged, this, &PreviewControls::showLinePosition);
    for (QSpinBox* box : {ui.lineXSpinBox, ui.lineYSpinBox})
        connect(box, &QSpinBox::valueChanged, this, &PreviewControls::moveCurrentLine);
    // Restarted by each position change, so the list is written only after 500 ms without one.
    positionsToSave.setSingleShot(true);
    positionsToSave.setInterval(500);
    connect(&positionsToSave, &QTimer::timeout, this, &PreviewControls::saveLinePositions);
    connect(preview, &FontPreviewControl::linePositionChanged, this,
            &PreviewControls::linePositionsChanged);
    // A line taken hold of on the display is the one being edited.
    connect(preview, &FontPreviewControl::lineGrabbed, this, [this](int line) {
        // Display line n is text block n; a line with no block is ignored.
        const QTextBlock block = ui.previewTextEdit->document()->findBlockByNumber(line);
        if (block.isValid())
            ui.previewTextEdit->setTextCursor(QTextCursor(block));
    });
    // Fills the boxes for the cursor's line of the restored text.
    showLinePosition();
}

PreviewControls::~PreviewControls()
{
    // A write still waiting on the timer is made now, before the timer goes with this object.
    if (positionsToSave.isActive())
        saveLinePositions();
}

void PreviewControls::restore()
{
    const QSettings settings = EditorSettings::open();
    const auto& panels = DisplayPanel::all();
    const DisplayPanel* panel = DisplayPanel::find(settings.value(PanelKey).toString());
    // The pointer from find() points into the list all() returns, so its distance from the start
    // is the combo index. An unknown or missing name takes the first panel.
    ui.comboBox->setCurrentIndex(panel ? int(panel - panels.data()) : 0);
    preview->setPanel(panel ? *panel : panels.front());
    // The boxes keep a stored value within their ranges.
    ui.letterSpacingSpinBox->setValue(
        settings.value(LetterSpacingKey, FontPreviewControl::DefaultLetterSpacing).toInt());
    ui.pixelScaleSpinBox->setValue(
        settings.value(PixelScaleKey, FontPreviewControl::FitPixelScale).toInt());
    // The preview gets the box's value, so a stored number outside the box's range reaches it
    // clamped, as the box holds it.
    preview->setLetterSpacing(ui.letterSpacingSpinBox->value());
    preview->setPixelScale(ui.pixelScaleSpinBox->value());

    const QSize size = sizeFrom(settings.value(DisplaySizeKey).toString());
    // A stored size is held to 1 to LargestDisplaySide per side, so "0x64" becomes 1 × 64. A
    // missing or unreadable size, or one with a negative side such as "-5x64", takes the first
    // standard size.
    const QSize shown = size.isValid()
        ? size.boundedTo(QSize(FontPreviewControl::LargestDisplaySide,
                               FontPreviewControl::LargestDisplaySide))
              .expandedTo(QSize(1, 1))
        : FontPreviewControl::standardDisplaySizes().front();
    preview->setDisplaySize(shown);
    // Only shown, not kept: keepDisplaySize() is left to a choice the user makes.
    showDisplaySize();

    // The sample text the user last typed, each line where it was left.
    const QStringList positions = settings.value(LinePositionsKey).toStringList();
    // An entry "3,-2" places its line at (3, -2). An empty entry, saved for a line never placed,
    // splits into one part and leaves the line as it is.
    for (int line = 0; line < positions.size(); ++line) {
        const QStringList xy = positions.at(line).split(QLatin1Char(','));
        bool x = false;
        bool y = false;
        const QPoint position(xy.value(0).toInt(&x), xy.value(1).toInt(&y));
        if (xy.size() == 2 && x && y)
            preview->setLinePosition(line, position);
    }
    // With nothing stored, the form's own sample text stays.
    ui.previewTextEdit->setPlainText(
        settings.value(TextKey, ui.previewTextEdit->toPlainText()).toString());
    preview->setText(ui.previewTextEdit->toPlainText());
}

int PreviewControls::currentLine() const
{
    // Zero-based; the label adds one.
    return ui.previewTextEdit->textCursor().blockNumber();
}

void PreviewControls::showLinePosition()
{
    const int line = currentLine();
    const QPoint position = preview->linePosition(line);
    ui.linePositionLabel->setText(tr("Line %1 at:").arg(line + 1));
    // Most changes (a pixel drawn) move no line: the boxes are not even
    // repainted then.
    for (const auto& [box, value] :
         {std::pair(ui.lineXSpinBox, position.x()), std::pair(ui.lineYSpinBox, position.y())}) {
        // Unchanged boxes are skipped. Changed ones are set under a blocker, so moveCurrentLine()
        // does not take the shown value for an edit.
        if (box->value() == value)
            continue;
        const QSignalBlocker blocker(box);
        box->setValue(value);
    }
}

void PreviewControls::moveCurrentLine()
{
    const QPoint position(ui.lineXSpinBox->value(), ui.lineYSpinBox->value());
    // A position equal to the line's current one is not set again.
    if (position != preview->linePosition(currentLine()))
        preview->setLinePosition(currentLine(), position);
}

void PreviewControls::linePositionsChanged()
{
    // Rebuilt from the preview at each change: one entry per line, empty for a line never placed.
    positions.clear();
    int last = -1;
    for (int line = 0; line < preview->lineCount(); ++line) {
        if (!preview->isLinePlaced(line)) {
            positions << QString();
            continue;
        }
        const QPoint position = preview->linePosition(line);
        positions << QStringLiteral("%1,%2").arg(position.x()).arg(position.y());
        last = line;
    }
    positions = positions.mid(0, last + 1);
    positionsToSave.start();
}

void PreviewControls::saveLinePositions()
{
    // Stopped so that a write made early, from the destructor, leaves no second one waiting.
    positionsToSave.stop();
    EditorSettings::open().setValue(LinePositionsKey, positions);
}

void PreviewControls::showDisplaySize()
{
    const QSize size = preview->displaySize();
    {
        // Blocked so that setting the boxes does not call typeDisplaySize(), which would set and
        // keep the size again.
        const QSignalBlocker blockWidth(ui.displayWidthSpinBox);
        const QSignalBlocker blockHeight(ui.displayHeightSpinBox);
        ui.displayWidthSpinBox->setValue(size.width());
        ui.displayHeightSpinBox->setValue(size.height());
    }
    // A size among the standard ones selects its item; any other size selects the last, "Other
    // size".
    const int standard = ui.displaySizeComboBox->findData(size);
    ui.displaySizeComboBox->setCurrentIndex(standard >= 0 ? standard
                                                          : ui.displaySizeComboBox->count() - 1);
}

void PreviewControls::keepDisplaySize()
{
    EditorSettings::open().setValue(DisplaySizeKey, sizeText(preview->displaySize()));
}

void PreviewControls::chooseDisplaySize(int index)
{
    // Standard items hold a valid QSize; "Other size" holds an invalid one.
    const QSize size = ui.displaySizeComboBox->itemData(index).toSize();
    // "Other size" leaves the size to the boxes.
    if (size.isValid()) {
        preview->setDisplaySize(size);
        showDisplaySize();
        keepDisplaySize();
    } else {
        // The size stays as it is until a box is changed.
        ui.displayWidthSpinBox->setFocus();
    }
}

void PreviewControls::typeDisplaySize()
{
    // The boxes' values go to the preview; showDisplaySize() then shows whatever size the preview
    // holds, and that size is kept.
    preview->setDisplaySize(
        QSize(ui.displayWidthSpinBox->value(), ui.displayHeightSpinBox->value()));
    showDisplaySize();
    keepDisplaySize();
}
