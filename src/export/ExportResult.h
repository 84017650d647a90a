#pragma once

#include <QString>

// The outcome of one export.
struct ExportResult
{
    QString error; // why nothing was written; empty on success
    QString summary; // what was written, e.g. "GFX header, 95 glyphs (codes 32-126), ..."
    qint64 fileBytes = -1; // size of the file written
    qint64 flashBytes = -1; // program memory the data takes on an AVR; -1 when not code

    bool ok() const { return error.isEmpty(); }
};
