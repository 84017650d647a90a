#pragma once

#include "cheader/CDeclaration.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

// A C header as the font readers see it: the variables it defines with an
// initialiser, found by name.
class CHeader
{
public:
    // Throws CHeaderError, naming the line, for text no C compiler would take
    // where it matters (a broken or cut-short initialiser).
    static CHeader parse(const QByteArray& text);

    const std::vector<CDeclaration>& declarations() const { return all; }
    // The last variable of that name (a later definition wins, as #ifdef
    // branches are both seen), or null.
    const CDeclaration* find(const QByteArray& name) const;

    struct Number
    {
        qint64 value = 0;
        int line = 0;
    };

    // Every number of an array's initialiser in order, braces inside it
    // flattened, and zeros where it is shorter than the size it declares
    // (font[96][5] = {{0}, ...}). Throws CHeaderError at the first item that
    // is no whole number, or when there are more than its size, naming the
    // line and `what` the array is ("the bitmap Foo").
    static std::vector<Number> numbers(const CDeclaration& array, const QString& what);

    // The value's number; throws CHeaderError naming the line and `what` it
    // is when it is none.
    static qint64 number(const CDeclaration::Value& value, const QString& what);
    // The same, and throws when the number lies beyond lowest to highest
    // (the range of the field's C type).
    static qint64 number(const CDeclaration::Value& value, const QString& what, qint64 lowest,
                         qint64 highest);

    // The array a record's field names (Foo, &Foo[0], (uint8_t *)Foo).
    // Throws CHeaderError naming the line when the field is no name or the
    // file defines no such array; `what` says what the array is for the
    // record ("bitmap").
    const CDeclaration& array(const CDeclaration& record, const CDeclaration::Value& field,
                              const QString& what) const;

    // The fields of a record variable (a GFXfont, a PagesFont) by their
    // names, given in order: positional or designated (.first = 32). Throws
    // CHeaderError naming the line when one is missing, unknown or extra;
    // `type` names the record in messages.
    static std::vector<const CDeclaration::Value*>
    fields(const CDeclaration& record, const std::vector<QByteArray>& names, const QString& type);

    // Declared sizes beyond this many values are not filled with zeros: no
    // font needs so many, and a hostile file must not make them.
    static constexpr qint64 LargestArray = 1 << 18;

private:
    std::vector<CDeclaration> all;
    // Each name's last definition in `all`.
    QHash<QByteArray, size_t> last;
};
