/*
 * Renders lines of text in a font onto a simulated dot-matrix display and paints it enlarged, one
 * dot per display pixel, inside a dark module frame. Setters that change what the lines show call
 * changed(), which marks the cached frame stale, schedules a repaint and emits linesChanged.
 * renderFrame() redraws the frame lazily, the next time frame(), linePosition(), lineBox(),
 * lineAt() or paintEvent needs it. Setters of size or scale go through relayout(), which picks the
 * shown scale and resizes the widget. Positions the user set are kept in placed; the mouse grabs a
 * line by its glyph box, moves it in whole display pixels, and Escape puts it back.
 */
#include "widgets/FontPreviewControl.h"

#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/DisplayPanel.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The module round the panel.
const QRgb FrameColour = 0xFF262626;

DisplayLook lookOf(const DisplayPanel& panel, int letterSpacing)
{
    DisplayLook look;
    look.ink = QColor::fromRgb(panel.ink);
    look.background = QColor::fromRgb(panel.background);
    look.bandInk = QColor::fromRgb(panel.bandInk);
    look.bandRows = panel.bandRows;
    look.letterSpacing = letterSpacing;
    return look;
}

DisplayLook defaultLook()
{
    // Needs DisplayPanel::all() to hold at least one panel; the first one gives a new control its
    // colours.
    return lookOf(DisplayPanel::all().front(), FontPreviewControl::DefaultLetterSpacing);
}

// The background row and column of each dot: a gap between the dots once
// they are large enough to show one.
int dotGap(int scale)
{
    // At scale 2 the dots are 2 device pixels and touch; at scale 5 each dot is 4 pixels with a
    // 1-pixel gap before it.
    return scale >= 3 ? 1 : 0;
}

// The device pixels a display of that many pixels takes at that scale,
// the closing gap included.
int extent(int pixels, int scale)
{
    // Example: 128 pixels at scale 5 take 128 * 5 + 1 = 641 device pixels; at scale 2 they take
    // 256, with no gap.
    return pixels * scale + dotGap(scale);
}

// Rounds towards minus infinity, so that the pixels left of the panel count
// from -1.
int floorDivide(int a, int b)
{
    // b must be positive. Example: floorDivide(-1, 5) is -((1 + 4) / 5) = -1, where plain division
    // would give 0 and put a point just left of the panel on column 0.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

const std::array<QSize, 5>& FontPreviewControl::standardDisplaySizes()
{
    static const std::array<QSize, 5> sizes {
        {QSize(128, 64), QSize(128, 32), QSize(84, 48), QSize(96, 16), QSize(240, 64)}};
    return sizes;
}

FontPreviewControl::FontPreviewControl(QWidget* parent)
    : QWidget(parent), wanted(defaultLook()), frameSize(standardDisplaySizes().front())
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    relayout();
}

FontPreviewControl::FontPreviewControl(QWidget* parent, const boost::shared_ptr<Font>& font)
    : FontPreviewControl(parent)
{
    currentFont = font;
}

FontPreviewControl::~FontPreviewControl() = default;

void FontPreviewControl::updateImage(const Glyph* /*ignored*/)
{
    changed();
}

void FontPreviewControl::setFont(const boost::shared_ptr<Font>& font)
{
    currentFont = font;
    changed();
}

void FontPreviewControl::setText(const QString& text)
{
    lines = text.split(QLatin1Char('\n'));
    changed();
}

void FontPreviewControl::setColors(const QColor& ink, const QColor& background)
{
    wanted.ink = ink;
    wanted.background = background;
    // A plain colour pair has no band of other ink. Only a repaint is needed: which pixels are lit
    // does not change, so there is no linesChanged.
    wanted.bandRows = 0;
    update();
}

void FontPreviewControl::setPanel(const DisplayPanel& panel)
{
    // The letter spacing is kept; only the panel's colours and band are taken.
    wanted = lookOf(panel, wanted.letterSpacing);
    update();
}

