#pragma once

#include "io/AbstractFontLoader.h"

class QByteArray;
class QIODevice;

// Reads a Linux console font: PC Screen Font version 1 (8 pixels wide, 256
// or 512 glyphs) or version 2 (any width, any number of glyphs), as the bytes
// of the file (FontFileReader unpacks the .psf.gz files distributions ship).
//
// A console font's glyphs are numbered, not coded; its Unicode table, when it
// has one, says which characters each glyph shows. Code c (0 to 255) gets the
// glyph the table gives U+00c, so codes are Latin-1. A code the table gives no
// glyph takes glyph c when the table says nothing about that glyph; a font
// without a table is in glyph order. Other codes are blank.
//
// Every glyph is the font's cell. The file has no baseline: it lies under the
// flat capitals (E, F, H, I, L, T) where most of them end, else at the cell's
// bottom. The font gets no name: callers name it, as for other imports.
//
// Any bytes, however damaged or hostile, give a font or an empty pointer with
// a reason; only the glyphs placed are ever made.
class PsfFontLoader final : public AbstractFontLoader
{
public:
    boost::shared_ptr<Font> load(const QString& path) override;

    // On failure tells why in errorMessage, when given, as a lower-case clause.
    // `mappedCodes`, when given, receives how many codes got a glyph.
    boost::shared_ptr<Font> load(const QByteArray& bytes, QString* errorMessage = nullptr,
                                 int* mappedCodes = nullptr);

    // True when the bytes begin as a PSF 1 or PSF 2 file does.
    static bool looksLikePsf(const QByteArray& start);

    // The largest cell kept in either direction: what a native file holds.
    static constexpr int MaximumGlyphSize = 255;
};
