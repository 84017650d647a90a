/*
 * Turns a GFXfont declaration from a parsed C header into a Font. read resolves the record's five
 * fields through CHeader and checks each one against its C type and against the two arrays it
 * names. It unpacks the glyph table through records and checks every inked glyph's bytes against
 * the bitmap before building anything. A first pass over the codes the font can hold fixes one
 * shared ascent and descent. A second pass builds each Glyph from a GlyphCell made with those
 * values and copies in its bits. Every failed check throws through fail, so no partly read font is
 * returned.
 */
#include "cheader/GfxHeaderReader.h"

#include "cheader/CHeader.h"
#include "cheader/CHeaderError.h"
#include "model/GlyphCell.h"
#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"

#include <QCoreApplication>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <memory>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("GfxHeaderReader", text);
}

// Pads to at least two upper-case hex digits: 7 gives 0x07, 0x41 gives 0x41, 0x1F0 gives 0x1F0.
QString hexCode(qint64 code)
{
    return QStringLiteral("0x") + QString::number(code, 16).toUpper().rightJustified(2, u'0');
}

// One GFXglyph record, checked against its field types.
struct Record
{
    qint64 offset = 0;
    int width = 0;
    int height = 0;
    int xAdvance = 0;
    int xOffset = 0;
    int yOffset = 0;
    int line = 0;

    // A record with a zero width or height has no bits, so its offset is never checked against the
    // bitmap or read. For top(), a yOffset of -7 puts the top row 8 rows above the baseline.
    bool hasInk() const { return width > 0 && height > 0; }
    // Rows from the baseline up to the top row's top edge.
    int top() const { return 1 - yOffset; }
};

[[noreturn]] void fail(int line, const QString& reason)
{
    throw CHeaderError {tr("line %1: %2").arg(line).arg(reason)};
}

// The bounds are inclusive and go to CHeader::number, together with the phrase that names the
// value in its message.
qint64 ranged(const CDeclaration::Value& value, const QString& what, qint64 lowest, qint64 highest)
{
    return CHeader::number(value, what, lowest, highest);
}

// The glyph table's records: { ... } lists of six numbers, or the numbers
// of all records in one run (C lets the inner braces go).
std::vector<Record> records(const CDeclaration& table)
{
    const QString name = QString::fromLatin1(table.name);
    if (table.value.kind != CDeclaration::Value::Kind::List)
        fail(table.value.line, tr("the glyph table %1 is no { ... } list").arg(name));
    const auto& items = table.value.items;
    // The first item alone decides whether records are braced. Every later item must then take the
    // same form, or the loop fails. An empty list gives no records.
    const bool nested = !items.empty() && items.front().kind == CDeclaration::Value::Kind::List;
    std::vector<const CDeclaration::Value*> fields;
    std::vector<Record> result;
    // take checks the six values in field order against GFXglyph's types: the offset as a 32-bit
    // unsigned value, width, height and xAdvance as unsigned bytes, and xOffset and yOffset as
    // signed bytes. Messages number records from 0, counting those already taken.
    const auto take = [&](const std::vector<const CDeclaration::Value*>& six) {
        Record record;
        record.line = six[0]->line;
        const QString where = tr("of glyph record %1 in %2").arg(result.size()).arg(name);
        record.offset = ranged(*six[0], tr("the bitmap offset %1").arg(where), 0, 0xFFFFFFFFLL);
        record.width = int(ranged(*six[1], tr("the width %1").arg(where), 0, 255));
        record.height = int(ranged(*six[2], tr("the height %1").arg(where), 0, 255));
        record.xAdvance = int(ranged(*six[3], tr("xAdvance %1").arg(where), 0, 255));
        record.xOffset = int(ranged(*six[4], tr("xOffset %1").arg(where), -128, 127));
        record.yOffset = int(ranged(*six[5], tr("yOffset %1").arg(where), -128, 127));
        result.push_back(record);
    };
    for (const CDeclaration::Value& item : items) {
        if (nested) {
            // Once the first item is braced, a bare number here is an error.
            if (item.kind != CDeclaration::Value::Kind::List)
                fail(item.line, tr("expected '{' to start a glyph record in %1").arg(name));
            if (item.items.size() != 6)
                fail(item.line, tr("a glyph record holds 6 numbers (bitmapOffset, width, height, "
                                   "xAdvance, xOffset, yOffset); record %1 in %2 has %3")
                                    .arg(result.size())
                                    .arg(name)
                                    .arg(item.items.size()));
            std::vector<const CDeclaration::Value*> six;
            for (const CDeclaration::Value& field : item.items)
                six.push_back(&field);
            take(six);
            continue;
        }
        if (item.kind == CDeclaration::Value::Kind::List)
            fail(item.line, tr("a glyph record in braces after records without them in %1")
                                .arg(name));
        // In the flat form, numbers gather six at a time. Thirteen numbers give two records and
        // leave one over, which the check after the loop rejects.
        fields.push_back(&item);
        if (fields.size() == 6) {
            take(fields);
            fields.clear();
        }
    }
    if (!fields.empty())
        fail(fields.front()->line, tr("the numbers of %1 end inside a glyph record: %2 of its 6")
                                       .arg(name)
                                       .arg(fields.size()));
    return result;
}

} // namespace

