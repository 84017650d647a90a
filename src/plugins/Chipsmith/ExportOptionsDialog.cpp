/*
 * Asks for the export format, code range, letter spacing and flash size of a font. After every
 * change it shows what FontExporter::measure reports for the current choices. A reversed code
 * range is shown as a message and disables Ok, and accept() refuses it as well. choices() records
 * the font's default range as -1 in both ends, which setChoices then ignores, so a later export
 * starts again from the font's own default range.
 */
#include "plugins/Chipsmith/ExportOptionsDialog.h"

#include "export/FlashBudget.h"
#include "export/FontExporter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <limits>

namespace {

// A font without any ink still offers the printable ASCII codes.
constexpr int LastPrintableAscii = 126;

} // namespace

// Every widget is parented to the dialog, so Qt deletes them with it.
ExportOptionsDialog::ExportOptionsDialog(const Font& font, const ExportFormatList& formats,
                                         QWidget* parent)
    : QDialog(parent),
      font(font),
      formats(formats),
      formatBox(new QComboBox(this)),
      firstCodeBox(new QSpinBox(this)),
      lastCodeBox(new QSpinBox(this)),
      spacingBox(new QSpinBox(this)),
      chipBox(new QComboBox(this)),
      flashBox(new QSpinBox(this)),
      costLabel(new QLabel(this)),
      warningLabel(new QLabel(this)),
      rangeMessage(new QLabel(this))
{
    setWindowTitle(tr("Export font"));
    setObjectName(QStringLiteral("ExportOptionsDialog"));

    formatBox->setObjectName(QStringLiteral("formatBox"));
    for (const ExportFormat& format : formats)
        formatBox->addItem(format.description, format.name);

    int first = 0, last = 0;
    FontExporter::defaultRange(font, &first, &last);
    // When the font reports a reversed range, the last code becomes 126, or the first code if that
    // is higher, so the boxes never start reversed.
    if (last < first)
        last = std::max(first, LastPrintableAscii);
    // Remembered so that choices() can tell an untouched range from one the user picked.
    defaultFirst = first;
    defaultLast = last;
    firstCodeBox->setObjectName(QStringLiteral("firstCodeBox"));
    lastCodeBox->setObjectName(QStringLiteral("lastCodeBox"));
    // One byte of character code, as in the font.
    for (QSpinBox* box : {firstCodeBox, lastCodeBox})
        box->setRange(0, 255);
    firstCodeBox->setValue(first);
    lastCodeBox->setValue(last);
    // A reversed range is refused where it is typed, never rewritten: one end
    // typed digit by digit passes through values the user did not mean.
    rangeMessage->setObjectName(QStringLiteral("rangeMessage"));
    rangeMessage->setWordWrap(true);
    for (QSpinBox* box : {firstCodeBox, lastCodeBox})
        connect(box, &QSpinBox::valueChanged, this, &ExportOptionsDialog::checkRange);

    spacingBox->setObjectName(QStringLiteral("spacingBox"));
    spacingBox->setRange(0, 255);
    spacingBox->setValue(ExportOptions().letterSpacing);
    spacingBox->setSuffix(tr(" px"));

    // The chips by name, or any flash size typed in.
    chipBox->setObjectName(QStringLiteral("chipBox"));
    for (const FlashBudget::Chip& chip : FlashBudget::chips())
        chipBox->addItem(tr("%1 (%2 KB)").arg(QLatin1String(chip.name)).arg(chip.flashBytes / 1024),
                         chip.flashBytes);
    // Item data holds the flash bytes, and 0 marks the entry that matches no chip.
    chipBox->addItem(tr("Other"), qint64(0));
    flashBox->setObjectName(QStringLiteral("flashBox"));
    flashBox->setRange(1, std::numeric_limits<int>::max());
    flashBox->setSuffix(tr(" bytes"));
    flashBox->setValue(int(FlashBudget::DefaultFlash));
    // activated fires only on a user's pick, not on showChip's own setCurrentIndex. Picking Other
    // (0) leaves the typed size as it is.
    connect(chipBox, &QComboBox::activated, flashBox, [this](int index) {
        const qint64 bytes = chipBox->itemData(index).toLongLong();
        if (bytes > 0)
            flashBox->setValue(int(bytes));
    });
    connect(flashBox, &QSpinBox::valueChanged, this, &ExportOptionsDialog::showChip);
    // Selects the chip that matches the default flash size before the dialog first shows.
    showChip();

    costLabel->setObjectName(QStringLiteral("costLabel"));
    warningLabel->setObjectName(QStringLiteral("warningLabel"));
    warningLabel->setWordWrap(true);
    warningLabel->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    warningLabel->hide();
    // Every choice changes the cost.
    connect(formatBox, &QComboBox::currentIndexChanged, this, &ExportOptionsDialog::showCost);
    for (QSpinBox* box : {firstCodeBox, lastCodeBox, spacingBox, flashBox})
        connect(box, &QSpinBox::valueChanged, this, &ExportOptionsDialog::showCost);

    auto* codes = new QHBoxLayout;
    codes->addWidget(firstCodeBox);
    codes->addWidget(new QLabel(tr("to"), this));
    codes->addWidget(lastCodeBox);

    auto* chip = new QHBoxLayout;
    chip->addWidget(chipBox);
    chip->addWidget(flashBox);

    // Created before checkRange first runs at the end. Until then no range box changes value after
    // its signal is connected.
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Constructing the layout with the dialog installs it as the dialog's layout.
    auto* form = new QFormLayout(this);
    form->addRow(tr("Format:"), formatBox);
    form->addRow(tr("Codes:"), codes);
    form->addRow(QString(), rangeMessage);
    form->addRow(tr("Letter spacing:"), spacingBox);
    form->addRow(tr("Microcontroller:"), chip);
    form->addRow(tr("Size:"), costLabel);
    form->addRow(warningLabel);
    form->addRow(buttons);
    // Both run once so the cost and the range message match the starting values.
    showCost();
    checkRange();
}

