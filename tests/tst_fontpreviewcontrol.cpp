#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/FontPreviewControl.h"
#include "widgets/ImageFactory.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>

#include <boost/make_shared.hpp>

#include <memory>

namespace {

// Letters of height 7 with baseline 6, of widths 1 to 5; '.' sits lower.
boost::shared_ptr<Font> makeFont()
{
    auto font = boost::make_shared<Font>();
    const struct
    {
        char code;
        int width;
    } letters[] = {{'A', 5}, {'B', 4}, {'i', 1}, {'m', 5}, {'t', 3}};
    for (const auto& letter : letters) {
        auto* glyph = new Glyph(letter.code, QSize(letter.width, 7));
        for (int x = 0; x < letter.width; ++x)
            glyph->setBit(x, x % 7);
        font->addGlyph(glyph);
    }
    auto* dot = new Glyph('.', QSize(2, 7));
    dot->setBaseline(3);
    dot->setBit(1, 6);
    font->addGlyph(dot);
    return font;
}

QImage factoryImage(const boost::shared_ptr<Font>& font, const QString& text)
{
    const std::unique_ptr<QPixmap> pixmap(ImageFactory(font, 5).createFontPreviewImage(text));
    return pixmap->toImage().convertToFormat(QImage::Format_ARGB32);
}

// What the widget paints, in the given area from its origin.
QImage painted(FontPreviewControl& preview, const QSize& area)
{
    preview.resize(area);
    return preview.grab(QRect(QPoint(0, 0), area)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// True when the widget painted nothing of its own over the background.
bool onlyBackground(FontPreviewControl& preview, const QSize& area)
{
    const QImage image = painted(preview, area);
    const QRgb background = preview.palette().color(preview.backgroundRole()).rgb();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                return false;
        }
    }
    return true;
}

} // namespace

class TestFontPreviewControl : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void textKeptUntilFontArrives();
    void constructorWithFontDoesNotRender();
    void paintsImageAtOriginOnly();
    void minimumSizeFollowsText_data();
    void minimumSizeFollowsText();
    void glyphArgumentIsIgnored();
    void emptyFontKeepsLastImage();
    void emptyTextShowsNothing();

private:
    boost::shared_ptr<Font> font;
};

void TestFontPreviewControl::init()
{
    font = makeFont();
}

void TestFontPreviewControl::textKeptUntilFontArrives()
{
    FontPreviewControl preview(nullptr);
    preview.setText(QStringLiteral("AB"));
    preview.updateImage(nullptr);
    QCOMPARE(preview.minimumSize(), QSize(0, 0));
    QVERIFY(onlyBackground(preview, QSize(40, 40)));

    preview.setFont(font);

    const QImage expected = factoryImage(font, QStringLiteral("AB"));
    QCOMPARE(expected.size(), QSize(9 * 5 + 1, 7 * 5 + 1));
    QCOMPARE(preview.minimumSize(), expected.size());
    QCOMPARE(painted(preview, expected.size()), expected);
}

void TestFontPreviewControl::constructorWithFontDoesNotRender()
{
    FontPreviewControl preview(nullptr, font);
    QCOMPARE(preview.minimumSize(), QSize(0, 0));
    QVERIFY(onlyBackground(preview, QSize(40, 40)));

    preview.setText(QStringLiteral("mi"));
    QCOMPARE(painted(preview, preview.minimumSize()), factoryImage(font, QStringLiteral("mi")));
}

void TestFontPreviewControl::paintsImageAtOriginOnly()
{
    FontPreviewControl preview(nullptr, font);
    preview.setText(QStringLiteral("A.t"));
    const QImage expected = factoryImage(font, QStringLiteral("A.t"));

    // In a larger widget the image stands unscaled at the origin and the rest
    // is left to the background.
    const QSize area = expected.size() + QSize(17, 9);
    const QImage image = painted(preview, area);
    QCOMPARE(image.copy(QRect(QPoint(0, 0), expected.size())), expected);
    const QRgb background = preview.palette().color(preview.backgroundRole()).rgb();
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            if (x >= expected.width() || y >= expected.height())
                QCOMPARE(image.pixel(x, y), background);
        }
    }
}

