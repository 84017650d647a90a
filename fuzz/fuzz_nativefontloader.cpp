// The native loader on any bytes: it gives either no font or a font whose
// glyphs are sound, the same through a pipe that delivers the bytes in pieces
// as from memory, and such a font survives a save and a second load
// unchanged. The second load is compared with the first loaded font, not with
// the input: the loader makes a zero dimension 1, ignores a baseline below the
// glyph and keeps only the first record of a repeated code.
#include "TrickleDevice.h"
#include "io/NativeFontLoader.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

constexpr int GlyphCount = FontLimits::CodeCount;
constexpr int ByteLimit = FontLimits::LargestGlyph;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

boost::shared_ptr<Font> loadBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    check(buffer.open(QIODevice::ReadOnly));
    return NativeFontLoader().load(buffer);
}

void checkGlyphIsSound(unsigned int code, const Glyph& glyph)
{
    const int width = glyph.size.width();
    const int height = glyph.size.height();
    check(glyph.code == code);
    check(width >= 1 && width <= ByteLimit && height >= 1 && height <= ByteLimit);
    check(glyph.baseline <= quint32(height));
    check(glyph.field.shape()[0] == std::size_t(width));
    check(glyph.field.shape()[1] == std::size_t(height));
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            check(glyph.field[x][y] <= 1);
    }
}

boost::shared_ptr<Font> loadThroughPipe(const QByteArray& bytes, qint64 piece)
{
    TrickleDevice pipe(bytes, piece);
    check(pipe.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    return NativeFontLoader().load(pipe);
}

bool sameGlyph(const Glyph& a, const Glyph& b)
{
    if (a.code != b.code || a.size != b.size || a.baseline != b.baseline)
        return false;
    for (int x = 0; x < a.size.width(); ++x) {
        for (int y = 0; y < a.size.height(); ++y) {
            if (a.isBitSet(x, y) != b.isBitSet(x, y))
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto font = loadBytes(input);
    const auto piped = loadThroughPipe(input, 1 + qint64(size % 4099));
    check(bool(font) == bool(piped));
    if (!font)
        return 0;
    check(piped->name == font->name && piped->name.isNull() == font->name.isNull());
    check(piped->glyphs.size() == font->glyphs.size());
    for (const auto& [code, glyph] : font->glyphs) {
        const Glyph* other = piped->getGlyph(code);
        check(other && sameGlyph(*glyph, *other));
    }

    check(font->glyphs.size() <= std::size_t(GlyphCount));
    for (const auto& [code, glyph] : font->glyphs) {
        check(glyph != nullptr);
        checkGlyphIsSound(code, *glyph);
    }

    // Saving through a device writes exactly the encoded bytes.
    const QByteArray saved = NativeFontSaver::encode(*font);
    check(!saved.isEmpty());
    QByteArray written;
    QBuffer device(&written);
    check(device.open(QIODevice::WriteOnly));
    check(NativeFontSaver().save(font, device));
    check(written == saved);

    const auto reloaded = loadBytes(saved);
    check(reloaded != nullptr);
    check(reloaded->name == font->name && reloaded->name.isNull() == font->name.isNull());
    check(reloaded->glyphs.size() == std::size_t(GlyphCount));
    for (int code = 0; code < GlyphCount; ++code) {
        const Glyph* again = reloaded->getGlyph(code);
        check(again != nullptr);
        if (const Glyph* original = font->getGlyph(code)) {
            check(sameGlyph(*original, *again));
        } else {
            // A code the damaged input lacked is saved as a blank 1 x 1 glyph.
            check(sameGlyph(Glyph(code, QSize(1, 1)), *again));
        }
    }
    // After one load, saving is a fixed point.
    check(NativeFontSaver::encode(*reloaded) == saved);
    return 0;
}
