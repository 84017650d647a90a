#pragma once

#include "cheader/CHeaderFont.h"

#include <QString>
#include <QtGlobal>

#include <vector>

struct CTableLayout;

// Reads a fixed-cell font from the values of a plain C table, in the layout
// the user chose (see CTableLayout). Every glyph is a cell of the layout's
// size and baseline; codes beyond 255 are counted and left out, codes the
// table lacks are blank cells. Negative values (a table of signed char)
// count as their bits.
class CTableReader
{
public:
    // Throws CHeaderError when the layout cannot read so many values.
    static CHeaderFont read(const std::vector<qint64>& values, const CTableLayout& layout,
                            const QString& fontName);

    // The pixel (x, y) of glyph `index` of the table, as read with the layout;
    // the layout must have passed check(), and x, y lie inside the glyph.
    static bool pixel(const std::vector<qint64>& values, const CTableLayout& layout, qint64 index,
                      int x, int y);
};
