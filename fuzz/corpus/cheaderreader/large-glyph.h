/* Glyph fields at their byte limits: sizes 255, offsets -128 and 127. */
const uint8_t B[] = { 0xFF };
const GFXglyph G[] = { { 0, 255, 1, 255, -128, -128 }, { 0, 1, 255, 0, 127, 127 } };
const GFXfont F = { (uint8_t *)B, (GFXglyph *)G, 0, 1, 255 };
