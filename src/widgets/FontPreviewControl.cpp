#include "widgets/FontPreviewControl.h"

#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/DisplayPanel.h"
#include "widgets/ImageFactory.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

DisplayLook defaultLook()
{
    const DisplayPanel& panel = DisplayPanel::all().front();
    DisplayLook look;
    look.ink = QColor::fromRgb(panel.ink);
    look.background = QColor::fromRgb(panel.background);
    look.letterSpacing = FontPreviewControl::DefaultLetterSpacing;
    return look;
}

} // namespace

FontPreviewControl::FontPreviewControl(QWidget* parent)
    : QWidget(parent), wanted(defaultLook()), shownLook(wanted)
{ }

FontPreviewControl::FontPreviewControl(QWidget* parent, const boost::shared_ptr<Font>& font)
    : QWidget(parent), currentFont(font), wanted(defaultLook()), shownLook(wanted)
{ }

FontPreviewControl::~FontPreviewControl() = default;

void FontPreviewControl::updateImage(const Glyph* /*ignored*/)
{
    // Without a font the last line stays on display.
    if (!currentFont)
        return;
    // Only the line's size is worked out now; its pixels when it is painted.
    shownFont = currentFont;
    shownText = text;
    shownLook = wanted;
    shownScale = wantedScale == FitPixelScale ? fittingScale() : wantedScale;
    shownSize =
        ImageFactory(shownFont, unsigned(shownScale)).displayImageSize(shownText, shownLook);
    setMinimumSize(shownSize.boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
    update();
}

void FontPreviewControl::setFont(const boost::shared_ptr<Font>& font)
{
    currentFont = font;
    updateImage(nullptr);
    update();
}

void FontPreviewControl::setText(const QString& text)
{
    this->text = text;
    updateImage(nullptr);
}

void FontPreviewControl::setColors(const QColor& ink, const QColor& background)
{
    wanted.ink = ink;
    wanted.background = background;
    updateImage(nullptr);
}

void FontPreviewControl::setLetterSpacing(int spacing)
{
    if (spacing < MinimumLetterSpacing || spacing > MaximumLetterSpacing)
        return;
    wanted.letterSpacing = spacing;
    updateImage(nullptr);
}

void FontPreviewControl::setPixelScale(int scale)
{
    if (scale != FitPixelScale && (scale < MinimumPixelScale || scale > MaximumPixelScale))
        return;
    wantedScale = scale;
    updateImage(nullptr);
}

void FontPreviewControl::setFitHeight(int height)
{
    if (height == fitHeight)
        return;
    fitHeight = height;
    if (wantedScale == FitPixelScale)
        updateImage(nullptr);
}

int FontPreviewControl::fittingScale() const
{
    if (!currentFont || fitHeight <= 0)
        return DefaultPixelScale;
    // The font's tallest line, not the text's, so typing does not change it.
    QString tallest;
    int ascent = -1;
    int descent = -1;
    for (const auto& entry : currentFont->glyphs) {
        const Glyph& glyph = *entry.second;
        const int up = int(glyph.baseline);
        const int down = glyph.size.height() - up;
        if (up > ascent || down > descent) {
            tallest += QChar::fromLatin1(char(glyph.code));
            ascent = std::max(ascent, up);
            descent = std::max(descent, down);
        }
    }
    for (int scale = MaximumPixelScale; scale > MinimumPixelScale; --scale) {
        if (ImageFactory(currentFont, unsigned(scale)).displayImageSize(tallest, wanted).height() <=
            fitHeight)
            return scale;
    }
    return MinimumPixelScale;
}

void FontPreviewControl::paintEvent(QPaintEvent* event)
{
    if (!shownFont)
        return;
    // The whole widget is the panel: beyond the line, its background.
    QPainter painter(this);
    painter.fillRect(event->rect(), shownLook.background);
    const QRect area = event->rect() & QRect(QPoint(0, 0), shownSize);
    if (area.isEmpty())
        return;
    painter.drawImage(area.topLeft(),
                      ImageFactory(shownFont, unsigned(shownScale))
                          .createDisplayImage(shownText, shownLook, area));
}
