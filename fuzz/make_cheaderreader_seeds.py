#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_cheaderreader into corpus/cheaderreader/.

Small C headers: GFX fonts as the common converter, web editors and people
write them (PROGMEM or not, hex or decimal, casts, designated fields,
records without braces, extern "C" blocks, several fonts), pages fonts,
plain tables of fixed-cell fonts, and the damaged shapes the reader must
refuse. pixaro-5x7-gfx.h and pixaro-5x7-pages.h are Pixaro's own exports
of its default font (pixaro-convert 5x7.pxro X.h --format gfx|pages
--range 32-90) and are not written by this script. Run again after
changing it; the fuzz run itself only reads the files.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "cheaderreader")

TINY = """#pragma once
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
"""

WIDE = """
const uint8_t WideBitmaps[] PROGMEM = { 0xFF, 0xF0 };
const GFXglyph WideGlyphs[] PROGMEM = { { 0, 6, 2, 7, 0, -1 } };
const GFXfont Wide PROGMEM = { (uint8_t *)WideBitmaps, (GFXglyph *)WideGlyphs, 0x41, 0x41, 4 };
"""


def table5x7():
    rows = ["  0x00, 0x00, 0x00, 0x00, 0x00,"] * 96
    rows[1] = "  0x00, 0x00, 0x5F, 0x00, 0x00, // !"
    rows[33] = "  0x7E, 0x11, 0x11, 0x11, 0x7E, // A"
    return "static const unsigned char font5x7[] PROGMEM = {\n" + "\n".join(rows) + "\n};\n"


def table8x8():
    rows = ["  { 0 },"] * 128
    rows[65] = "  { 0x0C, 0x1E, 0x33, 0x33, 0x3F, 0x33, 0x33, 0x00 },"
    return "const char font8x8_basic[128][8] = {\n" + "\n".join(rows) + "\n};\n"


