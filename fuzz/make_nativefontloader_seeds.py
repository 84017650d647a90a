#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_nativefontloader into corpus/nativefontloader/.

Small native font files: a few valid ones and the damaged shapes the loader
must cope with. Run again after changing this script; the fuzz run itself only
reads the files (scripts/fuzz.sh fuzzes a copy).
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "nativefontloader")


def name_bytes(name):
    if name is None:
        return b"\xff\xff\xff\xff"
    text = name.encode("utf-16-be")
    return struct.pack(">I", len(text)) + text


def record(code, width, height, baseline, pixel=lambda x, y: 0):
    pixels = bytes(pixel(x, y) for x in range(width) for y in range(height))
    return bytes([code, width, height, baseline]) + pixels


def font(name, records):
    return name_bytes(name) + b"".join(records)


def pattern(code):
    return lambda x, y: 1 if (x * 3 + y + code) % 4 == 0 else 0


def seeds():
    blank = [record(code, 1, 1, 0) for code in range(256)]
    yield "blank-1x1.pxro", font("A", blank)
    yield "5x7.pxro", font("5x7", [record(c, 5, 7, 6, pattern(c)) for c in range(256)])
    yield "null-name.pxro", font(None, [record(c, 1, 1, 1, lambda x, y: c & 1) for c in range(256)])
    yield "empty-name.pxro", font("", blank)
    yield "non-latin-name.pxro", font("\u00c4\u20ac\U0001f600", blank)
    # Cut inside the name, inside a header and inside a record's pixels.
    whole = font("5x7", [record(c, 5, 7, 6, pattern(c)) for c in range(256)])
    yield "truncated-in-name.pxro", whole[:6]
    yield "truncated-in-header.pxro", whole[: 10 + 39 * 3 + 2]
    yield "truncated-in-pixels.pxro", whole[: 10 + 39 * 3 + 20]
    # Code 65 twice: the second record is read and dropped, code 66 is missing.
    repeated = list(blank)
    repeated[66] = record(65, 2, 2, 1, lambda x, y: 1)
    yield "repeated-code.pxro", font("A", repeated)
    # Zero dimensions, a baseline below the glyph, pixel bytes other than 0 and 1.
    odd = list(blank)
    odd[0] = record(0, 0, 0, 0)
    odd[1] = record(1, 0, 8, 8)
    odd[2] = record(2, 8, 0, 3)
    odd[65] = record(65, 5, 7, 9, lambda x, y: [0, 1, 2, 0xFF][(x + y) % 4])
    odd[66] = record(66, 3, 3, 3, lambda x, y: 1)
    yield "odd-records.pxro", font("odd", odd)
    # A name length that claims far more than the file holds, and an odd one.
    yield "huge-name-length.pxro", b"\x7f\xff\xff\xfe" + b"".join(blank)
    yield "odd-name-length.pxro", b"\x00\x00\x00\x03AB" + b"".join(blank)
    # Records in reverse code order.
    yield "reversed.pxro", font("R", [record(255 - c, 2, 3, 2, pattern(c)) for c in range(256)])


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
