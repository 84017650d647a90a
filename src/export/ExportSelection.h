#pragma once

#include "export/ExportGlyph.h"

#include <QString>

#include <vector>

class Font;
struct ExportOptions;

// The glyphs one export writes: every code of the range, in order, blank or
// not (drivers index the glyphs by code).
class ExportSelection
{
public:
    // Resolves the range of the options against the font. On a bad range
    // the selection is empty and error tells why.
    ExportSelection(const Font& font, const ExportOptions& options);

    QString error;
    QString fontName;
    // The font's own line advance, 0 when it has none.
    int lineAdvance = 0;
    int first = 0;
    int last = -1;
    std::vector<ExportGlyph> glyphs;

    int count() const { return int(glyphs.size()); }
    // "95 glyphs, codes 32-126", for the line that tells what was written.
    QString describe() const;

    static constexpr int DefaultFirstCode = 32;
    // The highest code whose glyph has ink, or -1.
    static int lastInkCode(const Font& font);
};
