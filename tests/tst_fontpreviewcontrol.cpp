// The preview as a display shows text: each expected picture is built pixel
// by pixel from the display's geometry (no painter, no factory), so that an
// off-by-one in a dot, a gap, the spacing or the margin shows up as the first
// differing pixel.
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/DisplayPanel.h"
#include "widgets/FontPreviewControl.h"
#include "widgets/ImageFactory.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <vector>

namespace {

struct Look
{
    QRgb ink;
    QRgb background;
    int spacing;
    int scale;
};

Look defaultLook()
{
    const DisplayPanel& first = DisplayPanel::all().front();
    return {first.ink, first.background, 1, 5};
}

// Letters of height 7 with baseline 6, of widths 1 to 5; '.' sits lower;
// '4' and '5' are solid blocks, so that the columns between them are plain.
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
        glyph->setBaseline(6);
        for (int x = 0; x < letter.width; ++x)
            glyph->setBit(x, x % 7);
        font->addGlyph(glyph);
    }
    auto* dot = new Glyph('.', QSize(2, 7));
    dot->setBaseline(3);
    dot->setBit(1, 6);
    font->addGlyph(dot);
    for (char digit : {'4', '5'}) {
        auto* block = new Glyph(digit, QSize(3, 5));
        block->setBaseline(5);
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 5; ++y)
                block->setBit(x, y);
        }
        font->addGlyph(block);
    }
    return font;
}

// The text as the display shows it: a margin of one display pixel, dots of
// scale - 1 pixels parted by a one-pixel gap from a scale of 3 up, solid
// cells below.
QImage expectedImage(const Font& font, const QString& text, const Look& look)
{
    std::vector<const Glyph*> line;
    for (const QChar character : text) {
        if (character.unicode() <= 0xFF) {
            if (const Glyph* glyph = font.getGlyph(character.toLatin1()))
                line.push_back(glyph);
        }
    }
    if (line.empty())
        return QImage();
    int width = 0;
    int ascent = 0;
    int descent = 0;
    for (const Glyph* glyph : line) {
        width += glyph->size.width();
        ascent = std::max(ascent, int(glyph->baseline));
        descent = std::max(descent, glyph->size.height() - int(glyph->baseline));
    }
    width += look.spacing * int(line.size() - 1);
    const int s = look.scale;
    const int gap = s >= 3 ? 1 : 0;
    QImage image((width + 2) * s + gap, (ascent + descent + 2) * s + gap, QImage::Format_ARGB32);
    image.fill(look.background);
    int column = 1;
    for (const Glyph* glyph : line) {
        const int row = 1 + ascent - int(glyph->baseline);
        for (int i = 0; i < glyph->size.width(); ++i) {
            for (int j = 0; j < glyph->size.height(); ++j) {
                if (!glyph->isBitSet(i, j))
                    continue;
                for (int x = (column + i) * s + gap; x < (column + i + 1) * s; ++x) {
                    for (int y = (row + j) * s + gap; y < (row + j + 1) * s; ++y)
                        image.setPixel(x, y, look.ink);
                }
            }
        }
        column += glyph->size.width() + look.spacing;
    }
    return image;
}

QImage expectedImage(const Font& font, const QString& text)
{
    return expectedImage(font, text, defaultLook());
}

// What the widget paints, in the given area from its origin.
QImage painted(FontPreviewControl& preview, const QSize& area)
{
    preview.resize(area);
    return preview.grab(QRect(QPoint(0, 0), area)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// True when the widget painted nothing of its own over the window's background.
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

void apply(FontPreviewControl& preview, const Look& look)
{
    preview.setColors(QColor::fromRgb(look.ink), QColor::fromRgb(look.background));
    preview.setLetterSpacing(look.spacing);
    preview.setPixelScale(look.scale);
}

// The longest run of background pixels in a row with ink on both sides;
// -1 when the ink is one run.
int widestGapInInk(const QImage& image, int y, QRgb ink)
{
    int widest = -1;
    int lastInk = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != ink)
            continue;
        if (lastInk >= 0 && x - lastInk > 1)
            widest = std::max(widest, x - lastInk - 1);
        lastInk = x;
    }
    return widest;
}

} // namespace

