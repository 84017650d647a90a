#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/FontListView.h"
#include "widgets/ImageFactory.h"

#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace {

// The canvas's reading of an item: the decimal number that starts two
// characters after the last ")" (skipping the ")" and the line feed), low
// 8 bits. Kept here in its own words so the test does not lean on the
// canvas's copy of the rule.
int codeFromItemText(const QString& text)
{
    const int close = text.lastIndexOf(QLatin1Char(')'));
    return text.mid(close + 2).toInt(nullptr, 10) & 0xFF;
}

// A font whose glyphs differ in size and ink, so that their thumbnails differ.
boost::shared_ptr<Font> makeFont(std::initializer_list<int> codes)
{
    auto font = boost::make_shared<Font>();
    for (int code : codes) {
        auto* glyph = new Glyph(code, QSize(2 + code % 3, 3 + code % 2));
        glyph->setBit(code % 2, 0);
        font->addGlyph(glyph);
    }
    return font;
}

// 256 glyphs of one size with a scatter of ink that differs from glyph to glyph.
boost::shared_ptr<Font> fullFont(const QSize& size)
{
    auto font = boost::make_shared<Font>();
    for (int code = 0; code < 256; ++code) {
        auto* glyph = new Glyph(code, size);
        for (int x = 0; x < size.width(); ++x) {
            for (int y = 0; y < size.height(); ++y) {
                if ((x * 7 + y * 3 + code) % 5 == 0 || (x == code % 50 && y < 3))
                    glyph->setBit(x, y);
            }
        }
        font->addGlyph(glyph);
    }
    return font;
}

// The ink of each glyph of a font that shows a scaling's faults: none, all,
// single pixels at the corners, a checkerboard of pixels (the finest detail
// a thumbnail averages), stripes across and down, a frame, and a scatter.
const char* const InkPatterns[] = {"none",    "all",     "corners", "checker",
                                   "stripes", "columns", "frame",   "scatter"};

bool inked(const QString& pattern, int x, int y, const QSize& size)
{
    const int right = size.width() - 1;
    const int bottom = size.height() - 1;
    if (pattern == QLatin1String("all"))
        return true;
    if (pattern == QLatin1String("corners"))
        return (x == 0 || x == right) && (y == 0 || y == bottom);
    if (pattern == QLatin1String("checker"))
        return (x + y) % 2 == 1;
    if (pattern == QLatin1String("stripes"))
        return y % 3 == 0;
    if (pattern == QLatin1String("columns"))
        return x % 2 == 0;
    if (pattern == QLatin1String("frame"))
        return x == 0 || y == 0 || x == right || y == bottom;
    if (pattern == QLatin1String("scatter"))
        return (x * 7919 + y * 104729 + x * y * 31) % 11 < 4;
    return false;
}

// One glyph of the size per pattern of ink, codes 0, 1, ... in pattern order.
boost::shared_ptr<Font> patternFont(const QSize& size)
{
    auto font = boost::make_shared<Font>();
    int code = 0;
    for (const char* pattern : InkPatterns) {
        auto* glyph = new Glyph(code++, size);
        for (int x = 0; x < size.width(); ++x) {
            for (int y = 0; y < size.height(); ++y) {
                if (inked(QLatin1String(pattern), x, y, size))
                    glyph->setBit(x, y);
            }
        }
        font->addGlyph(glyph);
    }
    return font;
}

// The thumbnail as the list used to draw it: a white pixmap, one painter
// call per checkerboard cell and per set pixel, then scaled down by the
// pixmap itself when larger than the view's icons.
QImage paintedListImage(const Glyph& glyph)
{
    const int s = 10;
    QPixmap pixmap(glyph.size.width() * s + 1, glyph.size.height() * s + 1);
    pixmap.fill(QColor::fromRgb(0xFFFFFFFF));
    QPainter painter(&pixmap);
    for (int i = 0; i < glyph.size.width(); ++i) {
        for (int j = 0; j < glyph.size.height(); ++j) {
            if ((i + j) % 2 == 0)
                painter.fillRect(QRect(i * s + 1, j * s + 1, s - 1, s - 1),
                                 QBrush(QColor::fromRgb(0xFFE1E1E1), Qt::SolidPattern));
            if (glyph.isBitSet(i, j))
                painter.fillRect(QRectF(i * s + 1, j * s + 1, s - 1, s - 1),
                                 QBrush(Qt::SolidPattern));
        }
    }
    painter.end();
    return pixmap.toImage();
}

