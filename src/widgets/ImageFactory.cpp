#include "widgets/ImageFactory.h"

#include "drawing/ToolPreview.h"
#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"
#include "widgets/CellPictureScaler.h"
#include "widgets/TextLine.h"

#include <QBrush>
#include <QImage>
#include <QMargins>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

const QRgb White = 0xFFFFFFFF;
const QRgb CheckerboardColor = 0xFFE1E1E1;
const QRgb Ink = 0xFF000000;
const QRgb PenOriginColor = 0xFF00A000;
const QRgb AdvanceColor = 0xFFD000D0;
// A selection's outline, apart from every other colour of the picture.
const QRgb MarqueeColor = 0xFF0080FF;
// The columns beside the bitmap that show where the pen stands: no pixels
// of the glyph, so unlike both shades of its checkerboard.
const QRgb PenMarginColor = 0xFFF3EEDC;

enum CellLayer {
    Checkerboard = 1,
    GlyphInk = 2,
};

// Copies one row of pixels into the rows [first, last) of the image.
void repeatRow(QImage& image, const std::vector<QRgb>& row, int first, int last)
{
    const size_t bytes = row.size() * sizeof(QRgb);
    for (int y = first; y < last; ++y)
        std::memcpy(image.scanLine(y), row.data(), bytes);
}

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
    QBrush penMargin;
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
                           QBrush(cellTile(s, 1, Qt::black, Qt::black, grid)),
                           QBrush(cellTile(s, 1, QColor::fromRgb(PenMarginColor),
                                           QColor::fromRgb(PenMarginColor), grid))};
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
// line (which the frame covers), and across the pen guides' margins.
void paintBaseline(QPainter& painter, const Glyph* glyph, int s,
                   const QMargins& margins = QMargins())
{
    const int left = -margins.left() * s;
    int right = s * glyph->size.width();
    if (margins.right() > 0)
        right += margins.right() * s + 1;
    painter.fillRect(QRect(left, s * int(glyph->baseline), right - left, 1), Qt::yellow);
}

// Where the pen stands before and after a glyph with pen metrics of its own:
// lines along the grid, where they fall within the image and its margins.
void paintPenGuides(QPainter& painter, const Glyph* glyph, int s, const QMargins& margins)
{
    if (!glyph->hasPenMetrics())
        return;
    const int first = -margins.left();
    const int last = glyph->size.width() + margins.right();
    const int height = s * glyph->size.height() + 1;
    const int origin = -glyph->offset();
    const int end = origin + glyph->advance();
    if (origin >= first && origin <= last)
        painter.fillRect(QRect(s * origin, 0, 1, height), PenOriginColor);
    if (end >= first && end <= last)
        painter.fillRect(QRect(s * end, 0, 1, height), AdvanceColor);
}

// The frame: the outermost ring of pixels of the image.
void paintBorder(QPainter& painter, const QSize& imageSize)
{
    fillRing(painter, QRect(QPoint(0, 0), imageSize), Qt::red);
}

// A selection's outline: the grid lines around its cells, in the selection
// colour, two pixels wide inwards so it stands out from the grid.
void paintMarquee(QPainter& painter, const QRect& cells, int s)
{
    const QRect outer(cells.left() * s, cells.top() * s, cells.width() * s + 1,
                      cells.height() * s + 1);
    fillRing(painter, outer, MarqueeColor);
    fillRing(painter, outer.adjusted(1, 1, -1, -1), MarqueeColor);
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
    // The same pixels as filling white, then drawCheckerboard and drawGlyph,
    // without a painter call per cell.
    return std::make_unique<QPixmap>(
        QPixmap::fromImage(cellImage(*glyph, Checkerboard | GlyphInk, true)));
}

QRgb ImageFactory::cellColour(const Glyph& glyph, int i, int j, int layers, QRgb blank)
{
    // Read straight from the field: callers pass only (i, j) inside the glyph.
    if ((layers & GlyphInk) && glyph.field[i][j] == 1)
        return Ink;
    if ((layers & Checkerboard) && (i + j) % 2 == 0)
        return CheckerboardColor;
    return blank;
}

std::vector<QRgb> ImageFactory::cellRow(const Glyph& glyph, int j, int layers, QRgb blank) const
{
    const int s = int(cellSize);
    const int w = glyph.size.width();
    // The grid column, then each cell's interior.
    std::vector<QRgb> row(size_t(w * s + 1), blank);
    if (s < 2 || j < 0 || j >= glyph.size.height())
        return row;
    for (int i = 0; i < w; ++i)
        std::fill_n(row.begin() + i * s + 1, s - 1, cellColour(glyph, i, j, layers, blank));
    return row;
}