class TestFontPreviewControl : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void defaults();
    void textKeptUntilFontArrives();
    void constructorWithFontDoesNotRender();
    void paintsImageAtOriginOnly();
    void minimumSizeFollowsText_data();
    void minimumSizeFollowsText();
    void glyphArgumentIsIgnored();
    void emptyFontKeepsLastImage();
    void emptyTextShowsNothing();
    void panelColours_data();
    void panelColours();
    void letterSpacing_data();
    void letterSpacing();
    void pixelScale_data();
    void pixelScale();
    void fitScaleShowsTheWholeLine_data();
    void fitScaleShowsTheWholeLine();
    void valuesOutOfRangeAreIgnored();
    void paintsOnlyTheExposedPart();

private:
    boost::shared_ptr<Font> font;
};

void TestFontPreviewControl::init()
{
    font = makeFont();
}

void TestFontPreviewControl::defaults()
{
    const FontPreviewControl preview(nullptr);
    QCOMPARE(preview.look().ink.rgb(), defaultLook().ink);
    QCOMPARE(preview.look().background.rgb(), defaultLook().background);
    QCOMPARE(preview.look().letterSpacing, 1);
    QCOMPARE(preview.pixelScale(), 5);
    QCOMPARE(QLatin1String(DisplayPanel::all().front().name), QLatin1String("Blue on Black"));
}

void TestFontPreviewControl::textKeptUntilFontArrives()
{
    FontPreviewControl preview(nullptr);
    preview.setText(QStringLiteral("AB"));
    preview.updateImage(nullptr);
    QCOMPARE(preview.minimumSize(), QSize(0, 0));
    QVERIFY(onlyBackground(preview, QSize(40, 40)));

    preview.setFont(font);

    const QImage expected = expectedImage(*font, QStringLiteral("AB"));
    // 5 + 1 + 4 columns and 7 rows, a margin of one round them, cells of 5, the closing gap.
    QCOMPARE(expected.size(), QSize(12 * 5 + 1, 9 * 5 + 1));
    QCOMPARE(preview.minimumSize(), expected.size());
    QCOMPARE(painted(preview, expected.size()), expected);
}

void TestFontPreviewControl::constructorWithFontDoesNotRender()
{
    FontPreviewControl preview(nullptr, font);
    QCOMPARE(preview.minimumSize(), QSize(0, 0));
    QVERIFY(onlyBackground(preview, QSize(40, 40)));

    preview.setText(QStringLiteral("mi"));
    QCOMPARE(painted(preview, preview.minimumSize()), expectedImage(*font, QStringLiteral("mi")));
}

void TestFontPreviewControl::paintsImageAtOriginOnly()
{
    FontPreviewControl preview(nullptr, font);
    preview.setText(QStringLiteral("A.t"));
    const QImage expected = expectedImage(*font, QStringLiteral("A.t"));

    // In a larger widget the line stands unscaled at the origin and the rest
    // of the widget is the panel's background.
    const QSize area = expected.size() + QSize(17, 9);
    const QImage image = painted(preview, area);
    QCOMPARE(image.copy(QRect(QPoint(0, 0), expected.size())), expected);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            if (x >= expected.width() || y >= expected.height())
                QCOMPARE(image.pixel(x, y), defaultLook().background);
        }
    }
}

void TestFontPreviewControl::minimumSizeFollowsText_data()
{
    QTest::addColumn<QString>("appended");
    QTest::addColumn<int>("glyphWidth"); // -1: not in the font
    QTest::newRow("i, 1 wide") << QStringLiteral("i") << 1;
    QTest::newRow("t, 3 wide") << QStringLiteral("t") << 3;
    QTest::newRow("m, 5 wide") << QStringLiteral("m") << 5;
    QTest::newRow("not in the font") << QStringLiteral("z") << -1;
    QTest::newRow("beyond Latin-1") << QStringLiteral("\u0141") << -1;
}

