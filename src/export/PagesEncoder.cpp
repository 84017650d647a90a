/*
 * Encodes a selection as a C header for displays written in pages of 8 rows, or only measures it
 * when `header` is null. A first pass builds a PagesCell per glyph. It finds the common cell
 * height from the highest ascent and the lowest descent and refuses cells too wide or too tall. A
 * second pass gives each glyph its start in the data array and checks the 16-bit limit. The
 * writing pass then reads the cells, offsets and `above` back, walking the glyphs in the same
 * order. Width and offset tables appear only when the cells differ in width.
 */
#include "export/PagesEncoder.h"

#include "export/CHeaderText.h"
#include "export/ExportOptions.h"
#include "export/ExportSelection.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("PagesEncoder", text);
}

QString glyphName(const ExportGlyph& glyph)
{
    return QStringLiteral("%1 (0x%2)").arg(glyph.code()).arg(CHeaderText::hex(glyph.code()));
}

// A glyph's columns in the layout, which has no offsets: a cell its advance
// wide, drawn at the pen. Ink that hangs outside the advance moves inside
// when it fits, and widens the cell when it does not, so nothing is cut off.
struct PagesCell
{
    // The cell starts as wide as the advance, with the bitmap placed at the pen offset.
    explicit PagesCell(const ExportGlyph& glyph) : width(glyph.advance()), shift(glyph.offset())
    {
        if (!glyph.hasInk())
            return;
        const QRect box = glyph.inkBox();
        // Ink columns in cell coordinates; `right` is one past the last ink column.
        const int left = glyph.offset() + box.left();
        const int right = glyph.offset() + box.right() + 1;
        // Ink wider than the advance widens the cell to fit it exactly. Advance 4 with ink from 0
        // to 6 gives width 6. Advance 5 with ink from -1 to 4 moves the ink right by one. Advance
        // 5 with ink from 1 to 6 moves it left by one.
        if (right - left > width) {
            width = right - left;
            shift -= left;
        } else if (left < 0) {
            shift -= left;
        } else if (right > width) {
            shift -= right - width;
        }
    }

    // The bitmap's column shown in this column of the cell.
    int bitmapColumn(int column) const { return column - shift; }

    // May exceed the glyph's advance.
    int width;
    int shift; // columns from the cell's left edge to the bitmap's, either way
};

} // namespace

