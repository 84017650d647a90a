#include "widgets/CellPictureScaler.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <utility>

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

// The kinds of pixel an output pixel covers along one side, each with the
// sum of the weights of its pixels there: output pixel i's are entries
// [begin[i], begin[i + 1]).
struct Shares
{
    std::vector<size_t> begin;
    std::vector<std::pair<int, std::uint32_t>> entries;
};

Shares shares(const Side& s, const std::vector<int>& kindOf)
{
    const int length = int(kindOf.size());
    const int target = int(s.first.size());
    Shares result;
    result.begin.reserve(size_t(target) + 1);
    const auto add = [&](size_t from, int index, int weight) {
        // The last pixel may lie one beyond the side where the rounded
        // weights fall short: it counts as the last one.
        const int kind = kindOf[size_t(std::min(index, length - 1))];
        const auto end = result.entries.end();
        const auto found = std::find_if(result.entries.begin() + std::ptrdiff_t(from), end,
                                        [kind](const auto& entry) { return entry.first == kind; });
        if (found != end)
            found->second += std::uint32_t(weight);
        else
            result.entries.emplace_back(kind, std::uint32_t(weight));
    };
    for (int i = 0; i < target; ++i) {
        const size_t from = result.entries.size();
        result.begin.push_back(from);
        int index = s.first[size_t(i)];
        const int weight = s.firstWeight[size_t(i)];
        add(from, index, weight);
        int left = WholePixel - weight;
        for (; left > s.step; left -= s.step)
            add(from, ++index, s.step);
        add(from, ++index, left);
    }
    result.begin.push_back(result.entries.size());
    return result;
}

bool kindsWithin(const std::vector<int>& kindOf, int kinds)
{
    return std::all_of(kindOf.begin(), kindOf.end(),
                       [kinds](int kind) { return kind >= 0 && kind < kinds; });
}

} // namespace

bool CellPictureScaler::handles(const QSize& source, const QSize& target)
{
    return target.width() > 0 && target.height() > 0 && target.width() < source.width() &&
        target.height() < source.height();
}

QImage CellPictureScaler::scaled(const Picture& picture, const QSize& target)
{
    const int columnKinds = picture.columnKinds;
    if (!handles(picture.size(), target) || columnKinds <= 0 ||
        picture.colours.size() % size_t(columnKinds) != 0)
        return QImage();
    const int rowKinds = int(picture.colours.size() / size_t(columnKinds));
    if (!kindsWithin(picture.columnOf, columnKinds) || !kindsWithin(picture.rowOf, rowKinds))
        return QImage();
    QImage image(target, QImage::Format_RGB32);
    if (image.isNull())
        return image;

    // Across: each kind of row averaged into the output's columns, as red,
    // green and blue sums in 1/16384ths. Pixels of one colour add up as one.
    const Shares across = shares(side(picture.size().width(), target.width()), picture.columnOf);
    const size_t columns = size_t(target.width());
    std::vector<std::uint32_t> sums(size_t(rowKinds) * columns * 3);
    for (int kind = 0; kind < rowKinds; ++kind) {
        const QRgb* colours = picture.colours.data() + size_t(kind) * size_t(columnKinds);
        std::uint32_t* out = sums.data() + size_t(kind) * columns * 3;
        for (size_t x = 0; x < columns; ++x, out += 3) {
            std::uint32_t red = 0, green = 0, blue = 0;
            for (size_t e = across.begin[x]; e < across.begin[x + 1]; ++e) {
                const QRgb colour = colours[across.entries[e].first];
                const std::uint32_t weight = across.entries[e].second;
                red += std::uint32_t(qRed(colour)) * weight;
                green += std::uint32_t(qGreen(colour)) * weight;
                blue += std::uint32_t(qBlue(colour)) * weight;
            }
            out[0] = red;
            out[1] = green;
            out[2] = blue;
        }
    }

    // Down: the kinds of row an output row covers, each with its weight; the
    // sums across drop four bits first so that the total fits 32 bits.
    const Shares down = shares(side(picture.size().height(), target.height()), picture.rowOf);
    for (int y = 0; y < target.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const size_t first = down.begin[size_t(y)];
        const size_t last = down.begin[size_t(y) + 1];
        for (size_t x = 0; x < columns; ++x) {
            std::uint32_t red = 0, green = 0, blue = 0;
            for (size_t e = first; e < last; ++e) {
                const std::uint32_t* sum =
                    sums.data() + size_t(down.entries[e].first) * columns * 3 + x * 3;
                const std::uint32_t weight = down.entries[e].second;
                red += (sum[0] >> 4) * weight;
                green += (sum[1] >> 4) * weight;
                blue += (sum[2] >> 4) * weight;
            }
            line[x] = qRgb(int(red >> 24), int(green >> 24), int(blue >> 24));
        }
    }
    return image;
}
