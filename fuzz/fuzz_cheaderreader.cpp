// The C header reader on any bytes: every font it lists reads as a font of
// exactly 256 sound glyphs or gives a reason, and so does every table in
// the layout guessed for it and in a few others.
#include "cheader/CHeaderReader.h"
#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Shared by font reads and table reads, since both return a CHeaderFont. No font must come with a
// reason, and a font must meet the same limits whichever way it was read.
void checkFont(const CHeaderFont& read, const QString& error)
{
    if (!read.font) {
        check(!error.isEmpty());
        return;
    }
    check(read.mappedCodes >= 1 && read.mappedCodes <= FontLimits::CodeCount);
    // Only the sign is checked; skippedCodes has no upper bound.
    check(read.skippedCodes >= 0);
    check(read.font->glyphs.size() == std::size_t(FontLimits::CodeCount));
    unsigned int expected = 0;
    for (const auto& [code, glyph] : read.font->glyphs) {
        check(code == expected++);
        check(glyph != nullptr && glyph->code == code);
        const int width = glyph->size.width();
        const int height = glyph->size.height();
        check(width >= 1 && width <= FontLimits::LargestGlyph);
        check(height >= 1 && height <= FontLimits::LargestGlyph);
        check(glyph->baseline <= quint32(height));
        check(glyph->field.shape()[0] == std::size_t(width));
        check(glyph->field.shape()[1] == std::size_t(height));
        // Advance and offset are derived from the glyph, so they are bounded separately from its
        // size.
        check(glyph->advance() >= 0 && glyph->advance() <= FontLimits::LargestAdvance);
        check(glyph->offset() >= -FontLimits::LargestOffset &&
              glyph->offset() <= FontLimits::LargestOffset);
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y)
                check(glyph->field[x][y] <= 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const CHeaderReader reader(input);
    // A header that fails to parse must list neither fonts nor tables.
    if (!reader.error().isEmpty()) {
        check(reader.fonts().empty() && reader.tables().empty());
        return 0;
    }
    for (const CHeaderReader::Entry& font : reader.fonts()) {
        QString error;
        const CHeaderFont read = reader.readFont(font.name, &error);
        checkFont(read, error);
    }
    // With no fonts or several, an empty name picks nothing, so the read must fail with a reason.
    // With exactly one font this case is not tested.
    if (reader.fonts().size() != 1) {
        QString error;
        check(!reader.readFont(QString(), &error).font && !error.isEmpty());
    }
    // A few tables, each as guessed and read the other ways round.
    int tables = 0;
    for (const CHeaderReader::Entry& table : reader.tables()) {
        // Reading at most four tables per input keeps each run short, since each table is read
        // three times.
        if (++tables > 4)
            break;
        CTableLayout layout = reader.guessLayout(table.name);
        // The guess must name the table it was asked about.
        check(layout.array == table.name);
        // Variant 0 reads the guess. Variant 1 reads it with columns flipped, MSB first, row
        // bands, height doubled and skip 0. Variant 2 flips columns back and reads LSB first,
        // column by column, with height doubled again and skip 1. For example, a guessed height of
        // 8 gives 16 and then 32, capped at LargestGlyph. The changes made after variant 2 are
        // never read.
        for (int variant = 0; variant < 3; ++variant) {
            QString error;
            checkFont(reader.readTable(layout, &error), error);
            layout.columns = !layout.columns;
            layout.msbFirst = variant == 0;
            layout.columnByColumn = variant == 1;
            layout.height = std::min(layout.height * 2, FontLimits::LargestGlyph);
            layout.skip = variant;
            // Raises values per glyph to what the new shape needs, so the read is not refused only
            // for being too short. It never lowers a larger guess.
            layout.valuesPerGlyph = std::max(layout.valuesPerGlyph, layout.valuesNeeded());
        }
    }
    return 0;
}
