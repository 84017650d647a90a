/*
 * Encodes a selection of glyphs as a C header in the GFX font layout, or only measures it when
 * `header` is null. encode() first walks every glyph and builds a GlyphRecord with its bitmap
 * offset, ink size, advance and offsets from the cursor. It refuses the whole font at the first
 * value that does not fit its field. From the records it then derives the line advance, the flash
 * size and the largest array. Only after that does it write the record types, the packed bitmap
 * array, the glyph table (formatted through writeNumber) and the font record. The bitmap pass
 * reads the glyphs in the same order as the first pass, so its byte positions match the offsets
 * already stored.
 */
#include "export/GfxEncoder.h"

#include "export/CHeaderText.h"
#include "export/ExportOptions.h"
#include "export/ExportSelection.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("GfxEncoder", text);
}

QString glyphName(const ExportGlyph& glyph)
{
    // The code in decimal, then CHeaderText::hex of the same code after "0x", so error messages
    // name a glyph both ways.
    return QStringLiteral("%1 (0x%2)").arg(glyph.code()).arg(CHeaderText::hex(glyph.code()));
}

// Writes the number right-aligned in `width` characters; returns the end.
char* writeNumber(char* out, long value, int width)
{
    // Twenty-four characters hold every digit of the largest unsigned long plus the sign.
    char digits[24];
    int count = 0;
    // The magnitude is taken in unsigned arithmetic, so the most negative long does not overflow;
    // for -5, rest is 5.
    unsigned long rest = value < 0 ? 0UL - static_cast<unsigned long>(value) : value;
    // do-while, so zero still writes one '0'.
    do {
        digits[count++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest);
    // Digits are gathered least significant first and copied out in reverse below, so the sign
    // goes last here to come out first.
    if (value < 0)
        digits[count++] = '-';
    // Pads on the left; a number longer than `width` is written whole. For -3 in width 4 the
    // result is "  -3".
    for (int i = count; i < width; ++i)
        *out++ = ' ';
    while (count)
        *out++ = digits[--count];
    return out;
}

// One GFXglyph entry in wide types, so each value can be checked against its 8- or 16-bit field
// before it is narrowed in the text.
struct GlyphRecord
{
    unsigned int code;
    long offset;
    int width, height, xAdvance, xOffset, yOffset;
};

} // namespace

