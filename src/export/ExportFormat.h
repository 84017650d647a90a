#pragma once

#include <QList>
#include <QString>

// One output format an exporter offers.
struct ExportFormat
{
    QString name; // as callers name it: "gfx", "pages", "bdf"
    QString extension; // of the file it writes, without the dot
    QString description; // one line for lists and file-type filters
};

using ExportFormatList = QList<ExportFormat>;
