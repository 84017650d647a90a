// The PSF reader on any bytes: either no font and a reason, or a font of 256
// sound glyphs (see SoundFont.h).
#include "SoundFont.h"
#include "io/PsfFontLoader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    int mappedCodes = -1;
    const auto font = PsfFontLoader().load(input, &error, &mappedCodes);
    SoundFont::checkOutcome(font.get(), error, mappedCodes);
    return 0;
}
