#include "document/ResizeGlyphCommand.h"

#include "model/Glyph.h"

#include <QCoreApplication>

ResizeGlyphCommand::ResizeGlyphCommand(FontDocument* document, Glyph* glyph, Dimension dimension,
                                       int value, QUndoCommand* parent)
    : GlyphCommand(document, glyph, parent),
      before(std::make_unique<Glyph>(*glyph)),
      dimension(dimension),
      size(glyph->size)
{
    if (dimension == Width)
        size.setWidth(value);
    else
        size.setHeight(value);
    setText(QCoreApplication::translate("ResizeGlyphCommand", "Resize"));
}

ResizeGlyphCommand::~ResizeGlyphCommand() = default;

void ResizeGlyphCommand::undo()
{
    *target = *before;
    announce();
}

void ResizeGlyphCommand::redo()
{
    if (after) {
        *target = *after;
    } else {
        target->setSize(size);
        after = std::make_unique<Glyph>(*target);
    }
    announce();
}

int ResizeGlyphCommand::id() const
{
    return dimension == Width ? ResizeWidthId : ResizeHeightId;
}

bool ResizeGlyphCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const ResizeGlyphCommand*>(other);
    if (next->target != target || next->dimension != dimension)
        return false;
    // The glyph as it was before the first step stays the one undo restores;
    // the next step has just been done, so the glyph shows the merged result.
    size = next->size;
    after = std::make_unique<Glyph>(*target);
    return true;
}