QIcon paintedIcon(const Glyph& glyph, qreal devicePixelRatio)
{
    const QPixmap full = QPixmap::fromImage(paintedListImage(glyph));
    const QSize largest = QSize(64, 64) * devicePixelRatio;
    if (full.width() > largest.width() || full.height() > largest.height())
        return QIcon(full.scaled(largest, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return QIcon(full);
}

QImage iconImage(const QIcon& icon)
{
    if (icon.isNull() || icon.availableSizes().isEmpty())
        return QImage();
    return icon.pixmap(icon.availableSizes().first()).toImage();
}

QImage thumbnailImage(const FontListView& list, int row)
{
    return iconImage(list.thumbnail(row));
}

QImage listImage(const boost::shared_ptr<Font>& font, unsigned char code)
{
    const std::unique_ptr<QPixmap> pixmap(ImageFactory(font, 10).createListImage(code));
    return pixmap->toImage();
}

QStringList itemTexts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

// The view settings the glyph list has, on a plain list.
void applyListSettings(QListWidget& list)
{
    list.setDragDropMode(QAbstractItemView::NoDragDrop);
    list.setAlternatingRowColors(true);
    list.setIconSize(QSize(64, 64));
    list.setMovement(QListView::Static);
    list.setResizeMode(QListView::Adjust);
    list.setGridSize(QSize(90, 140));
    list.setViewMode(QListView::IconMode);
}

// The glyph list as it used to be: a plain list whose items carry their
// painted thumbnails from the start.
void fillAsBefore(QListWidget& list, const Font& font)
{
    list.clear();
    for (const auto& entry : font.glyphs) {
        auto* item = new QListWidgetItem(FontListView::itemText(entry.second->code), &list);
        item->setIcon(paintedIcon(*entry.second, list.devicePixelRatioF()));
    }
}

QImage rendered(QAbstractItemView& view)
{
    return view.viewport()->grab().toImage();
}

bool showAndWait(QWidget& widget)
{
    widget.show();
    return QTest::qWaitForWindowExposed(&widget);
}

// The rows whose items the viewport shows, at least in part.
QList<int> visibleRows(const QListWidget& list)
{
    QList<int> rows;
    for (int row = 0; row < list.count(); ++row) {
        if (list.viewport()->rect().intersects(list.visualItemRect(list.item(row))))
            rows << row;
    }
    return rows;
}

QList<int> drawnCodes(const FontListView& list)
{
    QList<int> codes;
    for (int code = 0; code < 256; ++code) {
        if (list.isThumbnailDrawn(code))
            codes << code;
    }
    return codes;
}

QPoint itemCentre(const QListWidget& list, int row)
{
    return list.visualItemRect(list.item(row)).center();
}

} // namespace

class TestFontListView : public QObject
{
    Q_OBJECT

private slots:
    void itemText_data();
    void itemText();
    void noLabelBreaksItsLine();
    void itemsInCodeOrder();
    void thumbnailsAsPaintedBefore_data();
    void thumbnailsAsPaintedBefore();
    void thumbnailsAsQtScalesTheFullPicture_data();
    void thumbnailsAsQtScalesTheFullPicture();
    void viewShowsWhatItShowedBefore_data();
    void viewShowsWhatItShowedBefore();
    void thumbnailsDrawnWhenSeen();
    void editRedrawsOnlyItsOwnThumbnail_data();
    void editRedrawsOnlyItsOwnThumbnail();
    void updateGlyphWithoutTarget_data();
    void updateGlyphWithoutTarget();
    void setFontRebuilds();
    void largeGlyphsKeepOnlyWhatIsShown();
    void hugeGlyphThumbnailAsTheFullPicture();
    void viewSettings_data();
    void viewSettings();
    void choosingAGlyph_data();
    void choosingAGlyph();
    void typingTheCharacter_data();
    void typingTheCharacter();
    void selectionStays();
    void selectGlyphFollowsQuietly();
};

void TestFontListView::itemText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("0: NUL") << 0 << QStringLiteral("0x0 (NUL)\n0");
    QTest::newRow("9: tab") << 9 << QStringLiteral("0x9 (TAB)\n9");
    QTest::newRow("10: line feed") << 10 << QStringLiteral("0xa (LF)\n10");
    QTest::newRow("13: carriage return") << 13 << QStringLiteral("0xd (CR)\n13");
    QTest::newRow("27: escape") << 27 << QStringLiteral("0x1b (ESC)\n27");
    QTest::newRow("31: unit separator") << 31 << QStringLiteral("0x1f (US)\n31");
    QTest::newRow("32: blank") << 32 << QStringLiteral("0x20 ( )\n32");
    QTest::newRow("41: closing parenthesis") << 41 << QStringLiteral("0x29 ())\n41");
    QTest::newRow("65: letter") << 65 << QStringLiteral("0x41 (A)\n65");
    QTest::newRow("126: tilde") << 126 << QStringLiteral("0x7e (~)\n126");
    QTest::newRow("127: delete") << 127 << QStringLiteral("0x7f (DEL)\n127");
    QTest::newRow("128: first C1") << 128 << QStringLiteral("0x80 (PAD)\n128");
    QTest::newRow("133: next line") << 133 << QStringLiteral("0x85 (NEL)\n133");
    QTest::newRow("155: CSI") << 155 << QStringLiteral("0x9b (CSI)\n155");
    QTest::newRow("159: last C1") << 159 << QStringLiteral("0x9f (APC)\n159");
    QTest::newRow("160: no-break space") << 160 << QStringLiteral("0xa0 (NBSP)\n160");
    QTest::newRow("161: inverted exclamation mark") << 161 << QStringLiteral("0xa1 (\u00A1)\n161");
    QTest::newRow("173: soft hyphen") << 173 << QStringLiteral("0xad (SHY)\n173");
    QTest::newRow("233: Latin-1") << 233 << QStringLiteral("0xe9 (\u00E9)\n233");
    QTest::newRow("255: last code") << 255 << QStringLiteral("0xff (\u00FF)\n255");
}

