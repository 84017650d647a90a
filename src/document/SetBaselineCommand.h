#pragma once

#include "document/GlyphCommand.h"

#include <QtGlobal>

// Moves a glyph's baseline. Steps on one glyph merge into one undo step.
class SetBaselineCommand : public GlyphCommand
{
public:
    // The baseline must lie within the glyph: 0 to its height.
    SetBaselineCommand(FontDocument* document, Glyph* glyph, quint32 baseline,
                       QUndoCommand* parent = nullptr);
    ~SetBaselineCommand() override;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    quint32 oldBaseline;
    quint32 newBaseline;
};
