#pragma once

#include <QString>
#include <QStringList>

// The outcome of one export.
struct ExportResult
{
    QString error; // why nothing was written; empty on success
    QString summary; // what was written, e.g. "GFX header, 95 glyphs (codes 32-126), ..."
    qint64 fileBytes = -1; // size of the file written; -1 when only measured
    qint64 flashBytes = -1; // program memory the data takes on an AVR; -1 when not code
    // The largest single array of a C header and its C name: avr-gcc refuses
    // any one object larger than FlashBudget::LargestAvrArray. -1 and empty
    // when the output is not code.
    qint64 largestArrayBytes = -1;
    QString largestArray;
    // What will not fit the microcontroller although the file was written,
    // one sentence each (FlashBudget::problems).
    QStringList warnings;

    bool ok() const { return error.isEmpty(); }
};
