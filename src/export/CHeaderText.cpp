/*
 * Builds the text of a C header for exported data. The constructor writes the comment block,
 * include guard and the includes that give PROGMEM a meaning on AVR and elsewhere; callers then
 * add lines, byte arrays and code comments; finish closes the guard and returns Latin-1 bytes. Hex
 * is formatted by hand into small char buffers from one shared digit table.
 */
#include "export/CHeaderText.h"

#include "export/CIdentifier.h"

#include "PixaroVersion.h"

#include <QStringList>

#include <algorithm>

namespace {

const char HexDigits[] = "0123456789ABCDEF";

} // namespace

CHeaderText::CHeaderText(const QString& guard, const QStringList& commentLines) : guard(guard)
{
    line(QStringLiteral("/*"));
    for (const QString& comment : commentLines)
        line(QStringLiteral(" * ") + CIdentifier::commentText(comment));
    line(QStringLiteral(" * Written by Pixaro ") + QStringLiteral(PIXARO_VERSION) +
         QStringLiteral("; include it in one source file of the program."));
    line(QStringLiteral(" */"));
    line(QStringLiteral("#ifndef ") + guard);
    line(QStringLiteral("#define ") + guard);
    line();
    line(QStringLiteral("#include <stdint.h>"));
    // On AVR, PROGMEM comes from avr/pgmspace.h; elsewhere, unless already defined, it is defined
    // empty so declarations using it still compile.
    line(QStringLiteral("#ifdef __AVR__"));
    line(QStringLiteral("#include <avr/pgmspace.h>"));
    line(QStringLiteral("#elif !defined(PROGMEM)"));
    line(QStringLiteral("#define PROGMEM"));
    line(QStringLiteral("#endif"));
    line();
}

void CHeaderText::line(const QString& content)
{
    text += content;
    text += QLatin1Char('\n');
}

void CHeaderText::bytes(const std::vector<std::uint8_t>& values, bool last, int perLine)
{
    // Written straight into the text: a font's bitmap is most of a header.
    const size_t count = values.size();
    for (size_t i = 0; i < count; ++i) {
        // A line ends after every perLine-th byte and after the last one.
        const bool lineEnds = (i + 1) % size_t(perLine) == 0 || i + 1 == count;
        // One whole entry, indent, byte, comma and newline, of which a slice is appended.
        char value[] = "    0x00,\n";
        const std::uint8_t byte = values[i];
        value[6] = HexDigits[byte >> 4];
        value[7] = HexDigits[byte & 0xF];
        // A line's first byte keeps the indent; the others start at index 3, one space: with
        // perLine 2, bytes 1 and 2 give "    0x01, 0x02,".
        const int from = i % size_t(perLine) == 0 ? 0 : 3;
        int to = 8;
        // The slice stops before the comma at index 8 unless more follows; with last, the final
        // byte has none. The newline at index 9 is never in the slice.
        if (!last || i + 1 < count)
            ++to; // the comma
        text += QLatin1String(value + from, to - from);
        if (lineEnds)
            text += QLatin1Char('\n');
    }
}

QByteArray CHeaderText::finish()
{
    line();
    line(QStringLiteral("#endif /* ") + guard + QStringLiteral(" */"));
    return text.toLatin1();
}

QString CHeaderText::hex(unsigned int value, int digits)
{
    // Two hex digits per byte of the value always suffice; digits fill from the end backwards.
    char buffer[2 * sizeof value];
    int start = int(sizeof buffer);
    // Do-while, so zero still yields the digit 0.
    do {
        buffer[--start] = HexDigits[value & 0xF];
        value >>= 4;
    } while (value);
    const int length = int(sizeof buffer) - start;
    // Padded with zeros up to digits, never cut: hex(5, 4) gives "0005", hex(0x1A3, 2) gives
    // "1A3".
    QString text(std::max(digits - length, 0), QLatin1Char('0'));
    text += QLatin1String(buffer + start, length);
    return text;
}

QString CHeaderText::codeComment(unsigned int code)
{
    char comment[CodeCommentSize];
    return QLatin1String(comment, writeCodeComment(comment, code));
}

void CHeaderText::codeLine(QLatin1String head, unsigned int code)
{
    char comment[CodeCommentSize];
    text += head;
    text += QLatin1String(comment, writeCodeComment(comment, code));
    text += QLatin1Char('\n');
}

int CHeaderText::writeCodeComment(char* out, unsigned int code)
{
    char* const start = out;
    for (const char c : {'/', '*', ' ', '0', 'x'})
        *out++ = c;
    char digits[2 * sizeof code];
    int count = 0;
    unsigned int rest = code;
    do {
        digits[count++] = HexDigits[rest & 0xF];
        rest >>= 4;
    } while (rest);
    if (count < 2)
        digits[count++] = '0';
    while (count)
        *out++ = digits[--count];
    // Only plain ASCII is shown; the quote and the backslash would need escapes.
    if (code > 0x20 && code < 0x7f && code != '\'' && code != '\\') {
        for (const char c : {' ', '\'', char(code), '\''})
            *out++ = c;
    }
    for (const char c : {' ', '*', '/'})
        *out++ = c;
    // The count of chars written; no terminator is added, so callers slice the buffer by it.
    return int(out - start);
}
