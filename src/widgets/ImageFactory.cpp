#include "widgets/ImageFactory.h"

#include "model/Font.h"
#include "model/Glyph.h"

#include <QBrush>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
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
