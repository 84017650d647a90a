#pragma once

#include <QPoint>

#include <vector>

// The cells of a straight line between two cells, both ends included: one
// per step along the longer axis, each next to the last (Bresenham).
class CellLine
{
public:
    static std::vector<QPoint> between(const QPoint& from, const QPoint& to);
};
