#pragma once

#include <QUndoCommand>

class Glyph;

// An undoable change of one glyph. The document announces the glyph after
// the command is done, undone or redone, so every view can follow.
class GlyphCommand : public QUndoCommand
{
public:
    // Ids of the commands that merge with their like (QUndoCommand::id).
    enum MergeId { PixelStrokeId = 1, ResizeWidthId, ResizeHeightId, BaselineId };

    explicit GlyphCommand(Glyph* glyph, QUndoCommand* parent = nullptr);
    ~GlyphCommand() override;

    Glyph* glyph() const { return target; }

protected:
    Glyph* target; // owned by the font
};
