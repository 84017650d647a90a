/* Four glyphs spanning codes 0xFE to 0x101, so two lie past 255. */
const uint8_t BigBitmaps[] = { 0xF0 };
const GFXglyph BigGlyphs[] = { { 0, 2, 2, 3, 0, -1 }, { 0, 0, 0, 3, 0, 1 },
  { 0, 2, 2, 3, 0, -1 }, { 0, 2, 2, 3, 0, -1 } };
const GFXfont Big = { (uint8_t *)BigBitmaps, (GFXglyph *)BigGlyphs, 0xFE, 0x101, 4 };
