#include "io/NativeFontLoader.h"

#include "io/NativeFontFormat.h"
#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <bitset>
#include <memory>

namespace {

constexpr int GlyphCount = NativeFontFormat::GlyphCount;
constexpr quint32 NullStringLength = 0xFFFFFFFF;

// Every file the editor writes (glyphs up to 50 x 50, about 640 kB) arrives in
// one read; the largest the format allows (16.6 MB) in pieces of this size, so
// loading it costs little more memory than the glyphs themselves.
constexpr qint64 ReadAhead = qint64(1) << 20;
// Reads are never asked larger than this: a damaged length on a device of
// unknown size then costs only the bytes that actually arrive.
constexpr qint64 LargestRead = qint64(1) << 20;

// Hands out the device's bytes in the order they are parsed. A device with a
// size is read in large pieces, and put back right after the last byte taken;
// a sequential one (a pipe) is read only as far as the font goes, since what
// follows is not ours to consume.
class ByteSource
{
public:
    explicit ByteSource(QIODevice& in) : in(in), sequential(in.isSequential()) { }

    // The next `length` bytes, or null when the device ends before them.
    const char* take(qint64 length)
    {
        if (buffer.size() - position < length && !fill(length))
            return nullptr;
        const char* bytes = buffer.constData() + position;
        position += length;
        return bytes;
    }

    // The next `length` bytes without taking them, or null when the device
    // ends before them. A sequential device gives them back for the next read.
    const char* peek(qint64 length)
    {
        if (buffer.size() - position >= length)
            return buffer.constData() + position;
        if (!sequential)
            return fill(length) ? buffer.constData() + position : nullptr;
        peeked = buffer.mid(position);
        in.startTransaction();
        while (peeked.size() < length) {
            const QByteArray piece =
                in.read(std::min(length - peeked.size(), LargestRead));
            if (piece.isEmpty())
                break;
            peeked += piece;
        }
        in.rollbackTransaction();
        return peeked.size() >= length ? peeked.constData() : nullptr;
    }

    // Gives back what was read past the last byte taken.
    void finish()
    {
        const qint64 unused = buffer.size() - position;
        if (!sequential && unused > 0)
            in.seek(in.pos() - unused);
    }

private:
    bool fill(qint64 length)
    {
        // A device with a size tells at once whether the bytes are there.
        if (!sequential && buffer.size() - position + in.bytesAvailable() < length)
            return false;
        buffer.remove(0, position);
        position = 0;
        while (buffer.size() < length) {
            qint64 wanted = length - buffer.size();
            if (!sequential)
                wanted = std::max(wanted, std::min(ReadAhead, in.bytesAvailable()));
            wanted = std::min(wanted, LargestRead);
            const qsizetype start = buffer.size();
            buffer.resize(start + qsizetype(wanted));
            const qint64 got = in.read(buffer.data() + start, wanted);
            buffer.resize(start + qsizetype(std::max<qint64>(got, 0)));
            if (got <= 0)
                return false;
        }
        return true;
    }