void TestFontPreviewControl::minimumSizeFollowsText()
{
    QFETCH(QString, appended);
    QFETCH(int, glyphWidth);
    FontPreviewControl preview(nullptr);
    preview.setFont(font);
    preview.setText(QStringLiteral("AB"));
    const QSize before = preview.minimumSize();

    // A glyph takes its width and the column before it, five pixels each.
    preview.setText(QStringLiteral("AB") + appended);
    const int added = glyphWidth < 0 ? 0 : (glyphWidth + 1) * 5;
    QCOMPARE(preview.minimumSize(), before + QSize(added, 0));
    QCOMPARE(painted(preview, preview.minimumSize()),
             expectedImage(*font, QStringLiteral("AB") + appended));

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

    // Both forms show the whole text again from the font as it is now.
    preview.updateImage(nullptr);
    const QImage fromNull = painted(preview, preview.minimumSize());
    QCOMPARE(fromNull, expectedImage(*font, QStringLiteral("Ai")));

    a->setBit(3, 5);
    preview.updateImage(nullptr);
    const QImage again = painted(preview, preview.minimumSize());
    QVERIFY(again != fromNull);

    const Glyph stray('q', QSize(9, 9));
    for (const Glyph* glyph : {static_cast<const Glyph*>(a), &stray}) {
        preview.updateImage(glyph);
        QCOMPARE(painted(preview, preview.minimumSize()), again);
    }

    // A wider glyph widens the preview.
    a->setWidth(8);
    preview.updateImage(a);
    QCOMPARE(preview.minimumSize(), expectedImage(*font, QStringLiteral("Ai")).size());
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

    // Holding no font, renders are ignored but the text and look are kept.
    preview.setText(QStringLiteral("ABm"));
    preview.setLetterSpacing(3);
    preview.updateImage(nullptr);
    QCOMPARE(preview.minimumSize(), size);
    QCOMPARE(painted(preview, size), last);

    preview.setFont(font);
    Look look = defaultLook();
    look.spacing = 3;
    QCOMPARE(painted(preview, preview.minimumSize()),
             expectedImage(*font, QStringLiteral("ABm"), look));
}

void TestFontPreviewControl::emptyTextShowsNothing()
{
    FontPreviewControl preview(nullptr);
    preview.setFont(font);
    preview.setText(QStringLiteral("AB"));
    QVERIFY(preview.minimumSize() != QSize(0, 0));

    // No room asked for, and an empty panel.
    QImage empty(30, 30, QImage::Format_ARGB32);
    empty.fill(defaultLook().background);
    for (const QString& text : {QString(), QStringLiteral("zz")}) {
        preview.setText(text);
        QCOMPARE(preview.minimumSize(), QSize(0, 0));
        QCOMPARE(painted(preview, QSize(30, 30)), empty);
    }
}

void TestFontPreviewControl::panelColours_data()
{
    QTest::addColumn<int>("panel");
    const QStringList names {QStringLiteral("Blue on Black"), QStringLiteral("White on Green"),
                             QStringLiteral("White on Blue"), QStringLiteral("Black on White"),
                             QStringLiteral("Black on Red"),  QStringLiteral("Black on Yellow"),
                             QStringLiteral("Black on Green")};
    QCOMPARE(int(DisplayPanel::all().size()), names.size());
    for (int i = 0; i < names.size(); ++i)
        QTest::newRow(qPrintable(names.at(i))) << i;
}

