/*
 * Turns a PagesFont declaration into a Font. read resolves the nine fields and checks the data
 * bytes and the optional widths and offsets tables. It then makes one glyph per index from 0 to
 * count - 1 under code first + index. Each glyph's bytes are checked against the data before its
 * column bytes are unpacked page by page. Any failed check throws through fail, so no partly read
 * font is returned. Codes past FontLimits::LastCode are only counted.
 */
#include "cheader/PagesHeaderReader.h"

#include "cheader/CHeader.h"
#include "cheader/CHeaderError.h"
#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"

#include <QCoreApplication>

#include <boost/make_shared.hpp>

#include <memory>
#include <optional>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("PagesHeaderReader", text);
}

[[noreturn]] void fail(int line, const QString& reason)
{
    throw CHeaderError {tr("line %1: %2").arg(line).arg(reason)};
}

// A table the record names, or none when the field is 0.
std::optional<std::vector<CHeader::Number>> table(const CHeader& header, const CDeclaration& font,
                                                  const CDeclaration::Value& field,
                                                  const QString& what)
{
    // Only a literal 0 means no table. Any other value, number or name, goes to header.array to be
    // resolved.
    if (field.kind == CDeclaration::Value::Kind::Number && field.number == 0)
        return std::nullopt;
    const CDeclaration& array = header.array(font, field, what);
    return CHeader::numbers(array, tr("the %1 table %2").arg(what, QString::fromLatin1(array.name)));
}

} // namespace

bool PagesHeaderReader::isFont(const CDeclaration& declaration)
{
    return !declaration.isArray && declaration.type == "PagesFont";
}

CHeaderFont PagesHeaderReader::read(const CHeader& header, const CDeclaration& font)
{
    const QString name = QString::fromLatin1(font.name);
    const auto fields = CHeader::fields(font,
                                        {"data", "widths", "offsets", "count", "first", "width",
                                         "height", "baseline", "spacing"},
                                        QStringLiteral("PagesFont"));
    const CDeclaration& dataArray = header.array(font, *fields[0], tr("data"));
    const QString dataName = QString::fromLatin1(dataArray.name);
    const std::vector<CHeader::Number> data =
        CHeader::numbers(dataArray, tr("the data %1").arg(dataName));
    for (const CHeader::Number& byte : data) {
        if (byte.value < -128 || byte.value > 255)
            fail(byte.line, tr("%1 in the data %2 is no byte").arg(byte.value).arg(dataName));
    }
    const auto widths = table(header, font, *fields[1], tr("widths"));
    const auto offsets = table(header, font, *fields[2], tr("offsets"));
    const qint64 count = CHeader::number(*fields[3], tr("the count of %1").arg(name), 0, 0xFFFF);
    const qint64 first = CHeader::number(*fields[4], tr("the first code of %1").arg(name), 0, 255);
    const int width = int(CHeader::number(*fields[5], tr("the width of %1").arg(name), 0, 255));
    // A height of at least 1 gives every glyph at least one page. The baseline may range from 0 to
    // the height itself.
    const int height = int(CHeader::number(*fields[6], tr("the height of %1").arg(name), 1, 255));
    const int baseline =
        int(CHeader::number(*fields[7], tr("the baseline of %1").arg(name), 0, height));
    const int spacing = int(CHeader::number(*fields[8], tr("the spacing of %1").arg(name), 0, 255));
    // A table may be longer than count; only its first count entries are read.
    if (widths && qint64(widths->size()) < count)
        fail(fields[1]->line, tr("%1 has %2 glyphs, but its widths table holds %3")
                                  .arg(name)
                                  .arg(count)
                                  .arg(widths->size()));
    if (offsets && qint64(offsets->size()) < count)
        fail(fields[2]->line, tr("%1 has %2 glyphs, but its offsets table holds %3")
                                  .arg(name)
                                  .arg(count)
                                  .arg(offsets->size()));
    // A 12-row font takes 2 pages. In the last page, bits 0 to 3 are rows 8 to 11 and bits 4 to 7
    // are ignored.
    const int pages = (height + 7) / 8;

    CHeaderFont result;
    auto loaded = boost::make_shared<Font>();
    loaded->setName(name);
    for (qint64 i = 0; i < count; ++i) {
        const qint64 code = first + i;
        if (code > FontLimits::LastCode) {
            ++result.skippedCodes;
            continue;
        }
        int columns = width;
        if (widths) {
            const CHeader::Number& entry = (*widths)[size_t(i)];
            if (entry.value < 0 || entry.value > 255)
                fail(entry.line, tr("the width %1 of glyph %2 of %3 is beyond 0 to 255")
                                     .arg(entry.value)
                                     .arg(i)
                                     .arg(name));
            columns = int(entry.value);
        }
        // Without an offsets table, glyphs are found at the font's width, even when a widths table
        // gives narrower columns. With width 6 and 2 pages, glyph 3 starts at byte 36.
        qint64 start = i * width * pages;
        // Errors for glyphs found by index name the data field's line, since no table entry holds
        // their position.
        int line = fields[0]->line;
        if (offsets) {
            const CHeader::Number& entry = (*offsets)[size_t(i)];
            if (entry.value < 0 || entry.value > 0xFFFF)
                fail(entry.line, tr("the offset %1 of glyph %2 of %3 is beyond 0 to 65535")
                                     .arg(entry.value)
                                     .arg(i)
                                     .arg(name));
            start = entry.value;
            line = entry.line;
        }
        const qint64 bytes = qint64(columns) * pages;
        if (start + bytes > qint64(data.size()))
            fail(line, tr("the glyph for code %1 of %2 takes bytes %3 to %4 of the data %5, "
                          "which holds %6")
                           .arg(code)
                           .arg(name)
                           .arg(start)
                           .arg(start + bytes - 1)
                           .arg(dataName)
                           .arg(data.size()));
        auto glyph = std::make_unique<Glyph>(static_cast<unsigned char>(code), QSize(columns, height));
        glyph->setBaseline(quint32(baseline));
        // A 5-column glyph with spacing 1 advances 6.
        glyph->setPenMetrics(columns + spacing, 0);
        for (int page = 0; page < pages; ++page) {
            for (int x = 0; x < columns; ++x) {
                // Each page is columns bytes in a row, so column x of page p is byte start + p *
                // columns + x, and bit b of it is row p * 8 + b.
                const auto byte = static_cast<unsigned char>(
                    data[size_t(start + qint64(page) * columns + x)].value);
                for (int bit = 0; bit < 8 && page * 8 + bit < height; ++bit) {
                    if (byte & (1u << bit))
                        glyph->setBit(unsigned(x), unsigned(page * 8 + bit));
                }
            }
        }
        loaded->addGlyph(glyph.release());
        ++result.mappedCodes;
    }
    // A count of 0, or codes all past FontLimits::LastCode, leave nothing mapped, and the font is
    // refused.
    if (result.mappedCodes == 0)
        fail(font.line, tr("%1 holds no glyph with a code from 0 to %2")
                            .arg(name)
                            .arg(FontLimits::LastCode));
    // Missing codes get blank cells of the record's nominal width and height, not those of any one
    // glyph.
    loaded->addBlankGlyphs(QSize(width, height), quint32(baseline));
    result.font = loaded;
    return result;
}
