#pragma once

#include <QColor>

// How a display shows a line of text: lit pixels in the ink colour on the
// panel's background, and blank columns between characters.
struct DisplayLook
{
    QColor ink = Qt::black;
    QColor background = Qt::white;
    int letterSpacing = 0;
};
