#include "io/NativeFontSaver.h"

#include "io/AtomicFileWriter.h"
#include "io/NativeFontFormat.h"

#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>

#include <cstdlib>

namespace {

constexpr int GlyphCount = NativeFontFormat::GlyphCount;
constexpr int ByteLimit = FontLimits::LargestGlyph;

bool fitsInRecord(const Glyph& glyph)
{
    const int width = glyph.size.width();
    const int height = glyph.size.height();
    // The cells are copied straight from the field, so it must hold exactly
    // the pixels the size names.
    const bool cellsMatchSize = width >= 0 && height >= 0 &&
        glyph.field.shape()[0] == Glyph::Field::size_type(width) &&
        glyph.field.shape()[1] == Glyph::Field::size_type(height);
    const bool penFits = !glyph.hasPenMetrics() ||
        (glyph.advance() >= 0 && glyph.advance() <= FontLimits::LargestAdvance &&
         std::abs(glyph.offset()) <= FontLimits::LargestOffset);
    return cellsMatchSize && width <= ByteLimit && height <= ByteLimit &&
        glyph.baseline <= quint32(ByteLimit) && penFits;
}

void appendBigEndian16(QByteArray& bytes, int value)
{
    bytes.append(char((value >> 8) & 0xFF));
    bytes.append(char(value & 0xFF));
}

void appendBlock(QByteArray& bytes, const QByteArray& tag, const QByteArray& payload)
{
    const auto length = quint32(payload.size());
    bytes.append(tag);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((length >> shift) & 0xFF));
    bytes.append(payload);
}

// Only what the first layout cannot hold, so that every other font is
// written as it always was.
void appendBlocks(QByteArray& bytes, const Font& font)
{
    QByteArray pen;
    for (const auto& entry : font.glyphs) {
        const Glyph& glyph = *entry.second;
        if (!glyph.hasPenMetrics() || entry.first >= unsigned(GlyphCount))
            continue;
        pen.append(char(glyph.code));
        appendBigEndian16(pen, glyph.advance());
        appendBigEndian16(pen, glyph.offset());
    }
    if (!pen.isEmpty())
        appendBlock(bytes, NativeFontFormat::penMetricsTag(), pen);
    if (font.lineAdvance > 0) {
        QByteArray line;
        appendBigEndian16(line, font.lineAdvance);
        appendBlock(bytes, NativeFontFormat::lineAdvanceTag(), line);
    }
}

// Only a cell of 1 is ink. Blocks of a fixed length, between buffers that do
// not overlap, let the compiler use vector instructions at -O2; the rest goes
// one by one.
void toBytes(const unsigned short* __restrict cells, qsizetype count, char* __restrict pixels)
{
    constexpr qsizetype Block = 16;
    qsizetype i = 0;
    for (; i + Block <= count; i += Block) {
        for (qsizetype k = 0; k < Block; ++k)
            pixels[i + k] = cells[i + k] == 1 ? char(1) : char(0);
    }
    for (; i < count; ++i)
        pixels[i] = cells[i] == 1 ? char(1) : char(0);
}

void appendRecord(QByteArray& bytes, const Glyph& glyph)
{
    const int width = glyph.size.width();
    const int height = glyph.size.height();
    const qsizetype start = bytes.size();
    bytes.resize(start + 4 + qsizetype(width) * height);
    char* out = bytes.data() + start;
    *out++ = char(glyph.code);
    *out++ = char(width);
    *out++ = char(height);
    *out++ = char(glyph.baseline);
    // Column order, x outer and y inner, is the order of the glyph's cells,
    // whose extents are [width][height].
    toBytes(glyph.field.data(), qsizetype(width) * height, out);
}

} // namespace

QByteArray NativeFontSaver::encode(const Font& font, Name name)
{
    if (font.lineAdvance < 0 || font.lineAdvance > 0xFFFF)
        return {};
    qsizetype total = 4 + 2 * font.name.size();
    for (const auto& entry : font.glyphs) {
        const Glyph& glyph = *entry.second;
        if (!fitsInRecord(glyph))
            return {};
        total += 4 + qsizetype(glyph.size.width()) * glyph.size.height();
    }

    QByteArray bytes;
    bytes.reserve(total + 4 * GlyphCount);
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The string encoding has not changed since Qt 4; pin it anyway.
        out.setVersion(QDataStream::Qt_4_5);
        // A null string is the format's "no name".
        out << (name == Name::Stored ? font.name : QString());
    }
    for (int code = 0; code < GlyphCount; ++code) {
        if (const Glyph* glyph = font.getGlyph(code)) {
            appendRecord(bytes, *glyph);
        } else {
            // Only a damaged file yields a font with a gap; a blank 1 x 1
            // record keeps every saved file loadable with all 256 codes.
            appendRecord(bytes, Glyph(code, QSize(1, 1)));
        }
    }
    appendBlocks(bytes, font);
    return bytes;
}

bool NativeFontSaver::save(const boost::shared_ptr<Font>& font, QIODevice& device)
{
    if (!font)
        return false;
    const QByteArray bytes = encode(*font);
    if (bytes.isEmpty())
        return false;
    return device.write(bytes) == bytes.size();
}

bool NativeFontSaver::save(const boost::shared_ptr<Font>& font, const QString& path)
{
    return save(font, path, nullptr);
}

bool NativeFontSaver::save(const boost::shared_ptr<Font>& font, const QString& path,
                           QString* errorMessage, Name name)
{
    const auto fail = [errorMessage](const QString& message) {
        if (errorMessage)
            *errorMessage = message;
        return false;
    };
    if (!font)
        return fail(QStringLiteral("there is no font"));
    // Refuse before opening, so a font that cannot be stored leaves any old file alone.
    const QByteArray bytes = encode(*font, name);
    if (bytes.isEmpty())
        return fail(QStringLiteral("a glyph is larger than 255 pixels, or its advance or "
                                   "offset is beyond 255"));

    return AtomicFileWriter::write(path, bytes, errorMessage);
}
