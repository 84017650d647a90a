#include "export/CHeaderText.h"

#include "export/CIdentifier.h"

#include "PixaroVersion.h"

#include <QStringList>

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
    QString row;
    for (size_t i = 0; i < values.size(); ++i) {
        row += (row.isEmpty() ? QStringLiteral("    ") : QStringLiteral(" ")) +
            QStringLiteral("0x") + hex(values[i]);
        if (!last || i + 1 < values.size())
            row += QLatin1Char(',');
        if ((i + 1) % size_t(perLine) == 0 || i + 1 == values.size()) {
            line(row);
            row.clear();
        }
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
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString CHeaderText::codeComment(unsigned int code)
{
    QString comment = QStringLiteral("/* 0x") + hex(code);
    // Only plain ASCII is shown; the quote and the backslash would need escapes.
    if (code > 0x20 && code < 0x7f && code != '\'' && code != '\\')
        comment += QStringLiteral(" '") + QChar(code) + QLatin1Char('\'');
    return comment + QStringLiteral(" */");
}
