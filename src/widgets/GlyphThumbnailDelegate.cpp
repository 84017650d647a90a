/*
 * Paints the glyph list's items using thumbnails from the FontListView, and caches their size
 * hints. initStyleOption adds a decoration bounded by the row's thumbnail size; both sizeHint and
 * paint go through it. sizeHint keys a hash on the option fields the style's measurement reads,
 * and asks QStyledItemDelegate only when no entry matches. forgetSizes empties the hash. paint
 * puts the list's thumbnail in as the icon and draws with the widget's style, or with the
 * application's when there is no widget.
 */
#include "widgets/GlyphThumbnailDelegate.h"

#include "widgets/FontListView.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

// Fonts of any number of sizes fit; beyond that the rooms start again.
const qsizetype MostSizesKept = 4096;

} // namespace

// Every field must match. qHash reads only a few of them, so keys that differ elsewhere share a
// bucket and are told apart here.
bool GlyphThumbnailDelegate::SizeKey::operator==(const SizeKey& other) const
{
    return text == other.text && decorationSize == other.decorationSize &&
        features == other.features && rect == other.rect &&
        decorationPosition == other.decorationPosition &&
        decorationAlignment == other.decorationAlignment &&
        displayAlignment == other.displayAlignment && textElideMode == other.textElideMode &&
        direction == other.direction && style == other.style && font == other.font;
}

size_t qHash(const GlyphThumbnailDelegate::SizeKey& key, size_t seed)
{
    // Uses only fields that operator== also compares, so equal keys always hash alike.
    return qHashMulti(seed, key.text, key.decorationSize.width(), key.decorationSize.height());
}

GlyphThumbnailDelegate::GlyphThumbnailDelegate(FontListView* list)
    : QStyledItemDelegate(list), list(list)
{ }

void GlyphThumbnailDelegate::initStyleOption(QStyleOptionViewItem* option,
                                             const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QSize size = list->thumbnailSize(index.row());
    // A row without a valid thumbnail size keeps what the base class set.
    if (!size.isValid())
        return;
    option->features |= QStyleOptionViewItem::HasDecoration;
    // Example: a view icon size of 64 x 64 and a thumbnail of 40 x 24 give 40 x 24; neither side
    // grows past either bound.
    option->decorationSize = option->decorationSize.boundedTo(size);
}

QSize GlyphThumbnailDelegate::sizeHint(const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = option.widget;
    // Built from the item after initStyleOption, so the thumbnail size counts. Only the rect's
    // size is taken, so items at different places share an entry.
    const SizeKey key {item.text,
                       item.decorationSize,
                       int(item.features),
                       item.font,
                       item.rect.size(),
                       int(item.decorationPosition),
                       int(item.decorationAlignment),
                       int(item.displayAlignment),
                       int(item.textElideMode),
                       int(item.direction),
                       widget ? widget->style() : QApplication::style()};
    const auto found = sizes.constFind(key);
    if (found != sizes.constEnd())
        return found.value();
    // Measured from the original option; QStyledItemDelegate::sizeHint runs this class's
    // initStyleOption itself.
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    // At the limit the whole hash is dropped, rather than single entries, which keeps it bounded.
    if (sizes.size() >= MostSizesKept)
        sizes.clear();
    sizes.insert(key, size);
    return size;
}

void GlyphThumbnailDelegate::forgetSizes()
{
    sizes.clear();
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
        // Disabled takes precedence over selected, which takes precedence over normal.
        const QIcon::Mode mode = !(item.state & QStyle::State_Enabled) ? QIcon::Disabled
            : (item.state & QStyle::State_Selected)                    ? QIcon::Selected
                                                                       : QIcon::Normal;
        const QIcon::State state = (item.state & QStyle::State_Open) ? QIcon::On : QIcon::Off;
        // Bounded by the view's decoration size from option, not by the thumbnail bound
        // initStyleOption set.
        item.decorationSize =
            option.decorationSize.boundedTo(icon.actualSize(option.decorationSize, mode, state));
    }
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
}
