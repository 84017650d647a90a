#pragma once

#include "document/ReplaceGlyphCommand.h"
#include "model/ShiftDirection.h"

// Moves a whole glyph by one pixel. What leaves the glyph is dropped and what
// opens is cleared; undo gives back the glyph as it was when the command was
// made, size and baseline included.
class ShiftGlyphCommand : public ReplaceGlyphCommand
{
public:
    ShiftGlyphCommand(FontDocument* document, Glyph* glyph, ShiftDirection direction,
                      QUndoCommand* parent = nullptr);
    ~ShiftGlyphCommand() override;

    // "Shift down" and the like; empty for a direction that moves nothing.
    static QString name(ShiftDirection direction);
};
