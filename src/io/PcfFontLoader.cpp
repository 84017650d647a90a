/*
 * Turns the bytes of an X11 PCF bitmap font, held whole in memory, into a Font of codes 0 to 255.
 * Parser::parse reads the table of contents, then the metrics and bitmaps headers, then the
 * encoding table, in that order, because each later step relies on glyphTotal and the positions
 * the earlier ones saved. Every read goes through a TableReader bounded by its own table, and
 * every problem throws a Failure carrying a reason; only load(bytes) catches it. The line's ascent
 * and descent come from the accelerators, else the properties, else the glyphs' own extents. Each
 * glyph's cell is then built by GlyphCell around that line, and its bits are unpacked by the
 * bitmaps table's padding, byte order and bit order.
 */
#include "io/PcfFontLoader.h"

#include "io/FontFileBytes.h"
#include "model/GlyphCell.h"
#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtEndian>
#include <QFile>
#include <QString>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace {

constexpr int GlyphCount = FontLimits::CodeCount;
constexpr int Limit = PcfFontLoader::MaximumGlyphSize;

// The four leading bytes that readTableOfContents and looksLikePcf compare. The explicit length of
// 4 keeps every byte, including the first, in the array.
const QByteArray Magic("\x01"
                       "fcp",
                       4);

// Table types.
constexpr quint32 PropertiesTable = 1u << 0;
constexpr quint32 AcceleratorsTable = 1u << 1;
constexpr quint32 MetricsTable = 1u << 2;
constexpr quint32 BitmapsTable = 1u << 3;
constexpr quint32 EncodingsTable = 1u << 5;
// Bit 8 is the highest type the nine slots of Parser::tables can hold; a table of any higher type
// is never looked up.
constexpr quint32 BdfAcceleratorsTable = 1u << 8;

// Formats: the kind in the high bits, the layout of the data in the low ones.
constexpr quint32 KindMask = 0xFFFFFF00;
constexpr quint32 DefaultKind = 0x000;
constexpr quint32 AcceleratorsWithInkBounds = 0x100;
// This has the same value as AcceleratorsWithInkBounds, which is harmless because each is compared
// only with the kind of its own table.
constexpr quint32 CompressedMetrics = 0x100;
// These are low layout bits. Elsewhere, format & 3 picks the row padding and (format >> 4) & 3 the
// size of the byte-swap unit.
constexpr quint32 MostSignificantByteFirst = 1u << 2;
constexpr quint32 MostSignificantBitFirst = 1u << 3;

// An encoding entry with this value marks a code that has no glyph.
constexpr quint16 NoGlyph = 0xFFFF;
// More tables than this is no font: X's own fonts have nine at most.
constexpr quint32 LargestTableCount = 1024;

// Messages are translated in the "PcfFontLoader" context, the same as the class's own strings.
QString tr(const char* text)
{
    return QCoreApplication::translate("PcfFontLoader", text);
}

// Thrown by fail and caught only in PcfFontLoader::load(bytes), which hands the reason to its
// caller.
struct Failure
{
    QString reason;
};

// Because fail never returns, required() can end with a call to it and need no return statement.
[[noreturn]] void fail(const QString& reason)
{
    throw Failure {reason};
}

// Size and offset are 32-bit values held in 64 bits, so offset + size cannot overflow.
struct TableEntry
{
    quint32 format = 0;
    qint64 size = 0;
    qint64 offset = 0;
};

// Reads one table: its first four bytes are its format, least significant
// byte first; the rest is in the byte order the format names. Nothing is read
// outside the table.
class TableReader
{
public:
    // The position starts at the table's offset. The end is clipped to the file's size, so every
    // read is checked against bytes that really exist.
    TableReader(const QByteArray& bytes, const TableEntry& entry, const QString& name)
        : bytes(bytes),
          name(name),
          position(entry.offset),
          // X's font compiler writes some sizes larger than the tables are,
          // up to past the file's end: a table ends at the file's end at the
          // latest, and only what is read must be there.
          end(std::min(entry.offset + entry.size, qint64(bytes.size())))
    {
        // This gives a clearer reason than the "cut short" that need(4) would otherwise report,
        // since the clipped end lies before the position.
        if (entry.offset > bytes.size())
            fail(tr("the %1 table lies beyond the end of the file").arg(name));
        need(4);
        // The format word is always little-endian. Only the bit it carries decides the order of
        // everything read after it.
        format = qFromLittleEndian<quint32>(bytes.constData() + position);
        position += 4;
        bigEndian = (format & MostSignificantByteFirst) != 0;
    }