void TestFontListView::itemText()
{
    QFETCH(int, code);
    QFETCH(QString, text);

    QCOMPARE(FontListView::itemText(code), text);
    QCOMPARE(codeFromItemText(text), code);

    // The item the list makes for the glyph carries the same text.
    const auto font = makeFont({code});
    FontListView list(nullptr, font);
    QCOMPARE(list.count(), 1);
    QCOMPARE(list.item(0)->text(), text);
}

// Whatever the code, the label is one line of visible characters and the
// code reads back from the text.
void TestFontListView::noLabelBreaksItsLine()
{
    for (int code = 0; code < 256; ++code) {
        const QString text = FontListView::itemText(code);
        QCOMPARE(codeFromItemText(text), code);
        QCOMPARE(text.count(QLatin1Char('\n')), 1);
        const QString label = FontListView::characterLabel(code);
        QVERIFY2(!label.isEmpty(), qPrintable(text));
        for (const QChar character : label) {
            QVERIFY2(character.isPrint() && character != QChar(0xAD),
                     qPrintable(QStringLiteral("code %1").arg(code)));
        }
        QVERIFY(!label.contains(QLatin1Char(')')) || code == ')');
        QCOMPARE(text, QStringLiteral("0x%1 (%2)\n%3").arg(code, 0, 16).arg(label).arg(code));
    }
}

void TestFontListView::itemsInCodeOrder()
{
    const auto font = makeFont({200, 65, 0, 41, 10, 32});
    FontListView list(nullptr);
    list.setFont(font);

    QStringList expected;
    for (int code : {0, 10, 32, 41, 65, 200})
        expected << FontListView::itemText(code);
    QCOMPARE(itemTexts(list), expected);
    for (int row = 0; row < list.count(); ++row) {
        const int code = codeFromItemText(list.item(row)->text());
        QCOMPARE(thumbnailImage(list, row), listImage(font, code));
    }
    // Only the text is item data: the list draws the thumbnails itself.
    QVERIFY(list.item(0)->icon().isNull());
    QVERIFY(list.thumbnail(-1).isNull());
    QVERIFY(list.thumbnail(list.count()).isNull());
}

void TestFontListView::thumbnailsAsPaintedBefore_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1 x 1") << QSize(1, 1);
    QTest::newRow("5 x 7, kept whole") << QSize(5, 7);
    QTest::newRow("6 x 6, 61 wide, fits") << QSize(6, 6);
    QTest::newRow("7 x 6, 71 wide, scaled") << QSize(7, 6);
    QTest::newRow("8 x 8") << QSize(8, 8);
    QTest::newRow("50 x 30") << QSize(50, 30);
    QTest::newRow("50 x 50") << QSize(50, 50);
    QTest::newRow("3 x 50") << QSize(3, 50);
    QTest::newRow("50 x 1") << QSize(50, 1);
    QTest::newRow("0 x 0") << QSize(0, 0);
    QTest::newRow("20 x 0") << QSize(20, 0);
}

