/* Adafruit GFX's drawChar, as the text firmwares draw with it: the glyph's
 * bits read from flash as one stream from bitmapOffset, most significant bit
 * first, and pixel (xx, yy) set at (x + xOffset + xx, y + yOffset + yy)
 * through the including firmware's drawPixel, which drops what falls beyond
 * its buffer. Include it after the font header and drawPixel. */
static void drawChar(const GFXfont *font, int16_t x, int16_t y, uint8_t c)
{
    const GFXglyph *glyph =
        (const GFXglyph *)pgm_read_word(&font->glyph) + (c - pgm_read_word(&font->first));
    const uint8_t *bitmap = (const uint8_t *)pgm_read_word(&font->bitmap);
    uint16_t bo = pgm_read_word(&glyph->bitmapOffset);
    const uint8_t w = pgm_read_byte(&glyph->width), h = pgm_read_byte(&glyph->height);
    const int8_t xo = (int8_t)pgm_read_byte(&glyph->xOffset);
    const int8_t yo = (int8_t)pgm_read_byte(&glyph->yOffset);
    uint8_t xx, yy, bits = 0, bit = 0;
    for (yy = 0; yy < h; yy++) {
        for (xx = 0; xx < w; xx++) {
            if (!(bit++ & 7))
                bits = pgm_read_byte(&bitmap[bo++]);
            if (bits & 0x80)
                drawPixel((int16_t)(x + xo + xx), (int16_t)(y + yo + yy));
            bits <<= 1;
        }
    }
}
