/* Reads every glyph of an exported GFX font from flash the way a display
 * driver does and prints it on simavr's console: a line "F top bottom
 * yAdvance" with the rows (from the baseline) that any glyph reaches, then
 * for each code a line "C code xAdvance left" and the glyph drawn at a cursor,
 * one row of '#' and '.' per line, from the leftmost column it inks (left, 0
 * or less) to its advance or its rightmost ink, whichever is farther.
 * Built with -DFONT_HEADER="file" -DFONT=name. */
#include <avr/pgmspace.h>
#include <stdint.h>

#include "console.h"

#include FONT_HEADER

int main(void)
{
    const GFXfont *font = &FONT;
    const uint8_t *bitmap = (const uint8_t *)pgm_read_word(&font->bitmap);
    const GFXglyph *glyphs = (const GFXglyph *)pgm_read_word(&font->glyph);
    const uint16_t first = pgm_read_word(&font->first);
    const uint16_t last = pgm_read_word(&font->last);
    int16_t top = 0, bottom = 0;
    uint16_t code;

    for (code = first; code <= last; ++code) {
        const GFXglyph *glyph = &glyphs[code - first];
        const uint8_t height = pgm_read_byte(&glyph->height);
        const int8_t yOffset = (int8_t)pgm_read_byte(&glyph->yOffset);
        if (height == 0)
            continue;
        if (yOffset < top)
            top = yOffset;
        if (yOffset + height > bottom)
            bottom = (int16_t)(yOffset + height);
    }
    put('F');
    put(' ');
    putNumber(top);
    put(' ');
    putNumber(bottom);
    put(' ');
    putNumber(pgm_read_byte(&font->yAdvance));
    endLine();

    for (code = first; code <= last; ++code) {
        const GFXglyph *glyph = &glyphs[code - first];
        const uint16_t offset = pgm_read_word(&glyph->bitmapOffset);
        const uint8_t width = pgm_read_byte(&glyph->width);
        const uint8_t height = pgm_read_byte(&glyph->height);
        const uint8_t xAdvance = pgm_read_byte(&glyph->xAdvance);
        const int8_t xOffset = (int8_t)pgm_read_byte(&glyph->xOffset);
        const int8_t yOffset = (int8_t)pgm_read_byte(&glyph->yOffset);
        /* The columns from the pen that the glyph steps over or inks. */
        const int16_t left = height > 0 && xOffset < 0 ? xOffset : 0;
        const int16_t right = height > 0 && xOffset + width > xAdvance
            ? (int16_t)(xOffset + width) : (int16_t)xAdvance;
        int16_t y;
        put('C');
        put(' ');
        putNumber((int16_t)code);
        put(' ');
        putNumber(xAdvance);
        put(' ');
        putNumber(left);
        endLine();
        for (y = top; y < bottom; ++y) {
            int16_t x;
            for (x = left; x < right; ++x) {
                const int16_t column = (int16_t)(x - xOffset);
                const int16_t row = (int16_t)(y - yOffset);
                char pixel = '.';
                if (column >= 0 && column < width && row >= 0 && row < height) {
                    const uint16_t bit = (uint16_t)(row * width + column);
                    const uint8_t bits = pgm_read_byte(&bitmap[offset + (bit >> 3)]);
                    if (bits & (0x80 >> (bit & 7)))
                        pixel = '#';
                }
                put(pixel);
            }
            endLine();
        }
    }

    stop();
    return 0;
}
