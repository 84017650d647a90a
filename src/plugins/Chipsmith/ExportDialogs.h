#pragma once

#include "export/ExportChoices.h"
#include "export/ExportFormat.h"
#include "export/ExportOptions.h"

#include <QString>

class Font;

// The two dialogs of an export from the window (its options, then the file),
// in a library of their own beside the plug-in: writing a font without a
// dialog, as the converter does, loads no widget library. The plug-in loads
// it on the first export that asks.
namespace ExportDialogs {

// What the user answered.
struct Answer
{
    // The file chosen; empty when either dialog was cancelled.
    QString fileName;
    ExportFormat format;
    ExportOptions options;
    // What the options dialog was accepted with, or the choices it started
    // from when it was cancelled.
    ExportChoices choices;
};

// The library's entry point: asks about exporting `font` in one of `formats`,
// starting from `start`, and fills `answer`.
using AskFunction = void (*)(const Font& font, const ExportFormatList& formats,
                             const ExportChoices& start, Answer* answer);

// The file of the library, in the plug-in's folder, and the entry point's name.
inline const char* const LibraryFileName = "libChipsmithDialogs.so";
inline const char* const AskSymbol = "pixaroChipsmithAskExport";

} // namespace ExportDialogs
