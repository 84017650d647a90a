/*
 * Seed input: a GFX header of three glyphs for codes 0x20 to 0x22 whose font record lacks its
 * closing semicolon.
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
  0x20, 0x22, 7 }
