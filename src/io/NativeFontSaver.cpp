#include "io/NativeFontSaver.h"

#include "io/AtomicFileWriter.h"

#include "model/Font.h"
#include "model/Glyph.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>

namespace {

constexpr int GlyphCount = 256;
constexpr int ByteLimit = 255;

bool fitsInRecord(const Glyph& glyph)
{
    const int width = glyph.size.width();
    const int height = glyph.size.height();
    // The cells are copied straight from the field, so it must hold exactly
    // the pixels the size names.
    const bool cellsMatchSize = width >= 0 && height >= 0 &&
        glyph.field.shape()[0] == Glyph::Field::size_type(width) &&
        glyph.field.shape()[1] == Glyph::Field::size_type(height);
    return cellsMatchSize && width <= ByteLimit && height <= ByteLimit &&
        glyph.baseline <= quint32(ByteLimit);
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

QByteArray NativeFontSaver::encode(const Font& font)
{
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
        out << font.name;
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
                           QString* errorMessage)
{
    const auto fail = [errorMessage](const QString& message) {
        if (errorMessage)
            *errorMessage = message;
        return false;
    };
    if (!font)
        return fail(QStringLiteral("there is no font"));
    // Refuse before opening, so a font that cannot be stored leaves any old file alone.
    const QByteArray bytes = encode(*font);
    if (bytes.isEmpty())
        return fail(QStringLiteral("a glyph is larger than 255 pixels"));

    return AtomicFileWriter::write(path, bytes, errorMessage);
}