bool ExportOptionsDialog::isRangeValid() const
{
    // Equal ends are valid and export a single code.
    return firstCodeBox->value() <= lastCodeBox->value();
}

void ExportOptionsDialog::checkRange()
{
    const bool valid = isRangeValid();
    const QString reason =
        valid ? QString()
              : tr("The first code, %1, is above the last, %2: no code lies between them.")
                    .arg(firstCodeBox->value())
                    .arg(lastCodeBox->value());
    rangeMessage->setText(reason);
    rangeMessage->setVisible(!valid);
    for (QSpinBox* box : {firstCodeBox, lastCodeBox})
        box->setToolTip(reason);
    // Ok stays disabled for as long as the range is reversed.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(valid);
}

void ExportOptionsDialog::accept()
{
    // Enter in a spin box reaches here too.
    if (isRangeValid())
        QDialog::accept();
}

ExportFormat ExportOptionsDialog::format() const
{
    // With no formats the index is -1, and QList::value gives a default-constructed format.
    return formats.value(formatBox->currentIndex());
}

ExportOptions ExportOptionsDialog::options() const
{
    ExportOptions options;
    options.firstCode = firstCodeBox->value();
    options.lastCode = lastCodeBox->value();
    options.letterSpacing = spacingBox->value();
    options.flashLimit = flashBox->value();
    return options;
}

void ExportOptionsDialog::setChoices(const ExportChoices& choices)
{
    // A format name not in the list keeps the current selection.
    const int format = formatBox->findData(choices.format);
    if (format >= 0)
        formatBox->setCurrentIndex(format);
    // The -1 that choices() stores for a default range fails this test, so the box keeps the
    // font's default.
    if (choices.options.firstCode >= 0 && choices.options.firstCode <= 255)
        firstCodeBox->setValue(choices.options.firstCode);
    if (choices.options.lastCode >= 0 && choices.options.lastCode <= 255)
        lastCodeBox->setValue(choices.options.lastCode);
    // Applied as given. The spin box clamps it to 0-255.
    spacingBox->setValue(choices.options.letterSpacing);
    if (choices.options.flashLimit > 0 &&
        choices.options.flashLimit <= std::numeric_limits<int>::max())
        flashBox->setValue(int(choices.options.flashLimit));
    // Called explicitly because setting a value the box already holds emits no signal.
    showCost();
}

ExportChoices ExportOptionsDialog::choices() const
{
    ExportChoices choices;
    choices.format = format().name;
    choices.options = options();
    // Stored as -1 so the range is not pinned when the font or its ink changes before the next
    // export.
    if (choices.options.firstCode == defaultFirst && choices.options.lastCode == defaultLast) {
        choices.options.firstCode = -1;
        choices.options.lastCode = -1;
    }
    return choices;
}

void ExportOptionsDialog::showChip()
{
    // Keeps the selection change from emitting signals while the combo box follows a typed size.
    const QSignalBlocker blocker(chipBox);
    const int chip = chipBox->findData(qint64(flashBox->value()));
    // A size that matches no chip selects the last entry, Other.
    chipBox->setCurrentIndex(chip >= 0 ? chip : chipBox->count() - 1);
}

void ExportOptionsDialog::showCost()
{
    const ExportResult result = FontExporter::measure(font, format().name, options());
    // Flash only for code; a BDF file is for other tools.
    chipBox->setEnabled(result.flashBytes >= 0 || !result.ok());
    flashBox->setEnabled(chipBox->isEnabled());
    if (!result.ok())
        costLabel->setText(result.error);
    else if (result.flashBytes >= 0)
        costLabel->setText(tr("%1 bytes of flash").arg(result.flashBytes));
    else
        costLabel->setText(tr("a file of %1 bytes").arg(result.fileBytes));
    QStringList sentences;
    for (const QString& warning : result.warnings)
        sentences << warning.left(1).toUpper() + warning.mid(1) + QLatin1Char('.');
    warningLabel->setText(sentences.join(QLatin1Char('\n')));
    warningLabel->setVisible(!result.warnings.isEmpty());
}
