/* Draws lines of text with an exported GFX font into the frame buffer of a
 * WIDTH x HEIGHT monochrome display the way Adafruit GFX does (drawChar
 * reads each glyph's bits from flash and sets the pixel at cursor x +
 * xOffset + xx, cursor y + yOffset + yy; write() steps the cursor by
 * xAdvance; a pixel beyond the display is dropped, and nothing wraps), then
 * prints the buffer on simavr's console: one line of '#' and '.' per row.
 * Built with -DFONT_HEADER="file" -DFONT=name -DLINES_HEADER="file", the
 * last defining WIDTH, HEIGHT and `lines`, an array of {text, x, y}. */
#include <avr/pgmspace.h>
#include <stdint.h>

#include "console.h"

#include FONT_HEADER

struct Line {
    const char *text;
    int16_t x, y;
};

#include LINES_HEADER

/* Eight rows to a byte, as an SSD1306's memory holds them. */
static uint8_t frame[WIDTH * ((HEIGHT + 7) / 8)];

static void drawPixel(int16_t x, int16_t y)
{
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT)
        return;
    frame[x + (y / 8) * WIDTH] |= (uint8_t)(1 << (y & 7));
}

static uint8_t isLit(int16_t x, int16_t y)
{
    return (frame[x + (y / 8) * WIDTH] >> (y & 7)) & 1;
}

#include "gfxdraw.h"

static int16_t write(const GFXfont *font, int16_t x, int16_t y, uint8_t c)
{
    if (c >= (uint8_t)pgm_read_word(&font->first) && c <= (uint8_t)pgm_read_word(&font->last)) {
        const GFXglyph *glyph = (const GFXglyph *)pgm_read_word(&font->glyph) +
            (c - (uint8_t)pgm_read_word(&font->first));
        if (pgm_read_byte(&glyph->width) > 0 && pgm_read_byte(&glyph->height) > 0)
            drawChar(font, x, y, c);
        x = (int16_t)(x + pgm_read_byte(&glyph->xAdvance));
    }
    return x;
}

int main(void)
{
    const GFXfont *font = &FONT;
    uint8_t i;
    int16_t x, y;
    for (i = 0; i < sizeof(lines) / sizeof(lines[0]); ++i) {
        const char *s;
        x = lines[i].x;
        for (s = lines[i].text; *s; ++s)
            x = write(font, x, lines[i].y, (uint8_t)*s);
    }
    for (y = 0; y < HEIGHT; ++y) {
        for (x = 0; x < WIDTH; ++x)
            put(isLit(x, y) ? '#' : '.');
        endLine();
    }
    stop();
    return 0;
}
