#pragma once

#include "export/ExportResult.h"

#include <QByteArray>

class ExportSelection;
struct ExportOptions;

// The layout of displays written in pages of 8 rows (SSD1306 and SH1106
// OLEDs, KS0108, PCD8544): each glyph as column bytes, bit 0 the top pixel,
// a glyph taller than 8 rows as successive pages top page first. All glyphs
// share one height, the tallest, aligned on the common baseline. A font whose
// glyphs are all one width is the classic table indexed by code alone; a
// proportional one adds a width and an offset per glyph.
class PagesEncoder
{
public:
    // Checks every limit of the layout first. On success fills `header` and
    // returns the summary, the flash size and the largest array; otherwise
    // only the error. A null `header` measures without writing the text.
    static ExportResult encode(const ExportSelection& selection, const ExportOptions& options,
                               const QString& stem, QByteArray* header);

    // Bytes of program memory of the font record (three pointers, a count,
    // five bytes).
    static constexpr int FontRecordBytes = 13;
};
