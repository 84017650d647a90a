/*
 * Font "5x7" for GFX display drivers: GFX header, 59 glyphs, codes 32-90, 668 bytes of flash.
 * The cursor's row is the bottom row of a letter standing on the baseline; descenders lie below it.
 * Written by Pixaro 0.1.0; include it in one source file of the program.
 */
#ifndef PIXARO_FONT5X7_GFX_H
#define PIXARO_FONT5X7_GFX_H

#include <stdint.h>
#ifdef __AVR__
#include <avr/pgmspace.h>
#elif !defined(PROGMEM)
#define PROGMEM
#endif

#ifndef _GFXFONT_H_
#define _GFXFONT_H_
/* The same records as the driver's own gfxfont.h. */
typedef struct {
    uint16_t bitmapOffset; /* first byte of the glyph's bits */
    uint8_t width, height; /* ink box in pixels */
    uint8_t xAdvance;      /* cursor step to the next glyph */
    int8_t xOffset, yOffset; /* ink box's top-left from the cursor */
} GFXglyph;

typedef struct {
    uint8_t *bitmap;
    GFXglyph *glyph;
    uint16_t first, last; /* character codes */
    uint8_t yAdvance;     /* line step */
} GFXfont;
#endif

const uint8_t Font5x7Bitmaps[] PROGMEM = {
    /* 0x21 '!' */
    0xFA,
    /* 0x22 '"' */
    0xB6, 0x80,
    /* 0x23 '#' */
    0x52, 0xBE, 0xAF, 0xA9, 0x40,
    /* 0x24 '$' */
    0x23, 0xE8, 0xE2, 0xF8, 0x80,
    /* 0x25 '%' */
    0xC6, 0x44, 0x44, 0x4C, 0x60,
    /* 0x26 '&' */
    0x64, 0xA8, 0x8A, 0xC9, 0xA0,
    /* 0x27 */
    0x58,
    /* 0x28 '(' */
    0x2A, 0x48, 0x88,
    /* 0x29 ')' */
    0x88, 0x92, 0xA0,
    /* 0x2A '*' */
    0x25, 0x5D, 0x52, 0x00,
    /* 0x2B '+' */
    0x21, 0x3E, 0x42, 0x00,
    /* 0x2C ',' */
    0xD8,
    /* 0x2D '-' */
    0xF8,
    /* 0x2E '.' */
    0xF0,
    /* 0x2F '/' */
    0x08, 0x44, 0x44, 0x42, 0x00,
    /* 0x30 '0' */
    0x74, 0x67, 0x5C, 0xC5, 0xC0,
    /* 0x31 '1' */
    0x59, 0x24, 0xB8,
    /* 0x32 '2' */
    0x74, 0x42, 0x22, 0x23, 0xE0,
    /* 0x33 '3' */
    0xF8, 0x88, 0x20, 0xC5, 0xC0,
    /* 0x34 '4' */
    0x11, 0x95, 0x2F, 0x88, 0x40,
    /* 0x35 '5' */
    0xFC, 0x3C, 0x10, 0xC5, 0xC0,
    /* 0x36 '6' */
    0x32, 0x21, 0xE8, 0xC5, 0xC0,
    /* 0x37 '7' */
    0xF8, 0x44, 0x44, 0x21, 0x00,
    /* 0x38 '8' */
    0x74, 0x62, 0xE8, 0xC5, 0xC0,
    /* 0x39 '9' */
    0x74, 0x62, 0xF0, 0x89, 0x80,
    /* 0x3A ':' */
    0xF3, 0xC0,
    /* 0x3B ';' */
    0xF3, 0x60,
    /* 0x3C '<' */
    0x12, 0x48, 0x42, 0x10,
    /* 0x3D '=' */
    0xF8, 0x3E,
    /* 0x3E '>' */
    0x84, 0x21, 0x24, 0x80,
    /* 0x3F '?' */
    0x74, 0x42, 0x22, 0x00, 0x80,
    /* 0x40 '@' */
    0x74, 0x42, 0xDA, 0xD5, 0xC0,
    /* 0x41 'A' */
    0x74, 0x63, 0xF8, 0xC6, 0x20,
    /* 0x42 'B' */
    0xF4, 0x63, 0xE8, 0xC7, 0xC0,
    /* 0x43 'C' */
    0x74, 0x61, 0x08, 0x45, 0xC0,
    /* 0x44 'D' */
    0xE4, 0xA3, 0x18, 0xCB, 0x80,
    /* 0x45 'E' */
    0xFC, 0x21, 0xE8, 0x43, 0xE0,
    /* 0x46 'F' */
    0xFC, 0x21, 0xE8, 0x42, 0x00,
    /* 0x47 'G' */
    0x74, 0x61, 0x78, 0xC5, 0xE0,
    /* 0x48 'H' */
    0x8C, 0x63, 0xF8, 0xC6, 0x20,
    /* 0x49 'I' */
    0xE9, 0x24, 0xB8,
    /* 0x4A 'J' */
    0x38, 0x84, 0x21, 0x49, 0x80,
    /* 0x4B 'K' */
    0x8C, 0xA9, 0x8A, 0x4A, 0x20,
    /* 0x4C 'L' */
    0x84, 0x21, 0x08, 0x43, 0xE0,
    /* 0x4D 'M' */
    0x8E, 0xEB, 0x58, 0xC6, 0x20,
    /* 0x4E 'N' */
    0x8C, 0x73, 0x59, 0xC6, 0x20,
    /* 0x4F 'O' */
    0x74, 0x63, 0x18, 0xC5, 0xC0,
    /* 0x50 'P' */
    0xF4, 0x63, 0xE8, 0x42, 0x00,
    /* 0x51 'Q' */
    0x74, 0x63, 0x1A, 0xC9, 0xA0,
    /* 0x52 'R' */
    0xF4, 0x63, 0xEA, 0x4A, 0x20,
    /* 0x53 'S' */
    0x7C, 0x20, 0xE0, 0x87, 0xC0,
    /* 0x54 'T' */
    0xF9, 0x08, 0x42, 0x10, 0x80,
    /* 0x55 'U' */
    0x8C, 0x63, 0x18, 0xC5, 0xC0,
    /* 0x56 'V' */
    0x8C, 0x63, 0x18, 0xA8, 0x80,
    /* 0x57 'W' */
    0x8C, 0x63, 0x5A, 0xD5, 0x40,
    /* 0x58 'X' */
    0x8C, 0x54, 0x45, 0x46, 0x20,
    /* 0x59 'Y' */
    0x8C, 0x54, 0x42, 0x10, 0x80,
    /* 0x5A 'Z' */
    0xF8, 0x44, 0x44, 0x43, 0xE0
};

