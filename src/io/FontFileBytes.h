#pragma once

#include <QtGlobal>

class QByteArray;
class QIODevice;
class QString;

// The whole content of a font file for the readers that jump about in it
// (PCF, PSF), unpacked when it is gzip-compressed as distributions ship
// their fonts. Nothing larger than any font file is read into memory.
class FontFileBytes
{
public:
    // Files, packed or unpacked, are read at most this far.
    static constexpr qint64 LargestFile = qint64(64) << 20;

    // False, with the reason as a lower-case clause when given, when the
    // device cannot be read, is larger than LargestFile, or is damaged
    // compressed data.
    static bool read(QIODevice& in, QByteArray* bytes, QString* errorMessage = nullptr);
};