// Every thumbnail and the room it takes are what the painted pixmap and the
// icon made of it gave before.
void TestFontListView::thumbnailsAsPaintedBefore()
{
    QFETCH(QSize, size);
    const auto font = fullFont(size);
    FontListView list(nullptr, font);
    for (int row : {0, 1, 2, 3, 4, 77, 255}) {
        const Glyph& glyph = *font->getGlyph(row);
        const QIcon before = paintedIcon(glyph, list.devicePixelRatioF());
        QCOMPARE(list.thumbnailSize(row), before.actualSize(QSize(64, 64)));
        QCOMPARE(thumbnailImage(list, row), iconImage(before));
        QCOMPARE(list.thumbnail(row).availableSizes(), before.availableSizes());
    }
}

void TestFontListView::thumbnailsAsQtScalesTheFullPicture_data()
{
    QTest::addColumn<QSize>("size");
    // Scaled both ways (the list works them out from the cells), near the
    // icon's 64 pixels, odd and even, wide and tall, up to the largest
    // glyphs a file holds; and those that keep a side (Qt scales the full
    // picture), or have none.
    for (const QSize& size :
         {QSize(7, 6),     QSize(6, 7),   QSize(7, 7),   QSize(8, 8),    QSize(9, 13),
          QSize(13, 9),    QSize(16, 16), QSize(24, 5),  QSize(5, 24),   QSize(33, 50),
          QSize(49, 50),   QSize(50, 50), QSize(50, 2),  QSize(2, 50),   QSize(64, 64),
          QSize(100, 100), QSize(101, 3), QSize(3, 101), QSize(127, 65), QSize(255, 255),
          QSize(255, 2),   QSize(255, 1), QSize(1, 255), QSize(50, 1),   QSize(1, 50),
          QSize(255, 0),   QSize(0, 255)})
        QTest::addRow("%d x %d", size.width(), size.height()) << size;
}

// Whatever the glyph's size and ink, its thumbnail is the picture the list
// image painted in full and scaled by Qt gives, pixel for pixel.
void TestFontListView::thumbnailsAsQtScalesTheFullPicture()
{
    QFETCH(QSize, size);
    const auto font = patternFont(size);
    FontListView list(nullptr, font);
    int row = 0;
    for (const char* pattern : InkPatterns) {
        const Glyph& glyph = *font->getGlyph(row);
        const QIcon expected = paintedIcon(glyph, list.devicePixelRatioF());
        QVERIFY2(thumbnailImage(list, row) == iconImage(expected), pattern);
        QCOMPARE(list.thumbnail(row).availableSizes(), expected.availableSizes());
        QCOMPARE(list.thumbnailSize(row), expected.actualSize(QSize(64, 64)));
        ++row;
    }
}

void TestFontListView::viewShowsWhatItShowedBefore_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("5 x 7") << QSize(5, 7);
    QTest::newRow("6 x 6") << QSize(6, 6);
    QTest::newRow("8 x 8") << QSize(8, 8);
    QTest::newRow("50 x 50") << QSize(50, 50);
    QTest::newRow("50 x 12") << QSize(50, 12);
    QTest::newRow("2 x 40") << QSize(2, 40);
}

