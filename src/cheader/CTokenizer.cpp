#include "cheader/CTokenizer.h"

#include "cheader/CHeaderError.h"

#include <QCoreApplication>

#include <cstdint>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CTokenizer", text);
}

bool isIdentifierStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isIdentifierChar(char c)
{
    return isIdentifierStart(c) || isDigit(c);
}

int digitValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

class Scanner
{
public:
    explicit Scanner(const QByteArray& text) : text(text), end(text.size()) { }

    std::vector<CTokenizer::Token> run();

private:
    char at(qsizetype i) const { return i < end ? text.at(i) : '\0'; }
    // Steps over one line break (\n, \r\n or a lone \r) at `pos`, if any.
    bool newline();
    void skipBlockComment();
    void skipLineRest();
    void skipDirective();
    void quoted(char quote);
    void number();

    const QByteArray& text;
    const qsizetype end;
    qsizetype pos = 0;
    int line = 1;
    // True until the line has shown anything but blanks: where '#' starts a directive.
    bool lineStart = true;
    std::vector<CTokenizer::Token> tokens;
};

bool Scanner::newline()
{
    if (at(pos) == '\n') {
        ++pos;
    } else if (at(pos) == '\r') {
        ++pos;
        if (at(pos) == '\n')
            ++pos;
    } else {
        return false;
    }
    ++line;
    lineStart = true;
    return true;
}

void Scanner::skipBlockComment()
{
    const int startLine = line;
    pos += 2;
    while (pos < end) {
        if (at(pos) == '*' && at(pos + 1) == '/') {
            pos += 2;
            return;
        }
        if (!newline())
            ++pos;
    }
    throw CHeaderError {tr("line %1: the comment that starts here never ends").arg(startLine)};
}

// A // comment, up to the end of its line (a backslash at the end goes on).
void Scanner::skipLineRest()
{
    while (pos < end && at(pos) != '\n' && at(pos) != '\r') {
        if (at(pos) == '\\' && (at(pos + 1) == '\n' || at(pos + 1) == '\r')) {
            ++pos;
            newline();
            continue;
        }
        ++pos;
    }
}

// A preprocessor line with its continuations; comments in it may span lines.
void Scanner::skipDirective()
{
    while (pos < end && at(pos) != '\n' && at(pos) != '\r') {
        if (at(pos) == '\\' && (at(pos + 1) == '\n' || at(pos + 1) == '\r')) {
            ++pos;
            newline();
        } else if (at(pos) == '/' && at(pos + 1) == '*') {
            skipBlockComment();
        } else if (at(pos) == '/' && at(pos + 1) == '/') {
            skipLineRest();
        } else {
            ++pos;
        }
    }
}

void Scanner::quoted(char quote)
{
    const qsizetype start = pos;
    const int startLine = line;
    ++pos;
    while (true) {
        const char c = at(pos);
        if (pos >= end || c == '\n' || c == '\r')
            throw CHeaderError {quote == '"'
                                    ? tr("line %1: a string that never ends").arg(line)
                                    : tr("line %1: a character literal that never ends").arg(line)};
        ++pos;
        // An escaped character, or a line continued inside the literal.
        if (c == '\\' && !newline())
            ++pos;
        else if (c == quote)
            break;
    }
    CTokenizer::Token token;
    token.line = startLine;
    token.text = text.mid(start, pos - start);
    // A line continued inside the literal is no start of a line after it.
    lineStart = false;
    if (quote == '"') {
        token.kind = CTokenizer::Kind::String;
    } else {
        token.kind = CTokenizer::Kind::Number;
        // 'A', '\n', '\x41', '\101': one character's code.
        const QByteArray inner = token.text.mid(1, token.text.size() - 2);
        if (inner.size() == 1) {
            token.value = static_cast<unsigned char>(inner.at(0));
            token.valid = true;
        } else if (inner.size() >= 2 && inner.at(0) == '\\') {
            static const QByteArray simple("n\nt\tr\r0\0a\ab\bf\fv\v\\\\''\"\"??", 22);
            if (inner.size() == 2) {
                for (qsizetype i = 0; i + 1 < simple.size(); i += 2) {
                    if (simple.at(i) == inner.at(1)) {
                        token.value = static_cast<unsigned char>(simple.at(i + 1));
                        token.valid = true;
                    }
                }
            }
            bool ok = false;
            uint value = 0;
            if (inner.at(1) == 'x')
                value = inner.mid(2).toUInt(&ok, 16);
            else if (digitValue(inner.at(1)) < 8)
                value = inner.mid(1).toUInt(&ok, 8);
            if (ok && value <= 0xFF) {
                token.value = value;
                token.valid = true;
            }
        }
    }
    tokens.push_back(token);
}

