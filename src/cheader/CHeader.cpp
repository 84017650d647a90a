/*
 * Builds the header's initialised variables from its text through the tokenizer and the
 * declaration parser, and indexes them by name. The helpers that font readers call next read those
 * declarations. `numbers` flattens nested lists and pads them with zeros through `fill`. `fields`
 * matches positional and designated items to field names. `array` resolves a name field through
 * `find`, which uses the index that `parse` built. Every helper throws CHeaderError with a
 * translated message that names a line, at the first thing that does not fit.
 */
#include "cheader/CHeader.h"

#include "cheader/CDeclarationParser.h"
#include "cheader/CHeaderError.h"
#include "cheader/CTokenizer.h"
#include "io/FileExcerpt.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CHeader", text);
}

using FileExcerpt::shown;

// Walks nested lists depth first, so the values come out in source order. Each leaf goes through
// `number`, which throws unless it is a Number, and keeps the leaf's own line.
void flatten(const CDeclaration::Value& value, const QString& what,
             std::vector<CHeader::Number>* out)
{
    if (value.kind == CDeclaration::Value::Kind::List) {
        for (const CDeclaration::Value& item : value.items)
            flatten(item, what, out);
        return;
    }
    out->push_back({CHeader::number(value, what), value.line});
}

// Zeros up to `size` values, as C fills an initialiser shorter than its
// array; more values than that are refused.
void fill(std::vector<CHeader::Number>* out, size_t from, qint64 size, int line,
          const QString& what)
{
    // Counts only the values appended since `from`, that is, those of the one list being filled.
    const qint64 count = qint64(out->size() - from);
    // A negative size means the size is unknown or was not believed, so nothing is padded. An
    // exact count needs no work.
    if (size < 0 || count == size)
        return;
    // Checked before the count and before `resize`, so a huge declared size throws instead of
    // allocating. For example, `from` 0 and size 1 << 20 throw here.
    if (qint64(from) + size > CHeader::LargestArray)
        throw CHeaderError {tr("line %1: %2 would hold more than the %3 values of any font")
                                .arg(line)
                                .arg(what)
                                .arg(CHeader::LargestArray)};
    if (count > size)
        throw CHeaderError {tr("line %1: %2 holds %3 values, more than its size of %4")
                                .arg(line)
                                .arg(what)
                                .arg(count)
                                .arg(size)};
    // For a row {0} of font[96][5], the count is 1 and the size is 5, so four zeros are appended,
    // each tagged with the row's line.
    out->resize(from + size_t(size), CHeader::Number {0, line});
}

} // namespace

CHeader CHeader::parse(const QByteArray& text)
{
    CHeader header;
    header.all = CDeclarationParser::parse(CTokenizer::tokenize(text));
    // A repeated name overwrites its earlier index, so the last definition wins.
    for (size_t i = 0; i < header.all.size(); ++i)
        header.last.insert(header.all[i].name, i);
    return header;
}

const CDeclaration* CHeader::find(const QByteArray& name) const
{
    const auto found = last.constFind(name);
    // Points into `all`, so the pointer stays valid only while this header lives unchanged.
    return found == last.cend() ? nullptr : &all[*found];
}

std::vector<CHeader::Number> CHeader::numbers(const CDeclaration& array, const QString& what)
{
    std::vector<Number> out;
    const CDeclaration::Value& value = array.value;
    const std::vector<qint64>& sizes = array.dimensions;
    // font[96][5] = { { 0 }, ... }: each inner list is filled to its size.
    const qint64 inner = sizes.size() == 2 ? sizes[1] : -1;
    // Rows are padded only for exactly two dimensions with a positive inner size.
    if (inner > 0 && value.kind == CDeclaration::Value::Kind::List) {
        for (const CDeclaration::Value& item : value.items) {
            const size_t from = out.size();
            flatten(item, what, &out);
            // A bare number at the top level adds one value unpadded, so only braced rows are
            // filled to the inner size.
            if (item.kind == CDeclaration::Value::Kind::List)
                fill(&out, from, inner, item.line, what);
        }
    } else {
        flatten(value, what, &out);
    }
    // A size given in full fills the rest; hostile sizes are not believed.
    qint64 total = sizes.empty() ? -1 : 1;
    for (const qint64 size : sizes) {
        // Once any size is negative, the product overflows or the total passes LargestArray, the
        // total stays -1 for every later dimension. For example, [96][5] gives 480, and [][5]
        // gives -1.
        if (size < 0 || total < 0 || __builtin_mul_overflow(total, size, &total) ||
            total > LargestArray)
            total = -1;
    }
    // Pads the whole array from 0 to the total, and throws if the flattened values outnumber it.
    if (total >= 0 && array.isArray)
        fill(&out, 0, total, value.line, what);
    return out;
}

