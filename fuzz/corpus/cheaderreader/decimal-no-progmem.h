/* Three glyphs in decimal, static, without PROGMEM, with trailing commas in every list. */
static const unsigned char TinyBitmaps[] = { 232, 32, 147, 128, };
static const GFXglyph TinyGlyphs[] = { { 0, 0, 0, 3, 0, 1, }, { 0, 1, 5, 3, 1, -4, },
  { 1, 3, 6, 3, -1, -3, }, };
static const GFXfont Tiny = { (uint8_t *) TinyBitmaps, (GFXglyph *) TinyGlyphs, 32, 34, 7, };
