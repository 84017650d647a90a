/*
 * A sample header for the C header reader with two Adafruit GFX fonts. Tiny has three glyphs for
 * codes 0x20 to 0x22 and a line height of 7. Wide has one glyph, for code 0x41.
 */
#pragma once
#include <Adafruit_GFX.h>

const uint8_t TinyBitmaps[] PROGMEM = {
  0xE8, 0x20, 0x93, 0x80 };

const GFXglyph TinyGlyphs[] PROGMEM = {
  {     0,   0,   0,   3,    0,    1 },   // 0x20 ' '
  {     0,   1,   5,   3,    1,   -4 },   // 0x21 '!'
  {     1,   3,   6,   3,   -1,   -3 } }; // 0x22 '"'

const GFXfont Tiny PROGMEM = {
  (uint8_t  *)TinyBitmaps,
  (GFXglyph *)TinyGlyphs,
  0x20, 0x22, 7 };

// Approx. 47 bytes

const uint8_t WideBitmaps[] PROGMEM = { 0xFF, 0xF0 };
const GFXglyph WideGlyphs[] PROGMEM = { { 0, 6, 2, 7, 0, -1 } };
const GFXfont Wide PROGMEM = { (uint8_t *)WideBitmaps, (GFXglyph *)WideGlyphs, 0x41, 0x41, 4 };
