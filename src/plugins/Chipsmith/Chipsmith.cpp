#include "plugins/Chipsmith/Chipsmith.h"

#include "export/FontExporter.h"
#include "model/Font.h"
#include "plugins/Chipsmith/ExportDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <iostream>
#include <utility>

namespace {

// Any address inside this library, to find its file by.
const char InsideThisLibrary = 0;

// The dialogs' library, beside this one; loaded on the first export that
// asks, and kept.
ExportDialogs::AskFunction askFunction(QString* error)
{
    static ExportDialogs::AskFunction ask = nullptr;
    if (ask)
        return ask;
    Dl_info info {};
    if (!dladdr(&InsideThisLibrary, &info) || !info.dli_fname) {
        *error = Chipsmith::tr("the plug-in cannot find its own folder");
        return nullptr;
    }
    const QByteArray file =
        QFile::encodeName(QFileInfo(QFile::decodeName(info.dli_fname))
                              .dir()
                              .filePath(QLatin1String(ExportDialogs::LibraryFileName)));
    // Kept loaded, as plug-ins are.
    void* library = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (library)
        ask =
            reinterpret_cast<ExportDialogs::AskFunction>(dlsym(library, ExportDialogs::AskSymbol));
    if (!ask)
        *error = QString::fromLocal8Bit(dlerror());
    return ask;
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
    QString error;
    const ExportDialogs::AskFunction ask = askFunction(&error);
    if (!ask) {
        std::cerr << std::endl;
        report(false, tr("Could not export: %1").arg(error));
        return;
    }
    ExportDialogs::Answer answer;
    ask(*font, formats(), acceptedChoices, &answer);
    acceptedChoices = answer.choices;
    const QString fileName = answer.fileName;
    // The name as the file system spells it, so letters beyond Latin-1 survive;
    // an empty line when the export was cancelled.
    std::cerr << QFile::encodeName(fileName).constData() << std::endl;
    if (fileName.isEmpty())
        return;

    const ExportResult result =
        FontExporter::write(*font, answer.format.name, fileName, answer.options);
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