// The whole view, pixel for pixel, beside a plain list given every painted
// thumbnail up front: at the top, with a glyph selected, scrolled down, and
// after an edit that changes a glyph's size.
void TestFontListView::viewShowsWhatItShowedBefore()
{
    QFETCH(QSize, size);
    const auto font = fullFont(size);
    font->getGlyph(3)->setSize(QSize(9, 4));

    FontListView list(nullptr);
    QListWidget before;
    applyListSettings(before);
    for (QListWidget* view : {static_cast<QListWidget*>(&list), &before}) {
        view->resize(351, 311);
        QVERIFY(showAndWait(*view));
    }
    list.setFont(font);
    fillAsBefore(before, *font);
    QCOMPARE(rendered(list), rendered(before));

    list.setCurrentRow(4);
    before.setCurrentRow(4);
    QCOMPARE(rendered(list), rendered(before));

    for (QListWidget* view : {static_cast<QListWidget*>(&list), &before})
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    QCOMPARE(rendered(list), rendered(before));
    for (QListWidget* view : {static_cast<QListWidget*>(&list), &before})
        view->verticalScrollBar()->setValue(0);

    Glyph* edited = font->getGlyph(1);
    edited->setSize(QSize(size.width() + 3, size.height() / 2 + 1));
    edited->setBit(size.width() + 2, 0);
    list.updateGlyph(edited);
    before.item(1)->setIcon(paintedIcon(*edited, before.devicePixelRatioF()));
    QCOMPARE(rendered(list), rendered(before));

    // The items' room follows the view's font, style and style sheet, each
    // item's where a plain list puts it.
    const auto sameLayout = [&list, &before] {
        for (int row = 0; row < list.count(); ++row) {
            if (list.visualItemRect(list.item(row)) != before.visualItemRect(before.item(row)))
                return false;
        }
        return true;
    };
    QVERIFY(sameLayout());
    QFont larger = list.QWidget::font();
    larger.setPixelSize(19);
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    QVERIFY(windows);
    for (const QString& change : {QStringLiteral("font"), QStringLiteral("style"),
                                  QStringLiteral("sheet 9"), QStringLiteral("sheet 2")}) {
        for (QListWidget* view : {static_cast<QListWidget*>(&list), &before}) {
            if (change == QLatin1String("font"))
                static_cast<QWidget*>(view)->setFont(larger);
            else if (change == QLatin1String("style"))
                view->setStyle(windows.get());
            else
                view->setStyleSheet(QStringLiteral("QListView::item { padding: %1px; }")
                                        .arg(change.section(QLatin1Char(' '), 1)));
        }
        QVERIFY2(sameLayout(), qPrintable(change));
        QVERIFY2(rendered(list) == rendered(before), qPrintable(change));
    }
    // The views go before the style they use.
    for (QListWidget* view : {static_cast<QListWidget*>(&list), &before})
        view->setStyle(nullptr);
}

void TestFontListView::thumbnailsDrawnWhenSeen()
{
    const auto font = fullFont(QSize(50, 50));
    FontListView list(nullptr);
    list.resize(351, 311);
    list.setFont(font);
    QCOMPARE(list.count(), 256);
    QCOMPARE(drawnCodes(list), QList<int>());

    // Shown, only the items on screen are drawn.
    QVERIFY(showAndWait(list));
    QTRY_VERIFY(!drawnCodes(list).isEmpty());
    const QList<int> shown = visibleRows(list);
    QVERIFY(shown.size() < 20);
    QCOMPARE(drawnCodes(list), shown);

    // Scrolling to the end draws the items that come into view, no others.
    list.scrollToItem(list.item(255));
    QTRY_VERIFY(list.isThumbnailDrawn(255));
    QList<int> expected = shown + visibleRows(list);
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    QCOMPARE(drawnCodes(list), expected);

    // Another font starts again with nothing drawn.
    list.hide();
    list.setFont(fullFont(QSize(8, 8)));
    QCOMPARE(drawnCodes(list), QList<int>());
}

void TestFontListView::editRedrawsOnlyItsOwnThumbnail_data()
{
    QTest::addColumn<int>("edited");
    QTest::newRow("2, whose key starts the texts of 32 to 47") << 2;
    QTest::newRow("32") << 32;
    QTest::newRow("47") << 47;
}

void TestFontListView::editRedrawsOnlyItsOwnThumbnail()
{
    QFETCH(int, edited);
    const auto font = makeFont({2});
    for (int code = 32; code <= 47; ++code)
        font->addGlyph(new Glyph(code, QSize(3, 3)));
    FontListView list(nullptr, font);
    list.resize(900, 700);
    QVERIFY(showAndWait(list));
    QTRY_COMPARE(drawnCodes(list).size(), 17);
    const QStringList textsBefore = itemTexts(list);
    QList<QImage> thumbnailsBefore;
    for (int row = 0; row < list.count(); ++row)
        thumbnailsBefore << thumbnailImage(list, row);

    Glyph* glyph = font->getGlyph(edited);
    glyph->setBit(1, 1);
    glyph->setBit(2, 2);
    list.updateGlyph(glyph);
    // Only its own thumbnail is dropped; it is drawn again when painted.
    QVERIFY(!list.isThumbnailDrawn(edited));
    QCOMPARE(drawnCodes(list).size(), 16);
    QTRY_VERIFY(list.isThumbnailDrawn(edited));

    QCOMPARE(itemTexts(list), textsBefore);
    const int editedRow = edited == 2 ? 0 : edited - 31;
    for (int row = 0; row < list.count(); ++row) {
        if (row == editedRow) {
            QVERIFY(thumbnailImage(list, row) != thumbnailsBefore.at(row));
            QCOMPARE(thumbnailImage(list, row), listImage(font, edited));
        } else {
            QCOMPARE(thumbnailImage(list, row), thumbnailsBefore.at(row));
        }
    }
}