// Each panel lights its dots in its ink and leaves the rest in its
// background; the names say which is which.
void TestFontPreviewControl::panelColours()
{
    QFETCH(int, panel);
    const DisplayPanel& chosen = DisplayPanel::all().at(size_t(panel));
    QCOMPARE(DisplayPanel::find(QLatin1String(chosen.name)), &chosen);
    QVERIFY(qAlpha(chosen.ink) == 255 && qAlpha(chosen.background) == 255);

    FontPreviewControl preview(nullptr, font);
    preview.setText(QStringLiteral("4"));
    preview.setColors(QColor::fromRgb(chosen.ink), QColor::fromRgb(chosen.background));
    const QImage image = painted(preview, preview.minimumSize());
    Look look = defaultLook();
    look.ink = chosen.ink;
    look.background = chosen.background;
    QCOMPARE(image, expectedImage(*font, QStringLiteral("4"), look));
    // The margin, a gap between dots, a dot.
    QCOMPARE(image.pixel(0, 0), chosen.background);
    QCOMPARE(image.pixel(10, 7), chosen.background);
    QCOMPARE(image.pixel(7, 7), chosen.ink);

    // The words of the name: ink on background, each light or dark as named.
    const QStringList words = QString::fromLatin1(chosen.name).split(QLatin1Char(' '));
    const auto lightness = [](QRgb rgb) { return QColor::fromRgb(rgb).lightness(); };
    if (words.first() == QLatin1String("Black"))
        QVERIFY(lightness(chosen.ink) < 60 && lightness(chosen.background) > 100);
    if (words.first() == QLatin1String("White"))
        QVERIFY(lightness(chosen.ink) > 200);
    if (words.last() == QLatin1String("Black"))
        QVERIFY(lightness(chosen.background) < 30);
    const QColor background = QColor::fromRgb(chosen.background);
    const QColor ink = QColor::fromRgb(chosen.ink);
    if (words.last() == QLatin1String("Blue"))
        QVERIFY(background.blue() > background.red() + 80);
    if (words.first() == QLatin1String("Blue"))
        QVERIFY(ink.blue() > ink.red() + 80);
    if (words.last() == QLatin1String("Green"))
        QVERIFY(background.green() > background.blue() + 60);
    if (words.last() == QLatin1String("Red"))
        QVERIFY(background.red() > background.green() + 80);
    if (words.last() == QLatin1String("Yellow"))
        QVERIFY(background.red() > 180 && background.green() > 180 && background.blue() < 120);
}

void TestFontPreviewControl::letterSpacing_data()
{
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("scale");
    for (int spacing = 0; spacing <= 4; ++spacing) {
        for (int scale : {1, 2, 5}) {
            QTest::addRow("%d between, scale %d", spacing, scale) << spacing << scale;
        }
    }
}

// "45": the spacing's blank display columns between the two blocks, one
// more pixel for the gap before the next dot where dots have gaps.
void TestFontPreviewControl::letterSpacing()
{
    QFETCH(int, spacing);
    QFETCH(int, scale);
    FontPreviewControl preview(nullptr, font);
    const Look look {0xFFFFFFFF, 0xFF000000, spacing, scale};
    apply(preview, look);
    preview.setText(QStringLiteral("45"));
    const QImage image = painted(preview, preview.minimumSize());
    QCOMPARE(image, expectedImage(*font, QStringLiteral("45"), look));

    const int gap = scale >= 3 ? 1 : 0;
    const int middleRow = (1 + 2) * scale + scale / 2;
    const int between = widestGapInInk(image, middleRow, look.ink);
    if (spacing == 0 && gap == 0)
        QCOMPARE(between, -1); // the blocks touch: one run of ink
    else
        QCOMPARE(between, spacing * scale + gap);
    QCOMPARE(preview.minimumWidth(), (3 + spacing + 3 + 2) * scale + gap);
}

void TestFontPreviewControl::pixelScale_data()
{
    QTest::addColumn<int>("scale");
    for (int scale = 1; scale <= 8; ++scale)
        QTest::addRow("%d", scale) << scale;
}

