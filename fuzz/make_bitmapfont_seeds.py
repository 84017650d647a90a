#!/usr/bin/env python3
"""Writes the seed corpora of the bitmap-font readers' fuzz targets:
corpus/pcffontloader/, corpus/psffontloader/, corpus/hexfontloader/ and
corpus/gzipdecoder/.

Small files made by the distribution's own tools where there are any
(bdftopcf, bdf2psf, gzip; xfonts-base, console-setup-linux and unifont for
their fonts), a few of the script's own for what those tools never write, and
damaged shapes the readers must refuse. Run again after changing this script;
the fuzz run itself only reads the files (scripts/fuzz.sh fuzzes a copy).
"""
import gzip
import os
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def glyph(code, advance, width, height, left, bottom):
    rows = []
    nbytes = (width + 7) // 8
    for y in range(height):
        bits = 0
        for x in range(width):
            if (x * 7 + y * 3) % 5 < 2 or x == y:
                bits |= 1 << (nbytes * 8 - 1 - x)
        rows.append("%0*X" % (nbytes * 2, bits) if nbytes else "")
    return ("STARTCHAR c%d\nENCODING %d\nSWIDTH 500 0\nDWIDTH %d 0\nBBX %d %d %d %d\nBITMAP\n%sENDCHAR\n"
            % (code, code, advance, width, height, left, bottom, "".join(r + "\n" for r in rows)))


def bdf(wide, two_byte=False):
    glyphs = [glyph(32, 4, 0, 0, 0, 0), glyph(65, 7, 6, 8, 0, 0), glyph(103, 6, 5, 8, 0, -3),
              glyph(106, 4, 4, 10, -2, -3), glyph(87, 14, 13, 9, 1, 0), glyph(233, 6, 5, 11, 0, 0)]
    # A code beyond a byte makes the encoding table two-byte rows, and large.
    if two_byte:
        glyphs.append(glyph(0x2603, 12, 11, 11, 0, 0))
    if wide:
        glyphs.append(glyph(77, 150, 9, 8, 70, 0))
    return ("STARTFONT 2.1\nFONT -seed-sample-medium-r-normal--12-120-75-75-p-60-iso10646-1\n"
            "SIZE 12 75 75\nFONTBOUNDINGBOX 14 14 -2 -3\nSTARTPROPERTIES 2\nFONT_ASCENT 10\n"
            "FONT_DESCENT 3\nENDPROPERTIES\nCHARS %d\n%sENDFONT\n" % (len(glyphs), "".join(glyphs)))


def run(*command):
    return subprocess.run(command, check=True, capture_output=True).stdout


def pcf_seeds(work):
    source = os.path.join(work, "sample.bdf")
    for wide in (False, True):
        for options in ([], ["-p1", "-u1", "-l", "-L"], ["-p2", "-u2", "-m", "-L"], ["-t"]):
            with open(source, "w") as out:
                out.write(bdf(wide, two_byte=wide and not options))
            target = os.path.join(work, "sample.pcf")
            run("bdftopcf", *options, "-o", target, source)
            with open(target, "rb") as f:
                data = f.read()
            name = "%s%s.pcf" % ("wide" if wide else "compressed", "".join(options) or "-default")
            write("pcffontloader", name, data)
            if not wide and not options:
                write("pcffontloader", "cut-in-bitmaps.pcf", data[: len(data) * 2 // 3])
    with gzip.open("/usr/share/fonts/X11/misc/5x7-ISO8859-1.pcf.gz") as f:
        write("pcffontloader", "5x7-ISO8859-1.pcf", f.read())


def psf_seeds(work):
    with gzip.open("/usr/share/consolefonts/Lat15-VGA8.psf.gz") as f:
        write("psffontloader", "Lat15-VGA8.psf", f.read())
    pcf_bdf = os.path.join(work, "6x13.bdf")
    run("pcf2bdf", "-o", pcf_bdf, "/usr/share/fonts/X11/misc/6x13.pcf.gz")
    psf = os.path.join(work, "6x13.psf")
    sets = "/usr/share/bdf2psf/"
    run("bdf2psf", "--fb", pcf_bdf, sets + "standard.equivalents",
        sets + "ascii.set+" + sets + "fontsets/Lat15.256+:" + sets + "useful.set", "256", psf)
    with open(psf, "rb") as f:
        data = f.read()
    write("psffontloader", "6x13-bdf2psf.psf", data)
    write("psffontloader", "6x13-cut-table.psf", data[:-40])
    # Sequences in both kinds of table, which no console font here has.
    table = b"A\xff" + "é".encode() + b"\xfee\xcc\x81\xff" + b"\xfec\xcc\xa7\xff" + b"\xff"
    header = struct.pack("<4sIIIIIII", b"\x72\xb5\x4a\x86", 0, 32, 1, 4, 4, 2, 10)
    write("psffontloader", "psf2-sequences.psf", header + bytes(range(16)) + table)
    table16 = struct.pack("<HH", 0x41, 0xFFFF) + struct.pack("<HHHHH", 0xE9, 0xFFFE, 0x65, 0x301, 0xFFFF)
    write("psffontloader", "psf1-512-sequences.psf",
          b"\x36\x04\x05\x01" + bytes(i % 256 for i in range(512)) + table16 + b"\xff\xff" * 510)
    write("psffontloader", "psf1-no-table.psf", b"\x36\x04\x00\x02" + bytes(512))


def hex_seeds():
    with open("/usr/share/unifont/unifont.hex", "rb") as f:
        lines = f.read().split(b"\n")
    write("hexfontloader", "unifont-start.hex", b"\n".join(lines[:300]) + b"\n")
    wide = [line for line in lines if line[:5] in (b"3042:", b"4E00:", b"AC00:")]
    write("hexfontloader", "wide.hex", b"0041:" + wide[0].split(b":")[1] + b"\r\n0042:" +
          wide[1].split(b":")[1] + b"\r\n\r\n00E9:" + b"F" * 96 + b"\r\n")
    write("hexfontloader", "odd-digits.hex", b"0041:" + b"0" * 33 + b"\n")
    write("hexfontloader", "no-colon.hex", b"0041:" + b"0" * 32 + b"\nnot a glyph\n")
    write("hexfontloader", "other-codes-first.hex", b"1F600:zz\n0041:" + b"18" * 16 + b"\n")


def gzip_seeds():
    text = bdf(False).encode()
    packed = gzip.compress(text, mtime=0)
    write("gzipdecoder", "bdf.gz", packed)
    write("gzipdecoder", "two-members.gz", gzip.compress(text[:100], mtime=0) +
          gzip.compress(text[100:], mtime=0))
    write("gzipdecoder", "trailing-zeros.gz", packed + bytes(64))
    write("gzipdecoder", "cut.gz", packed[:-20])
    write("gzipdecoder", "beyond-the-cap.gz", gzip.compress(bytes(2 << 20), mtime=0))
    write("gzipdecoder", "stored.gz", gzip.compress(text, compresslevel=0, mtime=0))
    write("gzipdecoder", "empty.gz", gzip.compress(b"", mtime=0))


def main():
    with tempfile.TemporaryDirectory() as work:
        pcf_seeds(work)
        psf_seeds(work)
    hex_seeds()
    gzip_seeds()


if __name__ == "__main__":
    main()