bool GfxHeaderReader::isFont(const CDeclaration& declaration)
{
    return !declaration.isArray && declaration.type == "GFXfont";
}

CHeaderFont GfxHeaderReader::read(const CHeader& header, const CDeclaration& font)
{
    const QString name = QString::fromLatin1(font.name);
    // The values come back in the order of the names passed, so fields[0] is the bitmap and
    // fields[4] is yAdvance.
    const auto fields = CHeader::fields(font, {"bitmap", "glyph", "first", "last", "yAdvance"},
                                        QStringLiteral("GFXfont"));
    const CDeclaration& bitmapArray = header.array(font, *fields[0], tr("bitmap"));
    const CDeclaration& glyphArray = header.array(font, *fields[1], tr("glyph table"));
    const qint64 first = ranged(*fields[2], tr("the first code of %1").arg(name), 0, 0xFFFF);
    const qint64 last = ranged(*fields[3], tr("the last code of %1").arg(name), 0, 0xFFFF);
    const int yAdvance = int(ranged(*fields[4], tr("yAdvance of %1").arg(name), 0, 255));
    // first and last are both inclusive, so first == last means one glyph.
    if (last < first)
        fail(fields[3]->line, tr("%1 ends at code %2, before its first code %3")
                                  .arg(name, hexCode(last), hexCode(first)));

    const QString bitmapName = QString::fromLatin1(bitmapArray.name);
    std::vector<CHeader::Number> bits = CHeader::numbers(bitmapArray,
                                                         tr("the bitmap %1").arg(bitmapName));
    // Both signed and unsigned char spellings are accepted; -1 and 255 become the same byte when
    // cast to unsigned char during unpacking.
    for (const CHeader::Number& byte : bits) {
        if (byte.value < -128 || byte.value > 255)
            fail(byte.line, tr("%1 in the bitmap %2 is no byte").arg(byte.value).arg(bitmapName));
    }
    // &Bitmaps[4] starts the glyphs' offsets 4 bytes in.
    const qint64 base = fields[0]->index;
    // base may equal the bitmap's size. That is accepted because only inked glyphs read bytes, and
    // those are checked below.
    if (base < 0 || base > qint64(bits.size()))
        fail(fields[0]->line, tr("%1 points at byte %2 of the bitmap %3, which holds %4")
                                  .arg(name)
                                  .arg(base)
                                  .arg(bitmapName)
                                  .arg(bits.size()));

    std::vector<Record> table = records(glyphArray);
    // A first of 0x20 and a last of 0x7E give 95 glyphs. With &Glyphs[1] the table must hold 96
    // records, and the first is dropped.
    const qint64 count = last - first + 1;
    // A glyph table that starts further in: &Glyphs[1].
    const qint64 skipped = fields[1]->index;
    if (skipped < 0 || qint64(table.size()) - skipped != count)
        fail(glyphArray.line, tr("%1 covers the codes %2 to %3, %4 glyphs, but its glyph table "
                                 "%5 holds %6")
                                  .arg(name, hexCode(first), hexCode(last))
                                  .arg(count)
                                  .arg(QString::fromLatin1(glyphArray.name))
                                  .arg(qint64(table.size()) - std::max<qint64>(skipped, 0)));
    // skipped is known to be non-negative here. Afterwards table[i] is the record for code first +
    // i.
    table.erase(table.begin(), table.begin() + skipped);

    // Every glyph's bits lie in the bitmap.
    for (size_t i = 0; i < table.size(); ++i) {
        const Record& r = table[i];
        // Bits run on across rows without padding, so the byte count is rounded up over the whole
        // glyph: 5 x 7 is 35 bits, which takes 5 bytes.
        const qint64 bytes = (qint64(r.width) * r.height + 7) / 8;
        // Every record is checked, including those whose codes are later skipped as beyond
        // FontLimits::LastCode.
        if (r.hasInk() && base + r.offset + bytes > qint64(bits.size()))
            fail(r.line, tr("the glyph for code %1 of %2 takes bytes %3 to %4 of the bitmap %5, "
                            "which holds %6")
                             .arg(hexCode(first + qint64(i)), name)
                             .arg(base + r.offset)
                             .arg(base + r.offset + bytes - 1)
                             .arg(bitmapName)
                             .arg(bits.size()));
    }

    // The common line: from the highest ink to the lowest, unless that is
    // taller than a glyph may be; then each glyph is as tall as its own ink.
    qint64 ascent = 0;
    qint64 descent = 0;
    // Only codes the font can hold count, so a tall glyph beyond FontLimits::LastCode cannot
    // stretch the line.
    for (size_t i = 0; i < table.size() && first + qint64(i) <= FontLimits::LastCode; ++i) {
        const Record& r = table[i];
        if (!r.hasInk())
            continue;
        ascent = std::max<qint64>(ascent, r.top());
        // A 10-row glyph with yOffset -7 reaches 8 rows up and 2 below, so ascent becomes at least
        // 8 and descent at least 2.
        descent = std::max<qint64>(descent, r.height - r.top());
    }
    // After this reset, blank cells for missing codes in a font without a space are 1 x 1 with
    // baseline 0. With ascent 8 and descent 2 they would be 1 x 10 with baseline 8.
    if (ascent + descent > FontLimits::LargestGlyph)
        ascent = descent = 0;

    CHeaderFont result;
    auto loaded = boost::make_shared<Font>();
    loaded->setName(name);
    loaded->lineAdvance = yAdvance;
    for (size_t i = 0; i < table.size(); ++i) {
        const qint64 code = first + qint64(i);
        if (code > FontLimits::LastCode) {
            ++result.skippedCodes;
            continue;
        }
        const Record& r = table[i];
        GlyphCell::Ink ink;
        if (r.hasInk())
            ink = {r.xOffset, r.top(), r.width, r.height};
        // A blank record passes a default Ink. GlyphCell gives the cell's size, baseline, pen
        // metrics and the ink's position inside the cell.
        const GlyphCell cell(r.xAdvance, ascent, descent, ink);
        // Even within the shared line, a wide advance or a far offset can make the cell too large.
        // That is an error, not a skip.
        if (!cell.fitsIn(FontLimits::LargestGlyph))
            fail(r.line, tr("the glyph for code %1 of %2 would be %3 x %4 pixels with its "
                            "advance and offsets, more than the %5 x %5 a glyph holds")
                             .arg(hexCode(code), name)
                             .arg(cell.width)
                             .arg(cell.height)
                             .arg(FontLimits::LargestGlyph));
        auto glyph = std::make_unique<Glyph>(static_cast<unsigned char>(code),
                                             QSize(int(cell.width), int(cell.height)));
        glyph->setBaseline(quint32(cell.baseline));
        glyph->setPenMetrics(int(cell.advance), int(cell.offset));
        const qint64 start = base + r.offset;
        // Pixel (x, y) is bit y * width + x of the stream, most significant bit first. In a 5-wide
        // glyph, (3, 1) is bit 8, the top bit of the second byte. Each pixel lands at the ink
        // position GlyphCell chose.
        for (int y = 0; r.hasInk() && y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                const qint64 bit = qint64(y) * r.width + x;
                const auto byte = static_cast<unsigned char>(bits[size_t(start + bit / 8)].value);
                if (byte & (0x80u >> (bit % 8)))
                    glyph->setBit(unsigned(cell.inkX + x), unsigned(cell.inkY + y));
            }
        }
        // release hands the pointer to addGlyph only once the glyph is fully drawn.
        loaded->addGlyph(glyph.release());
        ++result.mappedCodes;
    }
    // This is reached only when every code from first to last lies beyond FontLimits::LastCode.
    if (result.mappedCodes == 0)
        fail(font.line, tr("%1 holds no glyph with a code from 0 to %2")
                            .arg(name)
                            .arg(FontLimits::LastCode));

    // The codes the font lacks: blank, in the space's cell when it has one.
    if (const Glyph* space = loaded->getGlyph(' '))
        loaded->addBlankGlyphs(space->size, space->baseline);
    else
        loaded->addBlankGlyphs(QSize(1, int(std::max<qint64>(ascent + descent, 1))),
                               quint32(ascent));
    result.font = loaded;
    return result;
}