ExportResult PagesEncoder::encode(const ExportSelection& selection, const ExportOptions& options,
                                  const QString& stem, QByteArray* header)
{
    ExportResult result;
    const auto refuse = [&result](const QString& why) {
        result.error = why;
        return result;
    };

    // The common cell: as many rows above the baseline as the glyph reaching
    // highest, as many below as the one reaching lowest.
    int above = 0, below = 0, widest = 0;
    // Kept only to name the glyphs in the height error.
    const ExportGlyph* highest = nullptr;
    const ExportGlyph* lowest = nullptr;
    bool sameWidth = true;
    std::vector<PagesCell> cells;
    cells.reserve(selection.glyphs.size());
    for (const ExportGlyph& glyph : selection.glyphs) {
        const PagesCell& cell = cells.emplace_back(glyph);
        // The first glyph always sets both, so the pointers are not null whenever the error below
        // is reached.
        if (!highest || glyph.baseline() > above) {
            above = glyph.baseline();
            highest = &glyph;
        }
        // Rows from the baseline down: the glyph's height minus the rows above it.
        if (!lowest || glyph.height() - glyph.baseline() > below) {
            below = glyph.height() - glyph.baseline();
            lowest = &glyph;
        }
        // Each cell is compared with the first; one mismatch makes the font proportional.
        sameWidth = sameWidth && cell.width == cells.front().width;
        widest = std::max(widest, cell.width);
        if (cell.width > 255)
            return refuse(tr("glyph %1 is %2 pixels wide, beyond the 8-bit width limit of the "
                             "pages layout (255)")
                              .arg(glyphName(glyph))
                              .arg(cell.width));
    }
    // For example, 7 rows above and 2 below give 9 rows, which takes 2 pages.
    const int height = above + below;
    if (height > 255)
        return refuse(tr("glyph %1 reaches %2 rows above the baseline and glyph %3 %4 rows "
                         "below it: %5 rows, beyond the 8-bit height limit of the pages layout "
                         "(255)")
                          .arg(glyphName(*highest))
                          .arg(above)
                          .arg(glyphName(*lowest))
                          .arg(below)
                          .arg(height));
    const int pages = (height + 7) / 8;

    std::vector<long> offsets;
    long offset = 0;
    for (size_t i = 0; i < selection.glyphs.size(); ++i) {
        const ExportGlyph& glyph = selection.glyphs[i];
        // As in the GFX layout, only the glyph's start must fit the 16-bit offset.
        if (offset > 0xFFFF)
            return refuse(tr("glyph %1 would start at byte %2 of the data, beyond the 16-bit "
                             "offset limit of the pages layout (65535)")
                              .arg(glyphName(glyph))
                              .arg(offset));
        offsets.push_back(offset);
        // Each page is one byte per column, so a glyph takes width * pages bytes; a zero-width
        // cell adds none.
        offset += long(cells[i].width) * pages;
    }

    // At least one byte, since an empty array does not compile.
    const long dataBytes = std::max(offset, 1L);
    // One width byte and a two-byte offset for each of selection.count() codes, and only when the
    // widths differ.
    const long tableBytes = sameWidth ? 0 : 3L * selection.count();
    result.flashBytes = dataBytes + tableBytes + FontRecordBytes;
    // The data, or the offsets of a proportional font of narrow glyphs.
    result.largestArrayBytes = dataBytes;
    result.largestArray = stem + QStringLiteral("PagesData");
    // With narrow glyphs the offsets can outgrow the data: 100 codes in one page averaging 1.5
    // columns give 150 data bytes against 200 offset bytes.
    if (!sameWidth && 2L * selection.count() > dataBytes) {
        result.largestArrayBytes = 2L * selection.count();
        result.largestArray = stem + QStringLiteral("PagesOffsets");
    }
    result.summary = (pages == 1 ? tr("pages header, %1, %2 rows in %3 page, %4 bytes of flash")
                                 : tr("pages header, %1, %2 rows in %3 pages, %4 bytes of flash"))
                         .arg(selection.describe())
                         .arg(height)
                         .arg(pages)
                         .arg(result.flashBytes);
    // Measured only.
    if (!header)
        return result;

    const QString guard = QStringLiteral("PIXARO_") + stem.toUpper() + QStringLiteral("_PAGES_H");
    CHeaderText text(
        guard,
        {QStringLiteral("Font \"%1\" for displays written in pages of 8 rows: %2.")
             .arg(selection.fontName, result.summary),
         QStringLiteral("A glyph is `pages` runs of `width` column bytes, top page first; bit 0 "
                        "of a byte is its top pixel.")});
    text.line(QStringLiteral("#ifndef PIXARO_PAGESFONT_DEFINED"));
    text.line(QStringLiteral("#define PIXARO_PAGESFONT_DEFINED"));
    text.line(QStringLiteral("typedef struct {"));
    text.line(QStringLiteral("    const uint8_t *data;     /* every glyph, in code order */"));
    text.line(
        QStringLiteral("    const uint8_t *widths;   /* of each glyph; 0: all are `width` */"));
    text.line(QStringLiteral(
        "    const uint16_t *offsets; /* of each glyph in data; 0: index by code */"));
    text.line(
        QStringLiteral("    uint16_t count;          /* codes first .. first + count - 1 */"));
    text.line(QStringLiteral("    uint8_t first;"));
    text.line(QStringLiteral("    uint8_t width;    /* of every glyph, or the widest */"));
    text.line(
        QStringLiteral("    uint8_t height;   /* rows of every glyph, (height + 7) / 8 pages */"));
    text.line(QStringLiteral("    uint8_t baseline; /* rows above the baseline */"));
    text.line(QStringLiteral("    uint8_t spacing;  /* blank columns after each glyph */"));
    text.line(QStringLiteral("} PagesFont;"));
    text.line(QStringLiteral("#endif"));
    text.line();

    text.line(QStringLiteral("const uint8_t %1PagesData[] PROGMEM = {").arg(stem));
    // Nothing but blank cells: one zero byte, and the loop below is skipped by its `offset > 0`
    // test.
    if (offset == 0)
        text.bytes({0}, true);
    for (size_t i = 0; offset > 0 && i < selection.glyphs.size(); ++i) {
        const ExportGlyph& glyph = selection.glyphs[i];
        const PagesCell& cell = cells[i];
        // A zero-width cell has no bytes.
        if (cell.width == 0)
            continue;
        text.codeLine(QLatin1String("    "), glyph.code());
        for (int page = 0; page < pages; ++page) {
            std::vector<std::uint8_t> columns(size_t(cell.width), 0);
            for (int x = 0; x < cell.width; ++x) {
                for (int bit = 0; bit < 8; ++bit) {
                    // Row r of the common cell is row r - above + baseline of the glyph.
                    const int y = page * 8 + bit - above + glyph.baseline();
                    if (glyph.ink(cell.bitmapColumn(x), y))
                        columns[size_t(x)] |= std::uint8_t(1u << bit);
                }
            }
            // True for the page that ends the whole array.
            const bool lastBytes = offsets[i] + long(page + 1) * cell.width == offset;
            text.bytes(columns, lastBytes, 16);
        }
    }
    text.line(QStringLiteral("};"));
    text.line();

    if (!sameWidth) {
        // One width byte per cell, in glyph order, parallel to the offsets below.
        text.line(QStringLiteral("const uint8_t %1PagesWidths[] PROGMEM = {").arg(stem));
        std::vector<std::uint8_t> widths;
        for (const PagesCell& cell : cells)
            widths.push_back(std::uint8_t(cell.width));
        text.bytes(widths, true, 16);
        text.line(QStringLiteral("};"));
        text.line();
        text.line(QStringLiteral("const uint16_t %1PagesOffsets[] PROGMEM = {").arg(stem));
        // Offsets are written twelve to a line, with a comma after each one but the last.
        QString row;
        for (size_t i = 0; i < offsets.size(); ++i) {
            row += (row.isEmpty() ? QStringLiteral("    ") : QStringLiteral(" ")) +
                QString::number(offsets[i]) +
                (i + 1 < offsets.size() ? QStringLiteral(",") : QString());
            if ((i + 1) % 12 == 0 || i + 1 == offsets.size()) {
                text.line(row);
                row.clear();
            }
        }
        text.line(QStringLiteral("};"));
        text.line();
    }

    // Null tables tell the reader to index the data by code alone, using the common width.
    const QString tables = sameWidth ? QStringLiteral("0, 0")
                                     : QStringLiteral("%1PagesWidths, %1PagesOffsets").arg(stem);
    text.line(QStringLiteral("const PagesFont %1Pages PROGMEM = {").arg(stem));
    // Fields in the order of PagesFont: data, widths, offsets, count, first, widest width, height,
    // rows above the baseline, and the letter spacing as blank columns.
    text.line(QStringLiteral("    %1PagesData, %2, %3, %4, %5, %6, %7, %8")
                  .arg(stem, tables)
                  .arg(selection.count())
                  .arg(selection.first)
                  .arg(widest)
                  .arg(height)
                  .arg(above)
                  .arg(options.letterSpacing));
    text.line(QStringLiteral("};"));
    *header = text.finish();
    return result;
}
