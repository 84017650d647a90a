/* Draws lines of text with a GFX font the way Adafruit GFX does: a glyph's
 * pixel (xx, yy) goes to (cursor x + xOffset + xx, cursor y + yOffset + yy),
 * its bits read as one stream from bitmapOffset, most significant bit first;
 * the cursor steps by xAdvance, a new line starts yAdvance rows down at x 0,
 * and codes outside first to last are left out. The screen is drawn in
 * bands of 8 rows, as paged display drivers do: the text is drawn once per
 * band into a band-sized frame buffer, pixels outside it dropped, and the
 * band printed on simavr's console, one row of '#' and '.' a line, after a
 * line "S width height". Built with -DFONT_HEADER="file" -DFONT=name. */
#include <avr/pgmspace.h>
#include <stdint.h>

#include "console.h"

#include FONT_HEADER

#define WIDTH 232
#define BAND 8
/* Room left of the first glyph, for ink that hangs left of the pen. */
#define LEFT 4

static const char *const lines[] = {
    "Hamburgefonstiv jf",
    "@Wq! {gjpqy} /|\\",
    "AVATAR ff fi T,.",
};
#define LINE_COUNT (sizeof lines / sizeof lines[0])

static uint8_t band[BAND][WIDTH / 8];
static int16_t bandTop;

static void drawPixel(int16_t x, int16_t y)
{
    if (x < 0 || x >= WIDTH || y < bandTop || y >= bandTop + BAND)
        return;
    band[y - bandTop][x >> 3] |= (uint8_t)(0x80 >> (x & 7));
}

#include "gfxdraw.h"

static void drawText(const GFXfont *font)
{
    const uint16_t first = pgm_read_word(&font->first);
    const uint16_t last = pgm_read_word(&font->last);
    const uint8_t yAdvance = pgm_read_byte(&font->yAdvance);
    int16_t cursorY = yAdvance;
    uint8_t i;
    for (i = 0; i < LINE_COUNT; ++i, cursorY = (int16_t)(cursorY + yAdvance)) {
        int16_t cursorX = LEFT;
        const char *s;
        for (s = lines[i]; *s; ++s) {
            const uint8_t c = (uint8_t)*s;
            const GFXglyph *glyph;
            if (c < first || c > last)
                continue;
            glyph = (const GFXglyph *)pgm_read_word(&font->glyph) + (c - first);
            if (pgm_read_byte(&glyph->width) > 0 && pgm_read_byte(&glyph->height) > 0)
                drawChar(font, cursorX, cursorY, c);
            cursorX = (int16_t)(cursorX + pgm_read_byte(&glyph->xAdvance));
        }
    }
}

int main(void)
{
    const GFXfont *font = &FONT;
    /* The text's lines and the descenders of the last one. */
    const int16_t height = (int16_t)((LINE_COUNT + 1) * pgm_read_byte(&font->yAdvance));
    put('S');
    put(' ');
    putNumber(WIDTH);
    put(' ');
    putNumber(height);
    endLine();
    for (bandTop = 0; bandTop < height; bandTop = (int16_t)(bandTop + BAND)) {
        uint8_t row;
        uint16_t x;
        for (row = 0; row < BAND; ++row)
            for (x = 0; x < WIDTH / 8; ++x)
                band[row][x] = 0;
        drawText(font);
        for (row = 0; row < BAND && bandTop + row < height; ++row) {
            for (x = 0; x < WIDTH; ++x)
                put((band[row][x >> 3] & (0x80 >> (x & 7))) ? '#' : '.');
            endLine();
        }
    }
    stop();
    return 0;
}