void TestFontPreviewControl::pixelScale()
{
    QFETCH(int, scale);
    FontPreviewControl preview(nullptr, font);
    preview.setText(QStringLiteral("m.A"));
    preview.setPixelScale(scale);
    QCOMPARE(preview.pixelScale(), scale);
    Look look = defaultLook();
    look.scale = scale;
    const QImage expected = expectedImage(*font, QStringLiteral("m.A"), look);
    const int gap = scale >= 3 ? 1 : 0;
    // 5 + 1 + 2 + 1 + 5 columns; the dot's descent makes 6 + 4 rows.
    QCOMPARE(expected.size(), QSize(16 * scale + gap, 12 * scale + gap));
    QCOMPARE(preview.minimumSize(), expected.size());
    QCOMPARE(painted(preview, expected.size()), expected);

    // The first dot of "m" (column 0, row 0 of the glyph, row 1 of the line
    // after the margin): a square of scale - gap pixels.
    const QImage image = painted(preview, expected.size());
    QRect dot;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == look.ink && x < 2 * scale && y < 3 * scale)
                dot |= QRect(x, y, 1, 1);
        }
    }
    QCOMPARE(dot, QRect(scale + gap, scale + gap, scale - gap, scale - gap));
}

void TestFontPreviewControl::fitScaleShowsTheWholeLine_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("expected");
    // The height of the font's whole line, every glyph in it, at scale 3.
    const int atThree =
        ImageFactory(font, 3).displayImageSize(QStringLiteral("AB.45imt"), DisplayLook()).height();
    QTest::newRow("room for the largest") << 1000 << int(FontPreviewControl::MaximumPixelScale);
    QTest::newRow("just enough for 3") << atThree << 3;
    QTest::newRow("one short of 3") << atThree - 1 << 2;
    QTest::newRow("no room") << 2 << int(FontPreviewControl::MinimumPixelScale);
}

void TestFontPreviewControl::fitScaleShowsTheWholeLine()
{
    QFETCH(int, height);
    QFETCH(int, expected);
    FontPreviewControl preview(nullptr, font);
    preview.setText(QStringLiteral("A"));
    preview.setPixelScale(FontPreviewControl::FitPixelScale);
    preview.setFitHeight(height);
    QCOMPARE(preview.pixelScale(), int(FontPreviewControl::FitPixelScale));
    QCOMPARE(preview.shownPixelScale(), expected);
    // Text does not change the scale, so typing never makes the line jump.
    preview.setText(QStringLiteral("AB"));
    QCOMPARE(preview.shownPixelScale(), expected);
}

void TestFontPreviewControl::valuesOutOfRangeAreIgnored()
{
    FontPreviewControl preview(nullptr, font);
    preview.setText(QStringLiteral("AB"));
    preview.setLetterSpacing(2);
    preview.setPixelScale(3);
    const QSize size = preview.minimumSize();
    for (int spacing : {-1, 5, 1000})
        preview.setLetterSpacing(spacing);
    for (int scale : {-1, -3, 9})
        preview.setPixelScale(scale);
    QCOMPARE(preview.look().letterSpacing, 2);
    QCOMPARE(preview.pixelScale(), 3);
    QCOMPARE(preview.minimumSize(), size);
}

// Painting a part draws that part as the whole line would show it.
void TestFontPreviewControl::paintsOnlyTheExposedPart()
{
    FontPreviewControl preview(nullptr, font);
    preview.setText(QStringLiteral("mAt.Bi45"));
    const QImage whole = expectedImage(*font, QStringLiteral("mAt.Bi45"));
    preview.resize(whole.size());
    for (const QRect& part : {QRect(0, 0, 7, 9), QRect(13, 6, 40, 21), QRect(61, 0, 3, 46),
                              QRect(whole.width() - 9, whole.height() - 4, 9, 4)}) {
        QImage image(part.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        preview.render(&image, QPoint(), QRegion(part));
        QCOMPARE(image, whole.copy(part));
    }
}

QTEST_MAIN(TestFontPreviewControl)
#include "tst_fontpreviewcontrol.moc"