void TestFontPreviewControl::minimumSizeFollowsText_data()
{
    QTest::addColumn<QString>("appended");
    QTest::addColumn<int>("glyphWidth");
    QTest::newRow("i, 1 wide") << QStringLiteral("i") << 1;
    QTest::newRow("t, 3 wide") << QStringLiteral("t") << 3;
    QTest::newRow("m, 5 wide") << QStringLiteral("m") << 5;
    QTest::newRow("not in the font") << QStringLiteral("z") << 0;
}

void TestFontPreviewControl::minimumSizeFollowsText()
{
    QFETCH(QString, appended);
    QFETCH(int, glyphWidth);
    FontPreviewControl preview(nullptr);
    preview.setFont(font);
    preview.setText(QStringLiteral("AB"));
    const QSize before = preview.minimumSize();

    preview.setText(QStringLiteral("AB") + appended);
    QCOMPARE(preview.minimumSize(), before + QSize(5 * glyphWidth, 0));
    QCOMPARE(painted(preview, preview.minimumSize()),
             factoryImage(font, QStringLiteral("AB") + appended));

    preview.setText(QStringLiteral("AB"));
    QCOMPARE(preview.minimumSize(), before);
}

void TestFontPreviewControl::glyphArgumentIsIgnored()
{
    FontPreviewControl preview(nullptr);
    preview.setFont(font);
    preview.setText(QStringLiteral("Ai"));
    Glyph* a = font->getGlyph('A');
    a->setBit(2, 5);

    // Both forms render the whole text again from the font as it is now.
    preview.updateImage(nullptr);
    const QImage fromNull = painted(preview, preview.minimumSize());
    QCOMPARE(fromNull, factoryImage(font, QStringLiteral("Ai")));

    a->setBit(3, 5);
    preview.updateImage(nullptr);
    const QImage again = painted(preview, preview.minimumSize());
    QVERIFY(again != fromNull);

    const Glyph stray('q', QSize(9, 9));
    for (const Glyph* glyph : {static_cast<const Glyph*>(a), &stray}) {
        preview.updateImage(glyph);
        QCOMPARE(painted(preview, preview.minimumSize()), again);
    }
}

void TestFontPreviewControl::emptyFontKeepsLastImage()
{
    FontPreviewControl preview(nullptr);
    preview.setFont(font);
    preview.setText(QStringLiteral("AB"));
    const QSize size = preview.minimumSize();
    const QImage last = painted(preview, size);

    preview.setFont(boost::shared_ptr<Font>());
    QCOMPARE(preview.minimumSize(), size);
    QCOMPARE(painted(preview, size), last);

    // Holding no font, renders are ignored but the text is still kept.
    preview.setText(QStringLiteral("ABm"));
    preview.updateImage(nullptr);
    QCOMPARE(preview.minimumSize(), size);
    QCOMPARE(painted(preview, size), last);

    preview.setFont(font);
    QCOMPARE(painted(preview, preview.minimumSize()), factoryImage(font, QStringLiteral("ABm")));
}

void TestFontPreviewControl::emptyTextShowsNothing()
{
    FontPreviewControl preview(nullptr);
    preview.setFont(font);
    preview.setText(QStringLiteral("AB"));
    QVERIFY(preview.minimumSize() != QSize(0, 0));

    // The factory's null image: no room asked for and nothing painted.
    for (const QString& text : {QString(), QStringLiteral("zz")}) {
        preview.setText(text);
        QCOMPARE(preview.minimumSize(), QSize(0, 0));
        QVERIFY(onlyBackground(preview, QSize(30, 30)));
    }
}

QTEST_MAIN(TestFontPreviewControl)
#include "tst_fontpreviewcontrol.moc"
