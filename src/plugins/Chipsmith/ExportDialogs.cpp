#include "plugins/Chipsmith/ExportDialogs.h"

#include "model/Font.h"
#include "plugins/Chipsmith/Chipsmith.h"
#include "plugins/Chipsmith/ExportOptionsDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString ExportFolderKey = QStringLiteral("files/exportFolder");

// The plug-in's words, in its own translation context.
QString tr(const char* text)
{
    return QCoreApplication::translate("Chipsmith", text);
}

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

// Only the font's members are read: the library links no code of the font.
extern "C" Q_DECL_EXPORT void pixaroChipsmithAskExport(const Font& font,
                                                       const ExportFormatList& formats,
                                                       const ExportChoices& start,
                                                       ExportDialogs::Answer* answer)
{
    answer->choices = start;
    ExportOptionsDialog options(font, formats);
    options.setChoices(start);
    answer->format = options.format();
    answer->options = options.options();
    if (options.exec() != QDialog::Accepted)
        return;
    answer->choices = options.choices();
    answer->format = options.format();
    answer->options = options.options();
    QFileDialog dialog(nullptr, tr("Export font"),
                       Chipsmith::defaultPath(exportFolder(), font.name, answer->format.extension),
                       tr("%1 (*.%2)").arg(answer->format.description, answer->format.extension));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(answer->format.extension);
    // Qt's own dialog everywhere, so that scripts and tests can answer it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() == QDialog::Accepted)
        answer->fileName = dialog.selectedFiles().value(0);
    if (!answer->fileName.isEmpty())
        settings().setValue(ExportFolderKey, QFileInfo(answer->fileName).absolutePath());
}
