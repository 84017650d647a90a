#pragma once

#include "io/AbstractFontLoader.h"

class QByteArray;

// Reads an X11 bitmap font in the Portable Compiled Format, as the bytes of
// the file (FontFileReader unpacks the .pcf.gz files distributions ship).
// Every variant X's font compiler writes is read: either byte order, bits
// most or least significant first, rows padded to 1, 2, 4 or 8 bytes and
// swapped in units of 1, 2 or 4 bytes, metrics compressed or not.
//
// Code c (0 to 255) gets the glyph the encoding table gives the value c,
// whatever the font's character set, so an ISO 8859-1 or ISO 10646 font is
// Latin-1 and a font of another set keeps its own numbering. Codes the font
// has no glyph for are blank cells as wide as its space (1 column without
// one).
//
// Each glyph keeps its metrics through GlyphCell: a cell as wide as its
// advance spanning the font's line (its ascent above the baseline and descent
// below it, from the accelerator table), the ink at its bearings; ink beyond
// the cell widens it and becomes the glyph's own pen metrics. The font's
// line advance is ascent + descent. The font gets no name: callers name it.
//
// Any bytes, however damaged or hostile, give a font or an empty pointer with
// a reason; only the glyphs of the codes 0 to 255 are decoded, so a font of
// 50,000 glyphs costs little more than one of 256.
class PcfFontLoader final : public AbstractFontLoader
{
public:
    boost::shared_ptr<Font> load(const QString& path) override;

    // On failure tells why in errorMessage, when given, as a lower-case clause.
    // `mappedCodes`, when given, receives how many codes had a glyph.
    boost::shared_ptr<Font> load(const QByteArray& bytes, QString* errorMessage = nullptr,
                                 int* mappedCodes = nullptr);

    // True when the bytes begin as a PCF file does.
    static bool looksLikePcf(const QByteArray& start);

    // The largest glyph kept in either direction: what a native file holds.
    static constexpr int MaximumGlyphSize = 255;
};
