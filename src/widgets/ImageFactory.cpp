#include "widgets/ImageFactory.h"

#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/DisplayLook.h"
#include "widgets/TextLine.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const QRgb White = 0xFFFFFFFF;
const QRgb CheckerboardColor = 0xFFE1E1E1;
const QRgb Ink = 0xFF000000;

enum CellLayer {
    Checkerboard = 1,
    GlyphInk = 2,
};

// Blank display pixels round a line of text, as round the text on a panel.
const int DisplayMargin = 1;

// The background row and column of each display cell: a gap between the
// dots once cells are large enough to show one.
int displayGap(int cellSize)
{
    return cellSize >= 3 ? 1 : 0;
}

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

    // Each row of cells is one row of pixels repeated: the grid column, then
    // each cell's interior. Between them, and at the end, a row of grid line.
    const std::vector<QRgb> gridRow(size_t(image.width()), blank);
    std::vector<QRgb> row(gridRow);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            QRgb colour = blank;
            // Read straight from the field: every (i, j) here lies inside the glyph.
            if ((layers & GlyphInk) && glyph.field[i][j] == 1)
                colour = Ink;
            else if ((layers & Checkerboard) && (i + j) % 2 == 0)
                colour = CheckerboardColor;
            std::fill_n(row.begin() + i * s + 1, s - 1, colour);
        }
        repeatRow(image, gridRow, j * s, j * s + 1);
        repeatRow(image, row, j * s + 1, j * s + s);
    }
    repeatRow(image, gridRow, h * s, h * s + 1);
    return image;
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
    std::unique_ptr<QPixmap> pixmap = createGlyphPixmap(glyph);
    drawBaseline(pixmap.get(), glyph);
    drawBorder(pixmap.get());
    drawCursor(pixmap.get(), cursor);
    return pixmap.release();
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

QSize ImageFactory::displaySize(const TextLine& line) const
{
    if (line.isEmpty())
        return QSize(0, 0);
    const int s = int(cellSize);
    const int gap = displayGap(s);
    return QSize((line.width() + 2 * DisplayMargin) * s + gap,
                 (line.height() + 2 * DisplayMargin) * s + gap);
}

QSize ImageFactory::displayImageSize(const QString& text, const DisplayLook& look) const
{
    Q_ASSERT(font);
    if (!font)
        return QSize(0, 0);
    return displaySize(TextLine(*font, text, std::max(0, look.letterSpacing)));
}

QImage ImageFactory::createDisplayImage(const QString& text, const DisplayLook& look,
                                        const QRect& area) const
{
    Q_ASSERT(font);
    if (!font)
        return QImage();
    const TextLine line(*font, text, std::max(0, look.letterSpacing));
    const QRect part = area & QRect(QPoint(0, 0), displaySize(line));
    if (part.isEmpty())
        return QImage();
    QImage image(part.size(), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const QRgb background = look.background.rgb();
    const QRgb ink = look.ink.rgb();
    image.fill(background);

    const int s = int(cellSize);
    const int gap = displayGap(s);
    // Display columns and rows (of the line, margin left out) that reach into the part.
    const int firstColumn = part.left() / s - DisplayMargin;
    const int lastColumn = part.right() / s - DisplayMargin;
    const int firstRow = std::max(0, part.top() / s - DisplayMargin);
    const int lastRow = std::min(line.height() - 1, part.bottom() / s - DisplayMargin);
    const std::vector<TextLine::Placed>& glyphs = line.glyphs();
    // Glyphs stand in ascending columns, each ending where or before the next begins.
    const auto first = std::partition_point(glyphs.begin(), glyphs.end(), [&](const auto& placed) {
        return placed.x + placed.glyph->size.width() <= firstColumn;
    });

    std::vector<QRgb> row(size_t(part.width()));
    for (int r = firstRow; r <= lastRow; ++r) {
        std::fill(row.begin(), row.end(), background);
        bool lit = false;
        for (auto it = first; it != glyphs.end() && it->x <= lastColumn; ++it) {
            const Glyph* glyph = it->glyph;
            const int j = r - it->y;
            if (j < 0 || j >= glyph->size.height())
                continue;
            const int from = std::max(0, firstColumn - it->x);
            const int to = std::min(glyph->size.width() - 1, lastColumn - it->x);
            for (int i = from; i <= to; ++i) {
                if (!glyph->isBitSet(i, j))
                    continue;
                const int cell = (DisplayMargin + it->x + i) * s;
                const int left = std::max(part.left(), cell + gap);
                const int right = std::min(part.right() + 1, cell + s);
                if (left < right) {
                    std::fill(row.begin() + (left - part.left()),
                              row.begin() + (right - part.left()), ink);
                    lit = true;
                }
            }
        }
        if (!lit)
            continue;
        const int cell = (DisplayMargin + r) * s;
        repeatRow(image, row, std::max(part.top(), cell + gap) - part.top(),
                  std::min(part.bottom() + 1, cell + s) - part.top());
    }
    return image;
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
    const int s = int(cellSize);
    const int y = s * int(glyph->baseline);
    CellPainter painter(pixmap);
    painter.setPen(Qt::yellow);
    painter.drawLine(0, y, s * glyph->size.width() - 1, y);
}

void ImageFactory::drawBorder(QPixmap* pixmap)
{
    CellPainter painter(pixmap);
    painter.setPen(Qt::red);
    const QRect ring(0, 0, pixmap->width() - 1, pixmap->height() - 1);
    // A 1 x 1 image (a 0 x 0 glyph) makes an empty rectangle, which Qt does
    // not stroke at all; its ring is the single pixel.
    if (ring.width() == 0 && ring.height() == 0)
        painter.drawPoint(0, 0);
    else
        painter.drawRect(ring);
}

void ImageFactory::drawCursor(QPixmap* pixmap, const QPoint& cursor)
{
    const int s = int(cellSize);
    CellPainter painter(pixmap);
    painter.setPen(Qt::blue);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(cursor.x() * s + 1, cursor.y() * s + 1, s - 2, s - 2));
}
