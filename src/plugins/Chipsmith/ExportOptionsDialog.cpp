#include "plugins/Chipsmith/ExportOptionsDialog.h"

#include "export/FontExporter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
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
      spacingBox(new QSpinBox(this))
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
    // The range never turns empty: each end pushes the other along.
    connect(firstCodeBox, &QSpinBox::valueChanged, lastCodeBox, [this](int value) {
        if (lastCodeBox->value() < value)
            lastCodeBox->setValue(value);
    });
    connect(lastCodeBox, &QSpinBox::valueChanged, firstCodeBox, [this](int value) {
        if (firstCodeBox->value() > value)
            firstCodeBox->setValue(value);
    });

    spacingBox->setObjectName(QStringLiteral("spacingBox"));
    spacingBox->setRange(0, 255);
    spacingBox->setValue(ExportOptions().letterSpacing);
    spacingBox->setSuffix(tr(" px"));

    auto* codes = new QHBoxLayout;
    codes->addWidget(firstCodeBox);
    codes->addWidget(new QLabel(tr("to"), this));
    codes->addWidget(lastCodeBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(tr("Format:"), formatBox);
    form->addRow(tr("Codes:"), codes);
    form->addRow(tr("Letter spacing:"), spacingBox);
    form->addRow(buttons);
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
