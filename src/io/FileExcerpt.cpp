/*
 * Builds the quoted text byte by byte from the view, so a 41-byte input gives 40 characters and
 * one ellipsis.
 */
#include "io/FileExcerpt.h"

#include <algorithm>

namespace FileExcerpt {

QString shown(QByteArrayView text)
{
    constexpr qsizetype Longest = 40;
    QString result;
    for (const char c : text.first(std::min(text.size(), Longest)))
        result += c >= 0x20 && c < 0x7F ? QChar::fromLatin1(c) : QChar(u'?');
    if (text.size() > Longest)
        result += QChar(0x2026);
    return result;
}

} // namespace FileExcerpt
