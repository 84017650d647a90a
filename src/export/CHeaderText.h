#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Builds the text of a C header for an AVR program: the include guard, the
// includes for PROGMEM (also when compiled for another target), and byte
// tables laid out for reading.
class CHeaderText
{
public:
    // Opens the header: a comment of the given lines, the guard, the includes.
    CHeaderText(const QString& guard, const QStringList& commentLines);

    void line(const QString& text = QString());
    // The bytes as hex, `perLine` to a line, indented, each followed by a
    // comma except the very last of the table when `last` is true.
    void bytes(const std::vector<std::uint8_t>& values, bool last, int perLine = 12);
    // Closes the guard and returns the whole text.
    QByteArray finish();

    static QString hex(unsigned int value, int digits = 2);
    // A one-line comment naming a character code: /* 0x41 'A' */.
    static QString codeComment(unsigned int code);
    // A line of the text given, then the comment naming the code.
    void codeLine(QLatin1String head, unsigned int code);

private:
    // Room for the longest comment: "/* 0xFFFFFFFF 'A' */".
    static constexpr int CodeCommentSize = 24;
    // Writes the comment to `out`; returns its length.
    static int writeCodeComment(char* out, unsigned int code);

    QString text;
    QString guard;
};
