#include "document/ReplaceGlyphCommand.h"

#include "model/Glyph.h"

#include <QString>

ReplaceGlyphCommand::ReplaceGlyphCommand(Glyph* glyph, const Glyph& replacement,
                                         const QString& text, QUndoCommand* parent)
    : GlyphCommand(glyph, parent),
      before(std::make_unique<Glyph>(*glyph)),
      after(std::make_unique<Glyph>(replacement))
{
    after->code = glyph->code;
    setText(text);
}

ReplaceGlyphCommand::~ReplaceGlyphCommand() = default;

void ReplaceGlyphCommand::undo()
{
    *target = *before;
}

void ReplaceGlyphCommand::redo()
{
    *target = *after;
}
