#pragma once

#include "document/GlyphCommand.h"
#include "widgets/ShiftDirection.h"

#include <memory>

class Glyph;

// Moves a whole glyph by one pixel. What leaves the glyph is dropped and what
// opens is cleared; undo assigns back the copy taken at construction, which
// also restores size and baseline.
class ShiftGlyphCommand : public GlyphCommand
{
public:
    ShiftGlyphCommand(Glyph* glyph, ShiftDirection direction);
    ~ShiftGlyphCommand() override;

    void undo() override;
    void redo() override;

private:
    void performDownShift();
    void performUpShift();
    void performLeftShift();
    void performRightShift();

    std::unique_ptr<Glyph> backup;
    ShiftDirection direction;
};
