#pragma once

#include "plugins/Chipsmith/ExportInterface.h"

#include <QDir>
#include <QObject>

// Exporter for AVR microcontrollers. It asks for a target file and reports
// the chosen name on the error stream; no output format is written yet.
class Chipsmith : public QObject, public ExportInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PIXARO_EXPORT_INTERFACE_IID FILE "Chipsmith.json")
    Q_INTERFACES(ExportInterface)

public:
    Chipsmith();
    ~Chipsmith() override;

    QString exportName() override;
    void exportFont(const Font* font) override;

    // Where the save dialog starts: the font's name with the native
    // extension, in the given home directory. Inline, so hosts and tests can
    // use it without linking the plug-in.
    static QString defaultPath(const QString& home, const QString& fontName)
    {
        return QDir(home + QLatin1Char('/') + fontName + QStringLiteral(".pxro")).path();
    }
};