    quint32 kind() const { return format & KindMask; }

    // A negative length is refused. If the end lies before the position, any length fails, zero
    // included.
    void need(qint64 length) const
    {
        if (length < 0 || end - position < length)
            fail(tr("the %1 table is cut short").arg(name));
    }
    void skip(qint64 length)
    {
        need(length);
        position += length;
    }
    qint64 at() const { return position; }
    // need(0) refuses a position past the table's end.
    void seek(qint64 to)
    {
        position = to;
        need(0);
    }

    quint8 uint8()
    {
        need(1);
        return quint8(bytes.at(position++));
    }
    quint16 uint16()
    {
        need(2);
        const char* at = bytes.constData() + position;
        position += 2;
        return bigEndian ? qFromBigEndian<quint16>(at) : qFromLittleEndian<quint16>(at);
    }
    qint16 int16() { return qint16(uint16()); }
    quint32 uint32()
    {
        need(4);
        const char* at = bytes.constData() + position;
        position += 4;
        return bigEndian ? qFromBigEndian<quint32>(at) : qFromLittleEndian<quint32>(at);
    }
    qint32 int32() { return qint32(uint32()); }
    // A count: never negative, and each of its items of `itemSize` bytes
    // must be in the table.
    qint64 count(qint64 value, qint64 itemSize) const
    {
        if (value < 0 || (itemSize > 0 && value > (end - position) / itemSize))
            fail(tr("the %1 table tells of %2 entries; it is too short for them")
                     .arg(name)
                     .arg(value));
        return value;
    }

    // Public because the loader reads the row padding, swap unit and bit order from it.
    quint32 format = 0;

private:
    // Only a reference is held, so the array must outlive every reader. In load(bytes) the
    // caller's array does.
    const QByteArray& bytes;
    QString name;
    qint64 position;
    qint64 end;
    bool bigEndian = false;
};

// Kept in 64 bits so that sums and differences such as ascent + descent cannot overflow.
struct Metrics
{
    qint64 leftBearing = 0;
    qint64 rightBearing = 0;
    qint64 advance = 0;
    qint64 ascent = 0;
    qint64 descent = 0;
};

struct Line
{
    qint64 ascent = 0;
    qint64 descent = 0;
};

class Parser
{
public:
    explicit Parser(const QByteArray& bytes) : bytes(bytes) { }

    boost::shared_ptr<Font> parse(int* mappedCodes);

private:
    void readTableOfContents();
    const TableEntry& required(quint32 type, const QString& name) const;
    void readMetricsHeader();
    Metrics metricsOf(qint64 glyph) const;
    void readBitmapsHeader();
    void readEncodings(std::array<qint64, GlyphCount>& glyphOfCode);
    std::optional<Line> acceleratorsLine() const;
    std::optional<Line> propertiesLine() const;
    std::unique_ptr<Glyph> makeGlyph(unsigned char code, qint64 glyph, const Line& line) const;

    const QByteArray& bytes;
    // Slot i holds the first table whose type is 1 << i.
    std::array<std::optional<TableEntry>, 9> tables;

    // The metrics table: where its records start, how many, and their kind.
    std::optional<TableReader> metrics;
    // Where the metrics records start, right after their count.
    qint64 metricsAt = 0;
    qint64 glyphTotal = 0;
    bool compressed = false;

    // offsetsAt is where the 32-bit offset of each glyph's bitmap begins; dataAt and dataSize give
    // the bitmap data for the padding the format names.
    std::optional<TableReader> bitmaps;
    qint64 offsetsAt = 0;
    qint64 dataAt = 0;
    qint64 dataSize = 0;

    // The encoding table's first and last value, for a font of other codes.
    int firstEncoded = 0;
    int lastEncoded = 0;
};

