#ifdef __cplusplus
extern "C" {
#endif
const uint8_t TinyBitmaps[] __attribute__((aligned(1))) PROGMEM = {0xe8,0x20,0x93,0x80};
const GFXglyph TinyGlyphs[] PROGMEM = { 0,0,0,3,0,1, 0,1,5,3,1,-4, 1,3,6,3,-1,-3 };
const GFXfont Tiny PROGMEM = { .bitmap = (uint8_t *)TinyBitmaps, .glyph = (GFXglyph *)TinyGlyphs,
  .first = 0x20, .last = 0x22, .yAdvance = 7 };
#ifdef __cplusplus
}
#endif
