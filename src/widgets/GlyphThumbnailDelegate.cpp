#include "widgets/GlyphThumbnailDelegate.h"

#include "widgets/FontListView.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

GlyphThumbnailDelegate::GlyphThumbnailDelegate(FontListView* list)
    : QStyledItemDelegate(list), list(list)
{ }

void GlyphThumbnailDelegate::initStyleOption(QStyleOptionViewItem* option,
                                             const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QSize size = list->thumbnailSize(index.row());
    if (!size.isValid())
        return;
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = option->decorationSize.boundedTo(size);
}

void GlyphThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QIcon icon = list->thumbnail(index.row());
    if (!icon.isNull()) {
        // What Qt's delegate makes of an item's own icon: its actual size for
        // the item's state, never more than the view's icon size.
        item.icon = icon;
        const QIcon::Mode mode = !(item.state & QStyle::State_Enabled) ? QIcon::Disabled
            : (item.state & QStyle::State_Selected)                    ? QIcon::Selected
                                                                       : QIcon::Normal;
        const QIcon::State state = (item.state & QStyle::State_Open) ? QIcon::On : QIcon::Off;
        item.decorationSize =
            option.decorationSize.boundedTo(icon.actualSize(option.decorationSize, mode, state));
    }
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
}
