#pragma once

#include <QUndoCommand>

// One undo step over several glyphs: a command per glyph, each made with
// this one as its parent. Steps of one control over the same glyphs (the
// width of every selected glyph, one arrow click after another) merge glyph
// by glyph, as the steps of a single glyph do.
class SeveralGlyphsCommand : public QUndoCommand
{
public:
    explicit SeveralGlyphsCommand(const QString& text);
    ~SeveralGlyphsCommand() override;

    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
};
