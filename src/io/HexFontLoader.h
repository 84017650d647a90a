#pragma once

#include "io/AbstractFontLoader.h"

class QByteArray;
class QIODevice;

// Reads a font in GNU Unifont's .hex format: one line per character, its
// code in hex, a colon and its bitmap in hex, 16 rows of 8, 16, 24 or 32
// pixels, each row's bits most significant first (`0041:0000000018242442...`).
//
// Only codes 0 to 255 are kept, and Unifont holds more than 57,000: reading
// stops as soon as all 256 are there, and lines of other codes are passed
// over without their bitmaps being looked at. Codes the file lacks are blank
// 8 x 16 glyphs. The baseline lies 14 rows down, as in Unifont's own fonts,
// and the line advance is 16. The font gets no name: callers name it.
//
// Any bytes, however damaged or hostile, give a font or an empty pointer with
// a reason naming the line; no more than one line is held at a time.
class HexFontLoader final : public AbstractFontLoader
{
public:
    boost::shared_ptr<Font> load(const QString& path) override;

    // On failure tells why in errorMessage, when given, as a lower-case clause.
    // `mappedCodes`, when given, receives how many codes had a glyph.
    boost::shared_ptr<Font> load(QIODevice& in, QString* errorMessage = nullptr,
                                 int* mappedCodes = nullptr);

    // True when the bytes begin as a .hex file does: a first line that is a
    // glyph.
    static bool looksLikeHex(const QByteArray& start);

    static constexpr int GlyphHeight = 16;
    static constexpr int Baseline = 14;
    // Longer lines are refused: a glyph 32 pixels wide takes 137 characters.
    static constexpr int MaximumLineLength = 1024;
};
