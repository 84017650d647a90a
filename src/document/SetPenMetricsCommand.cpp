/*
 * Sets a glyph's advance and offset while keeping its earlier pen, which may be empty, for undo.
 * Merged steps on one glyph keep that first earlier pen and take the latest values.
 */
#include "document/SetPenMetricsCommand.h"

#include <QCoreApplication>

SetPenMetricsCommand::SetPenMetricsCommand(FontDocument* document, Glyph* glyph, int advance,
                                           int offset, QUndoCommand* parent)
    : GlyphCommand(document, glyph, parent), before(glyph->pen), after {advance, offset}
{
    setText(QCoreApplication::translate("SetPenMetricsCommand", "Set advance and offset"));
}

SetPenMetricsCommand::~SetPenMetricsCommand() = default;

void SetPenMetricsCommand::undo()
{
    // Assigned directly, not through setPenMetrics, so a glyph that had no pen of its own gets
    // none back.
    target->pen = before;
    announce();
}

void SetPenMetricsCommand::redo()
{
    target->setPenMetrics(after.advance, after.offset);
    announce();
}

int SetPenMetricsCommand::id() const
{
    return PenMetricsId;
}

bool SetPenMetricsCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const SetPenMetricsCommand*>(other);
    if (next->target != target)
        return false;
    after = next->after;
    return true;
}
