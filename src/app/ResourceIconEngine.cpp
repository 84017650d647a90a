/*
 * Draws an icon from one image file per size, loading each file the first time a pixmap of that
 * size is asked for and keeping it in a map. bestSize() picks the file for a request, load() reads
 * and caches it, and pixmap() scales the result to the exact size asked. paint(), actualSize() and
 * availableSizes() all work from the same sorted size list.
 */
#include "app/ResourceIconEngine.h"

#include <QPainter>

#include <algorithm>
#include <utility>

ResourceIconEngine::ResourceIconEngine(const QList<int>& sizes, std::function<QString(int)> file)
    : sizes(sizes), file(std::move(file))
{
    // Sorted ascending, so bestSize() can take the first size that is large enough.
    std::sort(this->sizes.begin(), this->sizes.end());
}

int ResourceIconEngine::bestSize(const QSize& size) const
{
    if (sizes.isEmpty())
        return 0;
    // The larger side decides: with sizes 16, 32 and 64, a 24 × 20 request takes 32 and a 100 ×
    // 100 one takes 64.
    const int wanted = std::max(size.width(), size.height());
    for (int available : sizes) {
        if (available >= wanted)
            return available;
    }
    return sizes.last();
}

const QPixmap& ResourceIconEngine::load(int size)
{
    auto found = loaded.find(size);
    if (found == loaded.end())
        found = loaded.insert(size, QPixmap(file(size)));
    return *found;
}

QPixmap ResourceIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    Q_UNUSED(state);
    const int best = bestSize(size);
    if (best == 0 || size.isEmpty())
        return QPixmap();
    QPixmap result = load(best);
    if (result.size() != size && !result.isNull())
        result = result.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The application icon has no disabled or selected look of its own.
    Q_UNUSED(mode);
    return result;
}

void ResourceIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                               QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The request is in device pixels: a 16 × 16 rect at ratio 2 asks for 32 × 32, which is drawn
    // back into the 16 × 16 rect.
    const QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    painter->drawPixmap(rect, picture);
}

QSize ResourceIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    Q_UNUSED(mode);
    Q_UNUSED(state);
    const int best = bestSize(size);
    if (best == 0)
        return QSize();
    // Never larger than asked: a larger file is scaled down to it.
    return QSize(best, best).boundedTo(size);
}

QList<QSize> ResourceIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    Q_UNUSED(mode);
    Q_UNUSED(state);
    QList<QSize> result;
    for (int size : sizes)
        result << QSize(size, size);
    return result;
}

QIconEngine* ResourceIconEngine::clone() const
{
    return new ResourceIconEngine(*this);
}

QString ResourceIconEngine::key() const
{
    return QStringLiteral("ResourceIconEngine");
}
