#pragma once

#include "cheader/CHeaderChoice.h"
#include "io/OutlineImportOptions.h"

#include <QString>
#include <QStringList>

#include <boost/shared_ptr.hpp>

class Font;

// Reads any font file the editor opens, recognised by its content rather
// than its name: gzip-compressed files unpacked first; a PSF, PCF or BDF
// file by its first bytes, a Unifont .hex file by its first line, a C header
// by its text and initialisers; an outline font only when FreeType
// recognises it as a scalable face (not the bitmap fonts FreeType also
// opens); a Pixaro font by its header, which has no magic number. Every
// caller that opens a file goes through here.
class FontFileReader
{
public:
    enum class Format { Unknown, Native, Outline, Bdf, Pcf, Psf, Hex, GfxHeader, PagesHeader, CTable };

    struct Result
    {
        boost::shared_ptr<Font> font; // empty when nothing could be read
        Format format = Format::Unknown;
        QString error; // why, when font is empty: one lower-case clause
        // No reader recognised the file; `error` names what was tried.
        bool unrecognised = false;
        int mappedCodes = -1; // all but a Pixaro font: codes that had a character
        int skippedCodes = 0; // glyphs for codes beyond 255, left out
        // A C header whose font must be chosen (several fonts and none named,
        // or a name it lacks): its fonts; a table that needs its layout
        // (format CTable): its tables. The font is empty then.
        QStringList choices;
        // An outline font: the pixel size it was rendered at, and the ink
        // height of the digits or capitals when the options asked for one.
        int pixelSize = 0;
        int measuredHeight = 0;
    };

    // The format read() takes the file for; Unknown when no reader would.
    static Format detect(const QString& path);
    // `outline` says how an outline font is imported, `header` what to open
    // of a C header; other formats ignore them.
    static Result read(const QString& path, const OutlineImportOptions& outline = {},
                       const CHeaderChoice& header = {});

    // The sentence a caller shows when read() gave no font: `failed` (such
    // as "Could not load %1: %2") with the file's name as shown and the
    // reason, or, for a file no reader recognised, the one sentence
    // "<name> is not a font Pixaro reads: ..." naming what was tried.
    static QString failureMessage(const Result& result, const QString& shownName,
                                  const QString& failed);
};
