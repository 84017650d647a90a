/*
 * Builds a tool's icon from a small text drawing. The entry with the matching id has eight rows of
 * eight characters, and each '#' becomes an Ink pixel on a transparent 8 × 8 image. The image is
 * scaled without smoothing to 16, 24, 32 and 48 pixels, each a whole multiple of 8, so every cell
 * becomes a square block. An id with no entry gives a null QIcon.
 */
#include "app/ToolIcon.h"

#include <QImage>
#include <QPixmap>

#include <cstring>

namespace {

struct Drawing
{
    const char* id;
    const char* rows[8];
};

const Drawing Drawings[] = {
    {"pencil",
     {"......##", ".....###", "....###.", "...###..", "..###...", ".###....", ".##.....",
      "#......."}},
    {"line",
     {"......##", "......##", ".....#..", "....#...", "...#....", "..#.....", "##......",
      "##......"}},
    {"rectangle",
     {"........", "########", "#......#", "#......#", "#......#", "#......#", "########",
      "........"}},
    {"fill",
     {"...#....", "...#....", "..###...", ".#####..", "#######.", "#######.", ".#####..",
      "..###..."}},
    {"select",
     {"##.##.##", "#......#", "........", "#......#", "#......#", "........", "#......#",
      "##.##.##"}},
};

const QRgb Ink = 0xFF303030;

} // namespace

QIcon ToolIcon::forTool(const char* id)
{
    for (const Drawing& drawing : Drawings) {
        // A plain C string comparison, so id must point to a null-terminated string.
        if (std::strcmp(drawing.id, id) != 0)
            continue;
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (drawing.rows[y][x] == '#')
                    image.setPixel(x, y, Ink);
            }
        }
        QIcon icon;
        for (const int size : {16, 24, 32, 48})
            icon.addPixmap(QPixmap::fromImage(image.scaled(size, size, Qt::IgnoreAspectRatio,
                                                           Qt::FastTransformation)));
        return icon;
    }
    return QIcon();
}
