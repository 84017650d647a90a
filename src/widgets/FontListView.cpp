#include "widgets/FontListView.h"

#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"
#include "widgets/GlyphThumbnailDelegate.h"
#include "widgets/ImageFactory.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScopedValueRollback>

#include <algorithm>
#include <memory>

namespace {

const unsigned int ListCellSize = 10;
const QSize ListIconSize(64, 64);

QString hexKey(unsigned char code)
{
    return QStringLiteral("0x") + QString::number(code, 16);
}

// The usual abbreviations of the C0 and C1 control codes.
const char* const ControlNames[] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",
};
const char* const C1Names[] = {
    "PAD", "HOP", "BPH", "NBH",  "IND", "NEL", "SSA", "ESA", "HTS", "HTJ", "VTS",
    "PLD", "PLU", "RI",  "SS2",  "SS3", "DCS", "PU1", "PU2", "STS", "CCH", "MW",
    "SPA", "EPA", "SOS", "SGCI", "SCI", "CSI", "ST",  "OSC", "PM",  "APC",
};

} // namespace

FontListView::FontListView(QWidget* parent) : QListWidget(parent)
{
    applyViewSettings();
    setUpChoosing();
}

FontListView::FontListView(QWidget* parent, const boost::shared_ptr<Font>& font)
    : QListWidget(parent), currentFont(font)
{
    populateList();
    setFrameShape(QFrame::Panel);
    applyViewSettings();
    setUpChoosing();
}

FontListView::~FontListView() = default;

QString FontListView::characterLabel(unsigned char code)
{
    if (code < 0x20)
        return QLatin1String(ControlNames[code]);
    if (code == 0x7F)
        return QStringLiteral("DEL");
    if (code >= 0x80 && code < 0xA0)
        return QLatin1String(C1Names[code - 0x80]);
    if (code == 0xA0)
        return QStringLiteral("NBSP");
    if (code == 0xAD)
        return QStringLiteral("SHY");
    return QString(QChar::fromLatin1(char(code)));
}

QString FontListView::itemText(unsigned char code)
{
    // Composed once per code: every font shares them.
    static const std::array<QString, FontLimits::CodeCount> texts = [] {
        std::array<QString, FontLimits::CodeCount> all;
        for (int c = 0; c < FontLimits::CodeCount; ++c) {
            const auto code = static_cast<unsigned char>(c);
            // No name holds ")": the code still follows the last one.
            all[size_t(c)] = hexKey(code) + QStringLiteral(" (") + characterLabel(code) +
                QStringLiteral(")\n") + QString::number(c);
        }
        return all;
    }();
    return texts[code];
}

void FontListView::applyViewSettings()
{
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAlternatingRowColors(true);
    setIconSize(ListIconSize);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setGridSize(QSize(90, 140));
    setViewMode(QListView::IconMode);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void FontListView::setUpChoosing()
{
    setItemDelegate(new GlyphThumbnailDelegate(this));
    // A new current item is a choice (a click, the arrow keys, a character
    // typed); Enter or a double click chooses the current one again.
    connect(this, &QListWidget::currentItemChanged, this, &FontListView::announceChoice);
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (const Glyph* glyph = item ? glyphAt(row(item)) : nullptr)
            emit glyphChosen(glyph->code);
    });
    connect(this, &QListWidget::itemSelectionChanged, this, &FontListView::announceSelection);
}

void FontListView::populateList()
{
    {
        // Emptying the list is no choice of the user's.
        const QScopedValueRollback<bool> guard(following, true);
        clear();
    }
    rowCodes.clear();
    for (QIcon& icon : thumbnails)
        icon = QIcon();
    drawn.reset();
    if (!currentFont)
        return;
    // Items carry their text only: each thumbnail is drawn when it is first seen.
    for (const auto& entry : currentFont->glyphs) {
        const unsigned char code = entry.second->code;
        rowCodes.push_back(code);
        insertItem(count(), itemText(code));
    }
}

