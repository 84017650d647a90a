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
    return glyph.size.width() <= ByteLimit && glyph.size.height() <= ByteLimit &&
        glyph.baseline <= quint32(ByteLimit);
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
    // Column order, x outer and y inner: the order the cells lie in memory.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            *out++ = glyph.isBitSet(x, y) ? char(1) : char(0);
    }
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
