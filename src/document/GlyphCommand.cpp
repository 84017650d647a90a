/*
 * Stores the document and glyph a command acts on; announce passes each change to the document,
 * when it has one.
 */
#include "document/GlyphCommand.h"

#include "document/FontDocument.h"

GlyphCommand::GlyphCommand(FontDocument* document, Glyph* glyph, QUndoCommand* parent)
    : QUndoCommand(parent), document(document), target(glyph)
{ }

GlyphCommand::~GlyphCommand() = default;

void GlyphCommand::announce(const QRegion& cells) const
{
    if (document)
        document->notifyGlyphChanged(target, cells);
}
