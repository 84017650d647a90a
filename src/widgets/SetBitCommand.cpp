#include "widgets/SetBitCommand.h"

#include "model/Glyph.h"

#include <QCoreApplication>

namespace {

bool isInside(const Glyph* glyph, const QPoint& position)
{
    return position.x() >= 0 && position.y() >= 0 &&
        glyph->isValidCoordinate(unsigned(position.x()), unsigned(position.y()));
}

} // namespace

SetBitCommand::SetBitCommand(const QPoint& position, Glyph* glyph, unsigned int value, int stroke)
    : GlyphCommand(glyph), stroke(stroke)
{
    unsigned int oldState = 0;
    if (isInside(glyph, position) &&
        glyph->isBitSet(unsigned(position.x()), unsigned(position.y())))
        oldState = 1;
    pixels.push_back({position, value, oldState});
    setText(value == 1 ? QCoreApplication::translate("SetBitCommand", "Paint")
                       : QCoreApplication::translate("SetBitCommand", "Erase"));
}

SetBitCommand::~SetBitCommand() = default;

void SetBitCommand::undo()
{
    // Backwards, so a pixel met twice in a stroke ends as it was first found.
    for (auto pixel = pixels.rbegin(); pixel != pixels.rend(); ++pixel)
        apply(pixel->position, pixel->oldState);
}

void SetBitCommand::redo()
{
    for (const Pixel& pixel : pixels)
        apply(pixel.position, pixel.newState);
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
