#pragma once

#include <QFont>
#include <QHash>
#include <QSize>
#include <QStyledItemDelegate>

class FontListView;
class QStyle;

// Paints the glyph list's items with their thumbnails. Laying the items out
// needs only the room of each thumbnail; the list draws a thumbnail when its
// item is first painted. An item's room is worked out once for its label and
// thumbnail size: every font has the same 256 labels, and laying out their
// text is most of the work of a new font or a resized list.
class GlyphThumbnailDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GlyphThumbnailDelegate(FontListView* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Drops the rooms worked out so far (the style changed under them).
    void forgetSizes();

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // Everything the style's measure of an item reads.
    struct SizeKey
    {
        QString text;
        QSize decorationSize;
        int features = 0;
        QFont font;
        QSize rect;
        int decorationPosition = 0;
        int decorationAlignment = 0;
        int displayAlignment = 0;
        int textElideMode = 0;
        int direction = 0;
        const QStyle* style = nullptr;

        bool operator==(const SizeKey& other) const;
    };
    friend size_t qHash(const SizeKey& key, size_t seed);

    FontListView* list;
    mutable QHash<SizeKey, QSize> sizes;
};
