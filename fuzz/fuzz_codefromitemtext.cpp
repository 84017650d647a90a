// The canvas reads a glyph's code back from its list item's text. On any text
// it must not crash; on the glyph list's own texts it must give the code back;
// and on a number after ")" and one more character it must follow the rule:
// the decimal value's low 8 bits, or 0 when the digits do not make an int.
// The input is read three ways: as UTF-8, as UTF-16 code units, and as a code
// with digits to append to that code's item text after a prefix of any text.
#include "widgets/FontEditControl.h"
#include "widgets/FontListView.h"

#include <QString>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The rule, worked out apart from QString: ASCII digits only, no sign.
unsigned char codeOfDigits(const QString& digits)
{
    long long value = 0;
    for (const QChar digit : digits) {
        value = value * 10 + (digit.unicode() - '0');
        if (value > INT_MAX)
            return 0; // does not read as an int
    }
    return static_cast<unsigned char>(value & 0xFF);
}

QString digitsFrom(const std::uint8_t* data, std::size_t size)
{
    QString digits;
    for (std::size_t i = 0; i < size; ++i)
        digits += QChar(u'0' + data[i] % 10);
    return digits;
}

QString utf16From(const std::uint8_t* data, std::size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size / 2 * 2);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<unsigned char>(code);
        check(FontEditControl::codeFromItemText(FontListView::itemText(c)) == c);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Any text at all: only that it returns.
    const char* bytes = reinterpret_cast<const char*>(data);
    FontEditControl::codeFromItemText(QString::fromUtf8(bytes, qsizetype(size)));
    FontEditControl::codeFromItemText(utf16From(data, size));
    if (size == 0)
        return 0;

    // An item's text with more digits after its code.
    const auto code = static_cast<unsigned char>(data[0]);
    const QString more = digitsFrom(data + 1, size - 1);
    check(FontEditControl::codeFromItemText(FontListView::itemText(code) + more) ==
          codeOfDigits(QString::number(code) + more));

    // Any text before the last ")", the number two characters after it.
    const std::size_t half = size / 2;
    const QString prefix = utf16From(data, half);
    const QString digits = digitsFrom(data + half, size - half);
    for (const QChar between : {QChar(u'\n'), QChar(u')'), QChar(u'x')}) {
        const QString text = prefix + QLatin1Char(')') + between + digits;
        if (between == QLatin1Char(')')) {
            // The second ")" is the last one: the number loses its first digit.
            check(FontEditControl::codeFromItemText(text) == codeOfDigits(digits.mid(1)));
        } else {
            check(FontEditControl::codeFromItemText(text) == codeOfDigits(digits));
        }
    }
    return 0;
}
