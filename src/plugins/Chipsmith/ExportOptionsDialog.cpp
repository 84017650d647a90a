#include "plugins/Chipsmith/ExportOptionsDialog.h"

#include "export/FontExporter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace {

// A font without any ink still offers the printable ASCII codes.
constexpr int LastPrintableAscii = 126;

} // namespace

ExportOptionsDialog::ExportOptionsDialog(const Font& font, const ExportFormatList& formats,
                                         QWidget* parent)
    : QDialog(parent),
      formats(formats),
      formatBox(new QComboBox(this)),
      firstCodeBox(new QSpinBox(this)),
      lastCodeBox(new QSpinBox(this)),
      spacingBox(new QSpinBox(this)),
      rangeMessage(new QLabel(this))
{
    setWindowTitle(tr("Export font"));
    setObjectName(QStringLiteral("ExportOptionsDialog"));

    formatBox->setObjectName(QStringLiteral("formatBox"));
    for (const ExportFormat& format : formats)
        formatBox->addItem(format.description, format.name);

    int first = 0, last = 0;
    FontExporter::defaultRange(font, &first, &last);
    if (last < first)
        last = std::max(first, LastPrintableAscii);
    firstCodeBox->setObjectName(QStringLiteral("firstCodeBox"));
    lastCodeBox->setObjectName(QStringLiteral("lastCodeBox"));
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

    auto* codes = new QHBoxLayout;
    codes->addWidget(firstCodeBox);
    codes->addWidget(new QLabel(tr("to"), this));
    codes->addWidget(lastCodeBox);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(tr("Format:"), formatBox);
    form->addRow(tr("Codes:"), codes);
    form->addRow(QString(), rangeMessage);
    form->addRow(tr("Letter spacing:"), spacingBox);
    form->addRow(buttons);
    checkRange();
}

bool ExportOptionsDialog::isRangeValid() const
{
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
    return formats.value(formatBox->currentIndex());
}

ExportOptions ExportOptionsDialog::options() const
{
    ExportOptions options;
    options.firstCode = firstCodeBox->value();
    options.lastCode = lastCodeBox->value();
    options.letterSpacing = spacingBox->value();
    return options;
}
