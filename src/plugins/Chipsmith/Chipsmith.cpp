#include "plugins/Chipsmith/Chipsmith.h"

#include "export/FontExporter.h"
#include "model/Font.h"
#include "plugins/Chipsmith/ExportOptionsDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

#include <iostream>
#include <utility>

namespace {

const QString ExportFolderKey = QStringLiteral("files/exportFolder");

// The editor's settings, where the export remembers its folder.
QSettings settings()
{
    return QSettings(QStringLiteral("Pixaro"), QStringLiteral("Pixaro"));
}

// Where the last export went, or the home folder.
QString exportFolder()
{
    const QString folder = settings().value(ExportFolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

} // namespace

Chipsmith::Chipsmith() = default;

Chipsmith::~Chipsmith() = default;

QString Chipsmith::exportName()
{
    return QStringLiteral("AVR");
}

void Chipsmith::exportFont(const Font* font)
{
    if (!font)
        return;
    // Only the font's members are read: the plug-in links no code of the font.
    // The choices given hold for this export only; what is accepted is kept
    // for the caller to read back.
    acceptedChoices = std::exchange(nextChoices, ExportChoices());
    ExportOptionsDialog options(*font, formats());
    options.setChoices(acceptedChoices);
    QString fileName;
    if (options.exec() == QDialog::Accepted) {
        acceptedChoices = options.choices();
        const ExportFormat format = options.format();
        QFileDialog dialog(nullptr, tr("Export font"),
                           defaultPath(exportFolder(), font->name, format.extension),
                           tr("%1 (*.%2)").arg(format.description, format.extension));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(format.extension);
        // Qt's own dialog everywhere, so that scripts and tests can answer it.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (dialog.exec() == QDialog::Accepted)
            fileName = dialog.selectedFiles().value(0);
        if (!fileName.isEmpty())
            settings().setValue(ExportFolderKey, QFileInfo(fileName).absolutePath());
    }
    // The name as the file system spells it, so letters beyond Latin-1 survive;
    // an empty line when the export was cancelled.
    std::cerr << QFile::encodeName(fileName).constData() << std::endl;
    if (fileName.isEmpty())
        return;

    const ExportResult result =
        FontExporter::write(*font, options.format().name, fileName, options.options());
    const QString shown = QDir::toNativeSeparators(fileName);
    if (result.ok() && !result.warnings.isEmpty())
        report(true,
               tr("Exported %1: %2; but %3")
                   .arg(shown, result.summary, result.warnings.join(QStringLiteral("; "))));
    else if (result.ok())
        report(true, tr("Exported %1: %2").arg(shown, result.summary));
    else
        report(false, tr("Could not export %1: %2").arg(shown, result.error));
}

ExportFormatList Chipsmith::formats()
{
    return FontExporter::formats();
}

ExportResult Chipsmith::writeFont(const Font& font, const QString& path, const QString& format,
                                  const ExportOptions& options)
{
    return FontExporter::write(font, format, path, options);
}

void Chipsmith::setExportReporter(Reporter newReporter)
{
    reporter = std::move(newReporter);
}

void Chipsmith::setExportChoices(const ExportChoices& choices)
{
    nextChoices = choices;
}

ExportChoices Chipsmith::exportChoices() const
{
    return acceptedChoices;
}

void Chipsmith::report(bool ok, const QString& message)
{
    if (reporter)
        reporter(ok, message);
}
