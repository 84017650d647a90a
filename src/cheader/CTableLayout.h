#pragma once

#include <QString>
#include <QtGlobal>

// How a plain C table of numbers holds a fixed-cell font, such as the 5 x 7
// table of display drivers (5 column bytes per character, bit 0 the top
// pixel) or an 8 x 8 one (8 row bytes, bit 7 the left pixel). Such a table
// says nothing of its layout: the user tells it, helped by a guess.
struct CTableLayout
{
    // The array the font is in.
    QString array;

    // Rows: each row of a glyph is ceil(width / valueBits) values, left to
    // right. Columns: each column is one value per band of valueBits rows
    // (a page), top band first.
    bool columns = true;
    // The first pixel of a row (the leftmost) or of a column (the top one)
    // is in the most significant bit; otherwise in bit 0.
    bool msbFirst = false;
    // Columns of several bands: each column's values together, column after
    // column; otherwise band after band, each the glyph's width in values
    // (the order of displays written in pages).
    bool columnByColumn = false;

    int width = 5;
    int height = 8;
    // Rows above the baseline, 0 to height.
    int baseline = 7;
    // Values each glyph takes, at least valuesNeeded(): a table may pad its glyphs.
    int valuesPerGlyph = 5;
    int firstCode = 32;
    // Values before the first glyph: a header some tables start with.
    int skip = 0;
    // Bits in each value: 8 for bytes, 16 or 32 for wider types.
    int valueBits = 8;

    // The values a glyph of this size needs in this layout.
    int valuesNeeded() const;
    // Whole glyphs in a table of `values` values.
    qint64 glyphCount(qint64 values) const;

    // An empty string when the layout can read a table of `values` values,
    // otherwise why not, as a lower-case clause.
    QString check(qint64 values) const;

    // A sensible first reading of a table of `values` values, each
    // `valueBits` wide; `valuesPerItem` is the length of its inner braces
    // (font[96][5]: 5), or 0 for a flat table.
    static CTableLayout guess(const QString& array, qint64 values, int valueBits,
                              int valuesPerItem);

    bool operator==(const CTableLayout& other) const;
    bool operator!=(const CTableLayout& other) const { return !(*this == other); }
};
