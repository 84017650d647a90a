#include "widgets/RepeatedRowScaler.h"

#include <QImage>

#include <algorithm>
#include <cstdint>

namespace {

// The weights are in 1/16384ths of an output pixel.
const int WholePixel = 1 << 14;

// How the source pixels of one side fall into the output pixels: output
// pixel i starts at source pixel first[i], which counts with firstWeight[i];
// each following source pixel counts with `step` (a whole source pixel's
// share of an output pixel, rounded up), until the weights reach a whole
// output pixel, the last one taking what is left.
struct Side
{
    std::vector<int> first;
    std::vector<int> firstWeight;
    int step = 0;
};

Side side(int source, int target)
{
    Side result;
    result.first.resize(size_t(target));
    result.firstWeight.resize(size_t(target));
    // Output pixel i starts at i * source / target source pixels, in 16.16
    // fixed point; the part of its first pixel it covers sets that weight.
    const std::int64_t increment = (std::int64_t(source) << 16) / target;
    result.step = int(((std::int64_t(target) << 14) + source - 1) / source);
    std::int64_t position = 0;
    for (int i = 0; i < target; ++i) {
        result.first[size_t(i)] = int(position >> 16);
        result.firstWeight[size_t(i)] = int(((0x10000 - (position & 0xFFFF)) * result.step) >> 16);
        position += increment;
    }
    return result;
}

// Calls add(sourceIndex, weight) for each source pixel of output pixel i.
// The last pixel may lie one beyond the source where the rounded weights
// fall short: it counts as the last one.
template <typename Add>
void forEachWeight(const Side& s, int i, int sourceLength, Add add)
{
    int index = s.first[size_t(i)];
    const int weight = s.firstWeight[size_t(i)];
    add(std::min(index, sourceLength - 1), weight);
    int left = WholePixel - weight;
    for (; left > s.step; left -= s.step)
        add(std::min(++index, sourceLength - 1), s.step);
    add(std::min(++index, sourceLength - 1), left);
}

} // namespace

bool RepeatedRowScaler::handles(const QSize& source, const QSize& target)
{
    return target.width() > 0 && target.height() > 0 && target.width() < source.width() &&
        target.height() < source.height();
}

QImage RepeatedRowScaler::scaled(const std::vector<std::vector<QRgb>>& rows,
                                 const std::vector<int>& rowOf, const QSize& target)
{
    if (rows.empty() || rowOf.empty())
        return QImage();
    const int width = int(rows.front().size());
    const int height = int(rowOf.size());
    if (!handles(QSize(width, height), target))
        return QImage();
    for (const std::vector<QRgb>& row : rows) {
        if (int(row.size()) != width)
            return QImage();
    }
    for (int kind : rowOf) {
        if (kind < 0 || size_t(kind) >= rows.size())
            return QImage();
    }
    QImage image(target, QImage::Format_RGB32);
    if (image.isNull())
        return image;

    // Across: each distinct row averaged into the output's columns, red,
    // green and blue sums in 1/16384ths.
    const Side across = side(width, target.width());
    const size_t columns = size_t(target.width());
    std::vector<std::uint32_t> sums(rows.size() * columns * 3);
    for (size_t kind = 0; kind < rows.size(); ++kind) {
        const std::vector<QRgb>& row = rows[kind];
        std::uint32_t* out = sums.data() + kind * columns * 3;
        for (int x = 0; x < target.width(); ++x, out += 3) {
            std::uint32_t red = 0, green = 0, blue = 0;
            forEachWeight(across, x, width, [&](int index, int weight) {
                const QRgb pixel = row[size_t(index)];
                red += std::uint32_t(qRed(pixel) * weight);
                green += std::uint32_t(qGreen(pixel) * weight);
                blue += std::uint32_t(qBlue(pixel) * weight);
            });
            out[0] = red;
            out[1] = green;
            out[2] = blue;
        }
    }

    // Down: the rows an output row covers, each with its weight; the sums
    // across drop four bits first so that the total fits 32 bits.
    const Side down = side(height, target.height());
    std::vector<std::pair<const std::uint32_t*, std::uint32_t>> covered;
    for (int y = 0; y < target.height(); ++y) {
        covered.clear();
        forEachWeight(down, y, height, [&](int index, int weight) {
            covered.emplace_back(sums.data() + size_t(rowOf[size_t(index)]) * columns * 3,
                                 std::uint32_t(weight));
        });
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (size_t x = 0; x < columns; ++x) {
            std::uint32_t red = 0, green = 0, blue = 0;
            for (const auto& [rowSums, weight] : covered) {
                const std::uint32_t* sum = rowSums + x * 3;
                red += (sum[0] >> 4) * weight;
                green += (sum[1] >> 4) * weight;
                blue += (sum[2] >> 4) * weight;
            }
            line[x] = qRgb(int(red >> 24), int(green >> 24), int(blue >> 24));
        }
    }
    return image;
}
