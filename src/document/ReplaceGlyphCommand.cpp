/*
 * Keeps whole copies of the glyph before and after, and copies one or the other over the live
 * glyph on undo and redo.
 */
#include "document/ReplaceGlyphCommand.h"

#include "model/Glyph.h"

#include <QString>

ReplaceGlyphCommand::ReplaceGlyphCommand(FontDocument* document, Glyph* glyph,
                                         const Glyph& replacement, const QString& text,
                                         QUndoCommand* parent)
    : GlyphCommand(document, glyph, parent),
      before(std::make_unique<Glyph>(*glyph)),
      after(std::make_unique<Glyph>(replacement))
{
    // This way a redo leaves the glyph's code as it was.
    after->code = glyph->code;
    setText(text);
}

ReplaceGlyphCommand::~ReplaceGlyphCommand() = default;

void ReplaceGlyphCommand::undo()
{
    *target = *before;
    // An empty region: size, baseline or pen metrics may have changed too.
    announce();
}

void ReplaceGlyphCommand::redo()
{
    *target = *after;
    announce();
}
