#pragma once

#include "io/AbstractFontLoader.h"
#include "model/FontLimits.h"

#include <memory>

class Glyph;
class QByteArray;
class QSize;
struct OutlineImportOptions;

// Imports an outline font through FreeType: the codes 0 to 255 rendered in
// black and white at one pixel size. Codes the face has no character for
// become blank glyphs, never the face's missing-glyph box.
//
// Each call throws std::invalid_argument when it produces no font: with the
// message "Could not load font" when FreeType cannot open the face, with a
// lower-case clause saying why for options the import cannot follow.
class FreetypeFontLoader final : public AbstractFontLoader
{
public:
    // Each glyph its rendering's ink box, 16 pixels high.
    boost::shared_ptr<Font> load(const QString& path) override;

    // Each glyph its rendering's ink box, at that size (a width of 0 follows
    // from the height); blank codes are 1 x 1.
    boost::shared_ptr<Font> load(const QString& path, const QSize& size);
    // The same for the bytes of a font file held in memory.
    boost::shared_ptr<Font> load(const QByteArray& data, const QSize& size);

    // The pixel size an import was rendered at and, when the options asked
    // for the height of the digits or the capitals, their ink height then.
    struct Rendered
    {
        int pixelSize = 0;
        int measuredHeight = 0;
    };

    // As the options say (see OutlineImportOptions). `mappedCodes`, when
    // given, receives how many codes of the range had a character;
    // `rendered`, when given, the size it took.
    boost::shared_ptr<Font> load(const QString& path, const OutlineImportOptions& options,
                                 int* mappedCodes = nullptr, Rendered* rendered = nullptr);
    boost::shared_ptr<Font> load(const QByteArray& data, const OutlineImportOptions& options,
                                 int* mappedCodes = nullptr, Rendered* rendered = nullptr);

    // The largest glyph kept, in either direction: what a native file can
    // hold. Only a damaged font or a huge pixel size renders larger; such a
    // rendering is never made and its glyph stays blank.
    static constexpr unsigned int MaximumGlyphSize = FontLimits::LargestGlyph;

    // Makes a glyph of a one-bit-per-pixel bitmap in FreeType's layout: most
    // significant bit first, |pitch| bytes per row, top row first when pitch
    // is positive and last when it is negative. An empty bitmap, and one wider
    // or taller than MaximumGlyphSize, give a blank 1 x 1 glyph.
    static std::unique_ptr<Glyph> glyphFromBitmap(unsigned char code, unsigned int rows,
                                                  unsigned int width, int pitch,
                                                  const unsigned char* buffer);
};
