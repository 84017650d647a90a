#include "io/NativeFontLoader.h"

#include "model/Font.h"
#include "model/Glyph.h"

#include <QFile>
#include <QString>

#include <boost/make_shared.hpp>

#include <array>
#include <memory>

namespace {

constexpr int GlyphCount = 256;
constexpr quint32 NullStringLength = 0xFFFFFFFF;

bool readExactly(QIODevice& in, char* data, qint64 length)
{
    return in.read(data, length) == length;
}

// The name is QDataStream's QString: a byte count, then UTF-16 big-endian.
// The count is checked against what is left, so a damaged count cannot make
// us allocate far beyond the file's size.
bool readName(QIODevice& in, QString& name)
{
    std::array<char, 4> lengthBytes;
    if (!readExactly(in, lengthBytes.data(), 4))
        return false;
    const quint32 length = quint32(quint8(lengthBytes[0])) << 24 |
        quint32(quint8(lengthBytes[1])) << 16 | quint32(quint8(lengthBytes[2])) << 8 |
        quint32(quint8(lengthBytes[3]));
    if (length == NullStringLength) {
        name = QString();
        return true;
    }
    if (length % 2 != 0)
        return false;
    if (!in.isSequential() && qint64(length) > in.bytesAvailable())
        return false;

    QByteArray bytes;
    bytes.resize(qsizetype(length));
    if (!readExactly(in, bytes.data(), length))
        return false;
    name.resize(qsizetype(length / 2));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const auto high = quint8(bytes[2 * i]);
        const auto low = quint8(bytes[2 * i + 1]);
        name[i] = QChar(char16_t(high << 8 | low));
    }
    return true;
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
    auto font = boost::make_shared<Font>();

    QString name;
    if (!readName(in, name))
        return {};
    font->setName(name);

    QByteArray pixels;
    for (int record = 0; record < GlyphCount; ++record) {
        std::array<char, 4> header;
        if (!readExactly(in, header.data(), 4))
            return {};
        const auto code = quint8(header[0]);
        const int width = quint8(header[1]);
        const int height = quint8(header[2]);
        const quint32 baseline = quint8(header[3]);

        const int pixelCount = width * height;
        pixels.resize(pixelCount);
        if (!readExactly(in, pixels.data(), pixelCount))
            return {};

        // The first record of a code wins; later ones are read in full and dropped.
        if (font->getGlyph(code))
            continue;

        auto glyph = std::make_unique<Glyph>(code, QSize(width, height));
        glyph->setBaseline(baseline);
        const char* byte = pixels.constData();
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y, ++byte) {
                if (*byte == 1)
                    glyph->setBit(x, y);
            }
        }
        font->addGlyph(glyph.release());
    }
    return font;
}