void FontPreviewControl::setLetterSpacing(int spacing)
{
    // Out-of-range values are dropped silently, with no signal.
    if (spacing < MinimumLetterSpacing || spacing > MaximumLetterSpacing)
        return;
    wanted.letterSpacing = spacing;
    changed();
}

void FontPreviewControl::setPixelScale(int scale)
{
    // FitPixelScale is 0, outside the scale range, so it is let through on its own.
    if (scale != FitPixelScale && (scale < MinimumPixelScale || scale > MaximumPixelScale))
        return;
    wantedScale = scale;
    relayout();
}

void FontPreviewControl::setDisplaySize(const QSize& size)
{
    // An unchanged size returns early, so there is no relayout and no linesChanged.
    if (size.width() < 1 || size.height() < 1 || size.width() > LargestDisplaySide ||
        size.height() > LargestDisplaySide || size == frameSize)
        return;
    frameSize = size;
    relayout();
    changed();
}

void FontPreviewControl::setFitSize(const QSize& size)
{
    if (size == fitSize)
        return;
    fitSize = size;
    // When a fixed scale is in use, the room is only stored, for a later switch to FitPixelScale.
    if (wantedScale == FitPixelScale)
        relayout();
}

int FontPreviewControl::fittingScale() const
{
    // Until the room is known the display asks for no more than its own size.
    if (!fitSize.isValid() || fitSize.isEmpty())
        return MinimumPixelScale;
    // Tries the scales from the largest down and takes the first that fits. Example: 128 x 64 in
    // 700 x 400 room: scale 6 needs 769 + 12 = 781 > 700, while scale 5 needs 653 x 333, so 5 is
    // shown. When nothing fits, the smallest scale is used anyway.
    for (int scale = MaximumPixelScale; scale > MinimumPixelScale; --scale) {
        if (extent(frameSize.width(), scale) + 2 * FrameMargin <= fitSize.width() &&
            extent(frameSize.height(), scale) + 2 * FrameMargin <= fitSize.height())
            return scale;
    }
    return MinimumPixelScale;
}

void FontPreviewControl::relayout()
{
    // Every mapping between widget and display pixels reads shownScale.
    shownScale = wantedScale == FitPixelScale ? fittingScale() : wantedScale;
    // The layout cannot shrink the widget below the whole panel and its frame.
    setMinimumSize(minimumSizeHint());
    updateGeometry();
    update();
}

QSize FontPreviewControl::minimumSizeHint() const
{
    return QSize(extent(frameSize.width(), shownScale) + 2 * FrameMargin,
                 extent(frameSize.height(), shownScale) + 2 * FrameMargin);
}

QSize FontPreviewControl::sizeHint() const
{
    // Fitting, it would rather show the display at twice its size than at its own.
    if (wantedScale == FitPixelScale)
        return QSize(extent(frameSize.width(), FitHintScale) + 2 * FrameMargin,
                     extent(frameSize.height(), FitHintScale) + 2 * FrameMargin)
            .expandedTo(minimumSizeHint());
    // With a fixed scale the widget asks for exactly the room it needs.
    return minimumSizeHint();
}

QRect FontPreviewControl::displayRect() const
{
    const QSize panel(extent(frameSize.width(), shownScale),
                      extent(frameSize.height(), shownScale));
    // In the middle of whatever room the widget has, never nearer its edge
    // than the frame.
    const QPoint origin(std::max(FrameMargin, (width() - panel.width()) / 2),
                        std::max(FrameMargin, (height() - panel.height()) / 2));
    return QRect(origin, panel);
}

QRect FontPreviewControl::dotRect(int x, int y) const
{
    const int s = shownScale;
    const int gap = dotGap(s);
    const QPoint origin = displayRect().topLeft();
    // Example at scale 5: dot (0, 0) starts at origin + (1, 1) and is 4 x 4; the gap column of
    // each dot comes before it.
    return QRect(origin.x() + x * s + gap, origin.y() + y * s + gap, s - gap, s - gap);
}

