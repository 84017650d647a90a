/*
 * Reads a C header's text once in the constructor, storing a reason instead when the size is
 * refused or parsing throws. It then sorts the declarations into font entries (GFX or pages
 * records) or, only when no font is found, entries for arrays of whole numbers, with the bits
 * their values need. readFont and readTable look the chosen entry up again in the parsed header
 * and pass it to the GFX, pages or table reader, turning any CHeaderError into the error text.
 * guessLayout and tableValues serve the step before readTable, where a table's layout is proposed
 * and corrected.
 */
#include "cheader/CHeaderReader.h"

#include "cheader/CHeaderError.h"
#include "cheader/CTableReader.h"
#include "cheader/GfxHeaderReader.h"
#include "cheader/PagesHeaderReader.h"
#include "model/FontLimits.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CHeaderReader", text);
}

using Value = CDeclaration::Value;

// The bits of each value, from the type's words; 0 when they do not say.
int typeBits(const QByteArray& type)
{
    // -1 marks types that are not whole numbers of at most 32 bits, and the constructor skips
    // those arrays. The order of the tests matters: char16_t holds "char" but reaches the 16 test
    // first.
    if (type.contains("64") || type.contains("double") || type.contains("float"))
        return -1;
    if (type.contains("32"))
        return 32;
    if (type.contains("16") || type.contains("short") || type == "word" || type == "WORD")
        return 16;
    if (type.contains("8") || type.contains("char") || type == "byte" || type == "BYTE" ||
        type == "uchar")
        return 8;
    return 0;
}

// An empty list counts as all numbers; a string or name at any depth does not.
bool allNumbers(const Value& value)
{
    if (value.kind == Value::Kind::List) {
        for (const Value& item : value.items) {
            if (!allNumbers(item))
                return false;
        }
        return true;
    }
    return value.kind == Value::Kind::Number;
}

// The length of each glyph's braces: the inner size an array declares
// (font[96][5]: 5), or that of its inner lists when they are all alike.
int itemLength(const CDeclaration& array)
{
    // A declared inner size wins over the braces, and capping it at 0xFFFF keeps a huge declared
    // size within int.
    if (array.dimensions.size() == 2 && array.dimensions.back() > 0)
        return int(std::min<qint64>(array.dimensions.back(), 0xFFFF));
    const Value& value = array.value;
    if (value.kind != Value::Kind::List || value.items.empty())
        return 0;
    // The first item's length is the reference; any item that is no list, or differs in length,
    // gives 0, which is read as a flat table.
    const size_t length = value.items.front().items.size();
    for (const Value& item : value.items) {
        if (item.kind != Value::Kind::List || item.items.size() != length)
            return 0;
    }
    return int(std::min<size_t>(length, 0xFFFF));
}

// A range passes if it fits either the signed or the unsigned form of that width: for 8 bits,
// lowest at least -128 and highest at most 255.
bool fitsBits(qint64 lowest, qint64 highest, int bits)
{
    return lowest >= -(qint64(1) << (bits - 1)) && highest <= (qint64(1) << bits) - 1;
}

QString nameList(const std::vector<CHeaderReader::Entry>& entries)
{
    QStringList names;
    for (const CHeaderReader::Entry& entry : entries)
        names << entry.name;
    return names.join(QStringLiteral(", "));
}

} // namespace

