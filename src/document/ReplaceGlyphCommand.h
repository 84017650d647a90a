#pragma once

#include "document/GlyphCommand.h"

#include <memory>

class QString;

// Turns a glyph into a given state (pixels, size, baseline and pen metrics)
// and back: the edits that change a glyph as a whole, such as clearing,
// inverting, flipping, shifting, pasting, trimming and reverting.
class ReplaceGlyphCommand : public GlyphCommand
{
public:
    // The replacement keeps the glyph's own code whatever its own is.
    ReplaceGlyphCommand(FontDocument* document, Glyph* glyph, const Glyph& replacement,
                        const QString& text, QUndoCommand* parent = nullptr);
    ~ReplaceGlyphCommand() override;

    void undo() override;
    void redo() override;

private:
    std::unique_ptr<Glyph> before;
    std::unique_ptr<Glyph> after;
};
