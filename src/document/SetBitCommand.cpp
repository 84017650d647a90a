#include "document/SetBitCommand.h"

#include "model/Glyph.h"

#include <QCoreApplication>

namespace {

bool isInside(const Glyph* glyph, const QPoint& position)
{
    return position.x() >= 0 && position.y() >= 0 &&
        glyph->isValidCoordinate(unsigned(position.x()), unsigned(position.y()));
}

} // namespace

SetBitCommand::SetBitCommand(FontDocument* document, const QPoint& position, Glyph* glyph,
                             unsigned int value, int stroke)
    : SetBitCommand(document, std::vector<QPoint> {position}, glyph, value, stroke)
{ }

SetBitCommand::SetBitCommand(FontDocument* document, const std::vector<QPoint>& positions,
                             Glyph* glyph, unsigned int value, int stroke)
    : GlyphCommand(document, glyph), stroke(stroke)
{
    pixels.reserve(positions.size());
    for (const QPoint& position : positions)
        add(position, value);
    setText(value == 1 ? QCoreApplication::translate("SetBitCommand", "Paint")
                       : QCoreApplication::translate("SetBitCommand", "Erase"));
}

void SetBitCommand::add(const QPoint& position, unsigned int value)
{
    unsigned int oldState = 0;
    if (isInside(target, position) &&
        target->isBitSet(unsigned(position.x()), unsigned(position.y())))
        oldState = 1;
    pixels.push_back({position, value, oldState});
}

SetBitCommand::~SetBitCommand() = default;

void SetBitCommand::undo()
{
    // Backwards, so a pixel met twice in a stroke ends as it was first found.
    for (auto pixel = pixels.rbegin(); pixel != pixels.rend(); ++pixel)
        apply(pixel->position, pixel->oldState);
    announce(cells());
}

void SetBitCommand::redo()
{
    for (const Pixel& pixel : pixels)
        apply(pixel.position, pixel.newState);
    announce(cells());
}

QRegion SetBitCommand::cells() const
{
    // A long stroke is announced by its bounds: a region of hundreds of
    // single cells costs more to build than the few cells more to repaint.
    constexpr size_t LargestRegion = 32;
    QRect bounds;
    QRegion region;
    for (const Pixel& pixel : pixels) {
        if (!isInside(target, pixel.position))
            continue;
        const QRect cell(pixel.position, QSize(1, 1));
        bounds |= cell;
        if (pixels.size() <= LargestRegion)
            region += cell;
    }
    if (bounds.isNull())
        // Nothing of the glyph is left to change (it shrank): still a change
        // to tell, of no pixel in particular.
        return QRegion();
    return pixels.size() <= LargestRegion ? region : QRegion(bounds);
}

int SetBitCommand::id() const
{
    return stroke != 0 ? PixelStrokeId : -1;
}

bool SetBitCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const SetBitCommand*>(other);
    if (next->stroke != stroke || next->target != target)
        return false;
    pixels.insert(pixels.end(), next->pixels.begin(), next->pixels.end());
    return true;
}

void SetBitCommand::apply(const QPoint& position, unsigned int state)
{
    // The glyph may have shrunk since the command was pushed; its pixel is
    // then gone and there is nothing to restore.
    if (!isInside(target, position))
        return;
    const unsigned int x = unsigned(position.x());
    const unsigned int y = unsigned(position.y());
    if (state == 1)
        target->setBit(x, y);
    else
        target->unsetBit(x, y);
}
