#include "document/GlyphCommand.h"

GlyphCommand::GlyphCommand(Glyph* glyph, QUndoCommand* parent) : QUndoCommand(parent), target(glyph)
{ }

GlyphCommand::~GlyphCommand() = default;