QPoint FontPreviewControl::displayPixelAt(const QPoint& point) const
{
    const QPoint inside = point - displayRect().topLeft();
    // A point in the gap before a dot maps to that dot. Points left of or above the panel give
    // negative pixels.
    return QPoint(floorDivide(inside.x(), shownScale), floorDivide(inside.y(), shownScale));
}

void FontPreviewControl::changed()
{
    stale = true;
    update();
    emit linesChanged();
}

void FontPreviewControl::renderFrame() const
{
    if (!stale || !currentFont)
        return;
    // Cleared before drawing: drawing a line calls linePosition(), which calls renderFrame()
    // again, and that call must return at once. Without a font, stale stays set, so the frame is
    // drawn when a font arrives.
    stale = false;
    const Font& font = *currentFont;
    // The first line stands so that the tallest glyph cell touches the top;
    // the lines step on as the exported font's yAdvance does.
    int ascent = 0;
    int tallest = 0;
    // Example: glyphs 8 tall and a font lineAdvance of 0 give an advance of 9. A font with no
    // glyphs gives ascent 0 and advance 1.
    for (const auto& entry : font.glyphs) {
        ascent = std::max(ascent, int(entry.second->baseline));
        tallest = std::max(tallest, entry.second->size.height());
    }
    // Set before the lines are drawn, since linePosition() reads them.
    fontAscent = ascent;
    fontLineAdvance = font.lineAdvance > 0 ? font.lineAdvance : tallest + 1;

    // A fresh frame, so pixels of earlier text or of a different size do not remain; boxes[i] is
    // line i's box.
    drawn = DisplayFrame(frameSize);
    boxes.clear();
    for (int line = 0; line < lineCount(); ++line)
        boxes.push_back(
            drawn.drawText(font, lines.at(line), linePosition(line), wanted.letterSpacing));
}

const DisplayFrame& FontPreviewControl::frame() const
{
    renderFrame();
    return drawn;
}

QPoint FontPreviewControl::linePosition(int line) const
{
    renderFrame();
    QPoint position(0, fontAscent - 1);
    for (int i = 0; i <= line; ++i) {
        if (size_t(i) < placed.size() && placed[size_t(i)])
            position = *placed[size_t(i)];
        else if (i > 0)
            position.ry() += fontLineAdvance;
    }
    return position;
}

bool FontPreviewControl::isLinePlaced(int line) const
{
    return line >= 0 && size_t(line) < placed.size() && placed[size_t(line)].has_value();
}

QRect FontPreviewControl::lineBox(int line) const
{
    renderFrame();
    return line >= 0 && size_t(line) < boxes.size() ? boxes[size_t(line)] : QRect();
}

void FontPreviewControl::placeLine(int line, const std::optional<QPoint>& position)
{
    if (line < 0)
        return;
    // Lines in between get nullopt and so stay unplaced; a line beyond the text's is kept.
    if (size_t(line) >= placed.size())
        placed.resize(size_t(line) + 1);
    // The same position again, such as a move within one display pixel, emits nothing.
    if (placed[size_t(line)] == position)
        return;
    placed[size_t(line)] = position;
    changed();
    // With nullopt, the position emitted is where the line now follows the one before.
    emit linePositionChanged(line, linePosition(line));
}

void FontPreviewControl::setLinePosition(int line, const QPoint& position)
{
    placeLine(line, position);
}

void FontPreviewControl::resetLinePositions()
{
    // Only linesChanged is emitted here, not linePositionChanged.
    placed.clear();
    changed();
}

int FontPreviewControl::lineAt(const QPoint& pixel) const
{
    renderFrame();
    // From the last line down, so where boxes overlap, the line drawn last wins.
    for (int line = int(boxes.size()) - 1; line >= 0; --line) {
        if (boxes[size_t(line)].contains(pixel))
            return line;
    }
    return -1;
}

