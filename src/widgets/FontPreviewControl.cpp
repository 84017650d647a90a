#include "widgets/FontPreviewControl.h"

#include "model/Font.h"
#include "widgets/ImageFactory.h"

#include <QPainter>
#include <QPixmap>

namespace {

const unsigned int PreviewCellSize = 5;

} // namespace

FontPreviewControl::FontPreviewControl(QWidget* parent) : QWidget(parent) { }

FontPreviewControl::FontPreviewControl(QWidget* parent, const boost::shared_ptr<Font>& font)
    : QWidget(parent), currentFont(font)
{ }

FontPreviewControl::~FontPreviewControl() = default;

void FontPreviewControl::updateImage(const Glyph* /*ignored*/)
{
    // Without a font the last image stays on display.
    if (!currentFont)
        return;
    image.reset();
    image.reset(ImageFactory(currentFont, PreviewCellSize).createFontPreviewImage(text));
    setMinimumSize(image->width(), image->height());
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

void FontPreviewControl::paintEvent(QPaintEvent* /*event*/)
{
    if (!image || image->isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, *image);
}
