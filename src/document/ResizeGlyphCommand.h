#pragma once

#include "document/GlyphCommand.h"

#include <QSize>

#include <memory>

// Gives a glyph a new width or height. Pixels cut off by a smaller size come
// back with undo: the command keeps the glyph as it was. Steps of one spin
// box on one glyph merge into a single undo step.
class ResizeGlyphCommand : public GlyphCommand
{
public:
    enum Dimension { Width, Height };

    ResizeGlyphCommand(FontDocument* document, Glyph* glyph, Dimension dimension, int value,
                       QUndoCommand* parent = nullptr);
    ~ResizeGlyphCommand() override;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    std::unique_ptr<Glyph> before;
    // The glyph as the merged steps left it: shrinking and growing back in
    // one step drops pixels, and redo must drop them too.
    std::unique_ptr<Glyph> after;
    Dimension dimension;
    QSize size;
};
