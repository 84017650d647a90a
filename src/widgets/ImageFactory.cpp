#include "widgets/ImageFactory.h"

#include "model/Font.h"
#include "model/Glyph.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

const QColor CheckerboardColor = QColor::fromRgb(0xFFE1E1E1);

// A painter without antialiasing, so every line and cell lands on whole pixels.
class CellPainter : public QPainter
{
public:
    explicit CellPainter(QPixmap* pixmap) : QPainter(pixmap)
    {
        setRenderHint(QPainter::Antialiasing, false);
    }
};

// The fills that paint many cells at once: a tile of two by two cells with
// its grid lines and checkerboard, and a tile of one ink cell with its grid
// lines. Anchored at the image's origin they continue the grid, so a single
// fill covers any run of cells.
struct CellTiles
{
    QBrush checkerboard;
    QBrush ink;
};

// Without the grid a cell's colour covers its grid lines too.
QImage cellTile(int s, int cells, const QColor& even, const QColor& odd, bool grid)
{
    const int margin = grid ? 1 : 0;
    QImage tile(cells * s, cells * s, QImage::Format_RGB32);
    tile.fill(Qt::white);
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const QColor& colour = (i + j) % 2 == 0 ? even : odd;
            for (int y = j * s + margin; y < j * s + s; ++y) {
                auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
                std::fill(line + i * s + margin, line + i * s + s, colour.rgb());
            }
        }
    }
    return tile;
}

const CellTiles& cellTiles(int s, bool grid)
{
    // Painting is GUI-thread work; a handful of cell sizes are in use at a time.
    static std::map<std::pair<int, bool>, CellTiles> cache;
    const auto key = std::make_pair(s, grid);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    if (cache.size() >= 8)
        cache.clear();
    const CellTiles tiles {QBrush(cellTile(s, 2, CheckerboardColor, Qt::white, grid)),
                           QBrush(cellTile(s, 1, Qt::black, Qt::black, grid))};
    return cache.emplace(key, tiles).first->second;
}

// The lines are filled rather than stroked: a stroked outline loses pixels
// at its corners where a repaint clips it, a filled one does not.

// One pixel wide and high rectangles of the outermost ring of `ring`.
void fillRing(QPainter& painter, const QRect& ring, const QColor& colour)
{
    if (ring.isEmpty())
        return;
    painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), colour);
    painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), colour);
    painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height()), colour);
    painter.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), colour);
}

// The grid line along the top edge of row `baseline`, up to the closing grid
// line (which the frame covers).
void paintBaseline(QPainter& painter, const Glyph* glyph, int s)
{
    painter.fillRect(QRect(0, s * int(glyph->baseline), s * glyph->size.width(), 1), Qt::yellow);
}

// The frame: the outermost ring of pixels of the image.
void paintBorder(QPainter& painter, const QSize& imageSize)
{
    fillRing(painter, QRect(QPoint(0, 0), imageSize), Qt::red);
}

// The outermost ring of the cursor cell's interior, just inside its grid lines.
void paintCursor(QPainter& painter, const QPoint& cursor, int s)
{
    fillRing(painter, QRect(cursor.x() * s + 1, cursor.y() * s + 1, s - 1, s - 1), Qt::blue);
}

} // namespace

ImageFactory::ImageFactory(const boost::shared_ptr<Font>& font, unsigned int cellSize)
    : font(font), cellSize(cellSize)
{ }

const Glyph* ImageFactory::glyphFor(unsigned char code) const
{
    // Callers render only glyphs of the font; in a release build a breach
    // gives a null image rather than a crash.
    Q_ASSERT(font);
    const Glyph* glyph = font ? font->getGlyph(code) : nullptr;
    Q_ASSERT(glyph);
    return glyph;
}

std::unique_ptr<QPixmap> ImageFactory::createGlyphPixmap(const Glyph* glyph)
{
    const int s = int(cellSize);
    auto pixmap =
        std::make_unique<QPixmap>(glyph->size.width() * s + 1, glyph->size.height() * s + 1);
    pixmap->fill(QColor::fromRgb(0xFFFFFFFF));
    drawCheckerboard(pixmap.get(), glyph);
    drawGlyph(pixmap.get(), glyph);
    return pixmap;
}

QPixmap* ImageFactory::createListImage(unsigned char code)
{
    const Glyph* glyph = glyphFor(code);
    if (!glyph)
        return new QPixmap();
    return createGlyphPixmap(glyph).release();
}

QPixmap* ImageFactory::createEditorImage(unsigned char code, const QPoint& cursor)
{
    const Glyph* glyph = glyphFor(code);
    if (!glyph)
        return new QPixmap();
    const int s = int(cellSize);
    auto pixmap =
        std::make_unique<QPixmap>(glyph->size.width() * s + 1, glyph->size.height() * s + 1);
    CellPainter painter(pixmap.get());
    paintEditorImage(&painter, glyph, cursor, pixmap->rect());
    painter.end();
    return pixmap.release();
}

