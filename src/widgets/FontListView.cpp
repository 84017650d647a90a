#include "widgets/FontListView.h"

#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/ImageFactory.h"

#include <QIcon>
#include <QPixmap>
#include <QTextStream>

#include <memory>

namespace {

const unsigned int ListCellSize = 10;
const QSize ListIconSize(64, 64);

QString hexKey(unsigned char code)
{
    return QStringLiteral("0x") + QString::number(code, 16);
}

} // namespace

FontListView::FontListView(QWidget* parent) : QListWidget(parent)
{
    applyViewSettings();
}

FontListView::FontListView(QWidget* parent, const boost::shared_ptr<Font>& font)
    : QListWidget(parent), currentFont(font)
{
    populateList();
    setFrameShape(QFrame::Panel);
    applyViewSettings();
}

FontListView::~FontListView() = default;

QString FontListView::itemText(unsigned char code)
{
    QString text;
    QTextStream stream(&text);
    // The character goes in as it is, control codes and NUL included.
    stream << hexKey(code) << " (" << QChar::fromLatin1(char(code)) << ")\n" << unsigned(code);
    stream.flush();
    return text;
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
}

void FontListView::populateList()
{
    clear();
    if (!currentFont)
        return;
    // Each new item gets its icon straight away: going through updateGlyph
    // would search the list and repaint it once per glyph.
    for (const auto& entry : currentFont->glyphs) {
        const unsigned char code = entry.second->code;
        insertItem(count(), itemText(code));
        item(count() - 1)->setIcon(iconFor(code));
    }
}

QIcon FontListView::iconFor(unsigned char code) const
{
    ImageFactory factory(currentFont, ListCellSize);
    const std::unique_ptr<QPixmap> image(factory.createListImage(code));
    // The view never draws an icon larger than its icon size, and scales a
    // larger image down just like this; keeping the full image instead would
    // hold a megabyte per glyph of 50 x 50, for every glyph of the font.
    const QSize largest = ListIconSize * devicePixelRatioF();
    if (image->width() > largest.width() || image->height() > largest.height())
        return QIcon(image->scaled(largest, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return QIcon(*image);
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

    const QIcon icon = iconFor(glyph->code);

    // The key for code 2 also starts the texts of codes 32 to 47, but those
    // come later in the list, so the first match is code 2's own item.
    const QList<QListWidgetItem*> matches = findItems(hexKey(glyph->code), Qt::MatchStartsWith);
    if (matches.isEmpty())
        return;
    matches.first()->setIcon(icon);
    update();
    repaint();
}
