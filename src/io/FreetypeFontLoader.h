#pragma once

#include "io/AbstractFontLoader.h"

#include <memory>

class Glyph;
class QByteArray;
class QSize;

// Imports an outline font through FreeType: the codes 0 to 255 rendered in
// black and white at one pixel size, each rendering becoming one glyph.
class FreetypeFontLoader final : public AbstractFontLoader
{
public:
    // Renders 16 pixels high.
    boost::shared_ptr<Font> load(const QString& path) override;

    // Never returns an empty pointer: a file FreeType cannot open throws
    // std::invalid_argument("Could not load font").
    boost::shared_ptr<Font> load(const QString& path, const QSize& size);

    // The same for the bytes of a font file held in memory.
    boost::shared_ptr<Font> load(const QByteArray& data, const QSize& size);

    // The largest rendering kept, in either direction: what a native file can
    // hold. Only a damaged font or a huge pixel size renders larger.
    static constexpr unsigned int MaximumGlyphSize = 255;

    // Makes a glyph of a one-bit-per-pixel bitmap in FreeType's layout: most
    // significant bit first, |pitch| bytes per row, top row first when pitch
    // is positive and last when it is negative. An empty bitmap, and one wider
    // or taller than MaximumGlyphSize, give a blank 1 x 1 glyph.
    static std::unique_ptr<Glyph> glyphFromBitmap(unsigned char code, unsigned int rows,
                                                  unsigned int width, int pitch,
                                                  const unsigned char* buffer);
};
