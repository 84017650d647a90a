#pragma once

#include "io/OutlineImportOptions.h"

#include <QString>

#include <boost/shared_ptr.hpp>

class Font;

// Reads any font file the editor opens, recognised by its content rather
// than its name: a BDF file by its STARTFONT line, an outline font only when
// FreeType recognises it as a scalable face (not the bitmap fonts FreeType
// also opens), otherwise the editor's own format. Every caller that opens a
// file goes through here.
class FontFileReader
{
public:
    enum class Format { Unknown, Native, Outline, Bdf };

    struct Result
    {
        boost::shared_ptr<Font> font; // empty when nothing could be read
        Format format = Format::Unknown;
        QString error; // why, when font is empty: one lower-case clause
        int mappedCodes = -1; // outline and BDF: codes that had a character
    };

    static Format detect(const QString& path);
    // `outline` says how an outline font is imported; other formats ignore it.
    static Result read(const QString& path, const OutlineImportOptions& outline = {});
};
