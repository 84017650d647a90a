/* The display driver's own definition of the GFX records, as its gfxfont.h
 * has it: exported headers must compile beside it. */
#include <stdint.h>
#include <avr/pgmspace.h>
#ifndef _GFXFONT_H_
#define _GFXFONT_H_
typedef struct {
  uint16_t bitmapOffset;
  uint8_t width;
  uint8_t height;
  uint8_t xAdvance;
  int8_t xOffset;
  int8_t yOffset;
} GFXglyph;
typedef struct {
  uint8_t *bitmap;
  GFXglyph *glyph;
  uint16_t first;
  uint16_t last;
  uint8_t yAdvance;
} GFXfont;
#endif
