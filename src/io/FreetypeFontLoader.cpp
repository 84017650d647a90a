#include "io/FreetypeFontLoader.h"

#include "model/Font.h"
#include "model/Glyph.h"

#include <QByteArray>
#include <QFile>
#include <QSize>
#include <QString>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

constexpr int GlyphCount = 256;
constexpr int DefaultPixelHeight = 16;

struct LibraryDeleter
{
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

struct FaceDeleter
{
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// FT_Library and FT_Face are pointer types, so unique_ptr can hold them directly.
using LibraryHandle = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using FaceHandle = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

[[noreturn]] void throwCouldNotLoad()
{
    throw std::invalid_argument("Could not load font");
}

// What FT_Load_Char with FT_LOAD_RENDER does, in two steps: loading presets
// the bitmap's size, so a rendering too large to keep is never made (a
// damaged font can ask for bitmaps thousands of pixels wide).
std::unique_ptr<Glyph> renderGlyph(FT_Face face, unsigned char code)
{
    const FT_GlyphSlot slot = face->glyph;
    const FT_Error error = FT_Load_Char(face, code, FT_LOAD_TARGET_MONO);
    const bool needsRendering = error == 0 && slot->format != FT_GLYPH_FORMAT_BITMAP &&
        slot->format != FT_GLYPH_FORMAT_COMPOSITE;
    if (needsRendering && slot->bitmap.width <= FreetypeFontLoader::MaximumGlyphSize &&
        slot->bitmap.rows <= FreetypeFontLoader::MaximumGlyphSize) {
        // A character that fails to render keeps whatever the slot then holds.
        FT_Render_Glyph(slot, FT_RENDER_MODE_MONO);
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    // Unrendered, the slot holds no buffer: an oversized rendering ends up blank.
    return FreetypeFontLoader::glyphFromBitmap(code, bitmap.rows, bitmap.width, bitmap.pitch,
                                               bitmap.buffer);
}

// Opens face 0 with `open`, which gets the library and the face to fill in,
// and renders the codes 0 to 255.
template<typename OpenFace>
boost::shared_ptr<Font> importFace(const QSize& size, OpenFace open)
{
    auto font = boost::make_shared<Font>();

    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        throwCouldNotLoad();
    // Declared before the face, so the face is released first on every path.
    const LibraryHandle library(rawLibrary);

    FT_Face rawFace = nullptr;
    if (open(library.get(), &rawFace) != 0)
        throwCouldNotLoad();
    const FaceHandle face(rawFace);

    FT_Set_Pixel_Sizes(face.get(), FT_UInt(std::max(size.width(), 0)),
                       FT_UInt(std::max(size.height(), 0)));

    for (int code = 0; code < GlyphCount; ++code) {
        auto glyph = renderGlyph(face.get(), static_cast<unsigned char>(code));
        font->addGlyph(glyph.get());
        // The font owns the glyph only once it holds it.
        if (font->getGlyph(glyph->code) == glyph.get())
            glyph.release();
    }
    return font;
}

} // namespace

boost::shared_ptr<Font> FreetypeFontLoader::load(const QString& path)
{
    return load(path, QSize(0, DefaultPixelHeight));
}

boost::shared_ptr<Font> FreetypeFontLoader::load(const QString& path, const QSize& size)
{
    // The file system's own encoding, so names with non-ASCII letters open.
    const QByteArray encodedPath = QFile::encodeName(path);
    return importFace(size, [&](FT_Library library, FT_Face* face) {
        return FT_New_Face(library, encodedPath.constData(), 0, face);
    });
}

boost::shared_ptr<Font> FreetypeFontLoader::load(const QByteArray& data, const QSize& size)
{
    // FreeType reads from the bytes while the face lives; `data` outlives it.
    return importFace(size, [&](FT_Library library, FT_Face* face) {
        return FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.constData()),
                                  FT_Long(data.size()), 0, face);
    });
}

std::unique_ptr<Glyph> FreetypeFontLoader::glyphFromBitmap(unsigned char code, unsigned int rows,
                                                           unsigned int width, int pitch,
                                                           const unsigned char* buffer)
{
    if (width > MaximumGlyphSize || rows > MaximumGlyphSize)
        return std::make_unique<Glyph>(code, QSize(1, 1));
    auto glyph = std::make_unique<Glyph>(code, QSize(int(width), int(rows)));
    // A failed rendering can leave the sizes set but no buffer behind.
    if (rows == 0 || !buffer)
        return glyph;

    const unsigned int rowBytes = pitch < 0 ? 0u - unsigned(pitch) : unsigned(pitch);
    // With a negative pitch the buffer starts at the bottom row.
    const unsigned char* top = pitch < 0 ? buffer + std::size_t(rowBytes) * (rows - 1) : buffer;
    for (unsigned int y = 0; y < rows; ++y) {
        const unsigned char* row = top + std::ptrdiff_t(y) * pitch;
        unsigned int x = 0;
        for (unsigned int j = 0; j < rowBytes && x < width; ++j) {
            for (int bit = 7; bit >= 0 && x < width; --bit, ++x) {
                if (row[j] >> bit & 1)
                    glyph->setBit(x, y);
            }
        }
    }
    return glyph;
}