QImage ImageFactory::cellImage(const Glyph& glyph, int layers, bool opaque) const
{
    const int s = int(cellSize);
    const int w = glyph.size.width();
    const int h = glyph.size.height();
    QImage image(w * s + 1, h * s + 1,
                 opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    const QRgb blank = opaque ? White : 0;
    // Cells of one pixel or none are all grid line.
    if (s < 2) {
        image.fill(blank);
        return image;
    }

    // Each row of cells is one row of pixels repeated. Between them, and at
    // the end, a row of grid line.
    const std::vector<QRgb> gridRow(size_t(image.width()), blank);
    for (int j = 0; j < h; ++j) {
        repeatRow(image, gridRow, j * s, j * s + 1);
        repeatRow(image, cellRow(glyph, j, layers, blank), j * s + 1, j * s + s);
    }
    repeatRow(image, gridRow, h * s, h * s + 1);
    return image;
}

QImage ImageFactory::createListThumbnail(unsigned char code, const QSize& size) const
{
    const Glyph* glyph = glyphFor(code);
    if (!glyph || size.isEmpty())
        return QImage();
    const int s = int(cellSize);
    const int h = glyph->size.height();
    const QSize full(glyph->size.width() * s + 1, h * s + 1);
    if (!CellPictureScaler::handles(full, size)) {
        // A side that keeps its length or grows: the full image is no larger
        // than the thumbnail that way, and Qt scales it.
        const QImage image = cellImage(*glyph, Checkerboard | GlyphInk, true);
        return size == full ? image
                            : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // The list image as cells: kind 0 of column and of row is the grid
    // line, kind i + 1 the inside of cell column (or row) i. Cells of one
    // pixel or none are all grid line.
    const int w = glyph->size.width();
    CellPictureScaler::Picture picture;
    picture.columnOf.assign(size_t(full.width()), 0);
    picture.rowOf.assign(size_t(full.height()), 0);
    picture.columnKinds = w + 1;
    picture.colours.assign(size_t(w + 1) * size_t(h + 1), White);
    if (s >= 2) {
        for (int i = 0; i < w; ++i)
            std::fill_n(picture.columnOf.begin() + i * s + 1, s - 1, i + 1);
        for (int j = 0; j < h; ++j) {
            std::fill_n(picture.rowOf.begin() + j * s + 1, s - 1, j + 1);
            QRgb* row = picture.colours.data() + size_t(j + 1) * size_t(w + 1);
            for (int i = 0; i < w; ++i)
                row[i + 1] = cellColour(*glyph, i, j, Checkerboard | GlyphInk, White);
        }
    }
    return CellPictureScaler::scaled(picture, size);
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
    const QMargins margins = penGuideMargins(*glyph);
    auto pixmap = std::make_unique<QPixmap>(
        (glyph->size.width() + margins.left() + margins.right()) * s + 1,
        glyph->size.height() * s + 1);
    CellPainter painter(pixmap.get());
    paintEditorImage(&painter, glyph, cursor, pixmap->rect());
    painter.end();
    return pixmap.release();
}

QMargins ImageFactory::penGuideMargins(const Glyph& glyph)
{
    if (!glyph.hasPenMetrics())
        return QMargins();
    // The guides stand on the grid lines at the pen origin and one advance
    // on; the advance is never negative, so the origin is the leftmost.
    const int origin = -glyph.offset();
    const int end = origin + std::max(0, glyph.advance());
    return QMargins(std::max(0, -origin), 0, std::max(0, end - glyph.size.width()), 0);
}

void ImageFactory::paintEditorImage(QPainter* painter, const Glyph* glyph, const QPoint& cursor,
                                    const QRect& exposed, bool grid,
                                    const ToolPreview* preview) const
{
    const int s = int(cellSize);
    if (!glyph || s < 2)
        return;
    const int w = glyph->size.width();
    const int h = glyph->size.height();
    const QMargins margins = penGuideMargins(*glyph);
    const int left = margins.left() * s;
    const QRect whole(0, 0, (w + margins.left() + margins.right()) * s + 1, h * s + 1);
    if ((exposed & whole).isEmpty())
        return;

    painter->setRenderHint(QPainter::Antialiasing, false);
    const CellTiles& tiles = cellTiles(s, grid);
    // The margins' cells, grid lines and all; the bitmap's frame closes them.
    if (margins.left() > 0)
        painter->fillRect(exposed & QRect(0, 0, left, whole.height()), tiles.penMargin);
    if (margins.right() > 0)
        painter->fillRect(exposed & QRect(left + w * s + 1, 0, margins.right() * s,
                                          whole.height()),
                          tiles.penMargin);

    // From here on in the bitmap's coordinates; the tiles move along, so its
    // checkerboard starts grey at its own first cell.
    painter->save();
    painter->translate(left, 0);
    const QRect image(0, 0, w * s + 1, h * s + 1);
    const QRect area = exposed.translated(-left, 0) & image;
    if (!area.isEmpty()) {
        const int margin = grid ? 1 : 0;
        // White background, grid and checkerboard in one fill.
        painter->fillRect(area, tiles.checkerboard);

        // Ink, one fill per run of set pixels in a row; the tile keeps the
        // grid lines between them white.
        const int firstColumn = area.left() / s;
        const int lastColumn = std::min(w - 1, area.right() / s);
        const int firstRow = area.top() / s;
        const int lastRow = std::min(h - 1, area.bottom() / s);
        // A tool's preview shows its cells in place of the glyph's.
        const auto isInk = [glyph, preview](int x, int y) {
            if (preview) {
                const int shown = preview->cell(x, y);
                if (shown >= 0)
                    return shown == 1;
            }
            return glyph->field[x][y] == 1;
        };
        for (int y = firstRow; y <= lastRow; ++y) {
            int x = firstColumn;
            while (x <= lastColumn) {
                if (!isInk(x, y)) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < lastColumn && isInk(end + 1, y))
                    ++end;
                painter->fillRect(
                    QRect(x * s + margin, y * s + margin, (end - x + 1) * s - margin, s - margin),
                    tiles.ink);
                x = end + 1;
            }
        }
    }

    // Lines of the whole image: the painter clips them to what is exposed.
    paintPenGuides(*painter, glyph, s, margins);
    paintBaseline(*painter, glyph, s, margins);
    paintBorder(*painter, image.size());
    if (preview && !preview->marqueeCells().isNull())
        paintMarquee(*painter, preview->marqueeCells(), s);
    // A cursor beyond the glyph (it shrank under it) lies beyond the image.
    if (cursor.x() >= 0 && cursor.x() < w && cursor.y() >= 0 && cursor.y() < h)
        paintCursor(*painter, cursor, s);
    painter->restore();
}

QPixmap* ImageFactory::createFontPreviewImage(const QString& text)
{
    Q_ASSERT(font);
    if (text.isEmpty() || !font)
        return new QPixmap();

    const TextLine line(*font, text);
    // Nothing of the text is in the font: nothing to measure, nothing to show.
    if (line.isEmpty())
        return new QPixmap();
    const int width = line.width();
    const int ascent = line.ascent();
    const int descent = line.descent();

    const int s = int(cellSize);
    auto pixmap = std::make_unique<QPixmap>(width * s + 1, (ascent + descent) * s + 1);
    pixmap->fill(Qt::white);
    drawBorder(pixmap.get());

    CellPainter painter(pixmap.get());
    painter.setPen(Qt::red);
    painter.drawLine(0, s * ascent, s * width, s * ascent);

    const QBrush ink(Qt::SolidPattern);
    for (const TextLine::Placed& placed : line.glyphs()) {
        const Glyph* glyph = placed.glyph;
        const int originX = placed.x * s + 1;
        const int originY = placed.y * s + 1;
        for (int i = 0; i < glyph->size.width(); ++i) {
            for (int j = 0; j < glyph->size.height(); ++j) {
                if (glyph->isBitSet(i, j))
                    painter.fillRect(QRectF(originX + i * s, originY + j * s, s - 1, s - 1), ink);
            }
        }
    }
    painter.end();
    return pixmap.release();
}

void ImageFactory::drawCheckerboard(QPixmap* pixmap, const Glyph* glyph)
{
    // One layer, drawn in one go; its transparent pixels leave the pixmap as it was.
    CellPainter painter(pixmap);
    painter.drawImage(0, 0, cellImage(*glyph, Checkerboard, false));
}

void ImageFactory::drawGlyph(QPixmap* pixmap, const Glyph* glyph)
{
    CellPainter painter(pixmap);
    painter.drawImage(0, 0, cellImage(*glyph, GlyphInk, false));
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
