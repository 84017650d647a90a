/* Reads every glyph of an exported pages font from flash the way a display
 * driver does and prints it on simavr's console: a line "F height baseline"
 * then for each code a line "C code advance" and the glyph's rows as the
 * display would show them, '#' and '.', advance (width + spacing) columns
 * wide. Built with -DFONT_HEADER="file" -DFONT=name. */
#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <avr/sleep.h>
#include <stdint.h>

#include <avr/avr_mcu_section.h>

AVR_MCU(F_CPU, "atmega328p");
AVR_MCU_SIMAVR_CONSOLE(&GPIOR0);

#include FONT_HEADER

static void put(char c)
{
    GPIOR0 = (uint8_t)c;
}

static void putNumber(uint16_t n)
{
    char digits[5];
    uint8_t count = 0;
    do {
        digits[count++] = (char)('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0)
        put(digits[--count]);
}

static void endLine(void)
{
    put('\r');
}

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
        putNumber((uint16_t)(first + index));
        put(' ');
        putNumber((uint16_t)(width + spacing));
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

    cli();
    sleep_enable();
    sleep_cpu();
    return 0;
}
