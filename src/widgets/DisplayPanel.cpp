#include "widgets/DisplayPanel.h"

const std::array<DisplayPanel, 10>& DisplayPanel::all()
{
    // Colours as the panels look when lit: OLEDs glow on true black; LCDs
    // show dark segments on (or light segments cut out of) their backlight.
    // The two-colour OLED (an SSD1306 of 128 x 64) has its top 16 rows yellow.
    static const std::array<DisplayPanel, 10> panels {{
        {"Blue on Black", 0xFF36B4FF, 0xFF000000, 0, 0}, // blue OLED
        {"White on Black", 0xFFF4F8FF, 0xFF000000, 0, 0}, // white OLED
        {"Yellow and Blue on Black", 0xFF36B4FF, 0xFF000000, 0xFFFFD21E, 16}, // two-colour OLED
        {"Amber on Black", 0xFFFFB000, 0xFF000000, 0, 0}, // amber OLED or VFD
        {"White on Green", 0xFFF2FFE8, 0xFF3C8C2C, 0, 0}, // negative STN, green backlight
        {"White on Blue", 0xFFEAF2FF, 0xFF1E46DC, 0, 0}, // negative STN, blue backlight
        {"Black on White", 0xFF1C1C1C, 0xFFE4E8E2, 0, 0}, // FSTN, white backlight
        {"Black on Red", 0xFF2A0806, 0xFFE8402E, 0, 0}, // positive LCD, red backlight
        {"Black on Yellow", 0xFF20200A, 0xFFE6D43C, 0, 0}, // positive STN, amber-yellow backlight
        {"Black on Green", 0xFF14240C, 0xFF9CC23E, 0, 0}, // yellow-green STN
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
