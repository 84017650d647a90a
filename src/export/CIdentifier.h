#pragma once

#include <QString>

// Names and comments in the C headers the exporters write.
class CIdentifier
{
public:
    // A valid C and C++ identifier for a font name: letters, digits and
    // underscores kept, every other run of characters one underscore, a font
    // file's extension dropped; "Font" in front of a name that is empty,
    // starts with a digit or is a keyword, and after one that a library
    // already has or that has no small letter (the form of the libraries'
    // macros). "5x7" gives "Font5x7", "DejaVu Sans.ttf" gives "DejaVu_Sans",
    // "clock" gives "clockFont", "LCD" gives "LCDFont".
    static QString fromFontName(const QString& name);

    // The font's name as a person reads it: the escaped name of a new font
    // unescaped, a font file's extension (".pxro", ".ttf") dropped.
    static QString plainName(const QString& fontName);

    // Why the identifier cannot be the stem of a font's C names, as a clause
    // that names it and offers another; empty when it can. It must be what a
    // C compiler takes (letters, digits and underscores, no leading digit, no
    // keyword), must not start with an underscore (reserved to the compiler
    // and its library), must have a small letter, and must not be a name of
    // the C or C++ standard library, avr-libc or the Arduino core.
    static QString problem(const QString& identifier);
    static bool isValid(const QString& identifier) { return problem(identifier).isEmpty(); }

    // The text as it may stand inside a /* */ comment of a header that is
    // compiled with every warning: ASCII only, no comment delimiters.
    static QString commentText(const QString& text);
};