void TestFontListView::updateGlyphWithoutTarget_data()
{
    QTest::addColumn<bool>("holdFont");
    QTest::addColumn<int>("glyphCode"); // -1: null glyph
    QTest::newRow("null glyph") << true << -1;
    QTest::newRow("code the font lacks") << true << 100;
    QTest::newRow("no font held") << false << 65;
}

void TestFontListView::updateGlyphWithoutTarget()
{
    QFETCH(bool, holdFont);
    QFETCH(int, glyphCode);
    const auto font = makeFont({65, 66});
    FontListView list(nullptr);
    if (holdFont)
        list.setFont(font);
    const QStringList textsBefore = itemTexts(list);
    QList<QImage> thumbnailsBefore;
    for (int row = 0; row < list.count(); ++row)
        thumbnailsBefore << thumbnailImage(list, row);

    const std::unique_ptr<Glyph> stray(glyphCode >= 0 ? new Glyph(glyphCode, QSize(4, 4))
                                                      : nullptr);
    if (stray)
        stray->setBit(0, 0);
    list.updateGlyph(stray.get());

    QCOMPARE(itemTexts(list), textsBefore);
    for (int row = 0; row < list.count(); ++row) {
        QVERIFY(list.isThumbnailDrawn(65 + row));
        QCOMPARE(thumbnailImage(list, row), thumbnailsBefore.at(row));
    }
}

void TestFontListView::setFontRebuilds()
{
    const auto font = makeFont({65, 66, 67});
    FontListView list(nullptr);
    QCOMPARE(list.count(), 0);

    list.setFont(font);
    QCOMPARE(list.count(), 3);
    list.setCurrentRow(1);
    QVERIFY(!list.selectedItems().isEmpty());
    QVERIFY(!thumbnailImage(list, 1).isNull());

    // Rebuilt from the font, even the same one: a change made behind the
    // list's back shows, and the selection is gone.
    font->getGlyph(66)->setBit(1, 2);
    list.setFont(font);
    QCOMPARE(list.count(), 3);
    QVERIFY(list.selectedItems().isEmpty());
    QCOMPARE(list.currentItem(), nullptr);
    QCOMPARE(thumbnailImage(list, 1), listImage(font, 66));

    list.setCurrentRow(0);
    list.setFont(font);
    QVERIFY(list.selectedItems().isEmpty());
    QCOMPARE(list.currentItem(), nullptr);

    // Another font replaces every item; no font empties the list.
    list.setFont(makeFont({1}));
    QCOMPARE(itemTexts(list), QStringList {FontListView::itemText(1)});
    list.setFont(boost::shared_ptr<Font>());
    QCOMPARE(list.count(), 0);
    QVERIFY(list.thumbnail(0).isNull());
    QCOMPARE(list.thumbnailSize(0), QSize());
}

// The view shows at most 64 x 64 of an icon: a larger list image is kept only
// at that size, and shows exactly as the full image would.
void TestFontListView::largeGlyphsKeepOnlyWhatIsShown()
{
    auto font = boost::make_shared<Font>();
    auto* large = new Glyph(0, QSize(50, 30));
    for (int x = 0; x < 50; x += 3)
        large->setBit(x, x * 3 / 5);
    font->addGlyph(large);
    font->addGlyph(new Glyph(1, QSize(6, 6)));
    FontListView list(nullptr, font);

    const QIcon icon = list.thumbnail(0);
    QCOMPARE(icon.availableSizes(), QList<QSize> {QSize(64, 38)});
    const std::unique_ptr<QPixmap> full(ImageFactory(font, 10).createListImage(0));
    QCOMPARE(full->size(), QSize(501, 301));
    QCOMPARE(icon.pixmap(QSize(64, 64)).toImage(), QIcon(*full).pixmap(QSize(64, 64)).toImage());

    // 61 x 61 fits: kept as it is.
    QCOMPARE(thumbnailImage(list, 1), listImage(font, 1));
}

