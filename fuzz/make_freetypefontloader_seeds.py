#!/usr/bin/python3
"""Writes the seed corpus of fuzz_freetypefontloader into corpus/freetypefontloader/.

A real font and small made-up ones, each whole and in the damaged shapes the
import must survive. Needs fontTools (Debian: python3-fonttools) and DejaVu
Sans (fonts-dejavu-core); the fuzz run itself only reads the files it writes.

dejavusans-latin1.ttf is DejaVu Sans cut down to the codes 0 to 255 with its
hinting kept, under the Bitstream Vera licence that DejaVu carries (see
corpus/LICENSE-DejaVu.txt; the font keeps its copyright and licence records).
The made-up fonts belong to this project.
"""
import io
import os
import struct

from fontTools import subset
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables import ttProgram

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "freetypefontloader")
DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def dejavu_latin1():
    options = subset.Options()
    options.hinting = True
    options.name_IDs = ["*"]  # keeps the copyright and licence texts
    options.name_languages = [0x409]
    options.notdef_outline = True
    options.layout_features = []
    options.drop_tables += ["GPOS", "GSUB", "GDEF", "kern", "FFTM"]
    font = TTFont(DEJAVU_SANS)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=range(256))
    subsetter.subset(font)
    return save(font)


def save(font):
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def draw_box(pen, x0, y0, x1, y1):
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()


# Outlines of the made-up fonts, in font units: name -> list of boxes.
SHAPES = {
    ".notdef": [(50, 0, 450, 700)],
    "bar": [(200, 0, 300, 700)],
    "box": [(50, 0, 450, 700), (150, 100, 350, 600)],
    "low": [(50, -200, 450, 100)],
}
# Codes 0 to 255 that the made-up fonts map; every other code is missing.
CMAP = {0x41: "box", 0x49: "bar", 0x5F: "low", 0xE9: "box"}


def tiny_truetype(units_per_em=1000, huge=False, hinted=True):
    names = list(SHAPES)
    builder = FontBuilder(units_per_em, isTTF=True)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap(CMAP)
    glyphs = {}
    for name, boxes in SHAPES.items():
        pen = TTGlyphPen(None)
        for box in boxes:
            if huge and name == "box":
                # Far beyond the em: a rendering thousands of pixels wide.
                box = tuple(v * 30 for v in box)
            draw_box(pen, *box)
        glyphs[name] = pen.glyph()
    if hinted:
        # A few instructions, so the interpreter has something to start from.
        program = ttProgram.Program()
        program.fromAssembly(["SVTCA[0]", "PUSHB[ ] 0", "MDAP[1]", "SVTCA[1]", "PUSHB[ ] 1", "MDAP[1]"])
        glyphs["box"].program = program
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({name: (500, 50) for name in names})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": "Pixaro Seed", "styleName": "Regular"})
    builder.setupOS2()
    builder.setupPost()
    if hinted:
        prep = newTable("prep")
        prep.program = ttProgram.Program()
        prep.program.fromAssembly(["PUSHB[ ] 1", "SCANCTRL[ ]"])
        builder.font["prep"] = prep
    return save(builder.font)


def tiny_cff():
    names = list(SHAPES)
    builder = FontBuilder(1000, isTTF=False)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap(CMAP)
    charstrings = {}
    for name, boxes in SHAPES.items():
        pen = T2CharStringPen(500, None)
        for box in boxes:
            draw_box(pen, *box)
        charstrings[name] = pen.getCharString()
    builder.setupCFF("PixaroSeed", {"FullName": "Pixaro Seed"}, charstrings, {})
    builder.setupHorizontalMetrics({name: (500, 50) for name in names})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": "Pixaro Seed", "styleName": "Regular"})
    builder.setupOS2()
    builder.setupPost()
    return save(builder.font)


def table_offset(data, tag):
    count = struct.unpack(">H", data[4:6])[0]
    for i in range(count):
        entry = data[12 + 16 * i: 28 + 16 * i]
        if entry[:4] == tag:
            return struct.unpack(">I", entry[8:12])[0]
    raise KeyError(tag)


def with_bytes(data, offset, replacement):
    return data[:offset] + replacement + data[offset + len(replacement):]


def seeds():
    dejavu = dejavu_latin1()
    yield "dejavusans-latin1.ttf", dejavu
    yield "dejavusans-latin1-cut.ttf", dejavu[: len(dejavu) // 2]
    tiny = tiny_truetype()
    yield "tiny.ttf", tiny
    yield "tiny-unhinted.ttf", tiny_truetype(hinted=False)
    yield "tiny.otf", tiny_cff()
    # Outlines far larger than the em, and an em of 16 units, so that one
    # unit is one pixel at 16 pixels high.
    yield "tiny-huge-outline.ttf", tiny_truetype(huge=True)
    yield "tiny-small-em.ttf", tiny_truetype(units_per_em=16)
    yield "tiny-small-em-huge-outline.ttf", tiny_truetype(units_per_em=16, huge=True)
    # The glyph locations point past the end of the glyph data.
    loca = table_offset(tiny, b"loca")
    yield "tiny-bad-loca.ttf", with_bytes(tiny, loca + 2, b"\x7f\xff\x7f\xff")
    # unitsPerEm of 0 in the head table.
    head = table_offset(tiny, b"head")
    yield "tiny-zero-em.ttf", with_bytes(tiny, head + 18, b"\x00\x00")
    yield "tiny-cut.ttf", tiny[: len(tiny) * 2 // 3]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
