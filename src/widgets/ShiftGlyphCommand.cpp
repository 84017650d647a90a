/*
 * Moves every pixel of a glyph one step in a chosen direction as an undoable command. The
 * constructor copies the whole glyph before anything changes; redo picks one of four shift walks
 * by the direction, and undo assigns that copy back over the target, so redo after undo always
 * starts from the original glyph.
 */
#include "widgets/ShiftGlyphCommand.h"

#include "model/Glyph.h"

#include <QCoreApplication>

namespace {

// Writes one pixel to the given state, turning a read bit straight into a write.
void setState(Glyph* glyph, int x, int y, bool set)
{
    if (set)
        glyph->setBit(unsigned(x), unsigned(y));
    else
        glyph->unsetBit(unsigned(x), unsigned(y));
}

} // namespace

ShiftGlyphCommand::ShiftGlyphCommand(Glyph* glyph, ShiftDirection direction)
    : GlyphCommand(glyph), backup(std::make_unique<Glyph>(*glyph)), direction(direction)
{
    // Indexed by the direction value, so its order follows ShiftDown through ShiftRight.
    const char* texts[] = {QT_TRANSLATE_NOOP("ShiftGlyphCommand", "Shift down"),
                           QT_TRANSLATE_NOOP("ShiftGlyphCommand", "Shift up"),
                           QT_TRANSLATE_NOOP("ShiftGlyphCommand", "Shift left"),
                           QT_TRANSLATE_NOOP("ShiftGlyphCommand", "Shift right")};
    // A direction outside that range gives the command no text.
    if (direction >= ShiftDown && direction <= ShiftRight)
        setText(QCoreApplication::translate("ShiftGlyphCommand", texts[direction]));
}

ShiftGlyphCommand::~ShiftGlyphCommand() = default;

void ShiftGlyphCommand::undo()
{
    *target = *backup;
}

void ShiftGlyphCommand::redo()
{
    // Any other direction leaves the glyph unchanged.
    switch (direction) {
    case ShiftDown:
        performDownShift();
        break;
    case ShiftUp:
        performUpShift();
        break;
    case ShiftLeft:
        performLeftShift();
        break;
    case ShiftRight:
        performRightShift();
        break;
    default:
        break;
    }
}

// Each walk starts at the side the pixels move towards, so every source pixel
// is read before it is overwritten.

void ShiftGlyphCommand::performRightShift()
{
    const int w = target->size.width();
    const int h = target->size.height();
    // With width 3, column 2 takes column 1, then column 1 takes column 0, then column 0 is
    // cleared; the old column 2 is dropped.
    for (int c = w - 1; c >= 0; --c) {
        for (int r = 0; r < h; ++r) {
            if (c == 0)
                target->unsetBit(0, unsigned(r));
            else
                setState(target, c, r, target->isBitSet(unsigned(c - 1), unsigned(r)));
        }
    }
}

void ShiftGlyphCommand::performLeftShift()
{
    const int w = target->size.width();
    const int h = target->size.height();
    for (int c = 0; c < w; ++c) {
        for (int r = 0; r < h; ++r) {
            if (c + 1 < w)
                setState(target, c, r, target->isBitSet(unsigned(c + 1), unsigned(r)));
            else
                target->unsetBit(unsigned(c), unsigned(r));
        }
    }
}

void ShiftGlyphCommand::performDownShift()
{
    const int w = target->size.width();
    const int h = target->size.height();
    for (int c = 0; c < w; ++c) {
        // With no rows there is no row 0 to clear, and the row loop below would not run either.
        if (h == 0)
            continue;
        for (int r = h - 1; r >= 1; --r)
            setState(target, c, r, target->isBitSet(unsigned(c), unsigned(r - 1)));
        target->unsetBit(unsigned(c), 0);
    }
}

void ShiftGlyphCommand::performUpShift()
{
    const int w = target->size.width();
    const int h = target->size.height();
    for (int c = 0; c < w; ++c) {
        // Row 0 takes row 1 and so on; the bottom row, with nothing below it, is cleared.
        for (int r = 0; r < h; ++r) {
            if (r + 1 < h)
                setState(target, c, r, target->isBitSet(unsigned(c), unsigned(r + 1)));
            else
                target->unsetBit(unsigned(c), unsigned(r));
        }
    }
}