CHeaderReader::CHeaderReader(const QByteArray& text)
{
    // The size is checked before parsing, so an oversized text is never tokenised.
    failure = sizeRefusal(text.size());
    if (!failure.isEmpty())
        return;
    try {
        header = CHeader::parse(text);
    } catch (const CHeaderError& error) {
        failure = error.reason;
        return;
    }
    // A variable defined twice (in both branches of an #ifdef) is listed
    // once, at its last definition, which CHeader::find gives.
    for (const CDeclaration& declaration : header.declarations()) {
        if (header.find(declaration.name) != &declaration)
            continue;
        Entry entry;
        entry.name = QString::fromLatin1(declaration.name);
        entry.line = declaration.line;
        if (GfxHeaderReader::isFont(declaration)) {
            entry.kind = Entry::Kind::GfxFont;
            fontEntries.push_back(entry);
        } else if (PagesHeaderReader::isFont(declaration)) {
            entry.kind = Entry::Kind::PagesFont;
            fontEntries.push_back(entry);
        }
    }
    // Returning here leaves tableEntries empty whenever any font was found.
    if (!fontEntries.empty())
        return;
    for (const CDeclaration& declaration : header.declarations()) {
        if (!declaration.isArray || header.find(declaration.name) != &declaration)
            continue;
        // An array holding strings, names or expressions is ruled out before its numbers are read.
        if (!allNumbers(declaration.value))
            continue;
        std::vector<CHeader::Number> numbers;
        // An array whose numbers cannot be read is left out of the list rather than failing the
        // whole header.
        try {
            numbers = CHeader::numbers(declaration, QString::fromLatin1(declaration.name));
        } catch (const CHeaderError&) {
            continue;
        }
        if (numbers.empty())
            continue;
        const qint64 count = qint64(numbers.size());
        // Both bounds start at 0, so the range always includes 0: values 3 to 200 give lowest 0
        // and highest 200.
        qint64 lowest = 0;
        qint64 highest = 0;
        for (const CHeader::Number& number : numbers) {
            lowest = std::min(lowest, number.value);
            highest = std::max(highest, number.value);
        }
        // A glyph table without its font record is no table of a font.
        int bits = declaration.type == "GFXglyph" ? -1 : typeBits(declaration.type);
        if (bits < 0)
            continue;
        // Values beyond the type (a char table holding 0x1FF) make it wider.
        if (bits == 0)
            bits = 8;
        // Widths double from the type's bits: a uint16_t table holding -40000 goes to 32. A range
        // that fits neither form of 32 bits leaves the array out.
        while (bits < 32 && !fitsBits(lowest, highest, bits))
            bits *= 2;
        if (!fitsBits(lowest, highest, bits))
            continue;
        Entry entry;
        entry.kind = Entry::Kind::Table;
        entry.name = QString::fromLatin1(declaration.name);
        entry.line = declaration.line;
        entry.values = count;
        entry.valueBits = bits;
        entry.valuesPerItem = itemLength(declaration);
        tableEntries.push_back(entry);
    }
}

CHeaderFont CHeaderReader::readFont(const QString& name, QString* error) const
{
    // A header that could not be read gives that same reason for every request.
    if (!failure.isEmpty()) {
        *error = failure;
        return {};
    }
    const Entry* chosen = nullptr;
    // After the constructor's duplicate filter the names are unique, so at most one entry matches
    // by name; an empty name matches only when there is exactly one font.
    for (const Entry& entry : fontEntries) {
        if (entry.name == name || (name.isEmpty() && fontEntries.size() == 1))
            chosen = &entry;
    }
    // The message depends on what the header holds: nothing usable, only tables (listed, since
    // they need a layout and readTable), several fonts and no name, or fonts without the one
    // named.
    if (!chosen) {
        if (fontEntries.empty())
            *error = tableEntries.empty()
                ? tr("it holds no GFX or pages font record and no table of numbers")
                : tr("it holds a table of numbers but no font record, so its layout must be "
                     "told (%1)")
                      .arg(nameList(tableEntries));
        else if (name.isEmpty())
            *error = tr("it holds %1 fonts: choose one of %2")
                         .arg(fontEntries.size())
                         .arg(nameList(fontEntries));
        else
            *error = tr("it holds no font named %1; its fonts are %2")
                         .arg(name, nameList(fontEntries));
        return {};
    }
    // The entry keeps only the name, so the declaration is found again in the parsed header; the
    // kind decides which reader gets it.
    const CDeclaration* declaration = header.find(chosen->name.toLatin1());
    try {
        return chosen->kind == Entry::Kind::GfxFont ? GfxHeaderReader::read(header, *declaration)
                                                    : PagesHeaderReader::read(header, *declaration);
    } catch (const CHeaderError& failed) {
        *error = failed.reason;
    }
    return {};
}

