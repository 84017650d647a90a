#pragma once

#include "document/GlyphCommand.h"
#include "model/Glyph.h"

// Gives a glyph its own advance and offset from the pen (an advance equal
// to the width with offset 0 is none of its own). Steps on one glyph merge
// into one undo step.
class SetPenMetricsCommand : public GlyphCommand
{
public:
    SetPenMetricsCommand(FontDocument* document, Glyph* glyph, int advance, int offset,
                         QUndoCommand* parent = nullptr);
    ~SetPenMetricsCommand() override;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    std::optional<Glyph::PenMetrics> before;
    Glyph::PenMetrics after;
};
