#pragma once

#include "widgets/ShiftDirection.h"

#include <QUndoCommand>

#include <memory>

class Glyph;

// Moves a whole glyph by one pixel. What leaves the glyph is dropped and what
// opens is cleared; undo assigns back the copy taken at construction, which
// also restores size and baseline.
class ShiftGlyphCommand : public QUndoCommand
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

    Glyph* glyph; // owned by the font
    std::unique_ptr<Glyph> backup;
    ShiftDirection direction;
};
