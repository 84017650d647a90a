/*
 * Keeps one character's bitmap in a two-dimensional multi_array, with its size, baseline and
 * optional pen metrics beside it. Pixel reads and writes check the coordinate first and throw
 * std::out_of_range outside the bitmap. A resize copies the overlapping top-left block into a
 * fresh array and pulls the baseline back into the new height. Pen metrics are stored only when
 * they differ from the defaults that advance() and offset() fall back to.
 */
#include "model/Glyph.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// Holds unsigned widths above the int range at INT_MAX instead of letting them wrap to negative
// values.
int clampDimension(qint64 value)
{
    return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

// The size is at least 1 x 1, and the baseline starts under the last row: an 8 x 12 glyph gets
// baseline 11.
Glyph::Glyph(unsigned char code, const QSize& size)
    : code(code),
      baseline(0),
      size(std::max(size.width(), 1), std::max(size.height(), 1)),
      field(boost::extents[this->size.width()][this->size.height()])
{
    // multi_array value-initialises its cells, so every pixel starts clear.
    baseline = quint32(this->size.height() - 1);
}

Glyph::Glyph(const Glyph& other)
    : code(other.code), baseline(other.baseline), size(other.size), field(other.field),
      pen(other.pen)
{ }

Glyph& Glyph::operator=(const Glyph& other)
{
    if (this == &other)
        return *this;
    code = other.code;
    baseline = other.baseline;
    size = other.size;
    // multi_array assignment needs equal shapes, so take the other's shape first.
    field.resize(boost::extents[size.width()][size.height()]);
    field = other.field;
    pen = other.pen;
    return *this;
}

Glyph::~Glyph() = default;

void Glyph::checkCoordinate(unsigned int x, unsigned int y) const
{
    // The coordinates are unsigned, so a negative index converted to unsigned lands far outside
    // and is refused here too.
    if (!isValidCoordinate(x, y))
        throw std::out_of_range("boohoo :(");
}

void Glyph::setBit(unsigned int x, unsigned int y)
{
    checkCoordinate(x, y);
    field[x][y] = 1;
}

void Glyph::unsetBit(unsigned int x, unsigned int y)
{
    checkCoordinate(x, y);
    field[x][y] = 0;
}

bool Glyph::isBitSet(unsigned int x, unsigned int y) const
{
    checkCoordinate(x, y);
    return field[x][y] == 1;
}

bool Glyph::isValidCoordinate(unsigned int x, unsigned int y) const
{
    return x < unsigned(size.width()) && y < unsigned(size.height());
}

void Glyph::fillField()
{
    std::fill_n(field.data(), field.num_elements(), 0);
}

// Unlike the constructor this allows 0 columns or rows. Going from 10 x 12 to 8 x 14 keeps columns
// 0-7 of rows 0-11, and the new cells are clear.
void Glyph::setSize(const QSize& newSize)
{
    const int width = std::max(newSize.width(), 0);
    const int height = std::max(newSize.height(), 0);

    Field next(boost::extents[width][height]);
    const int keepWidth = std::min(width, size.width());
    const int keepHeight = std::min(height, size.height());
    for (int x = 0; x < keepWidth; ++x) {
        for (int y = 0; y < keepHeight; ++y)
            next[x][y] = field[x][y];
    }
    field.resize(boost::extents[width][height]);
    field = next;
    size = QSize(width, height);

    // The baseline may sit on the bottom edge, never below it.
    if (baseline > quint32(height))
        baseline = quint32(height);
}

void Glyph::setWidth(unsigned int width)
{
    setSize(QSize(clampDimension(width), size.height()));
}

void Glyph::setHeight(unsigned int height)
{
    setSize(QSize(size.width(), clampDimension(height)));
}

void Glyph::setBaseline(unsigned int value)
{
    // A value past the height is ignored, not clamped, so the old baseline stays.
    if (value <= quint32(size.height()))
        baseline = value;
}

void Glyph::setPenMetrics(int advance, int offset)
{
    // A 6-wide glyph given advance 6 and offset 0 stores nothing, so later width changes still
    // move its advance.
    if (advance == size.width() && offset == 0)
        pen.reset();
    else
        pen = PenMetrics {advance, offset};
}
