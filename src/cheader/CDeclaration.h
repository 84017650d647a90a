#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// One variable a C header defines with an initialiser, as the font readers
// need it: its type's words, its name, whether it is an array, and the
// initialiser as a tree of values.
struct CDeclaration
{
    struct Value
    {
        enum class Kind {
            Number, // a whole number, worked out from its expression
            Name, // another variable: Foo, &Foo[0], (uint8_t *)Foo
            List, // { ... }
            Other // anything else, kept as text for messages
        };
        Kind kind = Kind::Other;
        int line = 0;
        qint64 number = 0;
        // Name: the variable named; Other: the expression as written.
        QByteArray text;
        // Name: the element it points at (&Foo[4] is 4).
        qint64 index = 0;
        // A designated item's field (.first = 32), or empty.
        QByteArray field;
        std::vector<Value> items;
    };

    // The type's words without qualifiers and attributes: "uint8_t",
    // "unsigned char", "GFXfont".
    QByteArray type;
    QByteArray name;
    int line = 0;
    bool isArray = false;
    // Each array dimension as written, -1 when it is left open or not a number.
    std::vector<qint64> dimensions;
    Value value;
};
