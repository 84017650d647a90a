/*
 * Moves a glyph's baseline between two stored values: undo writes the old one, redo the new one,
 * and each announces the change.
 */
#include "document/SetBaselineCommand.h"

#include "model/Glyph.h"

#include <QCoreApplication>

SetBaselineCommand::SetBaselineCommand(FontDocument* document, Glyph* glyph, quint32 baseline,
                                       QUndoCommand* parent)
    : GlyphCommand(document, glyph, parent), oldBaseline(glyph->baseline), newBaseline(baseline)
{
    setText(QCoreApplication::translate("SetBaselineCommand", "Move baseline"));
}

SetBaselineCommand::~SetBaselineCommand() = default;

void SetBaselineCommand::undo()
{
    target->setBaseline(oldBaseline);
    announce();
}

void SetBaselineCommand::redo()
{
    target->setBaseline(newBaseline);
    announce();
}

int SetBaselineCommand::id() const
{
    return BaselineId;
}

bool SetBaselineCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const SetBaselineCommand*>(other);
    if (next->target != target)
        return false;
    // Only the new value is taken, so after several merged steps one undo still returns to the
    // baseline from before the first of them.
    newBaseline = next->newBaseline;
    return true;
}
