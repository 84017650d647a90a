#pragma once

#include "export/ExportFormat.h"
#include "export/ExportOptions.h"
#include "export/ExportResult.h"

class Font;
class QByteArray;

// The one implementation of every export format, shared by the plug-in, the
// window (which writes through the plug-in and measures here) and the
// command-line converter. It reads the font through its declaration only and
// calls no code of Font or Glyph.
class FontExporter
{
public:
    // "gfx", "pages" and "bdf", in that order.
    static ExportFormatList formats();
    static bool hasFormat(const QString& name);

    // The whole output in memory. Every limit of the format is checked first;
    // on failure `bytes` is left empty and the result says why, naming the
    // glyph and the limit.
    static ExportResult encode(const Font& font, const QString& format,
                               const ExportOptions& options, QByteArray* bytes);
    // The same result without the output's text, where the format allows
    // (the C headers): what a figure of the flash needs, cheaply.
    static ExportResult measure(const Font& font, const QString& format,
                                const ExportOptions& options);

    // Encodes, then replaces the file at `path` through the safe save: a font
    // that is refused leaves no file, a failed write leaves the old one.
    static ExportResult write(const Font& font, const QString& format, const QString& path,
                              const ExportOptions& options);

    // The file name to propose for the font, in an export or a .pxro file:
    // its plain name (see CIdentifier::plainName) with the extension, without
    // quotes, with "_" for slashes, backslashes, control characters and the
    // characters other systems refuse in names; "Unnamed" for a font that
    // has no name, or only angle brackets.
    static QString suggestedFileName(const QString& fontName, const QString& extension);

    // The codes exported when no range is given: from the space to the
    // highest code with ink. `last` is -1 when no glyph has ink.
    static void defaultRange(const Font& font, int* first, int* last);
};
