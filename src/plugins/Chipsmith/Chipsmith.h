#pragma once

#include "plugins/Chipsmith/ExportInterface.h"
#include "plugins/Chipsmith/FontWriterInterface.h"

#include "export/FontExporter.h"

#include <QDir>
#include <QObject>

// Exporter for AVR microcontrollers: GFX and pages C headers and BDF files,
// through a small options dialog and a save dialog (ExportInterface), or
// directly (FontWriterInterface). The chosen file name goes to the error
// stream, as it always has.
class Chipsmith : public QObject, public ExportInterface, public FontWriterInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PIXARO_EXPORT_INTERFACE_IID FILE "Chipsmith.json")
    Q_INTERFACES(ExportInterface FontWriterInterface)

public:
    Chipsmith();
    ~Chipsmith() override;

    QString exportName() override;
    void exportFont(const Font* font) override;

    ExportFormatList formats() override;
    ExportResult writeFont(const Font& font, const QString& path, const QString& format,
                           const ExportOptions& options) override;
    void setExportReporter(Reporter reporter) override;
    void setExportChoices(const ExportChoices& choices) override;
    ExportChoices exportChoices() const override;

    // Where the save dialog starts: a file named after the font with the
    // format's extension, in the given folder (the last export's, or home).
    // Inline, so that tests can use it without linking the plug-in.
    static QString defaultPath(const QString& folder, const QString& fontName,
                               const QString& extension)
    {
        return QDir(folder + QLatin1Char('/') +
                    FontExporter::suggestedFileName(fontName, extension))
            .path();
    }

private:
    void report(bool ok, const QString& message);

    Reporter reporter;
    ExportChoices nextChoices;
    ExportChoices acceptedChoices;
};