// A glyph beyond the editor's own sizes (from a file) gets the thumbnail its
// full picture would give, without a picture of 2551 x 2001 pixels on the way.
void TestFontListView::hugeGlyphThumbnailAsTheFullPicture()
{
    auto font = boost::make_shared<Font>();
    auto* huge = new Glyph(0, QSize(255, 200));
    for (int x = 0; x < 255; ++x) {
        for (int y = 0; y < 200; ++y) {
            if ((x / 40 + y / 40) % 2 == 0)
                huge->setBit(unsigned(x), unsigned(y));
        }
    }
    font->addGlyph(huge);
    FontListView list(nullptr, font);

    const QImage thumbnail = thumbnailImage(list, 0);
    const QImage full =
        listImage(font, 0).scaled(QSize(64, 64), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QCOMPARE(thumbnail.size(), QSize(64, 50));
    QCOMPARE(list.thumbnailSize(0), full.size());
    QCOMPARE(thumbnail, full);
}

void TestFontListView::viewSettings_data()
{
    QTest::addColumn<bool>("withFont");
    QTest::newRow("without font") << false;
    QTest::newRow("with font") << true;
}

void TestFontListView::viewSettings()
{
    QFETCH(bool, withFont);
    const std::unique_ptr<FontListView> list(withFont ? new FontListView(nullptr, makeFont({65}))
                                                      : new FontListView(nullptr));

    QCOMPARE(list->dragDropMode(), QAbstractItemView::NoDragDrop);
    QVERIFY(!list->dragEnabled());
    QVERIFY(list->alternatingRowColors());
    QCOMPARE(list->iconSize(), QSize(64, 64));
    QCOMPARE(list->movement(), QListView::Static);
    QCOMPARE(list->resizeMode(), QListView::Adjust);
    QCOMPARE(list->gridSize(), QSize(90, 140));
    QCOMPARE(list->viewMode(), QListView::IconMode);
    QCOMPARE(list->flow(), QListView::LeftToRight);
    QVERIFY(list->isWrapping());

    const QListWidget plain;
    if (withFont)
        QCOMPARE(list->frameShape(), QFrame::Panel);
    else
        QCOMPARE(list->frameShape(), plain.frameShape());
    QVERIFY(plain.frameShape() != QFrame::Panel);
}

void TestFontListView::choosingAGlyph_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<int>>("chosen");
    // The list starts with glyph 1 (row 1) current; rows are 3 wide.
    QTest::newRow("single click") << QStringLiteral("click row 4") << QList<int> {4};
    QTest::newRow("right arrow") << QStringLiteral("Right") << QList<int> {2};
    QTest::newRow("left arrow") << QStringLiteral("Left") << QList<int> {0};
    QTest::newRow("down arrow") << QStringLiteral("Down") << QList<int> {4};
    QTest::newRow("Enter") << QStringLiteral("Enter") << QList<int> {1};
    QTest::newRow("Return") << QStringLiteral("Return") << QList<int> {1};
    QTest::newRow("click on the current glyph") << QStringLiteral("click row 1") << QList<int>();
    QTest::newRow("click beside the items") << QStringLiteral("click beside") << QList<int>();
}

void TestFontListView::choosingAGlyph()
{
    QFETCH(QString, how);
    QFETCH(QList<int>, chosen);
    FontListView list(nullptr);
    list.resize(2 + 3 * 90 + 40, 600);
    list.setFont(fullFont(QSize(5, 7)));
    QVERIFY(showAndWait(list));
    list.setCurrentRow(1);
    list.setFocus();
    QSignalSpy spy(&list, &FontListView::glyphChosen);

    if (how.startsWith(QLatin1String("click row"))) {
        const int row = how.section(QLatin1Char(' '), 2).toInt();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, itemCentre(list, row));
    } else if (how == QLatin1String("click beside")) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(list.viewport()->width() - 5, 5));
    } else {
        const QKeySequence key(how);
        QTest::keyClick(&list, Qt::Key(key[0].key()));
    }

    QList<int> codes;
    for (const QList<QVariant>& arguments : spy)
        codes << arguments.at(0).value<unsigned char>();
    QCOMPARE(codes, chosen);
    const int current = chosen.isEmpty() ? 1 : chosen.constLast();
    QCOMPARE(list.currentRow(), current);
    QCOMPARE(list.selectedItems(), QList<QListWidgetItem*> {list.item(current)});
}

