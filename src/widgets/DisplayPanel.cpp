#include "widgets/DisplayPanel.h"

const std::array<DisplayPanel, 7>& DisplayPanel::all()
{
    // Colours as the panels look when lit: OLEDs glow on true black; LCDs
    // show dark segments on (or light segments cut out of) their backlight.
    static const std::array<DisplayPanel, 7> panels {{
        {"Blue on Black", 0xFF36B4FF, 0xFF000000}, // blue OLED
        {"White on Green", 0xFFF2FFE8, 0xFF3C8C2C}, // negative STN, green backlight
        {"White on Blue", 0xFFEAF2FF, 0xFF1E46DC}, // negative STN, blue backlight
        {"Black on White", 0xFF1C1C1C, 0xFFE4E8E2}, // FSTN, white backlight
        {"Black on Red", 0xFF2A0806, 0xFFE8402E}, // positive LCD, red backlight
        {"Black on Yellow", 0xFF20200A, 0xFFE6D43C}, // positive STN, amber-yellow backlight
        {"Black on Green", 0xFF14240C, 0xFF9CC23E}, // yellow-green STN
    }};
    return panels;
}

const DisplayPanel* DisplayPanel::find(const QString& name)
{
    for (const DisplayPanel& panel : all()) {
        if (name == QLatin1String(panel.name))
            return &panel;
    }
    return nullptr;
}
