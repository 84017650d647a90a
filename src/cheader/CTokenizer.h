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

    // Tables of numbers make most tokens numbers and commas: those carry
    // no text of their own, so a large table takes no more than its tokens.
    struct Token
    {
        Kind kind = Kind::Punctuator;
        int line = 0;
        // Punctuator: the character.
        char symbol = 0;
        // Identifiers, strings and numbers that are not valid: as written.
        QByteArray text;
        // Number: its value, when `valid`; a literal that is no whole number
        // of at most 63 bits (1.5, 0x, 99999999999999999999) is not valid.
        qint64 value = 0;
        bool valid = false;

        // The token as a message shows it.
        QByteArray spelled() const
        {
            if (kind == Kind::Punctuator)
                return QByteArray(1, symbol);
            if (kind == Kind::Number && valid && text.isEmpty())
                return QByteArray::number(value);
            return text;
        }
    };

    static std::vector<Token> tokenize(const QByteArray& text);

    // A literal as C writes a whole number: decimal, 0x hex, 0 octal, 0b
    // binary, with u/U/l/L suffixes and ' separators; false otherwise.
    static bool integerValue(const QByteArray& literal, qint64* value);
};
