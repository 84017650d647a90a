#include "widgets/SetBitCommand.h"

#include "model/Glyph.h"

namespace {

bool isInside(const Glyph* glyph, const QPoint& position)
{
    return position.x() >= 0 && position.y() >= 0 &&
        glyph->isValidCoordinate(unsigned(position.x()), unsigned(position.y()));
}

} // namespace

SetBitCommand::SetBitCommand(const QPoint& position, Glyph* glyph, unsigned int value)
    : position(position), glyph(glyph), newState(value), oldState(0)
{
    if (isInside(glyph, position) &&
        glyph->isBitSet(unsigned(position.x()), unsigned(position.y())))
        oldState = 1;
}

SetBitCommand::~SetBitCommand() = default;

void SetBitCommand::undo()
{
    apply(oldState);
}

void SetBitCommand::redo()
{
    apply(newState);
}

void SetBitCommand::apply(unsigned int state)
{
    // The glyph may have shrunk since the command was pushed; its pixel is
    // then gone and there is nothing to restore.
    if (!isInside(glyph, position))
        return;
    const unsigned int x = unsigned(position.x());
    const unsigned int y = unsigned(position.y());
    if (state == 1)
        glyph->setBit(x, y);
    else
        glyph->unsetBit(x, y);
}
