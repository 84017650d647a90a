#include "document/FontDocument.h"

#include "document/GlyphCommand.h"
#include "document/RenameFontCommand.h"
#include "document/ReplaceGlyphCommand.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "model/GlyphTransform.h"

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
    return GlyphTransform::sameGlyph(a, b);
}

bool sameMetrics(const Glyph& a, const Glyph& b)
{
    return a.size == b.size && a.baseline == b.baseline;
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

bool FontDocument::isNamedAfterFile() const
{
    return currentFont && currentFont->name == automaticName;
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

bool FontDocument::replaceCurrentGlyphWith(const Glyph& replacement, const QString& text)
{
    if (!current || sameGlyph(*current, replacement))
        return false;
    push(new ReplaceGlyphCommand(current, replacement, text));
    return true;
}

bool FontDocument::clearCurrentGlyph()
{
    return current && replaceCurrentGlyphWith(GlyphTransform::cleared(*current), tr("Clear"));
}

bool FontDocument::invertCurrentGlyph()
{
    return current && replaceCurrentGlyphWith(GlyphTransform::inverted(*current), tr("Invert"));
}

bool FontDocument::flipCurrentGlyph(Qt::Orientation orientation)
{
    if (!current)
        return false;
    if (orientation == Qt::Horizontal)
        return replaceCurrentGlyphWith(GlyphTransform::flippedHorizontally(*current),
                                       tr("Flip horizontally"));
    return replaceCurrentGlyphWith(GlyphTransform::flippedVertically(*current),
                                   tr("Flip vertically"));
}

bool FontDocument::replaceCurrentGlyph(const Glyph& replacement, const QString& text)
{
    return replaceCurrentGlyphWith(replacement, text);
}

bool FontDocument::revertCurrentGlyph()
{
    return pristine && replaceCurrentGlyphWith(*pristine, tr("Revert"));
}

int FontDocument::glyphsWithOtherMetrics() const
{
    if (!current || !currentFont)
        return 0;
    int count = 0;
    for (const auto& entry : currentFont->glyphs) {
        if (!sameMetrics(*entry.second, *current))
            ++count;
    }
    return count;
}

int FontDocument::applyCurrentMetricsToAll()
{
    if (!current || !currentFont)
        return 0;
    auto* step = new QUndoCommand(tr("Apply size to all glyphs"));
    int count = 0;
    for (const auto& entry : currentFont->glyphs) {
        Glyph* glyph = entry.second;
        if (sameMetrics(*glyph, *current))
            continue;
        new ReplaceGlyphCommand(glyph,
                                GlyphTransform::resized(*glyph, current->size.width(),
                                                        current->size.height(), current->baseline),
                                step->text(), step);
        ++count;
    }
    if (count == 0) {
        delete step;
        return 0;
    }
    push(step);
    return count;
}

bool FontDocument::rename(const QString& name)
{
    if (!currentFont || currentFont->name == name)
        return false;
    push(new RenameFontCommand(this, name));
    return true;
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
    // Show the change: go to the glyph it made, unless it touched this one
    // or was a step over many glyphs (such as Apply).
    if (glyphs.size() == 1 && glyphs.front() != current)
        setCurrentGlyph(glyphs.front());
    announce(glyphs);
}

void FontDocument::announce(const std::vector<Glyph*>& glyphs)
{
    for (Glyph* glyph : glyphs)
        emit glyphChanged(glyph);
    updateChangedSinceChosen();
}
