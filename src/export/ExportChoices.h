#pragma once

#include "export/ExportOptions.h"
#include "export/FlashBudget.h"

#include <QString>

// What the user last chose for an export: the format, the codes (-1 for the
// font's own range, from the space to its last code with ink), the letter
// spacing and the flash of the microcontroller. The window keeps them; the
// export dialog starts from them and gives back what was accepted.
struct ExportChoices
{
    ExportChoices() { options.flashLimit = FlashBudget::DefaultFlash; }

    QString format = QStringLiteral("gfx");
    ExportOptions options;

    bool operator==(const ExportChoices& other) const
    {
        return format == other.format && options.firstCode == other.options.firstCode &&
            options.lastCode == other.options.lastCode &&
            options.letterSpacing == other.options.letterSpacing &&
            options.flashLimit == other.options.flashLimit;
    }
    bool operator!=(const ExportChoices& other) const { return !(*this == other); }
};
