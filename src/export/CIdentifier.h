#pragma once

#include <QString>

// Names and comments in the C headers the exporters write.
class CIdentifier
{
public:
    // A valid C and C++ identifier for a font name: letters, digits and
    // underscores kept, every other run of characters one underscore, a font
    // file's extension dropped; "Font" in front of a name that is empty,
    // starts with a digit or is a keyword. "5x7" gives "Font5x7",
    // "DejaVu Sans.ttf" gives "DejaVu_Sans".
    static QString fromFontName(const QString& name);

    // The font's name as a person reads it: the escaped name of a new font
    // unescaped, a font file's extension (".pxro", ".ttf") dropped.
    static QString plainName(const QString& fontName);

    // True for a name a C compiler takes: not empty, letters, digits and
    // underscores, no leading digit, no keyword, no name reserved to the
    // compiler (two underscores, or one and a capital, in front).
    static bool isValid(const QString& identifier);

    // The text as it may stand inside a /* */ comment of a header that is
    // compiled with every warning: ASCII only, no comment delimiters.
    static QString commentText(const QString& text);
};
