#pragma once

#include <QString>

// Why a C header cannot be read: thrown by its tokenizer and readers and
// caught where the header is read, never beyond. The reason is one clause
// that names the line ("line 12: expected '}' after the glyph table").
struct CHeaderError
{
    QString reason;
};
