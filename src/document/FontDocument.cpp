#include "document/FontDocument.h"

#include "document/GlyphCommand.h"
#include "model/Font.h"
#include "model/Glyph.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {

// The glyphs a command changes, its children's included (a command made of
// others, such as one step over every glyph of the font).
void collectGlyphs(const QUndoCommand* command, std::vector<Glyph*>& glyphs)
{
    if (!command)
        return;
    if (const auto* glyphCommand = dynamic_cast<const GlyphCommand*>(command)) {
        Glyph* glyph = glyphCommand->glyph();
        if (glyph && std::find(glyphs.begin(), glyphs.end(), glyph) == glyphs.end())
            glyphs.push_back(glyph);
    }
    for (int i = 0; i < command->childCount(); ++i)
        collectGlyphs(command->child(i), glyphs);
}

bool sameGlyph(const Glyph& a, const Glyph& b)
{
    return a.size == b.size && a.baseline == b.baseline && a.field == b.field;
}

} // namespace

FontDocument::FontDocument(const boost::shared_ptr<Font>& font, const QString& filePath,
                           QObject* parent)
    : QObject(parent), currentFont(font), path(filePath)
{
    if (currentFont) {
        currentFont->setChanged(false);
        if (!currentFont->glyphs.empty())
            current = currentFont->glyphs.begin()->second;
    }
    takePristine();
    connect(&stack, &QUndoStack::indexChanged, this, &FontDocument::stackIndexChanged);
    connect(&stack, &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (currentFont)
            currentFont->setChanged(!clean);
        emit modificationChanged(!clean);
    });
}

FontDocument::~FontDocument()
{
    // The stack empties itself as it goes, with signals that nobody must
    // act on any more: the document is half gone by then.
    stack.blockSignals(true);
}

void FontDocument::setFilePath(const QString& filePath)
{
    if (path == filePath)
        return;
    path = filePath;
    emit filePathChanged(path);
}

void FontDocument::setClean()
{
    stack.setClean();
    // Already clean: cleanChanged stays silent, but the font may have been
    // marked by hand.
    if (currentFont)
        currentFont->setChanged(false);
}

bool FontDocument::isCurrentGlyphChanged() const
{
    return current && pristine && !sameGlyph(*current, *pristine);
}

void FontDocument::setCurrentGlyph(Glyph* glyph)
{
    if (glyph == current)
        return;
    current = glyph;
    takePristine();
    emit currentGlyphChanged(current);
    updateChangedSinceChosen();
}

void FontDocument::takePristine()
{
    pristine = current ? std::make_unique<Glyph>(*current) : nullptr;
}

void FontDocument::updateChangedSinceChosen()
{
    const bool changed = isCurrentGlyphChanged();
    if (changed == changedSinceChosen)
        return;
    changedSinceChosen = changed;
    emit currentGlyphChangedSinceChosen(changed);
}

void FontDocument::push(QUndoCommand* command)
{
    std::vector<Glyph*> glyphs;
    // The stack may merge the command into the one before and delete it.
    collectGlyphs(command, glyphs);
    const auto* glyphCommand = dynamic_cast<const GlyphCommand*>(command);
    if (inStroke && (!glyphCommand || command->id() != GlyphCommand::PixelStrokeId))
        endStroke();
    {
        const QScopedValueRollback<bool> guard(pushing, true);
        stack.push(command);
    }
    seenIndex = stack.index();
    announce(glyphs);
}

int FontDocument::beginStroke()
{
    inStroke = true;
    return ++stroke;
}

void FontDocument::endStroke()
{
    // A new serial: the next pixel command starts a step of its own.
    inStroke = false;
    ++stroke;
}

void FontDocument::stackIndexChanged(int index)
{
    if (pushing)
        return;
    // Undo in the middle of a stroke ends it: what follows is a new step.
    if (inStroke)
        endStroke();
    // An undo or redo (through the stack's own actions or ours): the
    // commands between the index last seen and this one were undone or
    // redone.
    const int from = std::min(seenIndex, index);
    const int to = std::max(seenIndex, index);
    seenIndex = index;
    std::vector<Glyph*> glyphs;
    for (int i = from; i < to && i < stack.count(); ++i)
        collectGlyphs(stack.command(i), glyphs);
    if (glyphs.empty())
        return;
    const QScopedValueRollback<bool> guard(replaying, true);
    // Show the change: go to the glyph it made, unless it touched this one.
    if (std::find(glyphs.begin(), glyphs.end(), current) == glyphs.end())
        setCurrentGlyph(glyphs.front());
    announce(glyphs);
}

void FontDocument::announce(const std::vector<Glyph*>& glyphs)
{
    for (Glyph* glyph : glyphs)
        emit glyphChanged(glyph);
    updateChangedSinceChosen();
}