const GFXglyph Font5x7Glyphs[] PROGMEM = {
    /* offset, width, height, xAdvance, xOffset, yOffset */
    {     0,   0,   0,   6,    0,    0 }, /* 0x20 */
    {     0,   1,   7,   6,    2,   -6 }, /* 0x21 '!' */
    {     1,   3,   3,   6,    1,   -6 }, /* 0x22 '"' */
    {     3,   5,   7,   6,    0,   -6 }, /* 0x23 '#' */
    {     8,   5,   7,   6,    0,   -6 }, /* 0x24 '$' */
    {    13,   5,   7,   6,    0,   -6 }, /* 0x25 '%' */
    {    18,   5,   7,   6,    0,   -6 }, /* 0x26 '&' */
    {    23,   2,   3,   6,    1,   -6 }, /* 0x27 */
    {    24,   3,   7,   6,    1,   -6 }, /* 0x28 '(' */
    {    27,   3,   7,   6,    1,   -6 }, /* 0x29 ')' */
    {    30,   5,   5,   6,    0,   -5 }, /* 0x2A '*' */
    {    34,   5,   5,   6,    0,   -5 }, /* 0x2B '+' */
    {    38,   2,   3,   6,    1,   -1 }, /* 0x2C ',' */
    {    39,   5,   1,   6,    0,   -3 }, /* 0x2D '-' */
    {    40,   2,   2,   6,    1,   -1 }, /* 0x2E '.' */
    {    41,   5,   7,   6,    0,   -6 }, /* 0x2F '/' */
    {    46,   5,   7,   6,    0,   -6 }, /* 0x30 '0' */
    {    51,   3,   7,   6,    1,   -6 }, /* 0x31 '1' */
    {    54,   5,   7,   6,    0,   -6 }, /* 0x32 '2' */
    {    59,   5,   7,   6,    0,   -6 }, /* 0x33 '3' */
    {    64,   5,   7,   6,    0,   -6 }, /* 0x34 '4' */
    {    69,   5,   7,   6,    0,   -6 }, /* 0x35 '5' */
    {    74,   5,   7,   6,    0,   -6 }, /* 0x36 '6' */
    {    79,   5,   7,   6,    0,   -6 }, /* 0x37 '7' */
    {    84,   5,   7,   6,    0,   -6 }, /* 0x38 '8' */
    {    89,   5,   7,   6,    0,   -6 }, /* 0x39 '9' */
    {    94,   2,   5,   6,    1,   -4 }, /* 0x3A ':' */
    {    96,   2,   6,   6,    1,   -4 }, /* 0x3B ';' */
    {    98,   4,   7,   6,    0,   -6 }, /* 0x3C '<' */
    {   102,   5,   3,   6,    0,   -4 }, /* 0x3D '=' */
    {   104,   4,   7,   6,    1,   -6 }, /* 0x3E '>' */
    {   108,   5,   7,   6,    0,   -6 }, /* 0x3F '?' */
    {   113,   5,   7,   6,    0,   -6 }, /* 0x40 '@' */
    {   118,   5,   7,   6,    0,   -6 }, /* 0x41 'A' */
    {   123,   5,   7,   6,    0,   -6 }, /* 0x42 'B' */
    {   128,   5,   7,   6,    0,   -6 }, /* 0x43 'C' */
    {   133,   5,   7,   6,    0,   -6 }, /* 0x44 'D' */
    {   138,   5,   7,   6,    0,   -6 }, /* 0x45 'E' */
    {   143,   5,   7,   6,    0,   -6 }, /* 0x46 'F' */
    {   148,   5,   7,   6,    0,   -6 }, /* 0x47 'G' */
    {   153,   5,   7,   6,    0,   -6 }, /* 0x48 'H' */
    {   158,   3,   7,   6,    1,   -6 }, /* 0x49 'I' */
    {   161,   5,   7,   6,    0,   -6 }, /* 0x4A 'J' */
    {   166,   5,   7,   6,    0,   -6 }, /* 0x4B 'K' */
    {   171,   5,   7,   6,    0,   -6 }, /* 0x4C 'L' */
    {   176,   5,   7,   6,    0,   -6 }, /* 0x4D 'M' */
    {   181,   5,   7,   6,    0,   -6 }, /* 0x4E 'N' */
    {   186,   5,   7,   6,    0,   -6 }, /* 0x4F 'O' */
    {   191,   5,   7,   6,    0,   -6 }, /* 0x50 'P' */
    {   196,   5,   7,   6,    0,   -6 }, /* 0x51 'Q' */
    {   201,   5,   7,   6,    0,   -6 }, /* 0x52 'R' */
    {   206,   5,   7,   6,    0,   -6 }, /* 0x53 'S' */
    {   211,   5,   7,   6,    0,   -6 }, /* 0x54 'T' */
    {   216,   5,   7,   6,    0,   -6 }, /* 0x55 'U' */
    {   221,   5,   7,   6,    0,   -6 }, /* 0x56 'V' */
    {   226,   5,   7,   6,    0,   -6 }, /* 0x57 'W' */
    {   231,   5,   7,   6,    0,   -6 }, /* 0x58 'X' */
    {   236,   5,   7,   6,    0,   -6 }, /* 0x59 'Y' */
    {   241,   5,   7,   6,    0,   -6 }  /* 0x5A 'Z' */
};

const GFXfont Font5x7 PROGMEM = {
    (uint8_t *)Font5x7Bitmaps, (GFXglyph *)Font5x7Glyphs, 0x20, 0x5A, 9
};

#endif /* PIXARO_FONT5X7_GFX_H */
