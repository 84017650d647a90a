#include "document/SetBaselineCommand.h"

#include "model/Glyph.h"

#include <QCoreApplication>

SetBaselineCommand::SetBaselineCommand(Glyph* glyph, quint32 baseline)
    : GlyphCommand(glyph), oldBaseline(glyph->baseline), newBaseline(baseline)
{
    setText(QCoreApplication::translate("SetBaselineCommand", "Move baseline"));
}

SetBaselineCommand::~SetBaselineCommand() = default;

void SetBaselineCommand::undo()
{
    target->setBaseline(oldBaseline);
}

void SetBaselineCommand::redo()
{
    target->setBaseline(newBaseline);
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
    newBaseline = next->newBaseline;
    return true;
}