void TestFontListView::typingTheCharacter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("code"); // -1: nothing chosen
    QTest::newRow("A") << QStringLiteral("A") << 65;
    QTest::newRow("a") << QStringLiteral("a") << 97;
    QTest::newRow("0") << QStringLiteral("0") << 48;
    QTest::newRow("blank") << QStringLiteral(" ") << 32;
    QTest::newRow("e acute") << QStringLiteral("\u00E9") << 233;
    QTest::newRow("two at once: the last one") << QStringLiteral("AB") << 66;
    QTest::newRow("beyond Latin-1") << QStringLiteral("\u20AC") << -1;
    QTest::newRow("a glyph the font lacks") << QStringLiteral("~") << -1;
}

void TestFontListView::typingTheCharacter()
{
    QFETCH(QString, typed);
    QFETCH(int, code);
    auto font = fullFont(QSize(5, 7));
    delete font->glyphs.at('~');
    font->glyphs.erase('~');
    FontListView list(nullptr);
    list.resize(300, 300);
    list.setFont(font);
    QVERIFY(showAndWait(list));
    list.setFocus();
    list.setCurrentRow(1);
    QSignalSpy spy(&list, &FontListView::glyphChosen);

    for (const QChar character : typed) {
        if (character.unicode() < 0x80) {
            QTest::keyClick(&list, char(character.unicode()));
        } else {
            // A character no key code names arrives as the key event's text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(&list, &press);
        }
    }

    if (code < 0) {
        QCOMPARE(spy.count(), 0);
        QCOMPARE(list.currentRow(), 1);
        return;
    }
    QVERIFY(spy.count() >= 1);
    QCOMPARE(spy.constLast().at(0).value<unsigned char>(), code);
    const int row = int(std::distance(font->glyphs.begin(), font->glyphs.find(code)));
    QCOMPARE(list.currentRow(), row);
    QVERIFY(list.item(row)->isSelected());
    QVERIFY(list.viewport()->rect().intersects(list.visualItemRect(list.item(row))));
}

// However the user tries, the chosen glyph keeps its selection.
void TestFontListView::selectionStays()
{
    FontListView list(nullptr);
    list.resize(300, 400);
    list.setFont(fullFont(QSize(5, 7)));
    QVERIFY(showAndWait(list));
    list.setFocus();
    list.setCurrentRow(2);
    const QList<QListWidgetItem*> selected {list.item(2)};

    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, itemCentre(list, 2));
    QCOMPARE(list.selectedItems(), selected);
    QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(list.selectedItems(), selected);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(list.viewport()->width() - 3, 3));
    QCOMPARE(list.selectedItems(), selected);
    QCOMPARE(list.currentRow(), 2);
}

void TestFontListView::selectGlyphFollowsQuietly()
{
    const auto font = fullFont(QSize(8, 8));
    FontListView list(nullptr);
    list.resize(300, 300);
    list.setFont(font);
    QVERIFY(showAndWait(list));
    QSignalSpy spy(&list, &FontListView::glyphChosen);

    list.selectGlyph(font->getGlyph(200));
    QCOMPARE(list.currentRow(), 200);
    QCOMPARE(list.selectedItems(), QList<QListWidgetItem*> {list.item(200)});
    QVERIFY(list.viewport()->rect().contains(list.visualItemRect(list.item(200)).center()));
    QCOMPARE(spy.count(), 0);

    // Glyphs of another font, and no glyph, leave the selection as it is.
    const auto other = fullFont(QSize(8, 8));
    list.selectGlyph(other->getGlyph(3));
    list.selectGlyph(nullptr);
    QCOMPARE(list.currentRow(), 200);
    QCOMPARE(spy.count(), 0);

    // A hidden list scrolls to the glyph once it is shown.
    FontListView hidden(nullptr);
    hidden.resize(300, 300);
    hidden.setFont(font);
    hidden.selectGlyph(font->getGlyph(180));
    QCOMPARE(hidden.currentRow(), 180);
    QVERIFY(showAndWait(hidden));
    QVERIFY(hidden.viewport()->rect().contains(hidden.visualItemRect(hidden.item(180)).center()));
}

QTEST_MAIN(TestFontListView)
#include "tst_fontlistview.moc"
