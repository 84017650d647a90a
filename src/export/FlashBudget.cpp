/*
 * Lists the chips offered for a flash limit and turns an export's sizes into warnings. problems
 * reads only the sizes in the result, so it works the same after any encoder; FontExporter::encode
 * calls it.
 */
#include "export/FlashBudget.h"

#include "export/ExportResult.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("FlashBudget", text);
}

} // namespace

const std::array<FlashBudget::Chip, 2>& FlashBudget::chips()
{
    // The Arduino Uno's and the Arduino Mega's.
    static const std::array<Chip, 2> list {{
        {"ATmega328P", DefaultFlash},
        {"ATmega2560", 256 * 1024},
    }};
    return list;
}

QStringList FlashBudget::problems(const ExportResult& result, qint64 flashLimit)
{
    QStringList found;
    // A failed export, or an output that is not code (flashBytes below 0), has no cost to report.
    if (!result.ok() || result.flashBytes < 0)
        return found;
    if (result.largestArrayBytes > LargestAvrArray)
        found << tr("the array %1 takes %2 bytes, more than the %3 bytes avr-gcc accepts in "
                    "one array")
                     .arg(result.largestArray)
                     .arg(result.largestArrayBytes)
                     .arg(LargestAvrArray);
    // For example, 40000 bytes against the default 32768 gives a warning; a limit of 0 skips this
    // test.
    if (flashLimit > 0 && result.flashBytes > flashLimit)
        found << tr("the font takes %1 bytes of flash, more than the %2 bytes of the "
                    "microcontroller")
                     .arg(result.flashBytes)
                     .arg(flashLimit);
    return found;
}