CHeaderFont CHeaderReader::readTable(const CTableLayout& layout, QString* error) const
{
    if (!failure.isEmpty()) {
        *error = failure;
        return {};
    }
    // Only names in tableEntries are accepted, so a header with font records has no readable
    // table.
    const Entry* entry = table(layout.array);
    if (!entry) {
        *error = tr("it holds no table of numbers named %1").arg(layout.array);
        return {};
    }
    // CTableReader reads each value's bits by the layout's width, so a 16-bit table read as bytes
    // would never look at bits 8 to 15.
    if (layout.valueBits != entry->valueBits) {
        *error = tr("the values of %1 have %2 bits, not %3")
                     .arg(layout.array)
                     .arg(entry->valueBits)
                     .arg(layout.valueBits);
        return {};
    }
    try {
        return CTableReader::read(tableValues(layout.array), layout, layout.array);
    } catch (const CHeaderError& failed) {
        *error = failed.reason;
    }
    return {};
}

const CHeaderReader::Entry* CHeaderReader::table(const QString& name) const
{
    for (const Entry& entry : tableEntries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

CTableLayout CHeaderReader::guessLayout(const QString& name) const
{
    const Entry* entry = table(name);
    if (!entry)
        return {};
    CTableLayout layout =
        CTableLayout::guess(name, entry->values, entry->valueBits, entry->valuesPerItem);
    // The fixed-width fonts of graphic LCD libraries start with six bytes:
    // a 16-bit size (0 for fixed width), width, height, first code, count.
    const std::vector<qint64> values = tableValues(name);
    // This applies only to byte tables of more than six values whose first two bytes are 0.
    // Example: a 5 x 8 font of 96 codes from 32 starts 0, 0, 5, 8, 32, 96, followed by 96 * 5 * 1
    // values, 486 in all, which the size test below must match exactly.
    if (entry->valueBits == 8 && values.size() > 6 && values[0] == 0 && values[1] == 0) {
        const qint64 width = values[2], height = values[3], first = values[4], count = values[5];
        if (width >= 1 && height >= 1 && first >= 0 && count >= 1 &&
            6 + count * width * ((height + 7) / 8) == qint64(values.size())) {
            // These tables hold columns band after band with the top pixel in bit 0. The six
            // header bytes are skipped, and the header's first code, capped at the last code a
            // font holds, replaces the guess.
            layout.columns = true;
            layout.msbFirst = false;
            layout.columnByColumn = false;
            layout.width = int(width);
            layout.height = int(height);
            layout.baseline = int(height) - int(height) / 8;
            layout.valuesPerGlyph = layout.valuesNeeded();
            layout.firstCode = int(std::min<qint64>(first, FontLimits::LastCode));
            layout.skip = 6;
        }
    }
    return layout;
}

std::vector<qint64> CHeaderReader::tableValues(const QString& name) const
{
    // An unlisted name returns before the header is searched, so find's result is only
    // dereferenced for a listed table.
    if (!table(name))
        return {};
    std::vector<qint64> values;
    for (const CHeader::Number& number :
         CHeader::numbers(*header.find(name.toLatin1()), QString()))
        values.push_back(number.value);
    return values;
}

QString CHeaderReader::sizeRefusal(qint64 bytes)
{
    if (bytes <= LargestFile)
        return {};
    return tr("it is a C header larger than the %1 MB any font header takes")
        .arg(LargestFile >> 20);
}

bool CHeaderReader::looksLikeCHeader(const QByteArray& start)
{
    // A NUL byte rules the text out at once; other control bytes, apart from the usual blanks, are
    // counted.
    if (start.isEmpty())
        return false;
    qsizetype controls = 0;
    for (const char c : start) {
        if (c == '\0')
            return false;
        if (uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v')
            ++controls;
    }
    // More than one control byte in a hundred marks binary data: a 64 KiB start may hold at most
    // 655.
    if (controls * 100 > start.size())
        return false;
    if (start.contains("GFXfont") || start.contains("PagesFont"))
        return true;
    // `= {` with any blanks, comments aside.
    for (qsizetype at = start.indexOf('='); at >= 0; at = start.indexOf('=', at + 1)) {
        // Each '=' is tried in turn, so a single one followed by a brace anywhere in the sample is
        // enough.
        qsizetype next = at + 1;
        while (next < start.size() &&
               (start.at(next) == ' ' || start.at(next) == '\t' || start.at(next) == '\n' ||
                start.at(next) == '\r'))
            ++next;
        if (next < start.size() && start.at(next) == '{')
            return true;
    }
    return false;
}
