#pragma once

#include "export/ExportResult.h"

#include <QByteArray>

class ExportSelection;
struct ExportOptions;

// The GFX layout that most AVR display drivers read for proportional fonts:
// each glyph cropped to its ink, its rows one bit stream from the top-left,
// most significant bit first, padded only at the glyph's end; a table of
// glyph records (offset, size, advance, offset from the cursor); and the font
// record with the first and last code and the line advance.
class GfxEncoder
{
public:
    // Checks every limit of the layout first. On success fills `header` and
    // returns the summary, the flash size and the largest array; otherwise
    // only the error. A null `header` measures without writing the text.
    static ExportResult encode(const ExportSelection& selection, const ExportOptions& options,
                               const QString& stem, QByteArray* header);

    // Bytes of program memory per glyph record and for the font record.
    static constexpr int GlyphRecordBytes = 7;
    static constexpr int FontRecordBytes = 9;
};
