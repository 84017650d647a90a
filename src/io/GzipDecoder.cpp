#include "io/GzipDecoder.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QString>

#include <algorithm>

#include <zlib.h>

namespace {

constexpr qint64 ReadPiece = qint64(64) << 10;
constexpr qint64 WritePiece = qint64(256) << 10;

QString tr(const char* text)
{
    return QCoreApplication::translate("GzipDecoder", text);
}

bool startsMember(const char* bytes, qint64 length)
{
    return length >= 2 && quint8(bytes[0]) == 0x1F && quint8(bytes[1]) == 0x8B;
}

// One pass over the device. `stopAtLimit`: reaching the limit ends the work
// (the start of a file) rather than failing it (a zip bomb).
QByteArray inflateDevice(QIODevice& in, qint64 limit, bool stopAtLimit, QString* errorMessage)
{
    const auto failWith = [errorMessage](const QString& reason) {
        if (errorMessage)
            *errorMessage = reason;
        return QByteArray();
    };

    z_stream stream {};
    // 16 + the largest window: a gzip header and trailer, checked by zlib.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return failWith(tr("the compressed data cannot be unpacked"));
    struct End
    {
        z_stream* stream;
        ~End() { inflateEnd(stream); }
    } end {&stream};

    QByteArray input(ReadPiece, Qt::Uninitialized);
    QByteArray output;
    qint64 produced = 0;
    bool ended = false; // the last member read so far is complete
    bool atEnd = false;
    while (true) {
        if (stream.avail_in == 0) {
            const qint64 got = atEnd ? 0 : in.read(input.data(), ReadPiece);
            if (got <= 0) {
                atEnd = true;
                break;
            }
            stream.next_in = reinterpret_cast<Bytef*>(input.data());
            stream.avail_in = uInt(got);
        }
        if (ended) {
            // Another member may follow; anything else after a complete one
            // is ignored, as gzip itself does.
            if (!startsMember(reinterpret_cast<const char*>(stream.next_in), stream.avail_in))
                break;
            if (inflateReset(&stream) != Z_OK)
                return failWith(tr("the compressed data cannot be unpacked"));
            ended = false;
        }
        // Room for the next piece, growing the array geometrically.
        const qint64 room = std::min(WritePiece, limit + 1 - produced);
        if (output.size() < produced + room)
            output.resize(
                std::max<qint64>(produced + room, std::min(2 * output.size(), limit + 1)));
        stream.next_out = reinterpret_cast<Bytef*>(output.data() + produced);
        stream.avail_out = uInt(room);
        const int status = inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
        if (status == Z_STREAM_END) {
            ended = true;
        } else if (status == Z_DATA_ERROR || status == Z_NEED_DICT) {
            return failWith(tr("the compressed data is damaged"));
        } else if (status == Z_MEM_ERROR) {
            return failWith(tr("there is not enough memory to unpack it"));
        } else if (status != Z_OK && status != Z_BUF_ERROR) {
            return failWith(tr("the compressed data cannot be unpacked"));
        }
        if (produced > limit) {
            if (stopAtLimit)
                break;
            return failWith(tr("it unpacks to more than %1 MB, more than any font file holds")
                                .arg(limit >> 20));
        }
    }
    if (!ended && !stopAtLimit)
        return failWith(tr("the compressed data is cut short"));
    output.resize(std::min(produced, limit));
    return output;
}

} // namespace

bool GzipDecoder::isGzip(const QByteArray& start)
{
    // The magic number and the only compression method there is (deflate).
    return start.size() >= 3 && startsMember(start.constData(), start.size()) &&
        quint8(start.at(2)) == 8;
}

QByteArray GzipDecoder::decode(QIODevice& in, QString* errorMessage, qint64 limit)
{
    return inflateDevice(in, limit, false, errorMessage);
}

QByteArray GzipDecoder::decodeStart(QIODevice& in, qint64 length)
{
    return inflateDevice(in, length, true, nullptr);
}
