/* Seed input with a macro, a typedef of its own, an inline function and bytes written in binary,
   B-prefix, OR and octal. */
#define GLYPH(o, w) \
  { o, w }
typedef struct { uint16_t bitmapOffset; uint8_t width, height, xAdvance; int8_t xOffset, yOffset; } GFXglyph;
static inline int unused(int x) { int y = x * 2; return y; }
PROGMEM const uint8_t TinyBitmaps[4] = { 0b11101000, B00100000, 0x80 | 0x13, 0200 };
GFXglyph const TinyGlyphs[] PROGMEM = {{0,0,0,3,0,1},{0,1,5,3,1,-(2*2)},{1,3,6,3,~0,-3}};
GFXfont const Tiny PROGMEM = { (uint8_t*)&TinyBitmaps[0], (GFXglyph*)&TinyGlyphs[0], ' ', '"', 7 };
