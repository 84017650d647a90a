// The Unifont .hex reader on any bytes: either no font and a reason, or a
// font of 256 sound glyphs (see SoundFont.h); the same through a pipe that
// delivers the bytes in small pieces as from memory.
#include "SoundFont.h"
#include "TrickleDevice.h"
#include "io/HexFontLoader.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

struct Loaded
{
    boost::shared_ptr<Font> font;
    QString error;
    int mappedCodes = -1;
};

Loaded load(QIODevice& in)
{
    Loaded loaded;
    loaded.font = HexFontLoader().load(in, &loaded.error, &loaded.mappedCodes);
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(input);
    SoundFont::check(buffer.open(QIODevice::ReadOnly));
    const Loaded whole = load(buffer);
    SoundFont::checkOutcome(whole.font.get(), whole.error, whole.mappedCodes);

    TrickleDevice pipe(input, 7);
    SoundFont::check(pipe.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    const Loaded pieces = load(pipe);
    SoundFont::check(pieces.error == whole.error && pieces.mappedCodes == whole.mappedCodes);
    SoundFont::check(bool(pieces.font) == bool(whole.font));
    if (whole.font) {
        for (const auto& [code, glyph] : whole.font->glyphs) {
            const Glyph* other = pieces.font->getGlyph(code);
            SoundFont::check(other->size == glyph->size && other->baseline == glyph->baseline &&
                             other->field == glyph->field);
        }
    }
    return 0;
}
