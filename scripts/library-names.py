#!/usr/bin/env python3
"""Writes src/export/LibraryNames.cpp: the names that the C and C++ standard
libraries, avr-libc and the Arduino core declare at file scope, which an
exported font must not take (a font named "clock" would clash with clock()).

The names are read from the headers installed on this machine (Debian's
libc6-dev, avr-libc and arduino-core-avr) by preprocessing them and listing
what ctags finds at file scope, and every macro. Names without a small letter
are left out: exported names never take that form (it is the form of the
libraries' macros, many of them per microcontroller), and neither are names
that start with an underscore, which are reserved to the compiler.

    python3 scripts/library-names.py > src/export/LibraryNames.cpp
"""

import os
import re
import subprocess
import sys
import tempfile

ARDUINO = "/usr/share/arduino/hardware/arduino/avr"

# The ISO C headers, as a C++ program on the host includes them (g++ defines
# _GNU_SOURCE, so glibc's POSIX and GNU names come along).
HOST_HEADERS = """assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h
limits.h locale.h math.h setjmp.h signal.h stdalign.h stdarg.h stdatomic.h stdbool.h
stddef.h stdint.h stdio.h stdlib.h stdnoreturn.h string.h tgmath.h threads.h time.h
uchar.h wchar.h wctype.h""".split()

# Names of the C++ language and its library that no header lists at file scope.
CXX_EXTRA = ["main", "std", "posix"]

AVR_HEADERS = """alloca.h assert.h ctype.h errno.h inttypes.h math.h setjmp.h stdint.h
stdio.h stdlib.h string.h time.h avr/boot.h avr/cpufunc.h avr/eeprom.h
avr/interrupt.h avr/io.h avr/pgmspace.h avr/power.h avr/sfr_defs.h
avr/signature.h avr/sleep.h avr/wdt.h util/atomic.h util/crc16.h util/delay.h
util/delay_basic.h util/parity.h util/twi.h""".split()

AVR_MCUS = ["atmega328p", "atmega32u4", "atmega2560"]

# Board variant, MCU and the defines the Arduino IDE passes.
ARDUINO_BOARDS = [
    ("standard", "atmega328p", "ARDUINO_AVR_UNO"),
    ("leonardo", "atmega32u4", "ARDUINO_AVR_LEONARDO"),
    ("mega", "atmega2560", "ARDUINO_AVR_MEGA2560"),
]
ARDUINO_HEADERS = """Arduino.h Client.h IPAddress.h PluggableUSB.h Server.h Udp.h new.h
""".split()

FILE_SCOPE_KINDS = set("cdefgnpstuvx")  # ctags: classes to extern variables


def run(command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def names_in(compiler, flags, headers, language):
    """Every name declared at file scope, and every macro, in the headers."""
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "names." + ("c" if language == "c" else "cpp"))
        with open(source, "w") as out:
            for header in headers:
                out.write("#include <%s>\n" % header)
        code = run([compiler] + flags + ["-E", "-P", source])
        macros = run([compiler] + flags + ["-E", "-dM", source])
        preprocessed = os.path.join(folder, "names.i")
        with open(preprocessed, "w") as out:
            out.write(code)
        tags = run(["ctags", "--language-force=" + ("C" if language == "c" else "C++"),
                    "--kinds-C=+px", "--kinds-C++=+px", "--fields=+kZ", "-f", "-",
                    preprocessed])
    names = set()
    for line in tags.splitlines():
        fields = line.split("\t")
        if len(fields) < 4 or fields[3] not in FILE_SCOPE_KINDS:
            continue
        scope = [f for f in fields[4:] if f.startswith("scope:")]
        # Members and names inside namespaces are out of the way; the
        # enumerators of an enum at file scope are not.
        if scope:
            kind, _, owner = scope[0][len("scope:"):].partition(":")
            if kind != "enum" or "::" in owner:
                continue
        names.add(fields[0])
    for line in macros.splitlines():
        match = re.match(r"#define (\w+)", line)
        if match:
            names.add(match.group(1))
    return names


def wanted(name):
    return (not name.startswith("_") and re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", name)
            and any(c.islower() for c in name))


def main():
    standard = names_in("gcc", ["-std=gnu17", "-D_GNU_SOURCE"], HOST_HEADERS, "c")
    standard |= set(CXX_EXTRA)
    avr = set()
    for mcu in AVR_MCUS:
        avr |= names_in("avr-gcc", ["-mmcu=" + mcu, "-DF_CPU=16000000UL"], AVR_HEADERS, "c")
    arduino = set()
    for variant, mcu, board in ARDUINO_BOARDS:
        flags = ["-mmcu=" + mcu, "-DF_CPU=16000000L", "-DARDUINO=10807", "-D" + board,
                 "-DARDUINO_ARCH_AVR", "-std=gnu++11",
                 "-I" + ARDUINO + "/cores/arduino", "-I" + ARDUINO + "/variants/" + variant]
        arduino |= names_in("avr-g++", flags, ARDUINO_HEADERS, "c++")
    standard = sorted(n for n in standard if wanted(n))
    avr = sorted(n for n in avr - set(standard) if wanted(n))
    arduino = sorted(n for n in arduino - set(standard) - set(avr) if wanted(n))

    versions = {
        "glibc": run(["dpkg-query", "-W", "-f=${Version}", "libc6-dev"]),
        "avr-libc": run(["dpkg-query", "-W", "-f=${Version}", "avr-libc"]),
        "arduino": run(["dpkg-query", "-W", "-f=${Version}", "arduino-core-avr"]),
    }
    out = sys.stdout
    out.write("// Generated by scripts/library-names.py from the headers of glibc %s,\n"
              "// avr-libc %s and the Arduino AVR core %s; do not edit by hand.\n"
              % (versions["glibc"], versions["avr-libc"], versions["arduino"]))
    out.write('#include "export/LibraryNames.h"\n\n#include <algorithm>\n#include <cstring>\n'
              "#include <iterator>\n\nnamespace {\n\n")
    for array, names in (("StandardNames", standard), ("AvrLibcNames", avr),
                         ("ArduinoNames", arduino)):
        out.write("// %d names, in strcmp order.\nconst char* const %s[] = {\n" % (len(names), array))
        for name in names:
            out.write('    "%s",\n' % name)
        out.write("};\n\n")
    out.write("""bool listed(const char* const* begin, const char* const* end, const char* name)
{
    return std::binary_search(begin, end, name, [](const char* a, const char* b) {
        return std::strcmp(a, b) < 0;
    });
}

} // namespace

LibraryNames::Library LibraryNames::find(const QString& name)
{
    const QByteArray latin = name.toLatin1();
    if (listed(std::begin(StandardNames), std::end(StandardNames), latin.constData()))
        return Library::Standard;
    if (listed(std::begin(AvrLibcNames), std::end(AvrLibcNames), latin.constData()))
        return Library::AvrLibc;
    if (listed(std::begin(ArduinoNames), std::end(ArduinoNames), latin.constData()))
        return Library::Arduino;
    return Library::None;
}
""")


if __name__ == "__main__":
    main()
