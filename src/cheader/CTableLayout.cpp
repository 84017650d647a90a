/*
 * Describes how a fixed-cell font lies in a flat run of numbers, and sizes, checks and guesses
 * such layouts. valuesNeeded gives a glyph's smallest stride from width, height and value width.
 * glyphCount divides the values after skip by the actual stride. check tests the fields in a fixed
 * order and reports the first problem, and guess proposes a layout from the table's size, value
 * width and inner brace length.
 */
#include "cheader/CTableLayout.h"

#include "model/FontLimits.h"

#include <QCoreApplication>

#include <algorithm>
#include <initializer_list>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CTableLayout", text);
}

// This is division rounding up, for positive operands: ceilDiv(7, 8) is 1 and ceilDiv(16, 8) is 2.
int ceilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

// The stride is set to exactly what the shape needs, and the baseline leaves one row in eight
// below it: height 8 gives 7, height 16 gives 14.
CTableLayout shaped(bool columns, int width, int height, int valueBits)
{
    CTableLayout layout;
    layout.columns = columns;
    // Column tables put the top pixel in bit 0, row tables the left one in bit 7.
    layout.msbFirst = !columns;
    layout.width = width;
    layout.height = height;
    layout.baseline = height - height / 8;
    layout.valueBits = valueBits;
    layout.valuesPerGlyph = layout.valuesNeeded();
    return layout;
}

// The glyph counts tables come in: printable ASCII with or without DEL,
// 7-bit and 8-bit codes, Latin-1 from the space.
bool isUsualCount(qint64 count)
{
    for (const qint64 usual : {95, 96, 94, 128, 127, 224, 256, 255})
        if (count == usual)
            return true;
    return false;
}

} // namespace

int CTableLayout::valuesNeeded() const
{
    if (valueBits <= 0 || width <= 0 || height <= 0)
        return 0;
    // Columns take one value per band of rows in each column; rows take one value per valueBits
    // pixels in each row. A 5 x 8 column table of bytes needs 5 values, a 16 x 16 row table of
    // bytes needs 32.
    return columns ? width * ceilDiv(height, valueBits) : height * ceilDiv(width, valueBits);
}

qint64 CTableLayout::glyphCount(qint64 values) const
{
    // Values up to skip hold no glyph, and a partial glyph at the end is dropped: 486 values, skip
    // 6 and stride 5 give 96.
    if (valuesPerGlyph <= 0 || values <= skip)
        return 0;
    return (values - skip) / valuesPerGlyph;
}

QString CTableLayout::check(qint64 values) const
{
    // Only the first failing rule is reported, so the stride is compared with valuesNeeded only
    // after the sizes are known to be in range.
    if (valueBits != 8 && valueBits != 16 && valueBits != 32)
        return tr("values of %1 bits are not read; 8, 16 or 32").arg(valueBits);
    if (width < 1 || width > FontLimits::LargestGlyph || height < 1 ||
        height > FontLimits::LargestGlyph)
        return tr("a glyph of %1 x %2 pixels is beyond 1 to %3")
            .arg(width)
            .arg(height)
            .arg(FontLimits::LargestGlyph);
    if (baseline < 0 || baseline > height)
        return tr("the baseline %1 lies beyond the glyph's %2 rows").arg(baseline).arg(height);
    if (valuesPerGlyph < valuesNeeded())
        return tr("a glyph of %1 x %2 pixels takes %3 values, more than the %4 per glyph")
            .arg(width)
            .arg(height)
            .arg(valuesNeeded())
            .arg(valuesPerGlyph);
    if (firstCode < 0 || firstCode > FontLimits::LastCode)
        return tr("the first code %1 is beyond 0 to %2").arg(firstCode).arg(FontLimits::LastCode);
    if (skip < 0)
        return tr("the values skipped cannot be fewer than none");
    if (glyphCount(values) < 1)
        return tr("the table's %1 values hold no whole glyph of %2 values after the %3 skipped")
            .arg(values)
            .arg(valuesPerGlyph)
            .arg(skip);
    return {};
}

CTableLayout CTableLayout::guess(const QString& array, qint64 values, int valueBits,
                                 int valuesPerItem)
{
    CTableLayout layout;
    // With inner braces, each brace is one glyph of that many rows: a 16-bit font[96][12] gives 16
    // x 12, and a flat 16-bit table gives 16 x 16.
    if (valueBits != 8) {
        // Wide values: a row each, as wide as the value.
        const int rows = valuesPerItem > 0 ? valuesPerItem : valueBits;
        layout = shaped(false, valueBits, std::min(rows, int(FontLimits::LargestGlyph)), valueBits);
    } else if (valuesPerItem > 0) {
        const int per = std::min(valuesPerItem, int(FontLimits::LargestGlyph));
        // Up to 7 bytes per brace reads as columns of one 8-row band (5 x 8 for font[96][5]). A
        // length of 32 reads as 16 x 16 rows of two bytes each, and any other length as 8-pixel
        // rows of one byte each (8 x 16 for font[256][16]).
        if (per <= 7)
            layout = shaped(true, per, 8, 8);
        else if (per == 32)
            layout = shaped(false, 16, 16, 8);
        else
            layout = shaped(false, 8, per, 8);
    } else {
        // The layouts tables come in, most usual first: the 5 x 7 (in 8 rows)
        // column table, 8 x 8 and 8 x 16 row tables, 6 x 8 columns, 16 x 16 rows.
        const CTableLayout candidates[] = {shaped(true, 5, 8, 8), shaped(false, 8, 8, 8),
                                           shaped(false, 8, 16, 8), shaped(true, 6, 8, 8),
                                           shaped(false, 16, 16, 8)};
        layout = candidates[0];
        bool found = false;
        // The first pass takes the first candidate that splits the values into a usual glyph
        // count, such as 475 values as 95 glyphs of 5. Failing that, the second takes the first
        // candidate that divides them at all, and failing both the 5 x 8 column table stays.
        for (const CTableLayout& candidate : candidates) {
            if (values % candidate.valuesPerGlyph == 0 &&
                isUsualCount(values / candidate.valuesPerGlyph)) {
                layout = candidate;
                found = true;
                break;
            }
        }
        for (const CTableLayout& candidate : candidates) {
            if (!found && values > 0 && values % candidate.valuesPerGlyph == 0) {
                layout = candidate;
                found = true;
            }
        }
    }
    layout.array = array;
    // A brace longer than the glyph needs widens the stride, so padding is stepped over. The first
    // code then follows the guessed count: 96 glyphs start at 32, 256 start at 0, and 224 (Latin-1
    // from the space) start at 32.
    if (valuesPerItem > layout.valuesPerGlyph)
        layout.valuesPerGlyph = valuesPerItem;
    // Tables of printable characters start at the space; whole code pages at 0.
    layout.firstCode = layout.glyphCount(values) >= 128 && layout.glyphCount(values) != 224 ? 0
                                                                                             : 32;
    return layout;
}

bool CTableLayout::operator==(const CTableLayout& other) const
{
    // Every field takes part, the array name included, so layouts of different arrays never
    // compare equal.
    return array == other.array && columns == other.columns && msbFirst == other.msbFirst &&
        columnByColumn == other.columnByColumn && width == other.width &&
        height == other.height && baseline == other.baseline &&
        valuesPerGlyph == other.valuesPerGlyph && firstCode == other.firstCode &&
        skip == other.skip && valueBits == other.valueBits;
}
