/*
 * Turns a table's values into a Font. read checks the layout against the value count, then for
 * each whole glyph after the skipped values asks pixel about every cell position and sets the bits
 * that are on. pixel maps a glyph index and position to one value and one bit of it, following the
 * layout's row or column order and bit order.
 */
#include "cheader/CTableReader.h"

#include "cheader/CHeaderError.h"
#include "cheader/CTableLayout.h"
#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"

#include <QCoreApplication>

#include <boost/make_shared.hpp>

#include <memory>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CTableReader", text);
}

} // namespace

bool CTableReader::pixel(const std::vector<qint64>& values, const CTableLayout& layout,
                         qint64 index, int x, int y)
{
    const int bits = layout.valueBits;
    // Glyphs start after skip, each valuesPerGlyph apart, so padding beyond valuesNeeded is never
    // read.
    const qint64 base = layout.skip + index * layout.valuesPerGlyph;
    qint64 at = 0;
    int bit = 0;
    if (layout.columns) {
        const int bands = (layout.height + bits - 1) / bits;
        const int band = y / bits;
        // Example, an 8 x 16 column table of bytes: y 10 is band 1, bit 2, so it is value 8 + x
        // band after band, or 2x + 1 column by column.
        at = layout.columnByColumn ? qint64(x) * bands + band : qint64(band) * layout.width + x;
        bit = y % bits;
    } else {
        const int perRow = (layout.width + bits - 1) / bits;
        at = qint64(y) * perRow + x / bits;
        bit = x % bits;
    }
    const auto value = quint64(values[size_t(base + at)]);
    // With msbFirst, position 0 is the value's top bit: for bytes, the leftmost pixel is shift 7.
    const int shift = layout.msbFirst ? bits - 1 - bit : bit;
    return (value >> shift) & 1u;
}

CHeaderFont CTableReader::read(const std::vector<qint64>& values, const CTableLayout& layout,
                               const QString& fontName)
{
    const QString wrong = layout.check(qint64(values.size()));
    if (!wrong.isEmpty())
        throw CHeaderError {tr("the table %1 cannot be read so: %2").arg(layout.array, wrong)};

    CHeaderFont result;
    auto font = boost::make_shared<Font>();
    font->setName(fontName);
    const qint64 count = layout.glyphCount(qint64(values.size()));
    for (qint64 index = 0; index < count; ++index) {
        const qint64 code = layout.firstCode + index;
        // Codes past the last one are counted but not read: with codes ending at 255, 96 glyphs
        // from 200 leave 40 out.
        if (code > FontLimits::LastCode) {
            ++result.skippedCodes;
            continue;
        }
        auto glyph = std::make_unique<Glyph>(static_cast<unsigned char>(code),
                                             QSize(layout.width, layout.height));
        glyph->setBaseline(quint32(layout.baseline));
        for (int x = 0; x < layout.width; ++x) {
            for (int y = 0; y < layout.height; ++y) {
                if (pixel(values, layout, index, x, y))
                    glyph->setBit(unsigned(x), unsigned(y));
            }
        }
        font->addGlyph(glyph.release());
        ++result.mappedCodes;
    }
    font->addBlankGlyphs(QSize(layout.width, layout.height), quint32(layout.baseline));
    result.font = font;
    return result;
}
