#pragma once

#include "export/ExportChoices.h"
#include "export/ExportFormat.h"
#include "export/ExportOptions.h"
#include "export/ExportResult.h"

#include <QString>
#include <QtPlugin>

#include <functional>

class Font;

// The id of the second exporter interface, for callers without a window.
#define PIXARO_FONT_WRITER_INTERFACE_IID "org.pixaro.Pixaro.FontWriterInterface/1.1"

// What an export plug-in offers besides ExportInterface: its formats, and
// writing a font to a file without any dialog. Like ExportInterface it reads
// the font through its declaration only.
class FontWriterInterface
{
public:
    // Hears how an export that ExportInterface::exportFont started ended:
    // whether a file was written, and a sentence saying what or why not.
    using Reporter = std::function<void(bool ok, const QString& message)>;

    virtual ~FontWriterInterface() { }

    virtual ExportFormatList formats() = 0;
    // Writes the font to `path` in the format named as formats() names it.
    // On failure result.error says why and no file was written or changed.
    virtual ExportResult writeFont(const Font& font, const QString& path, const QString& format,
                                   const ExportOptions& options) = 0;
    // Who hears the outcome of the following exportFont calls; an empty
    // function: nobody. A cancelled export is not reported.
    virtual void setExportReporter(Reporter reporter) = 0;
    // The choices the dialog of the next exportFont starts from (then the
    // exporters' defaults again); after it, exportChoices() gives what the
    // user accepted there, or the choices it started from.
    virtual void setExportChoices(const ExportChoices& choices) = 0;
    virtual ExportChoices exportChoices() const = 0;
};

Q_DECLARE_INTERFACE(FontWriterInterface, PIXARO_FONT_WRITER_INTERFACE_IID)
