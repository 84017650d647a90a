#pragma once

#include "cheader/CTableLayout.h"

#include <QString>

#include <optional>

// What to open of a C header that holds several things: a GFX or pages font
// by its name (empty: the only one), or a table of numbers in a layout.
struct CHeaderChoice
{
    QString font;
    std::optional<CTableLayout> table;
};