// The header is eight bytes, the magic and a little-endian table count, followed by 16-byte
// entries. A count of 9, for example, needs at least 8 + 144 = 152 bytes.
void Parser::readTableOfContents()
{
    if (bytes.size() < 8 || !bytes.startsWith(Magic))
        fail(tr("it does not begin as a PCF file does"));
    const quint32 count = qFromLittleEndian<quint32>(bytes.constData() + 4);
    if (count == 0 || count > LargestTableCount || 8 + qint64(count) * 16 > bytes.size())
        fail(tr("its table of contents of %1 entries does not fit in the file").arg(count));
    for (quint32 i = 0; i < count; ++i) {
        const qint64 at = 8 + qint64(i) * 16;
        const quint32 type = qFromLittleEndian<quint32>(bytes.constData() + at);
        TableEntry entry;
        entry.format = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        entry.size = qFromLittleEndian<quint32>(bytes.constData() + at + 8);
        entry.offset = qFromLittleEndian<quint32>(bytes.constData() + at + 12);
        // One bit per type; the first table of a type counts.
        for (std::size_t bit = 0; bit < tables.size(); ++bit) {
            if (type == 1u << bit && !tables[bit])
                tables[bit] = entry;
        }
    }
}

const TableEntry& Parser::required(quint32 type, const QString& name) const
{
    for (std::size_t bit = 0; bit < tables.size(); ++bit) {
        if (type == 1u << bit && tables[bit])
            return *tables[bit];
    }
    fail(tr("it has no %1 table").arg(name));
}

// Default records take 12 bytes each and carry a 32-bit count; compressed records take 5 bytes
// each and carry a 16-bit count. count() checks that every record fits in the table.
void Parser::readMetricsHeader()
{
    metrics.emplace(bytes, required(MetricsTable, tr("metrics")), tr("metrics"));
    if (metrics->kind() == DefaultKind) {
        glyphTotal = metrics->count(metrics->int32(), 12);
    } else if (metrics->kind() == CompressedMetrics) {
        compressed = true;
        glyphTotal = metrics->count(metrics->uint16(), 5);
    } else {
        fail(tr("its metrics table is of an unknown kind (format %1)").arg(metrics->format, 0, 16));
    }
    // metricsOf seeks from here, so the count must already have been read.
    metricsAt = metrics->at();
}

// Works on a copy of the reader, so it stays const and leaves the shared position alone.
// Compressed bytes are offset by 0x80: a byte of 0x85 is 5 and one of 0x7E is -2.
Metrics Parser::metricsOf(qint64 glyph) const
{
    TableReader reader = *metrics;
    Metrics result;
    if (compressed) {
        reader.seek(metricsAt + glyph * 5);
        result.leftBearing = qint64(reader.uint8()) - 0x80;
        result.rightBearing = qint64(reader.uint8()) - 0x80;
        result.advance = qint64(reader.uint8()) - 0x80;
        result.ascent = qint64(reader.uint8()) - 0x80;
        result.descent = qint64(reader.uint8()) - 0x80;
    } else {
        // Only the first five 16-bit fields of each 12-byte record are read.
        reader.seek(metricsAt + glyph * 12);
        result.leftBearing = reader.int16();
        result.rightBearing = reader.int16();
        result.advance = reader.int16();
        result.ascent = reader.int16();
        result.descent = reader.int16();
    }
    return result;
}

// The bitmap count must equal the metrics count, so a glyph index checked against glyphTotal is
// valid in both tables. After the 4-byte offsets come four 32-bit data sizes, one for each
// padding.
void Parser::readBitmapsHeader()
{
    bitmaps.emplace(bytes, required(BitmapsTable, tr("bitmaps")), tr("bitmaps"));
    if (bitmaps->kind() != DefaultKind)
        fail(tr("its bitmaps table is of an unknown kind (format %1)").arg(bitmaps->format, 0, 16));
    const qint64 count = bitmaps->count(bitmaps->int32(), 4);
    if (count != glyphTotal)
        fail(tr("it has bitmaps for %1 glyphs and metrics for %2").arg(count).arg(glyphTotal));
    offsetsAt = bitmaps->at();
    bitmaps->skip(count * 4);
    // The data's size for each of the four paddings; the format names one.
    std::array<qint64, 4> sizes {};
    for (qint64& size : sizes)
        size = bitmaps->uint32();
    dataSize = sizes[bitmaps->format & 3];
    dataAt = bitmaps->at();
    // The whole of the data must lie in the table. This keeps every later data[at] with at <
    // dataSize inside the file's bytes.
    bitmaps->need(dataSize);
}

