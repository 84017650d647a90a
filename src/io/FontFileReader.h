#pragma once

#include "io/CHeaderChoice.h"
#include "io/OutlineImportOptions.h"

#include <QString>
#include <QStringList>

#include <boost/shared_ptr.hpp>

class Font;

// Reads any font file the editor opens, recognised by its content rather
// than its name: a BDF file by its STARTFONT line, an outline font only when
// FreeType recognises it as a scalable face (not the bitmap fonts FreeType
// also opens), a C header by its text and initialisers, otherwise the
// editor's own format. Every caller that opens a file goes through here.
class FontFileReader
{
public:
    enum class Format { Unknown, Native, Outline, Bdf, GfxHeader, PagesHeader, CTable };

    struct Result
    {
        boost::shared_ptr<Font> font; // empty when nothing could be read
        Format format = Format::Unknown;
        QString error; // why, when font is empty: one lower-case clause
        int mappedCodes = -1; // outline, BDF, headers: codes that had a character
        int skippedCodes = 0; // glyphs for codes beyond 255, left out
        // A C header whose font must be chosen (several fonts and none named,
        // or a name it lacks): its fonts; a table that needs its layout
        // (format CTable): its tables. The font is empty then.
        QStringList choices;
    };

    static Format detect(const QString& path);
    // `outline` says how an outline font is imported, `header` what to open
    // of a C header; other formats ignore them.
    static Result read(const QString& path, const OutlineImportOptions& outline = {},
                       const CHeaderChoice& header = {});
};
