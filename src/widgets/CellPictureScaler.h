#pragma once

#include <QRgb>
#include <QSize>

#include <vector>

class QImage;

// Scales a picture down with the pixels of Qt's smooth transformation (an
// area average in 1/16384 steps per source pixel), for pictures made of
// cells, as a glyph's list image is: its columns fall into a few kinds (a
// grid line, the inside of cell column i) and so do its rows, and where a
// kind of row crosses a kind of column the picture has one colour. The sums
// of Qt's scaling are whole numbers, so the pixels of one colour an output
// pixel covers can be added up as one; the work follows the thumbnail and
// the number of cells, not the full picture, which is never drawn.
class CellPictureScaler
{
public:
    struct Picture
    {
        // The kind of each column of pixels, left to right; of each row, top
        // to bottom.
        std::vector<int> columnOf;
        std::vector<int> rowOf;
        // The colour where a row of kind r crosses a column of kind c, at
        // r * columnKinds + c.
        int columnKinds = 0;
        std::vector<QRgb> colours;

        QSize size() const { return QSize(int(columnOf.size()), int(rowOf.size())); }
    };

    // Whether the scaling from `source` to `target` is one this class draws
    // as Qt does: smaller both ways. Qt treats a side that keeps its length
    // or grows otherwise.
    static bool handles(const QSize& source, const QSize& target);

    // The picture scaled to `target`, an opaque image. Null for a scaling
    // this class does not handle, or kinds beyond the colours given.
    static QImage scaled(const Picture& picture, const QSize& target);
};
