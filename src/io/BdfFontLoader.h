#pragma once

#include "io/AbstractFontLoader.h"
#include "model/FontLimits.h"

class QByteArray;
class QIODevice;

// Reads a font in the Glyph Bitmap Distribution Format (BDF 2.1), the text
// exchange format of bitmap fonts. Glyphs with the codes 0 to 255 (ENCODING)
// become glyphs; the others are skipped, and codes the file lacks become blank
// glyphs of the space's cell (1 x 1 when the file has no space), so the font
// has all 256. The font gets no name: callers name it, as for outline fonts.
//
// Each glyph is placed in its cell by GlyphCell: as wide as its DWIDTH, its
// BBX bitmap at its offsets, the baseline where the offsets put it, and as
// tall as the bitmap and the baseline need (a glyph without a bitmap, such as
// a space, as tall as FONT_ASCENT + FONT_DESCENT, which is also the font's
// line advance). A glyph written as
// `BBX w h 0 -(h - baseline)` with `DWIDTH w 0` reads back as a w x h glyph
// with that baseline, so a Pixaro font written as BDF comes back exactly.
//
// Any file, however damaged or hostile, gives a font or an empty pointer
// with a reason (naming the line, or the glyph that does not fit); nothing
// is allocated beyond one line and one glyph of at most 255 x 255 pixels.
class BdfFontLoader final : public AbstractFontLoader
{
public:
    boost::shared_ptr<Font> load(const QString& path) override;

    // On failure tells why in errorMessage, when given, as a lower-case clause.
    // `mappedCodes`, when given, receives how many codes the file has a glyph for.
    boost::shared_ptr<Font> load(const QString& path, QString* errorMessage,
                                 int* mappedCodes = nullptr);
    boost::shared_ptr<Font> load(QIODevice& in, QString* errorMessage = nullptr,
                                 int* mappedCodes = nullptr);

    // True when the bytes begin as a BDF file does (a STARTFONT line).
    static bool looksLikeBdf(const QByteArray& start);

    // Longer lines are refused; BDF 2.2 allows 65,535 characters in a value.
    static constexpr int MaximumLineLength = 65600;
    // The largest glyph kept in either direction: what a native file holds.
    static constexpr int MaximumGlyphSize = FontLimits::LargestGlyph;
};
