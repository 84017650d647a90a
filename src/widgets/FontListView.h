#pragma once

#include <QIcon>
#include <QListWidget>

#include <boost/shared_ptr.hpp>

#include "model/FontLimits.h"

#include <array>
#include <bitset>
#include <vector>

class Font;
class Glyph;

// Thumbnails of every glyph of the font, in ascending code order. An item's
// text is the only record of its code that leaves the list: the editing
// canvas reads the code back from it. A thumbnail is drawn the first time its
// item is painted and kept until its glyph changes, so a font costs what is
// on screen. Choosing an item (click, arrow keys, Enter, typing the
// character) announces its glyph; the list follows the edited glyph in turn.
// Shift and Ctrl with a click (and Ctrl+A) select more glyphs for the edits
// of many at once; the item of the edited glyph stays current and selected.
class FontListView : public QListWidget
{
    Q_OBJECT

public:
    explicit FontListView(QWidget* parent);
    FontListView(QWidget* parent, const boost::shared_ptr<Font>& font);
    ~FontListView() override;

    // "0x41 (A)\n65": hex code, the character, decimal code; a code without
    // a visible character of its own shows its name: "0xa (LF)\n10".
    static QString itemText(unsigned char code);
    // What stands between the parentheses: the Latin-1 character, or the
    // name of a control or invisible character ("NUL", "TAB", "NBSP").
    static QString characterLabel(unsigned char code);

    void populateList();

    // The thumbnail of the item in that row, drawn now if it is not yet;
    // null for a row without a glyph.
    QIcon thumbnail(int row) const;
    // The room the item's thumbnail takes, known without drawing it.
    QSize thumbnailSize(int row) const;
    bool isThumbnailDrawn(unsigned char code) const { return drawn.test(code); }

    // Selects by the character typed, not by the start of the item text.
    void keyboardSearch(const QString& search) override;

    // Makes the row's item the current one and the only one selected, as a
    // click does, rather than adding it to the selection.
    void setCurrentRow(int row);
    void setCurrentItem(QListWidgetItem* item);
    using QListWidget::setCurrentItem;
    using QListWidget::setCurrentRow;

signals:
    // The user chose the glyph of this code to edit.
    void glyphChosen(unsigned char code);
    // The codes of the selected items changed, in ascending order.
    void glyphsSelected(const QList<unsigned char>& codes);

public slots:
    void setFont(const boost::shared_ptr<Font>& font);
    void updateGlyph(const Glyph* glyph);
    // Selects the glyph's item and scrolls to it, without announcing it.
    void selectGlyph(const Glyph* glyph);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void applyViewSettings();
    void setUpChoosing();
    const Glyph* glyphAt(int row) const;
    // The size of the thumbnail's picture: the list image, scaled down to
    // the largest icon the view shows.
    QSize thumbnailImageSize(const Glyph& glyph) const;
    int rowOf(unsigned char code) const;
    void announceChoice(QListWidgetItem* current);
    void announceSelection();

    boost::shared_ptr<Font> currentFont;
    // The code of each row; rows never move.
    std::vector<unsigned char> rowCodes;
    mutable std::array<QIcon, FontLimits::CodeCount> thumbnails;
    mutable std::bitset<FontLimits::CodeCount> drawn;
    // Set while the list follows the edited glyph rather than the user.
    bool following = false;
    // Set while the list announces the user's choice: the list is where the
    // user put it, and does not follow the choice back.
    bool announcing = false;
    // A Ctrl+click that took an item out of the selection: its release is
    // no click of its own.
    bool swallowRelease = false;
};