qint64 CHeader::number(const CDeclaration::Value& value, const QString& what)
{
    if (value.kind == CDeclaration::Value::Kind::Number)
        return value.number;
    // A list has no single text to quote, so the message shows "{" for it.
    const QString text = value.kind == CDeclaration::Value::Kind::List
        ? QStringLiteral("{")
        : shown(value.text);
    throw CHeaderError {tr("line %1: expected a whole number for %2, found '%3'")
                            .arg(value.line)
                            .arg(what, text)};
}

std::vector<const CDeclaration::Value*>
CHeader::fields(const CDeclaration& record, const std::vector<QByteArray>& names,
                const QString& type)
{
    const CDeclaration::Value& value = record.value;
    if (value.kind != CDeclaration::Value::Kind::List)
        throw CHeaderError {tr("line %1: %2 is a %3 without { ... } around its fields")
                                .arg(value.line)
                                .arg(shown(record.name), type)};
    QStringList list;
    for (const QByteArray& name : names)
        list << QString::fromLatin1(name);
    const QString expected = list.join(QStringLiteral(", "));
    std::vector<const CDeclaration::Value*> result(names.size(), nullptr);
    // The positional cursor continues after the last placed item. With names {a, b, c}, the items
    // {.b = 1, 2} fill b and then c.
    size_t next = 0;
    for (const CDeclaration::Value& item : value.items) {
        size_t at = next;
        if (!item.field.isEmpty()) {
            at = 0;
            while (at < names.size() && names[at] != item.field)
                ++at;
            if (at == names.size())
                throw CHeaderError {tr("line %1: a %2 has no field .%3; its fields are %4")
                                        .arg(item.line)
                                        .arg(type, shown(item.field), expected)};
        }
        if (at >= names.size())
            throw CHeaderError {tr("line %1: %2 holds more than the %3 fields of a %4 (%5)")
                                    .arg(item.line)
                                    .arg(shown(record.name))
                                    .arg(names.size())
                                    .arg(type, expected)};
        // A field given twice keeps its later item without an error.
        result[at] = &item;
        next = at + 1;
    }
    // Reports the first missing field in the order of `names`, at the line of the record's opening
    // brace.
    for (size_t i = 0; i < names.size(); ++i) {
        if (!result[i])
            throw CHeaderError {tr("line %1: %2 lacks the field %3 of a %4 (%5)")
                                    .arg(value.line)
                                    .arg(shown(record.name), QString::fromLatin1(names[i]), type,
                                         expected)};
    }
    return result;
}

qint64 CHeader::number(const CDeclaration::Value& value, const QString& what, qint64 lowest,
                       qint64 highest)
{
    const qint64 result = number(value, what);
    // Both bounds are inclusive.
    if (result < lowest || result > highest)
        throw CHeaderError {tr("line %1: %2 is %3, beyond the %4 to %5 of its type")
                                .arg(value.line)
                                .arg(what)
                                .arg(result)
                                .arg(lowest)
                                .arg(highest)};
    return result;
}

const CDeclaration& CHeader::array(const CDeclaration& record, const CDeclaration::Value& field,
                                   const QString& what) const
{
    if (field.kind != CDeclaration::Value::Kind::Name)
        throw CHeaderError {tr("line %1: expected the name of the %2 array of %3, found '%4'")
                                .arg(field.line)
                                .arg(what, shown(record.name),
                                     field.kind == CDeclaration::Value::Kind::List
                                         ? QStringLiteral("{")
                                         : shown(field.text))};
    const CDeclaration* found = find(field.text);
    // A name that is defined only as a scalar is refused like an unknown one. `find` checks the
    // last definition of that name.
    if (!found || !found->isArray)
        throw CHeaderError {tr("line %1: %2 names %3 as its %4, which the file does not define "
                               "as an array")
                                .arg(field.line)
                                .arg(shown(record.name), shown(field.text), what)};
    return *found;
}
