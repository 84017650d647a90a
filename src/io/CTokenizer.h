#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// Splits the text of a C header into the tokens an initialiser is made of,
// once, with the line each starts on. Comments and preprocessor lines
// (#include, #pragma, #ifndef, #define ...) are left out: a font header's
// data never depends on them. Throws CHeaderError for what no C compiler
// would take either: a comment, string or character literal that never ends.
class CTokenizer
{
public:
    enum class Kind { Identifier, Number, String, Punctuator };

    struct Token
    {
        Kind kind = Kind::Punctuator;
        int line = 0;
        // The token as written: an identifier, a literal, one punctuator.
        QByteArray text;
        // Number: its value, when `valid`; a literal that is no whole number
        // of at most 63 bits (1.5, 0x, 99999999999999999999) is not valid.
        qint64 value = 0;
        bool valid = false;
    };

    static std::vector<Token> tokenize(const QByteArray& text);

    // A literal as C writes a whole number: decimal, 0x hex, 0 octal, 0b
    // binary, with u/U/l/L suffixes and ' separators; false otherwise.
    static bool integerValue(const QByteArray& literal, qint64* value);
};
