#pragma once

#include <QStringList>

#include <array>

struct ExportResult;

// What an exported header costs a microcontroller, and what of it will not
// fit: an array larger than avr-gcc accepts in one object, or a font larger
// than the chip's whole flash. One rule for the window, the export dialog and
// the converter.
class FlashBudget
{
public:
    struct Chip
    {
        const char* name;
        qint64 flashBytes;
    };

    // The microcontrollers offered by name, the first the default; any other
    // flash size may be typed in.
    static const std::array<Chip, 2>& chips();
    // The first chip's: an ATmega328P, the Arduino Uno's.
    static constexpr qint64 DefaultFlash = 32 * 1024;

    // avr-gcc measures objects in a signed 16-bit size: no array may be
    // larger than this.
    static constexpr qint64 LargestAvrArray = 32767;

    // One sentence for each thing of the export that will not fit, the array
    // first; none for an output that is not code. A limit of 0 checks the
    // arrays only.
    static QStringList problems(const ExportResult& result, qint64 flashLimit);
};
