#include "io/FreetypeFontLoader.h"

#include "model/Font.h"
#include "model/Glyph.h"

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

} // namespace

boost::shared_ptr<Font> FreetypeFontLoader::load(const QString& path)
{
    return load(path, QSize(0, DefaultPixelHeight));
}

boost::shared_ptr<Font> FreetypeFontLoader::load(const QString& path, const QSize& size)
{
    auto font = boost::make_shared<Font>();

    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        throwCouldNotLoad();
    // Declared before the face, so the face is released first on every path.
    const LibraryHandle library(rawLibrary);

    // The file system's own encoding, so names with non-ASCII letters open.
    const QByteArray encodedPath = QFile::encodeName(path);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), encodedPath.constData(), 0, &rawFace) != 0)
        throwCouldNotLoad();
    const FaceHandle face(rawFace);

    FT_Set_Pixel_Sizes(face.get(), FT_UInt(std::max(size.width(), 0)),
                       FT_UInt(std::max(size.height(), 0)));

    for (int code = 0; code < GlyphCount; ++code) {
        // A character that fails to load keeps whatever the slot then holds.
        FT_Load_Char(face.get(), FT_ULong(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        auto glyph = glyphFromBitmap(static_cast<unsigned char>(code), bitmap.rows, bitmap.width,
                                     bitmap.pitch, bitmap.buffer);
        font->addGlyph(glyph.get());
        // The font owns the glyph only once it holds it.
        if (font->getGlyph(glyph->code) == glyph.get())
            glyph.release();
    }
    return font;
}

std::unique_ptr<Glyph> FreetypeFontLoader::glyphFromBitmap(unsigned char code, unsigned int rows,
                                                           unsigned int width, int pitch,
                                                           const unsigned char* buffer)
{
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
