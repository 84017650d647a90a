#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QStyle>

// One of the style's standard icons (the arrows of the shifts, Apply,
// Revert), read from its image files only as far as the sizes drawn need.
// The style makes such an icon from a file per size, 16, 32 and 128 pixels,
// and reads all three as it does, where the window draws one size of at most
// 32 pixels; the 128-pixel image is most of the work. Here sizes up to 32
// pixels come from an icon of the style's 16- and 32-pixel files alone,
// added as the style adds them, so that every size and mode looks as in the
// style's own icon. A larger size, and an icon whose files are not where
// the style's small pixmap comes from (an icon theme, another style or Qt),
// take the style's own icon, as does an icon whose images are not square.
class StandardIconEngine : public QIconEngine
{
public:
    static QIcon icon(QStyle::StandardPixmap which);

    explicit StandardIconEngine(QStyle::StandardPixmap which);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    // The icon that draws a pixmap of this many device pixels.
    const QIcon& iconFor(const QSize& pixels);
    const QIcon& small();
    const QIcon& whole();

    QStyle::StandardPixmap which;
    bool smallMade = false;
    QIcon smallIcon;
    bool wholeMade = false;
    QIcon wholeIcon;
};
