#include "app/StandardIconEngine.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

// Where the common style keeps its images, and the name each icon's files
// start with. Apply is not here: its images are not square (15 x 16), and
// the style places and scales such images by rules that its third file takes
// part in, so that it is always the style's whole icon.
const QString ImageFolder = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
const struct
{
    QStyle::StandardPixmap which;
    const char* name;
} FileNames[] = {
    {QStyle::SP_ArrowUp, "up"},
    {QStyle::SP_ArrowDown, "down"},
    {QStyle::SP_ArrowLeft, "left"},
    {QStyle::SP_ArrowRight, "right"},
    {QStyle::SP_DialogDiscardButton, "standardbutton-delete"},
};

// The largest side the small icon draws as the style's whole icon would.
const int LargestSmallSide = 32;

QString fileOf(QStyle::StandardPixmap which, int size)
{
    for (const auto& file : FileNames) {
        if (file.which == which)
            return ImageFolder + QLatin1String(file.name) + QLatin1Char('-') +
                QString::number(size) + QStringLiteral(".png");
    }
    return QString();
}

QImage comparable(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QIcon StandardIconEngine::icon(QStyle::StandardPixmap which)
{
    return QIcon(new StandardIconEngine(which));
}

StandardIconEngine::StandardIconEngine(QStyle::StandardPixmap which) : which(which) { }

const QIcon& StandardIconEngine::small()
{
    if (smallMade)
        return smallIcon;
    smallMade = true;
    const QString file16 = fileOf(which, 16);
    if (file16.isEmpty())
        return smallIcon;
    // The files are the style's own only where its small pixmap is the
    // 16-pixel file; and they are drawn as in the style's icon only where
    // they are square.
    smallIcon.addFile(file16, QSize(16, 16));
    smallIcon.addFile(fileOf(which, 32), QSize(32, 32));
    const QPixmap own = QApplication::style()->standardPixmap(which);
    const QPixmap read16 = smallIcon.pixmap(QSize(16, 16));
    if (read16.size() != QSize(16, 16) || smallIcon.pixmap(QSize(32, 32)).size() != QSize(32, 32) ||
        comparable(own.toImage()) != comparable(read16.toImage()))
        smallIcon = QIcon();
    return smallIcon;
}

const QIcon& StandardIconEngine::whole()
{
    if (!wholeMade) {
        wholeMade = true;
        wholeIcon = QApplication::style()->standardIcon(which);
    }
    return wholeIcon;
}

const QIcon& StandardIconEngine::iconFor(const QSize& pixels)
{
    const bool fits = pixels.width() <= LargestSmallSide && pixels.height() <= LargestSmallSide;
    return fits && !small().isNull() ? small() : whole();
}

QPixmap StandardIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return iconFor(size).pixmap(size, 1.0, mode, state);
}

QPixmap StandardIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                         qreal scale)
{
    // `size` is in device pixels; the icon is asked as QIcon was.
    const QSize logical(qRound(size.width() / scale), qRound(size.height() / scale));
    return iconFor(size).pixmap(logical, scale, mode, state);
}

void StandardIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                               QIcon::State state)
{
    // As Qt's own icons paint: the pixmap for the rectangle, drawn into it
    // (QIcon::paint has placed the rectangle already).
    const qreal ratio =
        painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
    painter->drawPixmap(rect, iconFor(rect.size() * ratio).pixmap(rect.size(), ratio, mode, state));
}

QSize StandardIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return iconFor(size).actualSize(size, mode, state);
}

QList<QSize> StandardIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return whole().availableSizes(mode, state);
}

bool StandardIconEngine::isNull()
{
    return small().isNull() && whole().isNull();
}

QIconEngine* StandardIconEngine::clone() const
{
    return new StandardIconEngine(*this);
}

QString StandardIconEngine::key() const
{
    return QStringLiteral("StandardIconEngine");
}
