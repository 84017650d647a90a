#pragma once

#include <QRgb>
#include <QString>

#include <array>

// A kind of LCD or OLED panel the preview imitates: the colour of its lit
// pixels on the colour of its background. A two-colour OLED lights its top
// rows in a colour of their own.
struct DisplayPanel
{
    const char* name; // as the "Text color:" box lists it
    QRgb ink;
    QRgb background;
    QRgb bandInk; // the top rows' ink, where bandRows > 0
    int bandRows;

    // Every panel, in the order of the "Text color:" box; the first is the default.
    static const std::array<DisplayPanel, 10>& all();
    // The panel of that name, or null.
    static const DisplayPanel* find(const QString& name);
};
