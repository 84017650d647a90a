#pragma once

#include <QColor>

// How a display shows text: lit pixels in the ink colour on the panel's
// background, and blank columns between characters. A two-colour panel
// lights its top `bandRows` rows in another colour.
struct DisplayLook
{
    QColor ink = Qt::black;
    QColor background = Qt::white;
    int letterSpacing = 0;
    QColor bandInk = Qt::black;
    int bandRows = 0;

    QRgb inkOfRow(int row) const { return row < bandRows ? bandInk.rgb() : ink.rgb(); }
};