def seeds():
    yield "converted.h", TINY
    yield "two-fonts.h", TINY + WIDE
    yield "hyphen-names.h", "/**\n * Editor Settings: {\"canvas\":{\"width\":3}}\n */\n" + TINY.replace("Tiny", "tiny-font")
    yield "decimal-no-progmem.h", (
        "static const unsigned char TinyBitmaps[] = { 232, 32, 147, 128, };\n"
        "static const GFXglyph TinyGlyphs[] = { { 0, 0, 0, 3, 0, 1, }, { 0, 1, 5, 3, 1, -4, },\n"
        "  { 1, 3, 6, 3, -1, -3, }, };\n"
        "static const GFXfont Tiny = { (uint8_t *) TinyBitmaps, (GFXglyph *) TinyGlyphs, 32, 34, 7, };\n")
    yield "designated-flat-extern.h", (
        "#ifdef __cplusplus\r\nextern \"C\" {\r\n#endif\r\n"
        "const uint8_t TinyBitmaps[] __attribute__((aligned(1))) PROGMEM = {0xe8,0x20,0x93,0x80};\r\n"
        "const GFXglyph TinyGlyphs[] PROGMEM = { 0,0,0,3,0,1, 0,1,5,3,1,-4, 1,3,6,3,-1,-3 };\r\n"
        "const GFXfont Tiny PROGMEM = { .bitmap = (uint8_t *)TinyBitmaps, .glyph = (GFXglyph *)TinyGlyphs,\r\n"
        "  .first = 0x20, .last = 0x22, .yAdvance = 7 };\r\n"
        "#ifdef __cplusplus\r\n}\r\n#endif\r\n")
    yield "expressions-typedefs.h", (
        "\xef\xbb\xbf#define GLYPH(o, w) \\\n  { o, w }\n"
        "typedef struct { uint16_t bitmapOffset; uint8_t width, height, xAdvance; int8_t xOffset, yOffset; } GFXglyph;\n"
        "static inline int unused(int x) { int y = x * 2; return y; }\n"
        "PROGMEM const uint8_t TinyBitmaps[4] = { 0b11101000, B00100000, 0x80 | 0x13, 0200 };\n"
        "GFXglyph const TinyGlyphs[] PROGMEM = {{0,0,0,3,0,1},{0,1,5,3,1,-(2*2)},{1,3,6,3,~0,-3}};\n"
        "GFXfont const Tiny PROGMEM = { (uint8_t*)&TinyBitmaps[0], (GFXglyph*)&TinyGlyphs[0], ' ', '\"', 7 };\n")
    yield "beyond-255.h", (
        "const uint8_t BigBitmaps[] = { 0xF0 };\n"
        "const GFXglyph BigGlyphs[] = { { 0, 2, 2, 3, 0, -1 }, { 0, 0, 0, 3, 0, 1 },\n"
        "  { 0, 2, 2, 3, 0, -1 }, { 0, 2, 2, 3, 0, -1 } };\n"
        "const GFXfont Big = { (uint8_t *)BigBitmaps, (GFXglyph *)BigGlyphs, 0xFE, 0x101, 4 };\n")
    yield "pages.h", (
        "const uint8_t D[] = { 0x7E, 0x11, 0x11, 0x11, 0x7E, 0x5F };\n"
        "const uint8_t W[] = { 5, 1 };\nconst uint16_t O[] = { 0, 5 };\n"
        "const PagesFont P = { D, W, O, 2, 65, 5, 7, 7, 1 };\n")
    yield "table-5x7.c", table5x7()
    yield "table-8x8.h", table8x8()
    yield "table-16bit.h", "const uint16_t words[] = { 0x8001, 0x7FFE, 0xFFFF, 0x0000 };\n"
    yield "table-with-header.h", "const uint8_t padded[] = { 9, 8, 0xFC, 0xC6, 0xC6, 0xFC, 0xC6, 0xC6, 0xFC, 0, 0, 0xAA };\n"
    yield "two-tables.h", "const uint8_t a[] = { 1, 2, 3 }, b[5] = { 4 };\nconst int c[] = { -1, 300, 70000 };\n"
    # Damaged and hostile shapes.
    yield "cut-in-bitmap.h", TINY[:TINY.index("0x20,") + 5]
    yield "cut-after-font.h", TINY[:TINY.index("7 }") + 3]
    yield "unclosed-table.h", TINY.replace("} }; // 0x22", "}; // 0x22")
    yield "five-numbers.h", TINY.replace("1,   5,   3,    1,   -4 }", "1,   5,   3,    1 }")
    yield "beyond-bitmap.h", TINY.replace("{     1,   3,   6", "{     2,   3,   6")
    yield "wrong-count.h", TINY.replace("0x20, 0x22, 7", "0x20, 0x23, 7")
    yield "reversed.h", TINY.replace("0x20, 0x22, 7", "0x22, 0x20, 7")
    yield "missing-bitmap.h", TINY.replace("(uint8_t  *)TinyBitmaps", "(uint8_t  *)NoBitmaps")
    yield "huge-values.h", TINY.replace("0x93", "0x7FFFFFFFFFFFFFFF").replace("-4 }", "-200 }")
    yield "unclosed-comment.h", "/* Tiny\n" + TINY
    yield "unclosed-string.h", "const char *s = \"never ends\nconst uint8_t t[] = { 1 };\n"
    yield "deep.h", "const uint8_t deep[] = " + "{" * 40 + "1" + "}" * 40 + ";"
    yield "huge-size.h", "const uint8_t t[100000000] = { 1 };\nconst uint8_t u[][65535] = { {1}, {2}, {3}, {4}, {5} };\n"
    yield "pages-beyond.h", "const uint8_t D[] = { 1, 2 };\nconst PagesFont P = { D, 0, 0, 300, 250, 255, 255, 0, 0 };\n"
    yield "large-glyph.h", (
        "const uint8_t B[] = { 0xFF };\n"
        "const GFXglyph G[] = { { 0, 255, 1, 255, -128, -128 }, { 0, 1, 255, 0, 127, 127 } };\n"
        "const GFXfont F = { (uint8_t *)B, (GFXglyph *)G, 0, 1, 255 };\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text in seeds():
        with open(os.path.join(OUT, name), "wb") as out:
            out.write(text.encode("latin-1"))


if __name__ == "__main__":
    main()