// What C calls a preprocessing number: a digit (or a dot and a digit) and
// then letters, digits, dots, separators and signed exponents.
void Scanner::number()
{
    const qsizetype start = pos;
    while (pos < end) {
        const char c = at(pos);
        if ((c == '+' || c == '-') && pos > start) {
            const char before = at(pos - 1) | 0x20;
            if (before == 'e' || before == 'p') {
                ++pos;
                continue;
            }
        }
        if (!isIdentifierChar(c) && c != '.' && c != '\'')
            break;
        ++pos;
    }
    CTokenizer::Token token;
    token.kind = CTokenizer::Kind::Number;
    token.line = line;
    const QByteArray literal = text.mid(start, pos - start);
    token.valid = CTokenizer::integerValue(literal, &token.value);
    if (!token.valid)
        token.text = literal;
    tokens.push_back(token);
}

std::vector<CTokenizer::Token> Scanner::run()
{
    // A byte order mark is no part of the text.
    if (text.startsWith("\xEF\xBB\xBF"))
        pos = 3;
    while (pos < end) {
        const char c = at(pos);
        if (newline())
            continue;
        if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
            ++pos;
            continue;
        }
        if (c == '\\' && (at(pos + 1) == '\n' || at(pos + 1) == '\r')) {
            ++pos;
            newline();
            lineStart = false;
            continue;
        }
        if (c == '/' && at(pos + 1) == '*') {
            skipBlockComment();
            continue;
        }
        if (c == '/' && at(pos + 1) == '/') {
            skipLineRest();
            continue;
        }
        if (c == '#' && lineStart) {
            skipDirective();
            continue;
        }
        lineStart = false;
        if (isIdentifierStart(c)) {
            const qsizetype start = pos;
            while (pos < end && isIdentifierChar(at(pos)))
                ++pos;
            // A web GFX editor names its arrays after the font, hyphens and
            // all (my-fontBitmaps), which no compiler takes: such a name is
            // read as one. Names are never subtracted in a font's data.
            while (at(pos) == '-' && isIdentifierStart(at(pos + 1))) {
                ++pos;
                while (pos < end && isIdentifierChar(at(pos)))
                    ++pos;
            }
            // A prefix of a string or character literal (L"", u8'') belongs to it.
            if (at(pos) == '"' || at(pos) == '\'') {
                const QByteArray prefix = text.mid(start, pos - start);
                if (prefix == "L" || prefix == "u" || prefix == "U" || prefix == "u8") {
                    quoted(at(pos));
                    continue;
                }
            }
            CTokenizer::Token token;
            token.kind = CTokenizer::Kind::Identifier;
            token.line = line;
            token.text = text.mid(start, pos - start);
            tokens.push_back(token);
            continue;
        }
        if (isDigit(c) || (c == '.' && isDigit(at(pos + 1)))) {
            number();
            continue;
        }
        if (c == '"' || c == '\'') {
            quoted(c);
            continue;
        }
        // Any other byte stands for itself; only the readers know whether it
        // matters where it is.
        CTokenizer::Token token;
        token.kind = CTokenizer::Kind::Punctuator;
        token.line = line;
        token.symbol = c;
        tokens.push_back(token);
        ++pos;
    }
    return std::move(tokens);
}

} // namespace

std::vector<CTokenizer::Token> CTokenizer::tokenize(const QByteArray& text)
{
    return Scanner(text).run();
}

bool CTokenizer::integerValue(const QByteArray& literal, qint64* value)
{
    QByteArray digits = literal;
    digits.replace('\'', QByteArray());
    // Suffixes: u, l, ll in any case and order.
    while (!digits.isEmpty()) {
        const char last = digits.back() | 0x20;
        if (last != 'u' && last != 'l')
            break;
        digits.chop(1);
    }
    int base = 10;
    if (digits.size() > 1 && digits.at(0) == '0') {
        const char marker = digits.at(1) | 0x20;
        if (marker == 'x') {
            base = 16;
            digits.remove(0, 2);
        } else if (marker == 'b') {
            base = 2;
            digits.remove(0, 2);
        } else {
            base = 8;
            digits.remove(0, 1);
        }
    }
    if (digits.isEmpty())
        return false;
    quint64 result = 0;
    for (const char c : digits) {
        const int digit = digitValue(c);
        if (digit >= base)
            return false;
        if (result > (quint64(INT64_MAX) - quint64(digit)) / quint64(base))
            return false;
        result = result * quint64(base) + quint64(digit);
    }
    *value = qint64(result);
    return true;
}