void ImageFactory::paintEditorImage(QPainter* painter, const Glyph* glyph, const QPoint& cursor,
                                    const QRect& exposed, bool grid) const
{
    const int s = int(cellSize);
    if (!glyph || s < 2)
        return;
    const int w = glyph->size.width();
    const int h = glyph->size.height();
    const QRect image(0, 0, w * s + 1, h * s + 1);
    const QRect area = exposed & image;
    if (area.isEmpty())
        return;

    painter->setRenderHint(QPainter::Antialiasing, false);
    const CellTiles& tiles = cellTiles(s, grid);
    const int margin = grid ? 1 : 0;
    // White background, grid and checkerboard in one fill.
    painter->fillRect(area, tiles.checkerboard);

    // Ink, one fill per run of set pixels in a row; the tile keeps the grid
    // lines between them white.
    const int firstColumn = area.left() / s;
    const int lastColumn = std::min(w - 1, area.right() / s);
    const int firstRow = area.top() / s;
    const int lastRow = std::min(h - 1, area.bottom() / s);
    for (int y = firstRow; y <= lastRow; ++y) {
        int x = firstColumn;
        while (x <= lastColumn) {
            if (glyph->field[x][y] != 1) {
                ++x;
                continue;
            }
            int end = x;
            while (end < lastColumn && glyph->field[end + 1][y] == 1)
                ++end;
            painter->fillRect(
                QRect(x * s + margin, y * s + margin, (end - x + 1) * s - margin, s - margin),
                tiles.ink);
            x = end + 1;
        }
    }

    // Lines of the whole image: the painter clips them to what is exposed.
    paintBaseline(*painter, glyph, s);
    paintBorder(*painter, image.size());
    // A cursor beyond the glyph (it shrank under it) lies beyond the image.
    if (cursor.x() >= 0 && cursor.x() < w && cursor.y() >= 0 && cursor.y() < h)
        paintCursor(*painter, cursor, s);
}

QPixmap* ImageFactory::createFontPreviewImage(const QString& text)
{
    Q_ASSERT(font);
    if (text.isEmpty() || !font)
        return new QPixmap();

    std::vector<const Glyph*> line;
    line.reserve(size_t(text.size()));
    for (const QChar character : text) {
        // Beyond Latin-1 there is no 8-bit code; such a character has no glyph
        // (rather than showing as glyph 0).
        if (character.unicode() > 0xFF)
            continue;
        if (const Glyph* glyph = font->getGlyph(character.toLatin1()))
            line.push_back(glyph);
    }
    // Nothing of the text is in the font: nothing to measure, nothing to show.
    if (line.empty())
        return new QPixmap();

    int width = 0;
    int ascent = 0;
    int descent = 0;
    for (const Glyph* glyph : line) {
        width += glyph->size.width();
        ascent = std::max(ascent, int(glyph->baseline));
        descent = std::max(descent, glyph->size.height() - int(glyph->baseline));
    }

    const int s = int(cellSize);
    auto pixmap = std::make_unique<QPixmap>(width * s + 1, (ascent + descent) * s + 1);
    pixmap->fill(Qt::white);
    drawBorder(pixmap.get());

    CellPainter painter(pixmap.get());
    painter.setPen(Qt::red);
    painter.drawLine(0, s * ascent, s * width, s * ascent);

    const QBrush ink(Qt::SolidPattern);
    int offset = 0;
    for (const Glyph* glyph : line) {
        const int originX = offset + 1;
        const int originY = s * (ascent - int(glyph->baseline)) + 1;
        for (int i = 0; i < glyph->size.width(); ++i) {
            for (int j = 0; j < glyph->size.height(); ++j) {
                if (glyph->isBitSet(i, j))
                    painter.fillRect(QRectF(originX + i * s, originY + j * s, s - 1, s - 1), ink);
            }
        }
        offset += glyph->size.width() * s;
    }
    painter.end();
    return pixmap.release();
}

void ImageFactory::drawCheckerboard(QPixmap* pixmap, const Glyph* glyph)
{
    const int s = int(cellSize);
    CellPainter painter(pixmap);
    const QBrush grey(CheckerboardColor, Qt::SolidPattern);
    for (int i = 0; i < glyph->size.width(); ++i) {
        for (int j = 0; j < glyph->size.height(); ++j) {
            if ((i + j) % 2 == 0)
                painter.fillRect(QRect(i * s + 1, j * s + 1, s - 1, s - 1), grey);
        }
    }
}

void ImageFactory::drawGlyph(QPixmap* pixmap, const Glyph* glyph)
{
    const int s = int(cellSize);
    CellPainter painter(pixmap);
    const QBrush ink(Qt::SolidPattern);
    for (int i = 0; i < glyph->size.width(); ++i) {
        for (int j = 0; j < glyph->size.height(); ++j) {
            if (glyph->isBitSet(i, j))
                painter.fillRect(QRectF(i * s + 1, j * s + 1, s - 1, s - 1), ink);
        }
    }
}

void ImageFactory::drawBaseline(QPixmap* pixmap, const Glyph* glyph)
{
    CellPainter painter(pixmap);
    paintBaseline(painter, glyph, int(cellSize));
}

void ImageFactory::drawBorder(QPixmap* pixmap)
{
    CellPainter painter(pixmap);
    paintBorder(painter, pixmap->size());
}

void ImageFactory::drawCursor(QPixmap* pixmap, const QPoint& cursor)
{
    CellPainter painter(pixmap);
    paintCursor(painter, cursor, int(cellSize));
}
