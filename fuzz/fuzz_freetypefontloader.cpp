// The TrueType import on any bytes: either the one error it reports, or a
// font of exactly 256 glyphs, codes 0 to 255, each a sound bitmap no larger
// than a native file holds, rendered 16 pixels high as Open does. Then the
// same with the font's metrics kept, as Import does: an error that says why,
// or 256 sound glyphs.
// FreeType itself is the system's library, not instrumented: the coverage that
// guides the run is the importer's own, and FreeType's allocations are checked
// wherever the importer reads them.
#include "io/FreetypeFontLoader.h"
#include "io/OutlineImportOptions.h"
#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"

#include <QByteArray>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

constexpr int GlyphCount = FontLimits::CodeCount;
constexpr int EditorPixelHeight = 16;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkGlyphIsSound(unsigned int code, const Glyph& glyph, bool keepMetrics)
{
    const int width = glyph.size.width();
    const int height = glyph.size.height();
    const int limit = int(FreetypeFontLoader::MaximumGlyphSize);
    check(glyph.code == code);
    check(width >= 1 && width <= limit && height >= 1 && height <= limit);
    // Ink boxes take no baseline from the face.
    if (keepMetrics)
        check(glyph.baseline <= quint32(height));
    else
        check(glyph.baseline == quint32(height - 1));
    check(glyph.field.shape()[0] == std::size_t(width));
    check(glyph.field.shape()[1] == std::size_t(height));
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            check(glyph.field[x][y] <= 1);
    }
}

} // namespace

void checkFont(const Font& font, bool keepMetrics)
{
    check(font.name.isNull());
    check(font.changed);
    check(font.glyphs.size() == std::size_t(GlyphCount));
    unsigned int expected = 0;
    for (const auto& [code, glyph] : font.glyphs) {
        check(code == expected++);
        check(glyph != nullptr);
        checkGlyphIsSound(code, *glyph, keepMetrics);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    boost::shared_ptr<Font> font;
    try {
        font = FreetypeFontLoader().load(input, QSize(0, EditorPixelHeight));
    } catch (const std::invalid_argument& error) {
        check(std::strcmp(error.what(), "Could not load font") == 0);
        return 0;
    }
    check(font != nullptr);
    checkFont(*font, false);

    OutlineImportOptions options;
    options.keepMetrics = true;
    int mappedCodes = -1;
    try {
        font = FreetypeFontLoader().load(input, options, &mappedCodes);
    } catch (const std::invalid_argument& error) {
        // A face too tall for glyphs at this size, or one that cannot be sized.
        check(std::strlen(error.what()) > 0);
        return 0;
    }
    check(font != nullptr);
    check(mappedCodes >= 0 && mappedCodes <= GlyphCount);
    checkFont(*font, true);
    return 0;
}
