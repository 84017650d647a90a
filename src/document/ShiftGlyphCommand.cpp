/*
 * Works out the shifted glyph once, at construction, with GlyphTransform::shifted, and passes it
 * to ReplaceGlyphCommand with the translated step name.
 */
#include "document/ShiftGlyphCommand.h"

#include "model/Glyph.h"
#include "model/GlyphTransform.h"

#include <QCoreApplication>

ShiftGlyphCommand::ShiftGlyphCommand(FontDocument* document, Glyph* glyph, ShiftDirection direction,
                                     QUndoCommand* parent)
    : ReplaceGlyphCommand(document, glyph, GlyphTransform::shifted(*glyph, direction),
                          name(direction), parent)
{ }

ShiftGlyphCommand::~ShiftGlyphCommand() = default;

QString ShiftGlyphCommand::name(ShiftDirection direction)
{
    // QT_TRANSLATE_NOOP only marks the texts; translate looks them up at call time. They are
    // indexed by the direction, so they must keep ShiftDirection's order with ShiftDown at index
    // 0.
    const char* texts[] = {QT_TRANSLATE_NOOP("ShiftGlyphCommand", "Shift down"),
                           QT_TRANSLATE_NOOP("ShiftGlyphCommand", "Shift up"),
                           QT_TRANSLATE_NOOP("ShiftGlyphCommand", "Shift left"),
                           QT_TRANSLATE_NOOP("ShiftGlyphCommand", "Shift right")};
    if (direction < ShiftDown || direction > ShiftRight)
        return QString();
    return QCoreApplication::translate("ShiftGlyphCommand", texts[direction]);
}