const Glyph* FontListView::glyphAt(int row) const
{
    if (!currentFont || row < 0 || size_t(row) >= rowCodes.size())
        return nullptr;
    return currentFont->getGlyph(rowCodes[size_t(row)]);
}

int FontListView::rowOf(unsigned char code) const
{
    const auto found = std::lower_bound(rowCodes.begin(), rowCodes.end(), code);
    if (found == rowCodes.end() || *found != code)
        return -1;
    return int(found - rowCodes.begin());
}

QSize FontListView::thumbnailImageSize(const Glyph& glyph) const
{
    const int s = int(ListCellSize);
    const QSize full(glyph.size.width() * s + 1, glyph.size.height() * s + 1);
    // The view never draws an icon larger than its icon size, and scales a
    // larger image down just like this (a side never shorter than a pixel).
    const QSize largest = ListIconSize * devicePixelRatioF();
    if (full.width() > largest.width() || full.height() > largest.height())
        return full.scaled(largest, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return full;
}

QIcon FontListView::thumbnail(int row) const
{
    const Glyph* glyph = glyphAt(row);
    if (!glyph)
        return QIcon();
    const unsigned char code = glyph->code;
    if (!drawn.test(code)) {
        ImageFactory factory(currentFont, ListCellSize);
        const QSize size = thumbnailImageSize(*glyph);
        const int s = int(ListCellSize);
        if (size == QSize(glyph->size.width() * s + 1, glyph->size.height() * s + 1)) {
            const std::unique_ptr<QPixmap> image(factory.createListImage(code));
            thumbnails[code] = QIcon(*image);
        } else {
            // Only the scaled picture is made, never the full one: it would
            // take a megabyte per glyph of 50 x 50.
            thumbnails[code] = QIcon(QPixmap::fromImage(factory.createListThumbnail(code, size)));
        }
        drawn.set(code);
    }
    return thumbnails[code];
}

QSize FontListView::thumbnailSize(int row) const
{
    const Glyph* glyph = glyphAt(row);
    if (!glyph)
        return QSize();
    // The size the icon then gives it.
    QSize size = thumbnailImageSize(*glyph);
    if (size.width() > ListIconSize.width() || size.height() > ListIconSize.height())
        size.scale(ListIconSize, Qt::KeepAspectRatio);
    return size;
}

void FontListView::setFont(const boost::shared_ptr<Font>& font)
{
    currentFont = font;
    populateList();
}

void FontListView::updateGlyph(const Glyph* glyph)
{
    // Nothing to draw without a glyph of the font held.
    if (!glyph || !currentFont || !currentFont->getGlyph(glyph->code))
        return;
    const int row = rowOf(glyph->code);
    if (row < 0)
        return;
    thumbnails[glyph->code] = QIcon();
    drawn.reset(glyph->code);
    // The view takes the item's new room and repaints it when it next paints,
    // drawing the thumbnail again only if the item is on screen. The room
    // the item took before is painted again too: a smaller thumbnail leaves
    // the old one and the label under it there otherwise.
    const QModelIndex index = indexFromItem(item(row));
    const QRect before = visualRect(index);
    dataChanged(index, index, {Qt::DecorationRole});
    viewport()->update(before);
}

void FontListView::selectGlyph(const Glyph* glyph)
{
    if (!glyph || !currentFont || currentFont->getGlyph(glyph->code) != glyph)
        return;
    const int row = rowOf(glyph->code);
    if (row < 0)
        return;
    QListWidgetItem* target = item(row);
    // The user's own choice: the list is already there, with the selection
    // the user is making.
    if (announcing && currentItem() == target)
        return;
    const QScopedValueRollback<bool> guard(following, true);
    if (currentItem() != target || !target->isSelected())
        setCurrentItem(target, QItemSelectionModel::ClearAndSelect);
    // Scrolling lays all items out: a hidden list does it once it is shown.
    if (isVisible())
        scrollToItem(target);
}

void FontListView::showEvent(QShowEvent* event)
{
    QListWidget::showEvent(event);
    if (QListWidgetItem* current = currentItem())
        scrollToItem(current);
}

void FontListView::changeEvent(QEvent* event)
{
    // A style measures items its own way; one set by a style sheet can
    // change without a new style object.
    if (event->type() == QEvent::StyleChange) {
        if (auto* delegate = qobject_cast<GlyphThumbnailDelegate*>(itemDelegate()))
            delegate->forgetSizes();
    }
    QListWidget::changeEvent(event);
}

void FontListView::announceChoice(QListWidgetItem* current)
{
    if (following || !current)
        return;
    const QScopedValueRollback<bool> guard(announcing, true);
    if (const Glyph* glyph = glyphAt(row(current)))
        emit glyphChosen(glyph->code);
}

void FontListView::announceSelection()
{
    QList<unsigned char> codes;
    const QModelIndexList rows = selectionModel()->selectedRows();
    codes.reserve(rows.size());
    for (const QModelIndex& index : rows) {
        if (const Glyph* glyph = glyphAt(index.row()))
            codes << glyph->code;
    }
    std::sort(codes.begin(), codes.end());
    emit glyphsSelected(codes);
}

void FontListView::setCurrentRow(int row)
{
    QListWidget::setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void FontListView::setCurrentItem(QListWidgetItem* item)
{
    QListWidget::setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
}

void FontListView::keyboardSearch(const QString& search)
{
    // Every item stands for one character: the one typed last names the glyph.
    if (search.isEmpty() || search.back().unicode() > 0xFF)
        return;
    const int row = rowOf(static_cast<unsigned char>(search.back().unicode()));
    if (row < 0)
        return;
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(row));
}

void FontListView::keyPressEvent(QKeyEvent* event)
{
    // Space with Ctrl, Alt or Meta is no blank typed: the list would look for
    // glyph 32, or take the selection away.
    if (event->key() == Qt::Key_Space &&
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        event->ignore();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FontListView::mousePressEvent(QMouseEvent* event)
{
    swallowRelease = false;
    // Ctrl+click on a selected item other than the edited glyph's takes it
    // out of the selection and leaves the edited glyph as it is; on the
    // edited glyph's own item it does nothing, as that stays selected.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier &&
        index.isValid() && selectionModel()->isSelected(index)) {
        if (index != currentIndex())
            selectionModel()->select(index, QItemSelectionModel::Deselect);
        swallowRelease = true;
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void FontListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (swallowRelease) {
        swallowRelease = false;
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

void FontListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    // Shift with a click or an arrow key, or a drag, selects a run of codes
    // as text is selected: from the item where it started (the rectangle's
    // first corner) to the one under the pointer, not the block of the grid
    // between them (the digits, or A to Z).
    const QModelIndex anchor = indexAt(rect.topLeft());
    const QModelIndex end = indexAt(rect.bottomRight());
    if (!anchor.isValid() || !end.isValid()) {
        QListWidget::setSelection(rect, command);
        return;
    }
    selectionModel()->select(QItemSelection(model()->index(std::min(anchor.row(), end.row()), 0),
                                            model()->index(std::max(anchor.row(), end.row()), 0)),
                             command);
}

QItemSelectionModel::SelectionFlags FontListView::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const
{
    // The edited glyph stays selected: a click beside the items, Ctrl with
    // Space never leave the list without a selection. Ctrl adds an item;
    // taking one out is mousePressEvent's.
    QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
    if (!index.isValid() || (flags & QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    if (flags & QItemSelectionModel::Toggle) {
        if (selectionModel()->isSelected(index))
            return QItemSelectionModel::NoUpdate;
        flags &= ~QItemSelectionModel::SelectionFlags(QItemSelectionModel::Toggle);
        flags |= QItemSelectionModel::Select;
    }
    return flags;
}
