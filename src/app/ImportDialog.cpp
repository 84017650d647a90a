/*
 * Builds the Import dialog's controls, restores the last accepted choices from the editor's
 * settings under "import/" keys, and saves them again when OK is pressed, just before accepting.
 * options reads the controls into an OutlineImportOptions, and report turns a FontFileReader
 * result into the status bar's sentence. Browse starts in the typed file's folder, else the
 * remembered folder, else the window's start folder, else home. OK is enabled only while the
 * trimmed file field is not empty.
 */
#include "app/ImportDialog.h"

#include "app/EditorSettings.h"
#include "io/FreetypeFontLoader.h"
#include "model/FontLimits.h"

#include <QCheckBox>
#include <QComboBox>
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

using Measure = OutlineImportOptions::Measure;

// The highest code either range spin box takes.
constexpr int LastCode = FontLimits::LastCode;

const QString FolderKey = QStringLiteral("import/folder");
const QString HeightKey = QStringLiteral("import/height");
const QString MeasureKey = QStringLiteral("import/measure");
const QString FirstCodeKey = QStringLiteral("import/firstCode");
const QString LastCodeKey = QStringLiteral("import/lastCode");
const QString KeepMetricsKey = QStringLiteral("import/keepMetrics");

// How a measure is stored in the settings.
QString measureName(Measure measure)
{
    switch (measure) {
    case Measure::Digits:
        return QStringLiteral("digits");
    case Measure::Capitals:
        return QStringLiteral("capitals");
    case Measure::PixelSize:
        // Pixel size joins the return after the switch, so any other value is stored as
        // "pixelSize" too.
        break;
    }
    return QStringLiteral("pixelSize");
}

} // namespace

