#pragma once

#include <QString>

// What an export writes besides the glyphs' pixels. A negative or zero value
// asks for the default given beside it.
struct ExportOptions
{
    // The codes written. First: 32 (the space). Last: the highest code with ink.
    int firstCode = -1;
    int lastCode = -1;
    // Blank columns after every glyph. One, because Pixaro's glyph cells are
    // as wide as their ink, and text would touch without a gap.
    int letterSpacing = 1;
    // Rows from one text line to the next (GFX yAdvance): 0 gives the font's
    // own, or when it has none the tallest glyph's height plus one.
    int lineAdvance = 0;
    // Stem of the C names; empty: derived from the font's name.
    QString identifier;
    // The program memory the font may take, in bytes (the microcontroller's
    // flash); 0: no limit. A C header beyond it, or with an array larger than
    // avr-gcc accepts, is written with warnings, or refused when
    // refuseBeyondFlash is set (see FlashBudget).
    qint64 flashLimit = 0;
    bool refuseBeyondFlash = false;
};
