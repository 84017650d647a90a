#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/FontListView.h"
#include "widgets/ImageFactory.h"

#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QtTest>

#include <boost/make_shared.hpp>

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

QImage iconImage(const QListWidgetItem* item)
{
    const QIcon icon = item->icon();
    if (icon.isNull() || icon.availableSizes().isEmpty())
        return QImage();
    return icon.pixmap(icon.availableSizes().first()).toImage();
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

} // namespace

class TestFontListView : public QObject
{
    Q_OBJECT

private slots:
    void itemText_data();
    void itemText();
    void itemsInCodeOrder();
    void editChangesOnlyItsOwnIcon_data();
    void editChangesOnlyItsOwnIcon();
    void updateGlyphWithoutTarget_data();
    void updateGlyphWithoutTarget();
    void setFontRebuilds();
    void largeGlyphsKeepOnlyWhatIsShown();
    void viewSettings_data();
    void viewSettings();
};

void TestFontListView::itemText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("0: NUL") << 0 << QStringLiteral("0x0 (") + QChar(0) + QStringLiteral(")\n0");
    QTest::newRow("10: line feed") << 10 << QStringLiteral("0xa (\n)\n10");
    QTest::newRow("32: blank") << 32 << QStringLiteral("0x20 ( )\n32");
    QTest::newRow("41: closing parenthesis") << 41 << QStringLiteral("0x29 ())\n41");
    QTest::newRow("65: letter") << 65 << QStringLiteral("0x41 (A)\n65");
    QTest::newRow("233: Latin-1") << 233 << QStringLiteral("0xe9 (\u00E9)\n233");
    QTest::newRow("255: last code") << 255 << QStringLiteral("0xff (\u00FF)\n255");
}

void TestFontListView::itemText()
{
    QFETCH(int, code);
    QFETCH(QString, text);

    QCOMPARE(FontListView::itemText(code), text);
    QCOMPARE(codeFromItemText(text), code);

    // The item the list makes for the glyph carries the same text and the
    // glyph's thumbnail.
    const auto font = makeFont({code});
    FontListView list(nullptr, font);
    QCOMPARE(list.count(), 1);
    QCOMPARE(list.item(0)->text(), text);
    QCOMPARE(iconImage(list.item(0)), listImage(font, code));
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
        QCOMPARE(iconImage(list.item(row)), listImage(font, code));
    }
}

void TestFontListView::editChangesOnlyItsOwnIcon_data()
{
    QTest::addColumn<int>("edited");
    QTest::newRow("2, whose key starts the texts of 32 to 47") << 2;
    QTest::newRow("32") << 32;
    QTest::newRow("47") << 47;
}

void TestFontListView::editChangesOnlyItsOwnIcon()
{
    QFETCH(int, edited);
    const auto font = makeFont({2});
    for (int code = 32; code <= 47; ++code)
        font->addGlyph(new Glyph(code, QSize(3, 3)));
    FontListView list(nullptr, font);
    const QStringList textsBefore = itemTexts(list);
    QList<QImage> iconsBefore;
    for (int row = 0; row < list.count(); ++row)
        iconsBefore << iconImage(list.item(row));

    Glyph* glyph = font->getGlyph(edited);
    glyph->setBit(1, 1);
    glyph->setBit(2, 2);
    list.updateGlyph(glyph);

    QCOMPARE(itemTexts(list), textsBefore);
    const int editedRow = edited == 2 ? 0 : edited - 31;
    for (int row = 0; row < list.count(); ++row) {
        if (row == editedRow) {
            QVERIFY(iconImage(list.item(row)) != iconsBefore.at(row));
            QCOMPARE(iconImage(list.item(row)), listImage(font, edited));
        } else {
            QCOMPARE(iconImage(list.item(row)), iconsBefore.at(row));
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
    QList<QImage> iconsBefore;
    for (int row = 0; row < list.count(); ++row)
        iconsBefore << iconImage(list.item(row));

    const std::unique_ptr<Glyph> stray(glyphCode >= 0 ? new Glyph(glyphCode, QSize(4, 4))
                                                      : nullptr);
    if (stray)
        stray->setBit(0, 0);
    list.updateGlyph(stray.get());

    QCOMPARE(itemTexts(list), textsBefore);
    for (int row = 0; row < list.count(); ++row)
        QCOMPARE(iconImage(list.item(row)), iconsBefore.at(row));
}

void TestFontListView::setFontRebuilds()
{
    const auto font = makeFont({65, 66, 67});
    FontListView list(nullptr);
    QCOMPARE(list.count(), 0);

    list.setFont(font);
    QCOMPARE(list.count(), 3);
    list.setCurrentRow(1);
    list.item(2)->setSelected(true);
    QVERIFY(!list.selectedItems().isEmpty());

    // Rebuilt from the font, even the same one: a change made behind the
    // list's back shows, and the selection is gone.
    font->getGlyph(66)->setBit(1, 2);
    list.setFont(font);
    QCOMPARE(list.count(), 3);
    QVERIFY(list.selectedItems().isEmpty());
    QCOMPARE(list.currentItem(), nullptr);
    QCOMPARE(iconImage(list.item(1)), listImage(font, 66));

    list.setCurrentRow(0);
    list.setFont(font);
    QVERIFY(list.selectedItems().isEmpty());
    QCOMPARE(list.currentItem(), nullptr);

    // Another font replaces every item; no font empties the list.
    list.setFont(makeFont({1}));
    QCOMPARE(itemTexts(list), QStringList {FontListView::itemText(1)});
    list.setFont(boost::shared_ptr<Font>());
    QCOMPARE(list.count(), 0);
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

    const QIcon icon = list.item(0)->icon();
    QCOMPARE(icon.availableSizes(), QList<QSize> {QSize(64, 38)});
    const std::unique_ptr<QPixmap> full(ImageFactory(font, 10).createListImage(0));
    QCOMPARE(full->size(), QSize(501, 301));
    QCOMPARE(icon.pixmap(QSize(64, 64)).toImage(), QIcon(*full).pixmap(QSize(64, 64)).toImage());

    // 61 x 61 fits: kept as it is.
    QCOMPARE(iconImage(list.item(1)), listImage(font, 1));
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

QTEST_MAIN(TestFontListView)
#include "tst_fontlistview.moc"
