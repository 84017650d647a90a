#pragma once

#include "export/ExportChoices.h"

// The Export dialog's last choices, kept in the editor's settings.
class ExportSettings
{
public:
    // The exporters' defaults where nothing usable is stored.
    static ExportChoices load();
    static void save(const ExportChoices& choices);
};
