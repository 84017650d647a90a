#pragma once

#include "model/Glyph.h"

#include <QString>

// Every pixel of the glyph as '#' (ink) and '.', one line per row: failures
// then show the glyph itself.
inline QString picture(const Glyph& glyph)
{
    QString text;
    for (int y = 0; y < glyph.size.height(); ++y) {
        for (int x = 0; x < glyph.size.width(); ++x)
            text += glyph.isBitSet(x, y) ? QLatin1Char('#') : QLatin1Char('.');
        text += QLatin1Char('\n');
    }
    return text;
}
