// The BDF reader on any bytes: either no font and a reason, or a font of
// exactly 256 sound glyphs no larger than a native file holds.
#include "io/BdfFontLoader.h"
#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

constexpr int GlyphCount = FontLimits::CodeCount;

// Traps instead of returning, so that libFuzzer records any broken expectation as a crash,
// together with the input that caused it.
void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

struct Loaded
{
    boost::shared_ptr<Font> font;
    QString error;
    // Starts at -1, so a loader that never writes the count fails the range check on success.
    int mappedCodes = -1;
};

Loaded loadBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    check(buffer.open(QIODevice::ReadOnly));
    Loaded loaded;
    loaded.font = BdfFontLoader().load(buffer, &loaded.error, &loaded.mappedCodes);
    return loaded;
}

void checkGlyphIsSound(unsigned int code, const Glyph& glyph)
{
    const int width = glyph.size.width();
    const int height = glyph.size.height();
    const int limit = BdfFontLoader::MaximumGlyphSize;
    check(glyph.code == code);
    check(width >= 1 && width <= limit && height >= 1 && height <= limit);
    // A baseline may equal the height, meaning the bottom edge, but may not go past it.
    check(glyph.baseline <= quint32(height));
    check(glyph.field.shape()[0] == std::size_t(width));
    check(glyph.field.shape()[1] == std::size_t(height));
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            check(glyph.field[x][y] <= 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const Loaded first = loadBytes(input);
    // A failed load must give a reason, and a successful load must give none.
    if (!first.font) {
        check(!first.error.isEmpty());
        return 0;
    }
    check(first.error.isEmpty());
    // The loader leaves the name null.
    check(first.font->name.isNull());
    check(first.mappedCodes >= 1 && first.mappedCodes <= GlyphCount);
    check(first.font->glyphs.size() == std::size_t(GlyphCount));
    // Iteration must yield codes 0, 1, 2 and so on in turn. With the size check above, this means
    // each code from 0 to GlyphCount - 1 appears exactly once.
    unsigned int expected = 0;
    for (const auto& [code, glyph] : first.font->glyphs) {
        check(code == expected++);
        // An entry that maps a code to no glyph counts as unsound, even when the code itself is
        // present.
        check(glyph != nullptr);
        checkGlyphIsSound(code, *glyph);
    }
    return 0;
}