// Columns are a code's low byte and rows its high byte, each capped at 255. For example, row 0
// with columns 32 to 126 maps codes 32 to 126.
void Parser::readEncodings(std::array<qint64, GlyphCount>& glyphOfCode)
{
    TableReader reader(bytes, required(EncodingsTable, tr("encoding")), tr("encoding"));
    if (reader.kind() != DefaultKind)
        fail(tr("its encoding table is of an unknown kind (format %1)").arg(reader.format, 0, 16));
    const int firstColumn = reader.uint16();
    const int lastColumn = reader.uint16();
    const int firstRow = reader.uint16();
    const int lastRow = reader.uint16();
    reader.uint16(); // the default character: what X draws for a missing one
    if (firstColumn > lastColumn || firstRow > lastRow || lastColumn > 255 || lastRow > 255)
        fail(tr("its encoding table covers columns %1 to %2 of rows %3 to %4, which is no range")
                 .arg(firstColumn)
                 .arg(lastColumn)
                 .arg(firstRow)
                 .arg(lastRow));
    // Used only to name the font's range in the error that parse raises when no code from 0 to 255
    // is mapped.
    firstEncoded = firstRow << 8 | firstColumn;
    lastEncoded = lastRow << 8 | lastColumn;
    const qint64 columns = lastColumn - firstColumn + 1;
    // Checks that the whole columns-by-rows entry array lies in the table before any entry is
    // read.
    reader.count(columns * (lastRow - firstRow + 1), 2);
    const qint64 entriesAt = reader.at();
    // Codes 0 to 255 are row 0 of a two-byte font, and all of a one-byte one.
    if (firstRow != 0)
        return;
    for (int code = firstColumn; code <= lastColumn && code < GlyphCount; ++code) {
        // Entries of row 0 come first, one per column, so code c is entry c - firstColumn. The
        // loop stops at lastColumn or at 255, whichever comes first.
        reader.seek(entriesAt + qint64(code - firstColumn) * 2);
        const quint16 glyph = reader.uint16();
        if (glyph == NoGlyph)
            continue;
        // A glyph index past the metrics would make metricsOf read outside them.
        if (glyph >= glyphTotal)
            fail(tr("the encoding table gives code %1 glyph %2; the font has %3")
                     .arg(code)
                     .arg(glyph)
                     .arg(glyphTotal));
        glyphOfCode[std::size_t(code)] = glyph;
    }
}

// After 8 bytes of flags come the font's ascent and descent as 32-bit values. An accelerators
// table of unknown kind fails the whole load rather than falling back to the properties.
std::optional<Line> Parser::acceleratorsLine() const
{
    // The BDF accelerators, when there, are the more exact.
    for (const quint32 type : {BdfAcceleratorsTable, AcceleratorsTable}) {
        for (std::size_t bit = 0; bit < tables.size(); ++bit) {
            if (type != 1u << bit || !tables[bit])
                continue;
            TableReader reader(bytes, *tables[bit], tr("accelerators"));
            const quint32 kind = reader.kind();
            if (kind != DefaultKind && kind != AcceleratorsWithInkBounds)
                fail(tr("its accelerators table is of an unknown kind (format %1)")
                         .arg(reader.format, 0, 16));
            reader.skip(8); // the font's flags
            Line line;
            line.ascent = reader.int32();
            line.descent = reader.int32();
            return line;
        }
    }
    return std::nullopt;
}

std::optional<Line> Parser::propertiesLine() const
{
    // Slot 0 is the properties table, whose type is bit 0.
    if (!tables[0])
        return std::nullopt;
    TableReader reader(bytes, *tables[0], tr("properties"));
    // Each property takes 9 bytes: a name offset into the strings, a flag telling whether the
    // value is a string, and a 32-bit value.
    const qint64 count = reader.count(reader.int32(), 9);
    const qint64 propertiesAt = reader.at();
    reader.skip(count * 9);
    // Padded to a multiple of four bytes.
    if (count % 4 != 0)
        reader.skip(4 - count % 4);
    const qint64 stringsSize = reader.count(reader.int32(), 1);
    const qint64 stringsAt = reader.at();
    // A name matches only when its terminating NUL also lies inside the strings, so "FONT_ASCENT"
    // does not match a longer name that begins with it.
    const auto nameIs = [&](qint64 offset, const char* wanted) {
        const QByteArray name(wanted);
        return offset >= 0 && offset + name.size() < stringsSize &&
            bytes.mid(stringsAt + offset, name.size() + 1) == name + '\0';
    };
    std::optional<qint64> ascent;
    std::optional<qint64> descent;
    for (qint64 i = 0; i < count; ++i) {
        reader.seek(propertiesAt + i * 9);
        const qint64 name = reader.int32();
        const bool isString = reader.uint8() != 0;
        const qint64 value = reader.int32();
        // String properties are passed over, since the ascent and descent are integers. If a name
        // repeats, the last one read wins.
        if (isString)
            continue;
        if (nameIs(name, "FONT_ASCENT"))
            ascent = value;
        else if (nameIs(name, "FONT_DESCENT"))
            descent = value;
    }
    // Both values are needed; a single one gives no line.
    if (!ascent || !descent)
        return std::nullopt;
    return Line {*ascent, *descent};
}

