/* Reads every glyph of an exported pages font from flash the way a display
 * driver does and prints it on simavr's console: a line "F height baseline"
 * then for each code a line "C code advance" and the glyph's rows as the
 * display would show them, '#' and '.', advance (width + spacing) columns
 * wide. Built with -DFONT_HEADER="file" -DFONT=name. */
#include <avr/pgmspace.h>
#include <stdint.h>

#include "console.h"

#include FONT_HEADER

int main(void)
{
    const PagesFont *font = &FONT;
    const uint8_t *data = (const uint8_t *)pgm_read_word(&font->data);
    const uint8_t *widths = (const uint8_t *)pgm_read_word(&font->widths);
    const uint16_t *offsets = (const uint16_t *)pgm_read_word(&font->offsets);
    const uint16_t count = pgm_read_word(&font->count);
    const uint8_t first = pgm_read_byte(&font->first);
    const uint8_t fontWidth = pgm_read_byte(&font->width);
    const uint8_t height = pgm_read_byte(&font->height);
    const uint8_t spacing = pgm_read_byte(&font->spacing);
    const uint8_t pages = (uint8_t)((height + 7) / 8);
    uint16_t index;

    put('F');
    put(' ');
    putNumber(height);
    put(' ');
    putNumber(pgm_read_byte(&font->baseline));
    endLine();

    for (index = 0; index < count; ++index) {
        const uint8_t width = widths ? pgm_read_byte(&widths[index]) : fontWidth;
        const uint16_t offset =
            offsets ? pgm_read_word(&offsets[index]) : (uint16_t)(index * fontWidth * pages);
        uint8_t row;
        put('C');
        put(' ');
        putNumber((int16_t)(first + index));
        put(' ');
        putNumber((int16_t)(width + spacing));
        endLine();
        for (row = 0; row < height; ++row) {
            uint16_t x;
            for (x = 0; x < (uint16_t)(width + spacing); ++x) {
                char pixel = '.';
                if (x < width) {
                    const uint8_t column =
                        pgm_read_byte(&data[offset + (uint16_t)(row / 8) * width + x]);
                    if (column & (1 << (row % 8)))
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