void FontPreviewControl::mousePressEvent(QMouseEvent* event)
{
    // A second press during a drag goes to the base class.
    if (event->button() != Qt::LeftButton || dragged >= 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pixel = displayPixelAt(event->position().toPoint());
    const int line = lineAt(pixel);
    if (line < 0)
        return;
    dragged = line;
    // Kept so that Escape can restore either the old place or "unplaced".
    draggedFrom = isLinePlaced(line) ? placed[size_t(line)] : std::nullopt;
    // From where it stands, whether placed or not.
    heldPixel = pixel - linePosition(line);
    setCursor(Qt::ClosedHandCursor);
    emit lineGrabbed(line);
}

void FontPreviewControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pixel = displayPixelAt(event->position().toPoint());
    if (dragged < 0) {
        // Tells what can be taken hold of.
        if (lineAt(pixel) >= 0)
            setCursor(Qt::OpenHandCursor);
        else
            unsetCursor();
        return;
    }
    // By whole display pixels: the pixel taken hold of stays under the pointer.
    placeLine(dragged, pixel - heldPixel);
}

void FontPreviewControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || dragged < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The release point places the line too, in case no move event reached it.
    placeLine(dragged, displayPixelAt(event->position().toPoint()) - heldPixel);
    dragged = -1;
    setCursor(Qt::OpenHandCursor);
}

void FontPreviewControl::keyPressEvent(QKeyEvent* event)
{
    // Escape puts a dragged line back where it was.
    if (event->key() == Qt::Key_Escape && dragged >= 0) {
        const int line = dragged;
        // Cleared first, so the drag has ended before any slot connected to the signals runs.
        dragged = -1;
        placeLine(line, draggedFrom);
        unsetCursor();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FontPreviewControl::paintEvent(QPaintEvent* event)
{
    renderFrame();
    QPainter painter(this);
    const QRect panel = displayRect();
    const QRect exposed = event->rect();
    // The module's frame round the panel, on the widget's own background.
    const QRect module = panel.adjusted(-FrameMargin, -FrameMargin, FrameMargin, FrameMargin);
    // Only the exposed parts are filled: outside the module in the window colour, and the ring
    // between module and panel in the frame colour.
    for (const QRect& part : QRegion(exposed) - QRegion(module))
        painter.fillRect(part, palette().window());
    for (const QRect& part : (QRegion(exposed) & QRegion(module)) - QRegion(panel))
        painter.fillRect(part, QColor::fromRgb(FrameColour));
    const QRect area = exposed & panel;
    if (area.isEmpty())
        return;

    // The exposed part of the panel, a row of device pixels at a time: the
    // rows of one display row's dots are alike.
    const int s = shownScale;
    const int gap = dotGap(s);
    const QRgb background = wanted.background.rgb();
    // The exposed part of the panel is built off-screen and drawn in one call.
    QImage image(area.size(), QImage::Format_RGB32);
    if (image.isNull())
        return;
    std::vector<QRgb> row(size_t(area.width()));
    // The display row whose device pixels are held in row, so later device rows of the same
    // display row are copied, not recomputed. Example at scale 5: device rows 1 to 4 of each dot
    // compute once and copy three times.
    int shownRow = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y - area.top()));
        const int inside = y - panel.top();
        const int displayRow = inside / s;
        // Gap rows, including the closing one (at scale 5, row 320 of a 64-row panel: 320 % 5 =
        // 0), and rows the drawn frame does not reach stay background.
        if (inside % s < gap || displayRow >= drawn.height()) {
            std::fill(line, line + area.width(), background);
            continue;
        }
        if (displayRow != shownRow) {
            shownRow = displayRow;
            // The ink may differ by display row (the panel's band), so it is taken once per row.
            const QRgb ink = wanted.inkOfRow(displayRow);
            for (int x = area.left(); x <= area.right(); ++x) {
                const int across = x - panel.left();
                const int column = across / s;
                // The gap column before each dot stays background.
                const bool lit = across % s >= gap && drawn.isLit(column, displayRow);
                row[size_t(x - area.left())] = lit ? ink : background;
            }
        }
        std::memcpy(line, row.data(), row.size() * sizeof(QRgb));
    }
    painter.drawImage(area.topLeft(), image);
}
