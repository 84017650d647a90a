#pragma once

#include "cheader/CHeader.h"
#include "cheader/CHeaderFont.h"
#include "cheader/CTableLayout.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Opens the fonts C headers hold: GFX fonts, Pixaro's pages fonts, and plain
// tables of numbers that hold a fixed-cell font in a layout the user gives.
// The text is read once; then each font or table it holds is read on demand.
//
// Any text, however damaged or hostile, gives fonts or a reason naming the
// line; nothing is allocated beyond the file's tokens and one font.
class CHeaderReader
{
public:
    // Something in the header that opens as a font.
    struct Entry
    {
        enum class Kind { GfxFont, PagesFont, Table };
        Kind kind = Kind::Table;
        QString name;
        int line = 0;
        // Table: how many values it holds, the bits of each (from its type,
        // or what its values need), and the length of its inner braces
        // (font[96][5]: 5; 0 for a flat table).
        qint64 values = 0;
        int valueBits = 8;
        int valuesPerItem = 0;
    };

    explicit CHeaderReader(const QByteArray& text);

    // Why the text cannot be read at all, as a lower-case clause; empty when it can.
    QString error() const { return failure; }

    // The GFX and pages fonts, in the order of the file.
    const std::vector<Entry>& fonts() const { return fontEntries; }
    // Arrays of whole numbers that may hold a fixed-cell font; listed only
    // when the header holds no font records (their bitmaps are no tables).
    const std::vector<Entry>& tables() const { return tableEntries; }

    // Reads the font of that name, or with an empty name the header's only
    // one. On failure the font is empty and `error` says why.
    CHeaderFont readFont(const QString& name, QString* error) const;
    // Reads the table layout.array in the layout given.
    CHeaderFont readTable(const CTableLayout& layout, QString* error) const;

    // A first reading of the table, for the user to correct.
    CTableLayout guessLayout(const QString& table) const;
    // The table's values as whole numbers; empty for a name that is no table.
    std::vector<qint64> tableValues(const QString& table) const;

    // True when the start of a file reads as C text with an initialiser or a
    // font record: no binary bytes, and `= {`, GFXfont or PagesFont in it.
    static bool looksLikeCHeader(const QByteArray& start);
    // How much of a file looksLikeCHeader wants to see.
    static constexpr qint64 DetectionBytes = 64 * 1024;
    // Larger files are refused: font headers are a few hundred kilobytes,
    // and reading takes some fifty times a file's size.
    static constexpr qint64 LargestFile = 4 * 1024 * 1024;
    // Why a file of that size is not read, or an empty string.
    static QString sizeRefusal(qint64 bytes);

private:
    const Entry* table(const QString& name) const;

    CHeader header;
    QString failure;
    std::vector<Entry> fontEntries;
    std::vector<Entry> tableEntries;
};
