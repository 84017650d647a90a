// pixaro_bench_read FILE: reads a font file as the editor and the converter
// do (io/FontFileReader) and ends, with 0 when it gave a font. The smallest
// process that opens a font: the reader's cost and the libraries it needs,
// without the converter's command line and plug-ins.
#include "io/FontFileReader.h"
#include "model/Font.h"

#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: pixaro_bench_read FILE\n", stderr);
        return 2;
    }
    const FontFileReader::Result result = FontFileReader::read(QString::fromLocal8Bit(argv[1]));
    if (!result.font) {
        std::fprintf(stderr, "pixaro_bench_read: %s\n", qUtf8Printable(result.error));
        return 1;
    }
    return 0;
}
