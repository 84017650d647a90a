#pragma once

#include "export/ExportResult.h"

#include <QByteArray>

class ExportSelection;
struct ExportOptions;

// Glyph Bitmap Distribution Format 2.1, the text exchange format of bitmap
// font tools. Every glyph of the range that has ink or a size is written with
// its whole cell: BBX is the glyph's size, placed by its baseline, DWIDTH its
// width plus the letter spacing.
class BdfEncoder
{
public:
    static ExportResult encode(const ExportSelection& selection, const ExportOptions& options,
                               QByteArray* file);
};
