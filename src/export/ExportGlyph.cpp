#include "export/ExportGlyph.h"

#include "model/Glyph.h"

#include <algorithm>

ExportGlyph::ExportGlyph(unsigned int code, const Glyph* glyph) : glyph(glyph), code_(code)
{
    if (!glyph)
        return;
    // The cells that exist, whatever the size claims.
    width_ = std::min<int>(glyph->size.width(), int(glyph->field.shape()[0]));
    height_ = std::min<int>(glyph->size.height(), int(glyph->field.shape()[1]));
    width_ = std::max(width_, 0);
    height_ = std::max(height_, 0);
    baseline_ = int(std::min<quint32>(glyph->baseline, quint32(height_)));
    // The members themselves: an unoptimised build would otherwise put the
    // inline accessors' code (and std::optional's) into the plug-in.
    advance_ = glyph->pen.has_value() ? (*glyph->pen).advance : width_;
    offset_ = glyph->pen.has_value() ? (*glyph->pen).offset : 0;

    int left = width_, top = height_, right = -1, bottom = -1;
    for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) {
            if (glyph->field[x][y] != 1)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right >= 0)
        inkBox_ = QRect(QPoint(left, top), QPoint(right, bottom));
}

bool ExportGlyph::ink(int x, int y) const
{
    // Only a cell holding 1 is ink, as everywhere in the editor.
    return glyph && x >= 0 && y >= 0 && x < width_ && y < height_ && glyph->field[x][y] == 1;
}
