// The style's standard icons as the window makes them, reading only the
// image files of the sizes drawn: every size, device pixel ratio and mode
// looks as in the style's own icon, and a style with icons of its own keeps
// them.
#include "app/StandardIconEngine.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>

namespace {

const QIcon::Mode Modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};

QImage comparable(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// What QIcon::paint puts into a square of this side.
QImage painted(const QIcon& icon, int side, QIcon::Mode mode)
{
    QImage image(side + 4, side + 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(2, 2, side, side), Qt::AlignCenter, mode);
    return image;
}

// A style whose up arrow is a red square at every size.
class RedArrowStyle : public QProxyStyle
{
public:
    RedArrowStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion"))) { }

    static QPixmap red(int side)
    {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::red);
        return pixmap;
    }

    QPixmap standardPixmap(StandardPixmap which, const QStyleOption* option,
                           const QWidget* widget) const override
    {
        return which == SP_ArrowUp ? red(16) : QProxyStyle::standardPixmap(which, option, widget);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override
    {
        if (which != SP_ArrowUp)
            return QProxyStyle::standardIcon(which, option, widget);
        QIcon icon;
        for (const int side : {16, 32, 128})
            icon.addPixmap(red(side));
        return icon;
    }
};

} // namespace

class TestStandardIcon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void looksAsTheStyleIcon_data();
    void looksAsTheStyleIcon();
    void styleWithIconsOfItsOwn();
};

void TestStandardIcon::initTestCase()
{
    QApplication::setStyle(QStringLiteral("fusion"));
}

void TestStandardIcon::looksAsTheStyleIcon_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("ratio");
    const struct
    {
        QStyle::StandardPixmap which;
        const char* name;
    } icons[] = {{QStyle::SP_ArrowUp, "up"},
                 {QStyle::SP_ArrowDown, "down"},
                 {QStyle::SP_ArrowLeft, "left"},
                 {QStyle::SP_ArrowRight, "right"},
                 {QStyle::SP_DialogApplyButton, "apply"},
                 {QStyle::SP_DialogDiscardButton, "discard"},
                 // One whose files the engine does not know.
                 {QStyle::SP_TrashIcon, "trash"}};
    for (const auto& icon : icons) {
        // A button's, a tool bar's, and the sizes around and beyond them.
        for (const int side : {12, 16, 20, 24, 32, 33, 48}) {
            for (const qreal ratio : {1.0, 1.5, 2.0})
                QTest::addRow("%s %d at %g", icon.name, side, ratio)
                    << int(icon.which) << side << ratio;
        }
    }
}

void TestStandardIcon::looksAsTheStyleIcon()
{
    QFETCH(int, which);
    QFETCH(int, side);
    QFETCH(qreal, ratio);
    const auto standard = QStyle::StandardPixmap(which);
    const QIcon own = QApplication::style()->standardIcon(standard);
    const QIcon icon = StandardIconEngine::icon(standard);
    const QSize size(side, side);
    QVERIFY(!icon.isNull());
    for (const QIcon::Mode mode : Modes) {
        const QPixmap expected = own.pixmap(size, ratio, mode);
        const QPixmap got = icon.pixmap(size, ratio, mode);
        QCOMPARE(got.size(), expected.size());
        QCOMPARE(got.devicePixelRatio(), expected.devicePixelRatio());
        QCOMPARE(comparable(got), comparable(expected));
        QCOMPARE(icon.actualSize(size, mode), own.actualSize(size, mode));
        if (ratio == 1.0)
            QCOMPARE(painted(icon, side, mode), painted(own, side, mode));
    }
}

// An icon theme or another style draws its own icons, which the window
// keeps at every size.
void TestStandardIcon::styleWithIconsOfItsOwn()
{
    QApplication::setStyle(new RedArrowStyle);
    const QIcon icon = StandardIconEngine::icon(QStyle::SP_ArrowUp);
    for (const int side : {16, 24, 32}) {
        const QImage got = comparable(icon.pixmap(QSize(side, side)));
        QCOMPARE(got.size(), QSize(side, side));
        QCOMPARE(got.pixel(side / 2, side / 2), QColor(Qt::red).rgb());
    }
    QApplication::setStyle(QStringLiteral("fusion"));
}

QTEST_MAIN(TestStandardIcon)
#include "tst_standardicon.moc"
