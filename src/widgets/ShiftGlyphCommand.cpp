#include "widgets/ShiftGlyphCommand.h"

#include "model/Glyph.h"

namespace {

void setState(Glyph* glyph, int x, int y, bool set)
{
    if (set)
        glyph->setBit(unsigned(x), unsigned(y));
    else
        glyph->unsetBit(unsigned(x), unsigned(y));
}

} // namespace

ShiftGlyphCommand::ShiftGlyphCommand(Glyph* glyph, ShiftDirection direction)
    : glyph(glyph), backup(std::make_unique<Glyph>(*glyph)), direction(direction)
{ }

ShiftGlyphCommand::~ShiftGlyphCommand() = default;

void ShiftGlyphCommand::undo()
{
    *glyph = *backup;
}

void ShiftGlyphCommand::redo()
{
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
    const int w = glyph->size.width();
    const int h = glyph->size.height();
    for (int c = w - 1; c >= 0; --c) {
        for (int r = 0; r < h; ++r) {
            if (c == 0)
                glyph->unsetBit(0, unsigned(r));
            else
                setState(glyph, c, r, glyph->isBitSet(unsigned(c - 1), unsigned(r)));
        }
    }
}

void ShiftGlyphCommand::performLeftShift()
{
    const int w = glyph->size.width();
    const int h = glyph->size.height();
    for (int c = 0; c < w; ++c) {
        for (int r = 0; r < h; ++r) {
            if (c + 1 < w)
                setState(glyph, c, r, glyph->isBitSet(unsigned(c + 1), unsigned(r)));
            else
                glyph->unsetBit(unsigned(c), unsigned(r));
        }
    }
}

void ShiftGlyphCommand::performDownShift()
{
    const int w = glyph->size.width();
    const int h = glyph->size.height();
    for (int c = 0; c < w; ++c) {
        if (h == 0)
            continue;
        for (int r = h - 1; r >= 1; --r)
            setState(glyph, c, r, glyph->isBitSet(unsigned(c), unsigned(r - 1)));
        glyph->unsetBit(unsigned(c), 0);
    }
}

void ShiftGlyphCommand::performUpShift()
{
    const int w = glyph->size.width();
    const int h = glyph->size.height();
    for (int c = 0; c < w; ++c) {
        for (int r = 0; r < h; ++r) {
            if (r + 1 < h)
                setState(glyph, c, r, glyph->isBitSet(unsigned(c), unsigned(r + 1)));
            else
                glyph->unsetBit(unsigned(c), unsigned(r));
        }
    }
}
