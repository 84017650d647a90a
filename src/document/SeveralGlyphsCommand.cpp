#include "document/SeveralGlyphsCommand.h"

#include "document/GlyphCommand.h"

SeveralGlyphsCommand::SeveralGlyphsCommand(const QString& text)
{
    setText(text);
}

SeveralGlyphsCommand::~SeveralGlyphsCommand() = default;

int SeveralGlyphsCommand::id() const
{
    if (childCount() == 0)
        return -1;
    // Kinds that merge whenever the glyph is the same; a stroke's or a
    // gesture's pixels merge only within it.
    const int kind = child(0)->id();
    if (kind < 0 || kind == GlyphCommand::PixelStrokeId || kind == GlyphCommand::PixelGestureId ||
        kind >= GlyphCommand::SeveralGlyphsId)
        return -1;
    for (int i = 0; i < childCount(); ++i) {
        if (child(i)->id() != kind || !dynamic_cast<const GlyphCommand*>(child(i)))
            return -1;
    }
    return GlyphCommand::SeveralGlyphsId + kind;
}

bool SeveralGlyphsCommand::mergeWith(const QUndoCommand* other)
{
    // Same id: both are steps of this kind, made of glyph commands of one kind.
    if (other->childCount() != childCount())
        return false;
    for (int i = 0; i < childCount(); ++i) {
        if (static_cast<const GlyphCommand*>(child(i))->glyph() !=
            static_cast<const GlyphCommand*>(other->child(i))->glyph())
            return false;
    }
    // Commands of one such kind on the same glyph always merge. The children
    // are this command's own.
    for (int i = 0; i < childCount(); ++i)
        const_cast<QUndoCommand*>(child(i))->mergeWith(other->child(i));
    return true;
}
