#pragma once

#include <QStyledItemDelegate>

class FontListView;

// Paints the glyph list's items with their thumbnails. Laying the items out
// needs only the room of each thumbnail; the list draws a thumbnail when its
// item is first painted.
class GlyphThumbnailDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GlyphThumbnailDelegate(FontListView* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    FontListView* list;
};
