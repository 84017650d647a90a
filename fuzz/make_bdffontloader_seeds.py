#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_bdffontloader into corpus/bdffontloader/.

Small BDF files: a few sound ones with what such files hold (properties,
comments, offsets on every side, codes a Pixaro font has no place for) and
the damaged shapes the reader must refuse. Run again after changing this
script; the fuzz run itself only reads the files (scripts/fuzz.sh fuzzes a copy).
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "bdffontloader")


def glyph(name, code, width, height, xoff, yoff, dwidth, pixel=lambda x, y: 0, swidth=500):
    rows = []
    for y in range(height):
        bits = 0
        nbytes = (width + 7) // 8
        for x in range(width):
            if pixel(x, y):
                bits |= 1 << (nbytes * 8 - 1 - x)
        rows.append("%0*X" % (nbytes * 2, bits) if nbytes else "")
    return (
        "STARTCHAR %s\nENCODING %s\nSWIDTH %d 0\nDWIDTH %d 0\nBBX %d %d %d %d\nBITMAP\n%sENDCHAR\n"
        % (name, code, swidth, dwidth, width, height, xoff, yoff, "".join(r + "\n" for r in rows))
    )


def font(glyphs, ascent=7, descent=2, chars=None, extra_header=""):
    header = (
        "STARTFONT 2.1\nCOMMENT seed\nFONT -seed-test-medium-r-normal--9-90-75-75-c-60-iso10646-1\n"
        "SIZE 9 75 75\nFONTBOUNDINGBOX 6 9 0 -2\n%sSTARTPROPERTIES 3\nFONT_ASCENT %d\n"
        "FONT_DESCENT %d\nCOPYRIGHT \"Public domain\"\nENDPROPERTIES\nCHARS %d\n"
        % (extra_header, ascent, descent, len(glyphs) if chars is None else chars)
    )
    return header + "".join(glyphs) + "ENDFONT\n"


def pattern(code):
    return lambda x, y: (x * 3 + y + code) % 4 == 0


def seeds():
    cells = [glyph("c%d" % c, c, 5, 9, 0, -2, 6, pattern(c)) for c in range(256)]
    yield "full-5x9.bdf", font(cells)
    small = [
        glyph("space", 32, 0, 0, 0, 0, 4),
        glyph("A", 65, 5, 7, 0, 0, 6, pattern(65)),
        glyph("g", 103, 4, 6, 0, -2, 5, pattern(103)),
        glyph("quoteright", 39, 2, 3, 1, 5, 4, lambda x, y: 1),
        glyph("underscore", 95, 5, 1, 0, -2, 5, lambda x, y: 1),
        glyph("j", 106, 3, 9, -1, -2, 4, pattern(106)),
        glyph("W", 87, 7, 7, 0, 0, 6, pattern(87)),
        glyph("unencoded", "-1 200", 5, 5, 0, 0, 5, lambda x, y: 1),
        glyph("uni20AC", 8364, 5, 5, 0, 0, 5, lambda x, y: 1),
        glyph("A.second", 65, 3, 3, 0, 0, 3, lambda x, y: 1),
    ]
    text = font(small)
    yield "offsets.bdf", text
    yield "crlf.bdf", text.replace("\n", "\r\n")
    yield "byte-order-mark.bdf", "\ufeff" + text
    yield "global-dwidth.bdf", font(small, extra_header="METRICSSET 0\nDWIDTH 6 0\n")
    yield "largest-glyph.bdf", font([glyph("big", 66, 255, 255, 0, -100, 255, pattern(66))])
    yield "too-wide.bdf", font([glyph("wide", 67, 300, 2, 0, 0, 300, pattern(67))])
    yield "lying-chars.bdf", font(small, chars=2000000000)
    yield "skipped-huge.bdf", font(
        [glyph("A", 65, 2, 2, 0, 0, 3, lambda x, y: 1)]
    ).replace("ENDFONT", "STARTCHAR big\nENCODING 70000\nBBX 1000000 1000000 0 0\nBITMAP\nFF\nENDCHAR\nENDFONT")
    yield "cut-in-bitmap.bdf", text[: text.index("BITMAP") + 12]
    yield "cut-before-endfont.bdf", text[: text.rindex("ENDFONT")]
    yield "short-rows.bdf", text.replace("BBX 5 7 0 0", "BBX 12 7 0 0")
    yield "not-hex.bdf", text.replace("BITMAP\n", "BITMAP\nXY\n", 1)
    yield "no-encoding.bdf", text.replace("ENCODING 65\n", "", 1)
    yield "negative-bbx.bdf", text.replace("BBX 5 7 0 0", "BBX -5 7 0 0")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data.encode("utf-8"))


if __name__ == "__main__":
    main()