// The ink box is as wide as rightBearing - leftBearing and as tall as ascent + descent. For
// example, bearings of 1 and 7 with an ascent of 10 and a descent of 2 give a 6 x 12 box whose top
// row lies 10 above the baseline.
std::unique_ptr<Glyph> Parser::makeGlyph(unsigned char code, qint64 index, const Line& line) const
{
    const Metrics m = metricsOf(index);
    const qint64 width = m.rightBearing - m.leftBearing;
    const qint64 height = m.ascent + m.descent;
    if (width < 0 || height < 0)
        fail(tr("the glyph of code %1 has a negative size, %2 x %3")
                 .arg(code)
                 .arg(width)
                 .arg(height));
    GlyphCell::Ink ink;
    ink.left = m.leftBearing;
    ink.top = m.ascent;
    ink.width = width;
    ink.height = height;
    const GlyphCell cell(m.advance, line.ascent, line.descent, ink);
    if (!cell.fitsIn(Limit))
        fail(tr("the glyph of code %1 would be %2 x %3 pixels, more than the %4 x %4 a glyph holds")
                 .arg(code)
                 .arg(cell.width)
                 .arg(cell.height)
                 .arg(Limit));

    auto glyph = std::make_unique<Glyph>(code, QSize(int(cell.width), int(cell.height)));
    glyph->setBaseline(quint32(cell.baseline));
    glyph->setPenMetrics(int(cell.advance), int(cell.offset));
    // With no ink there is nothing to unpack, so neither the glyph's bitmap offset nor its data is
    // read.
    if (width == 0 || height == 0)
        return glyph;

    // Rows are padded to whole units of 1, 2, 4 or 8 bytes; bytes may be
    // swapped within units of 1, 2 or 4 bytes, counted from the data's start,
    // and the leftmost pixel may be the least significant bit.
    const quint32 format = bitmaps->format;
    // Padding of format & 3 gives units of 1, 2, 4 or 8 bytes. With a width of 10 and 4-byte
    // padding, each row takes (10 + 31) / 32 * 4 = 4 bytes.
    const qint64 padBytes = qint64(1) << (format & 3);
    const qint64 rowBytes = (width + 8 * padBytes - 1) / (8 * padBytes) * padBytes;
    // Units of 1, 2 or 4 bytes give masks of 0, 1 or 3. XOR with the mask reverses the bytes
    // within each unit counted from the data's start, so with 4-byte units byte 0 is read from
    // byte 3.
    const qint64 unitMask = (qint64(1) << ((format >> 4) & 3)) - 1;
    const bool mostSignificantBitFirst = (format & MostSignificantBitFirst) != 0;
    const bool swapped = mostSignificantBitFirst != ((format & MostSignificantByteFirst) != 0);
    TableReader offsets = *bitmaps;
    offsets.seek(offsetsAt + index * 4);
    const qint64 start = offsets.uint32();
    // Checks that every row of the glyph lies inside the data before any bit is set.
    if (start > dataSize || rowBytes * height > dataSize - start)
        fail(tr("the bitmap of the glyph of code %1 lies beyond the bitmap data").arg(code));
    const auto* data = reinterpret_cast<const quint8*>(bytes.constData() + dataAt);
    for (qint64 y = 0; y < height; ++y) {
        for (qint64 byte = 0; byte * 8 < width; ++byte) {
            qint64 at = start + y * rowBytes + byte;
            if (swapped)
                at ^= unitMask;
            // Guards the swapped index, which can fall outside the range checked above.
            if (at >= dataSize)
                fail(
                    tr("the bitmap of the glyph of code %1 lies beyond the bitmap data").arg(code));
            const quint8 bits = data[at];
            // A zero byte holds no ink, so its bits need not be checked.
            if (bits == 0)
                continue;
            for (int bit = 0; bit < 8 && byte * 8 + bit < width; ++bit) {
                const int mask = mostSignificantBitFirst ? 0x80 >> bit : 1 << bit;
                if (bits & mask)
                    glyph->setBit(unsigned(cell.inkX + byte * 8 + bit), unsigned(cell.inkY + y));
            }
        }
    }
    return glyph;
}

