#pragma once

#include <QRgb>
#include <QSize>

#include <vector>

class QImage;

// Scales a picture down with the pixels of Qt's smooth transformation (an
// area average in 1/16384 steps per source pixel), for pictures built from
// a few distinct rows of pixels, as a glyph's list image is: every row is a
// grid line or the inside of one row of cells. Each distinct row is averaged
// across once; an output pixel then only adds up the rows it covers, so the
// work follows the thumbnail and the glyph's rows, not the full picture,
// which is never drawn.
class RepeatedRowScaler
{
public:
    // Whether the scaling from `source` to `target` is one this class draws
    // as Qt does: smaller both ways. Qt treats a side that keeps its length
    // or grows otherwise.
    static bool handles(const QSize& source, const QSize& target);

    // The picture whose row y is rows[rowOf[y]] (each row as wide as the
    // picture), scaled to `target`, an opaque image. Null for a scaling this
    // class does not handle, or rows that do not make a picture.
    static QImage scaled(const std::vector<std::vector<QRgb>>& rows, const std::vector<int>& rowOf,
                         const QSize& target);
};
