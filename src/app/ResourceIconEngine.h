#pragma once

#include <QIconEngine>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QString>

#include <functional>

// An icon drawn from one image file per size, each read the first time it
// is needed rather than all when the icon is made: a window shows one or two
// sizes, and on Wayland none (the desktop entry names the icon).
class ResourceIconEngine : public QIconEngine
{
public:
    // `file` gives the file of a size; `sizes` are the sizes there are.
    ResourceIconEngine(const QList<int>& sizes, std::function<QString(int)> file);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    // The smallest size at least as large as asked, else the largest.
    int bestSize(const QSize& size) const;
    const QPixmap& load(int size);

    QList<int> sizes;
    std::function<QString(int)> file;
    QMap<int, QPixmap> loaded;
};
