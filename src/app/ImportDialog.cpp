#include "app/ImportDialog.h"

#include "io/FreetypeFontLoader.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int LastCode = 255;

} // namespace

ImportDialog::ImportDialog(QWidget* parent)
    : QDialog(parent),
      fileEdit(new QLineEdit(this)),
      heightSpinBox(new QSpinBox(this)),
      firstCodeSpinBox(new QSpinBox(this)),
      lastCodeSpinBox(new QSpinBox(this)),
      keepMetricsCheckBox(new QCheckBox(tr("Keep the font's metrics"), this)),
      buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(tr("Import font"));
    const OutlineImportOptions defaults;

    fileEdit->setObjectName(QStringLiteral("fileEdit"));
    fileEdit->setPlaceholderText(tr("TrueType, OpenType, BDF or Pixaro file"));
    // Room for a path, not only its last letters.
    fileEdit->setMinimumWidth(fileEdit->fontMetrics().averageCharWidth() * 40);
    auto* browseButton = new QPushButton(tr("Browse..."), this);
    browseButton->setObjectName(QStringLiteral("browseButton"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileEdit, 1);
    fileRow->addWidget(browseButton);

    heightSpinBox->setObjectName(QStringLiteral("heightSpinBox"));
    heightSpinBox->setRange(1, int(FreetypeFontLoader::MaximumGlyphSize));
    heightSpinBox->setValue(defaults.pixelHeight);
    heightSpinBox->setSuffix(tr(" px"));
    heightSpinBox->setToolTip(tr("The height FreeType renders an outline font at"));

    firstCodeSpinBox->setObjectName(QStringLiteral("firstCodeSpinBox"));
    lastCodeSpinBox->setObjectName(QStringLiteral("lastCodeSpinBox"));
    firstCodeSpinBox->setRange(0, LastCode);
    lastCodeSpinBox->setRange(0, LastCode);
    firstCodeSpinBox->setValue(defaults.firstCode);
    lastCodeSpinBox->setValue(defaults.lastCode);
    const QString rangeTip = tr("Only these codes are rendered; the others stay blank");
    firstCodeSpinBox->setToolTip(rangeTip);
    lastCodeSpinBox->setToolTip(rangeTip);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(firstCodeSpinBox);
    rangeRow->addWidget(new QLabel(tr("to"), this));
    rangeRow->addWidget(lastCodeSpinBox);
    rangeRow->addStretch(1);

    keepMetricsCheckBox->setObjectName(QStringLiteral("keepMetricsCheckBox"));
    keepMetricsCheckBox->setChecked(true);
    keepMetricsCheckBox->setToolTip(
        tr("Each glyph a cell as wide as its advance and as tall as the font's line, the ink "
           "at its bearings and the baseline in common, so text lines up as in the font. "
           "Off: each glyph is cut to its ink."));

    buttons->setObjectName(QStringLiteral("buttons"));

    auto* form = new QFormLayout;
    form->addRow(tr("File:"), fileRow);
    form->addRow(tr("Pixel height:"), heightSpinBox);
    form->addRow(tr("Codes:"), rangeRow);
    form->addRow(QString(), keepMetricsCheckBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(browseButton, &QPushButton::clicked, this, &ImportDialog::browse);
    connect(fileEdit, &QLineEdit::textChanged, this, &ImportDialog::updateAcceptable);
    // The range never runs backwards: each end bounds the other.
    connect(firstCodeSpinBox, &QSpinBox::valueChanged, lastCodeSpinBox, &QSpinBox::setMinimum);
    connect(lastCodeSpinBox, &QSpinBox::valueChanged, firstCodeSpinBox, &QSpinBox::setMaximum);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    updateAcceptable();
}

QString ImportDialog::fileName() const
{
    return fileEdit->text().trimmed();
}

void ImportDialog::setFileName(const QString& fileName)
{
    fileEdit->setText(QDir::toNativeSeparators(fileName));
}

OutlineImportOptions ImportDialog::options() const
{
    OutlineImportOptions options;
    options.pixelHeight = heightSpinBox->value();
    options.firstCode = firstCodeSpinBox->value();
    options.lastCode = lastCodeSpinBox->value();
    options.keepMetrics = keepMetricsCheckBox->isChecked();
    return options;
}

QString ImportDialog::report(const FontFileReader::Result& result) const
{
    const QString shownName = QDir::toNativeSeparators(fileName());
    if (!result.font)
        return tr("Could not import %1: %2").arg(shownName, result.error);
    if (result.mappedCodes < 0)
        return tr("Imported %1").arg(shownName);
    // Only an outline font is rendered for a range; a BDF file gives all it has.
    int codes = LastCode + 1;
    if (result.format == FontFileReader::Format::Outline)
        codes = options().lastCode - options().firstCode + 1;
    return tr("Imported %1: %2 of %3 codes had characters")
        .arg(shownName)
        .arg(result.mappedCodes)
        .arg(codes);
}

void ImportDialog::browse()
{
    const QFileInfo current(fileName());
    QString start = QDir::homePath();
    if (!fileName().isEmpty() && current.dir().exists())
        start = current.absolutePath();
    else if (!startFolder.isEmpty() && QFileInfo(startFolder).isDir())
        start = startFolder;
    const QString chosen = QFileDialog::getOpenFileName(
        this, tr("Import font..."), start,
        tr("Fonts (*.ttf *.otf *.ttc *.otc *.pfb *.pfa *.woff *.bdf *.pxro);;All files (*)"));
    if (!chosen.isEmpty())
        setFileName(chosen);
}

void ImportDialog::updateAcceptable()
{
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!fileName().isEmpty());
}
