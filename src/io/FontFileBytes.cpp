/*
 * Fills the caller's buffer with a device's whole content, unpacking gzip first, and clears it on
 * every failure so no partial data is left behind.
 */
#include "io/FontFileBytes.h"

#include "io/GzipDecoder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QIODevice>
#include <QString>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("FontFileBytes", text);
}

} // namespace

bool FontFileBytes::read(QIODevice& in, QByteArray* bytes, QString* errorMessage)
{
    const auto failWith = [&](const QString& reason) {
        bytes->clear();
        if (errorMessage)
            *errorMessage = reason;
        return false;
    };
    // Peeking leaves the device's position unchanged, so the decoder still starts at the first
    // byte.
    if (GzipDecoder::isGzip(in.peek(3))) {
        QString reason;
        *bytes = GzipDecoder::decode(in, &reason, LargestFile);
        // An empty reason means success; otherwise failWith runs and its false is returned.
        return reason.isEmpty() || failWith(reason);
    }
    const QString tooLarge =
        tr("it is larger than %1 MB, more than any font file holds").arg(LargestFile >> 20);
    if (!in.isSequential()) {
        // A file's remaining size is checked before reading, so nothing is read when it is too
        // large.
        if (in.size() - in.pos() > LargestFile)
            return failWith(tooLarge);
        *bytes = in.readAll();
    } else {
        // A pipe tells no size: read in pieces, one byte more than allowed at most.
        bytes->clear();
        while (bytes->size() <= LargestFile) {
            const QByteArray piece = in.read(qint64(1) << 20);
            if (piece.isEmpty())
                break;
            bytes->append(piece);
        }
        // A size past LargestFile here means the source held more; one ending exactly at
        // LargestFile passes.
        if (bytes->size() > LargestFile)
            return failWith(tooLarge);
    }
    return true;
}