ExportResult GfxEncoder::encode(const ExportSelection& selection, const ExportOptions& options,
                                const QString& stem, QByteArray* header)
{
    ExportResult result;
    const auto refuse = [&result](const QString& why) {
        result.error = why;
        return result;
    };

    // Every record first, so that a font beyond a limit is refused whole.
    std::vector<GlyphRecord> records;
    records.reserve(selection.glyphs.size());
    // Running byte position in the bitmap array: where the current glyph's bits will start.
    long offset = 0;
    int tallest = 0;
    for (const ExportGlyph& glyph : selection.glyphs) {
        const QRect box = glyph.inkBox();
        // xAdvance already includes the letter spacing. A glyph without ink keeps xOffset and
        // yOffset at 0.
        GlyphRecord record {glyph.code(),
                            offset,
                            box.width(),
                            box.height(),
                            glyph.advance() + options.letterSpacing,
                            0,
                            0};
        if (glyph.hasInk()) {
            // The pen offset plus the ink box's left column gives the ink's distance from the
            // cursor.
            record.xOffset = glyph.offset() + box.left();
            // The cursor's row is the last row above the baseline, as in the
            // fonts the drivers ship: a glyph's top row is drawn yOffset rows
            // below it.
            record.yOffset = box.top() - glyph.baseline() + 1;
        }
        // The glyph's whole height, not its ink height, sets the default line advance below.
        tallest = std::max(tallest, glyph.height());

        // Only the start is checked, because the field holds where a glyph begins; the last
        // glyph's bytes may run past 65535.
        if (offset > 0xFFFF)
            return refuse(tr("glyph %1 would start at byte %2 of the bitmap, beyond the 16-bit "
                             "offset limit of GFX (65535)")
                              .arg(glyphName(glyph))
                              .arg(offset));
        if (record.width > 255 || record.height > 255)
            return refuse(tr("glyph %1 has ink %2 x %3 pixels large, beyond the 8-bit size "
                             "limit of GFX (255)")
                              .arg(glyphName(glyph))
                              .arg(record.width)
                              .arg(record.height));
        // The field is unsigned, so a letter spacing that makes the advance negative is refused as
        // well.
        if (record.xAdvance < 0 || record.xAdvance > 255)
            return refuse(tr("glyph %1 advances %2 pixels (advance %3 + letter spacing %4), "
                             "beyond the 8-bit limit of GFX (0-255)")
                              .arg(glyphName(glyph))
                              .arg(record.xAdvance)
                              .arg(glyph.advance())
                              .arg(options.letterSpacing));
        if (record.xOffset > 127)
            return refuse(tr("glyph %1 has its ink %2 pixels right of the cursor, beyond the "
                             "signed 8-bit limit of GFX (127)")
                              .arg(glyphName(glyph))
                              .arg(record.xOffset));
        if (record.xOffset < -128)
            return refuse(tr("glyph %1 has its ink %2 pixels left of the cursor, beyond the "
                             "signed 8-bit limit of GFX (128)")
                              .arg(glyphName(glyph))
                              .arg(-record.xOffset));
        if (record.yOffset < -128)
            return refuse(tr("glyph %1 has its top row %2 rows above the cursor's row, beyond "
                             "the signed 8-bit limit of GFX (128)")
                              .arg(glyphName(glyph))
                              .arg(-record.yOffset));
        if (record.yOffset > 127)
            return refuse(tr("glyph %1 has its top row %2 rows below the cursor's row, beyond "
                             "the signed 8-bit limit of GFX (127)")
                              .arg(glyphName(glyph))
                              .arg(record.yOffset));
        // Bytes of the packed ink, rounded up once per glyph: a 5 x 7 box is 35 bits, so (35 + 7)
        // / 8 = 5 bytes. An empty box adds nothing, and the next glyph shares the offset.
        offset += (long(record.width) * record.height + 7) / 8;
        records.push_back(record);
    }
    // With no positive line advance in the options or the selection, the tallest glyph plus one
    // row is used: tallest 12 gives 13.
    int yAdvance = tallest + 1;
    if (options.lineAdvance > 0)
        yAdvance = options.lineAdvance;
    else if (selection.lineAdvance > 0)
        yAdvance = selection.lineAdvance;
    if (yAdvance > 255)
        return refuse(
            tr("the line advance of %1 rows is beyond the 8-bit limit of GFX (255)").arg(yAdvance));

    // An empty array does not compile; a font of blank glyphs keeps one byte.
    const long bitmapBytes = std::max(offset, 1L);
    const long glyphBytes = long(records.size()) * GlyphRecordBytes;
    // For example, 95 glyphs with 400 bitmap bytes give 400 + 95 * 7 + 9 = 1074 bytes.
    result.flashBytes = bitmapBytes + glyphBytes + FontRecordBytes;
    result.summary =
        tr("GFX header, %1, %2 bytes of flash").arg(selection.describe()).arg(result.flashBytes);
    // On a tie the bitmap array is reported.
    if (bitmapBytes >= glyphBytes) {
        result.largestArrayBytes = bitmapBytes;
        result.largestArray = stem + QStringLiteral("Bitmaps");
    } else {
        result.largestArrayBytes = glyphBytes;
        result.largestArray = stem + QStringLiteral("Glyphs");
    }
    // Measured only.
    if (!header)
        return result;

    const QString guard = QStringLiteral("PIXARO_") + stem.toUpper() + QStringLiteral("_GFX_H");
    CHeaderText text(guard,
                     {QStringLiteral("Font \"%1\" for GFX display drivers: %2.")
                          .arg(selection.fontName, result.summary),
                      QStringLiteral("The cursor's row is the bottom row of a letter standing "
                                     "on the baseline; descenders lie below it.")});
    // The record types are skipped when _GFXFONT_H_ is already defined, so several such headers in
    // one program define them only once.
    text.line(QStringLiteral("#ifndef _GFXFONT_H_"));
    text.line(QStringLiteral("#define _GFXFONT_H_"));
    text.line(QStringLiteral("/* The same records as the driver's own gfxfont.h. */"));
    text.line(QStringLiteral("typedef struct {"));
    text.line(QStringLiteral("    uint16_t bitmapOffset; /* first byte of the glyph's bits */"));
    text.line(QStringLiteral("    uint8_t width, height; /* ink box in pixels */"));
    text.line(QStringLiteral("    uint8_t xAdvance;      /* cursor step to the next glyph */"));
    text.line(
        QStringLiteral("    int8_t xOffset, yOffset; /* ink box's top-left from the cursor */"));
    text.line(QStringLiteral("} GFXglyph;"));
    text.line();
    text.line(QStringLiteral("typedef struct {"));
    text.line(QStringLiteral("    uint8_t *bitmap;"));
    text.line(QStringLiteral("    GFXglyph *glyph;"));
    text.line(QStringLiteral("    uint16_t first, last; /* character codes */"));
    text.line(QStringLiteral("    uint8_t yAdvance;     /* line step */"));
    text.line(QStringLiteral("} GFXfont;"));
    text.line(QStringLiteral("#endif"));
    text.line();

    text.line(QStringLiteral("const uint8_t %1Bitmaps[] PROGMEM = {").arg(stem));
    // Only glyphs without ink: the single zero byte matches bitmapBytes of 1.
    if (offset == 0) {
        text.bytes({0}, true);
    } else {
        // Each glyph's bits on lines of their own, so one can find them.
        std::vector<std::uint8_t> all;
        for (size_t i = 0; i < records.size(); ++i) {
            const ExportGlyph& glyph = selection.glyphs[i];
            // A blank glyph has no bytes, just as the first pass gave it none.
            if (!glyph.hasInk())
                continue;
            const QRect box = glyph.inkBox();
            // Rows packed back to back, most significant bit first, with padding only in the last
            // byte. In a 3 x 3 box, row 1 column 0 is bit 3, which is 0x10 in byte 0.
            std::vector<std::uint8_t> bits((size_t(box.width()) * box.height() + 7) / 8, 0);
            size_t bit = 0;
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x, ++bit) {
                    if (glyph.ink(x, y))
                        bits[bit / 8] |= std::uint8_t(0x80u >> (bit % 8));
                }
            }
            // True for the run whose end equals the total offset, which is the last run of the
            // array.
            const bool lastBytes = records[i].offset + long(bits.size()) == offset;
            text.codeLine(QLatin1String("    "), glyph.code());
            text.bytes(bits, lastBytes);
        }
    }
    text.line(QStringLiteral("};"));
    text.line();

    text.line(QStringLiteral("const GFXglyph %1Glyphs[] PROGMEM = {").arg(stem));
    text.line(QStringLiteral("    /* offset, width, height, xAdvance, xOffset, yOffset */"));
    for (size_t i = 0; i < records.size(); ++i) {
        const GlyphRecord& r = records[i];
        // Formatted in place: a record per glyph.
        char record[64];
        char* out = record;
        for (const char c : {' ', ' ', ' ', ' ', '{', ' '})
            *out++ = c;
        // The widths line the numbers up under the column heading, e.g. "    {     0,   5,   7,
        // 6,    0,   -6 },".
        const std::pair<long, int> fields[] = {{r.offset, 5},   {r.width, 3},   {r.height, 3},
                                               {r.xAdvance, 3}, {r.xOffset, 4}, {r.yOffset, 4}};
        for (const auto& [value, width] : fields) {
            // A comma goes before every field but the first, which is found by `out` still
            // standing just past the six leading characters.
            if (out != record + 6) {
                *out++ = ',';
                *out++ = ' ';
            }
            out = writeNumber(out, value, width);
        }
        // A trailing comma after every record but the last.
        for (const char c : {' ', '}', i + 1 < records.size() ? ',' : ' ', ' '})
            *out++ = c;
        text.codeLine(QLatin1String(record, int(out - record)), r.code);
    }
    text.line(QStringLiteral("};"));
    text.line();

    text.line(QStringLiteral("const GFXfont %1 PROGMEM = {").arg(stem));
    // The casts drop the const of the PROGMEM arrays, because the GFXfont fields are plain
    // pointers; first and last are written in hex, the line advance in decimal.
    text.line(QStringLiteral("    (uint8_t *)%1Bitmaps, (GFXglyph *)%1Glyphs, 0x%2, 0x%3, %4")
                  .arg(stem, CHeaderText::hex(unsigned(selection.first)),
                       CHeaderText::hex(unsigned(selection.last)))
                  .arg(yAdvance));
    text.line(QStringLiteral("};"));
    *header = text.finish();
    return result;
}