    QIODevice& in;
    const bool sequential;
    QByteArray buffer;
    qsizetype position = 0;
    QByteArray peeked;
};

bool isTag(const char* bytes)
{
    for (int i = 0; i < 4; ++i) {
        const char c = bytes[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

bool readPenMetrics(const char* bytes, quint32 length, Font& font)
{
    constexpr int Entry = NativeFontFormat::PenMetricsEntryBytes;
    if (length % Entry != 0)
        return false;
    int previous = -1;
    for (quint32 at = 0; at < length; at += Entry) {
        const int code = quint8(bytes[at]);
        const int advance = qFromBigEndian<quint16>(bytes + at + 1);
        const int offset = qint16(qFromBigEndian<quint16>(bytes + at + 3));
        // Written once each, in code order; anything else is damage.
        if (code <= previous || advance > FontLimits::LargestAdvance ||
            offset < -FontLimits::LargestOffset || offset > FontLimits::LargestOffset)
            return false;
        previous = code;
        if (Glyph* glyph = font.getGlyph(quint8(code)))
            glyph->setPenMetrics(advance, offset);
    }
    return true;
}

// The blocks after the glyph records. A block of a known tag that does not
// read as such is damage; bytes that are no block end the font, as they
// always did.
bool readBlocks(ByteSource& source, Font& font)
{
    for (;;) {
        const char* header = source.peek(NativeFontFormat::BlockHeaderBytes);
        if (!header || !isTag(header))
            return true;
        const QByteArray tag(header, 4);
        const quint32 length = qFromBigEndian<quint32>(header + 4);
        const bool known = tag == NativeFontFormat::penMetricsTag() ||
            tag == NativeFontFormat::lineAdvanceTag();
        // A later program's block is skipped when it is all there; one that
        // claims more than a font could hold is no block.
        if (!known &&
            (length > LargestRead ||
             !source.peek(NativeFontFormat::BlockHeaderBytes + qint64(length))))
            return true;
        // A block we know is never larger than one entry per glyph.
        if (known && length > quint32(GlyphCount * NativeFontFormat::PenMetricsEntryBytes))
            return false;
        source.take(NativeFontFormat::BlockHeaderBytes);
        const char* payload = source.take(length);
        if (!payload)
            return false;
        if (tag == NativeFontFormat::penMetricsTag()) {
            if (!readPenMetrics(payload, length, font))
                return false;
        } else if (tag == NativeFontFormat::lineAdvanceTag()) {
            if (length != NativeFontFormat::LineAdvanceBytes)
                return false;
            font.lineAdvance = qFromBigEndian<quint16>(payload);
        }
    }
}

// The name is QDataStream's QString: a byte count, then UTF-16 big-endian.
bool readName(ByteSource& source, QString& name)
{
    const char* lengthBytes = source.take(4);
    if (!lengthBytes)
        return false;
    const quint32 length = qFromBigEndian<quint32>(lengthBytes);
    if (length == NullStringLength) {
        name = QString();
        return true;
    }
    if (length % 2 != 0)
        return false;
    const char* bytes = source.take(length);
    if (!bytes)
        return false;
    name.resize(qsizetype(length / 2));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const auto high = quint8(bytes[2 * i]);
        const auto low = quint8(bytes[2 * i + 1]);
        name[i] = QChar(char16_t(high << 8 | low));
    }
    return true;
}

// The record's pixels are stored column by column, x outer and y inner: the
// order of the glyph's cells, whose extents are [width][height]. Only a byte
// of 1 is ink. Blocks of a fixed length, between buffers that do not overlap,
// let the compiler use vector instructions at -O2; the rest goes one by one.
void toCells(const unsigned char* __restrict pixels, qsizetype count,
             unsigned short* __restrict cells)
{
    constexpr qsizetype Block = 16;
    qsizetype i = 0;
    for (; i + Block <= count; i += Block) {
        for (qsizetype k = 0; k < Block; ++k)
            cells[i + k] = pixels[i + k] == 1 ? 1 : 0;
    }
    for (; i < count; ++i)
        cells[i] = pixels[i] == 1 ? 1 : 0;
}

boost::shared_ptr<Font> readFont(ByteSource& source)
{
    auto font = boost::make_shared<Font>();

    QString name;
    if (!readName(source, name))
        return {};
    font->setName(name);

    std::bitset<GlyphCount> taken;
    for (int record = 0; record < GlyphCount; ++record) {
        const char* header = source.take(4);
        if (!header)
            return {};
        const auto code = quint8(header[0]);
        const int width = quint8(header[1]);
        const int height = quint8(header[2]);
        const quint32 baseline = quint8(header[3]);

        const qsizetype pixelCount = qsizetype(width) * height;
        const char* pixels = source.take(pixelCount);
        if (!pixels)
            return {};

        // The first record of a code wins; later ones are read in full and dropped.
        if (taken[code])
            continue;
        taken[code] = true;

        // A zero dimension makes a blank glyph of 1 there, and no pixels are stored.
        auto glyph = std::make_unique<Glyph>(code, QSize(width, height));
        glyph->setBaseline(baseline);
        toCells(reinterpret_cast<const unsigned char*>(pixels), pixelCount, glyph->field.data());
        font->addGlyph(glyph.release());
    }
    if (!readBlocks(source, *font))
        return {};
    return font;
}

} // namespace

boost::shared_ptr<Font> NativeFontLoader::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return load(file);
}

boost::shared_ptr<Font> NativeFontLoader::load(QIODevice& in)
{
    ByteSource source(in);
    auto font = readFont(source);
    if (font)
        source.finish();
    return font;
}