ImportDialog::ImportDialog(QWidget* parent)
    : QDialog(parent),
      fileEdit(new QLineEdit(this)),
      heightSpinBox(new QSpinBox(this)),
      measureComboBox(new QComboBox(this)),
      firstCodeSpinBox(new QSpinBox(this)),
      lastCodeSpinBox(new QSpinBox(this)),
      keepMetricsCheckBox(new QCheckBox(tr("Keep the font's metrics"), this)),
      buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      folder(QDir::homePath())
{
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(tr("Import font"));
    // A default-constructed options gives the starting height and codes, so the dialog begins
    // where the loader's defaults are.
    const OutlineImportOptions defaults;

    fileEdit->setObjectName(QStringLiteral("fileEdit"));
    fileEdit->setPlaceholderText(
        tr("TrueType, OpenType, BDF, PCF, PSF, Unifont .hex or Pixaro file"));
    // Room for a path, not only its last letters.
    fileEdit->setMinimumWidth(fileEdit->fontMetrics().averageCharWidth() * 40);
    auto* browseButton = new QPushButton(tr("Browse..."), this);
    browseButton->setObjectName(QStringLiteral("browseButton"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileEdit, 1);
    fileRow->addWidget(browseButton);

    heightSpinBox->setObjectName(QStringLiteral("heightSpinBox"));
    // The height is capped at the largest glyph size the FreeType loader takes.
    heightSpinBox->setRange(1, int(FreetypeFontLoader::MaximumGlyphSize));
    heightSpinBox->setValue(defaults.pixelHeight);
    heightSpinBox->setSuffix(tr(" px"));
    heightSpinBox->setToolTip(tr("The height an outline font is rendered at"));
    measureComboBox->setObjectName(QStringLiteral("measureComboBox"));
    // Each item carries its Measure as an int, which options() reads back through currentData.
    measureComboBox->addItem(tr("pixel size"), int(Measure::PixelSize));
    measureComboBox->addItem(tr("height of the digits"), int(Measure::Digits));
    measureComboBox->addItem(tr("height of capitals"), int(Measure::Capitals));
    measureComboBox->setToolTip(
        tr("Pixel size: the size FreeType renders at, the font's em. The height of the digits "
           "0-9 or of capitals such as H: the size is chosen so that their ink is that many "
           "pixels tall."));
    auto* heightRow = new QHBoxLayout;
    heightRow->addWidget(heightSpinBox);
    heightRow->addWidget(measureComboBox);
    heightRow->addStretch(1);

    firstCodeSpinBox->setObjectName(QStringLiteral("firstCodeSpinBox"));
    lastCodeSpinBox->setObjectName(QStringLiteral("lastCodeSpinBox"));
    // Both boxes span 0 to LastCode at first; the connections below narrow them.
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
    // On unless a stored choice says otherwise.
    keepMetricsCheckBox->setChecked(true);
    keepMetricsCheckBox->setToolTip(
        tr("Each glyph a cell as wide as its advance and as tall as the font's line, the ink "
           "at its bearings and the baseline in common, so text lines up as in the font. "
           "Off: each glyph is cut to its ink."));

    buttons->setObjectName(QStringLiteral("buttons"));

    auto* form = new QFormLayout;
    form->addRow(tr("File:"), fileRow);
    form->addRow(tr("Pixel height:"), heightRow);
    form->addRow(tr("Codes:"), rangeRow);
    form->addRow(QString(), keepMetricsCheckBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(browseButton, &QPushButton::clicked, this, &ImportDialog::browse);
    connect(fileEdit, &QLineEdit::textChanged, this, &ImportDialog::updateAcceptable);
    // The range never runs backwards: each end bounds the other.
    connect(firstCodeSpinBox, &QSpinBox::valueChanged, lastCodeSpinBox, &QSpinBox::setMinimum);
    // For example, a first code of 40 makes 40 the lowest last code, and a last code of 90 makes
    // 90 the highest first code.
    connect(lastCodeSpinBox, &QSpinBox::valueChanged, firstCodeSpinBox, &QSpinBox::setMaximum);
    // Choices are remembered only on OK; Cancel keeps the ones stored before.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        rememberChoices();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Restored after the connections, so the restored codes also set each other's bounds; OK is
    // then enabled by what the field holds.
    restoreChoices();
    updateAcceptable();
}

QString ImportDialog::fileName() const
{
    // Trimmed, so a name of only spaces counts as none and keeps OK disabled.
    return fileEdit->text().trimmed();
}

void ImportDialog::setFileName(const QString& fileName)
{
    // Shown with the platform's separators, and returned so by fileName().
    fileEdit->setText(QDir::toNativeSeparators(fileName));
}

OutlineImportOptions ImportDialog::options() const
{
    OutlineImportOptions options;
    options.pixelHeight = heightSpinBox->value();
    // The int stored with each item, cast back to its Measure.
    options.measure = Measure(measureComboBox->currentData().toInt());
    options.firstCode = firstCodeSpinBox->value();
    options.lastCode = lastCodeSpinBox->value();
    options.keepMetrics = keepMetricsCheckBox->isChecked();
    return options;
}

QString ImportDialog::report(const FontFileReader::Result& result) const
{
    const QString shownName = QDir::toNativeSeparators(fileName());
    // No font: the failure message is built from the template, the shown name and the reader's
    // reason.
    if (!result.font)
        return FontFileReader::failureMessage(result, shownName, tr("Could not import %1: %2"));
    // A negative mappedCodes gives the short report, without counts.
    if (result.mappedCodes < 0)
        return tr("Imported %1").arg(shownName);
    // Only an outline font is rendered for a range; other files give all they have.
    int codes = LastCode + 1;
    QString imported = tr("Imported %1").arg(shownName);
    if (result.format == FontFileReader::Format::Outline) {
        codes = options().lastCode - options().firstCode + 1;
        // Asked for a visible height, the user learns the size it took.
        if (options().measure == Measure::Digits)
            imported = tr("Imported %1 at pixel size %2, the digits %3 pixels tall")
                           .arg(shownName)
                           .arg(result.pixelSize)
                           .arg(result.measuredHeight);
        else if (options().measure == Measure::Capitals)
            imported = tr("Imported %1 at pixel size %2, the capitals %3 pixels tall")
                           .arg(shownName)
                           .arg(result.pixelSize)
                           .arg(result.measuredHeight);
    }
    // For example "Imported a.ttf: 90 of 95 codes had characters".
    return tr("%1: %2 of %3 codes had characters").arg(imported).arg(result.mappedCodes).arg(codes);
}

void ImportDialog::browse()
{
    const QFileInfo current(fileName());
    QString start = QDir::homePath();
    // The remembered folder is passed over while it is still home, so a start folder from the
    // window wins then.
    if (!fileName().isEmpty() && current.dir().exists())
        start = current.absolutePath();
    else if (folder != QDir::homePath() && QFileInfo(folder).isDir())
        start = folder;
    else if (!startFolder.isEmpty() && QFileInfo(startFolder).isDir())
        start = startFolder;
    const QString chosen = QFileDialog::getOpenFileName(
        this, tr("Import font..."), start,
        tr("Fonts (*.ttf *.otf *.ttc *.otc *.pfb *.pfa *.woff *.bdf *.bdf.gz *.pcf *.pcf.gz "
           "*.psf *.psf.gz *.psfu *.psfu.gz *.hex *.pxro);;All files (*)"));
    // An empty name, from Cancel in the file dialog, leaves the field as it was.
    if (!chosen.isEmpty())
        setFileName(chosen);
}

void ImportDialog::updateAcceptable()
{
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!fileName().isEmpty());
}

void ImportDialog::restoreChoices()
{
    const QSettings settings = EditorSettings::open();
    const QString remembered = settings.value(FolderKey).toString();
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        folder = remembered;
    // A value the controls cannot take (a settings file edited by hand) is
    // left at the default.
    bool ok = false;
    const int height = settings.value(HeightKey).toInt(&ok);
    if (ok && height >= heightSpinBox->minimum() && height <= heightSpinBox->maximum())
        heightSpinBox->setValue(height);
    const QString measure = settings.value(MeasureKey).toString();
    // A stored text that matches no name leaves the box at its first item, pixel size.
    for (const Measure candidate : {Measure::PixelSize, Measure::Digits, Measure::Capitals}) {
        if (measure == measureName(candidate))
            measureComboBox->setCurrentIndex(measureComboBox->findData(int(candidate)));
    }
    const int first = settings.value(FirstCodeKey).toInt(&ok);
    // Checked now, since the next read reuses ok.
    const bool firstOk = ok && first >= 0 && first <= LastCode;
    const int last = settings.value(LastCodeKey).toInt(&ok);
    // The range is restored only whole: a stored first of 40 with a last of 30 drops both.
    if (firstOk && ok && last >= first && last <= LastCode) {
        // The last first, so that the first is never bounded by the old last.
        lastCodeSpinBox->setValue(last);
        firstCodeSpinBox->setValue(first);
    }
    // Read only when present, so a missing key keeps the box checked instead of taking toBool's
    // false.
    if (settings.contains(KeepMetricsKey))
        keepMetricsCheckBox->setChecked(settings.value(KeepMetricsKey).toBool());
}

void ImportDialog::rememberChoices() const
{
    QSettings settings = EditorSettings::open();
    const QFileInfo file(fileName());
    // The folder is remembered only when it exists; a relative name is resolved against the
    // working folder.
    if (file.dir().exists())
        settings.setValue(FolderKey, file.absolutePath());
    const OutlineImportOptions chosen = options();
    settings.setValue(HeightKey, chosen.pixelHeight);
    settings.setValue(MeasureKey, measureName(chosen.measure));
    settings.setValue(FirstCodeKey, chosen.firstCode);
    settings.setValue(LastCodeKey, chosen.lastCode);
    settings.setValue(KeepMetricsKey, chosen.keepMetrics);
}