// Slots left at -1 mark codes that have no glyph; readEncodings fills the others.
boost::shared_ptr<Font> Parser::parse(int* mappedCodes)
{
    readTableOfContents();
    readMetricsHeader();
    readBitmapsHeader();
    std::array<qint64, GlyphCount> glyphOfCode;
    glyphOfCode.fill(-1);
    readEncodings(glyphOfCode);

    int mapped = 0;
    for (const qint64 glyph : glyphOfCode)
        mapped += glyph >= 0;
    // The message shows the encoded range as four hexadecimal digits, with the high byte as the
    // row.
    if (mapped == 0)
        fail(tr("it holds no glyph for a code from 0 to %1; its codes run from 0x%2 to 0x%3")
                 .arg(GlyphCount - 1)
                 .arg(firstEncoded, 4, 16, QChar(u'0'))
                 .arg(lastEncoded, 4, 16, QChar(u'0')));

    // The line: from the accelerators, else the properties, else the reach of
    // the glyphs read.
    std::optional<Line> line = acceleratorsLine();
    if (!line)
        line = propertiesLine();
    if (!line) {
        line = Line();
        for (const qint64 glyph : glyphOfCode) {
            if (glyph < 0)
                continue;
            const Metrics m = metricsOf(glyph);
            line->ascent = std::max(line->ascent, m.ascent);
            line->descent = std::max(line->descent, m.descent);
        }
    }
    // A negative ascent or descent counts as 0 before the sum is checked against Limit.
    line->ascent = std::max<qint64>(line->ascent, 0);
    line->descent = std::max<qint64>(line->descent, 0);
    if (line->ascent + line->descent > Limit)
        fail(tr("its lines are %1 pixels from ascent to descent, more than the %2 a glyph holds")
                 .arg(line->ascent + line->descent)
                 .arg(Limit));

    auto font = boost::make_shared<Font>();
    // Each glyph's unique_ptr releases it into addGlyph. A Failure from any glyph abandons the
    // whole font.
    for (int code = 0; code < GlyphCount; ++code) {
        if (glyphOfCode[code] >= 0)
            font->addGlyph(
                makeGlyph(static_cast<unsigned char>(code), glyphOfCode[code], *line).release());
    }
    // Codes without a glyph: blank cells as wide as the space, on the line.
    qint64 blankWidth = 1;
    // A space advance of zero or less still gives blank cells at least 1 pixel wide.
    if (const Glyph* space = font->getGlyph(' '))
        blankWidth = std::max(space->advance(), 1);
    const GlyphCell blank(blankWidth, line->ascent, line->descent, GlyphCell::Ink());
    font->addBlankGlyphs(QSize(int(blank.width), int(blank.height)), quint32(blank.baseline));
    // With an empty line, the font keeps the lineAdvance it was created with.
    if (line->ascent + line->descent > 0)
        font->lineAdvance = int(line->ascent + line->descent);
    if (mappedCodes)
        *mappedCodes = mapped;
    return font;
}

} // namespace

// A file that cannot be opened or read gives an empty pointer and no reason.
boost::shared_ptr<Font> PcfFontLoader::load(const QString& path)
{
    QFile file(path);
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly) || !FontFileBytes::read(file, &bytes))
        return {};
    return load(bytes);
}

boost::shared_ptr<Font> PcfFontLoader::load(const QByteArray& bytes, QString* errorMessage,
                                            int* mappedCodes)
{
    // Only Failure is caught; any other exception reaches the caller. mappedCodes is written only
    // on success.
    try {
        return Parser(bytes).parse(mappedCodes);
    } catch (const Failure& failure) {
        if (errorMessage)
            *errorMessage = failure.reason;
    }
    return {};
}

// Looks only at the magic, so a file that passes may still fail in load.
bool PcfFontLoader::looksLikePcf(const QByteArray& start)
{
    return start.startsWith(Magic);
}
