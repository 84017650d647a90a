#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;
class QString;

// Unpacks gzip-compressed files, as distributions ship their console and X11
// fonts (.psf.gz, .pcf.gz). The unpacked size is capped: a small file that
// would unpack to gigabytes (a "zip bomb") is refused instead of filling the
// memory.
class GzipDecoder
{
public:
    // More than any font file Pixaro reads: the largest X11 font a
    // distribution ships (Unifont as PCF) unpacks to about 5 MB.
    static constexpr qint64 MaximumSize = qint64(64) << 20;

    // True when the bytes begin as a gzip file does.
    static bool isGzip(const QByteArray& start);

    // The whole of what the device holds, unpacked; members written one
    // after the other unpack one after the other. On failure (damaged or cut
    // short, or more than `limit` bytes) an empty array and, when given, the
    // reason as a lower-case clause.
    static QByteArray decode(QIODevice& in, QString* errorMessage = nullptr,
                             qint64 limit = MaximumSize);

    // At most the first `length` unpacked bytes, as far as they unpack: to
    // tell what a compressed file holds without unpacking all of it.
    static QByteArray decodeStart(QIODevice& in, qint64 length);
};
