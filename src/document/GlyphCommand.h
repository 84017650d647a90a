#pragma once

#include <QRegion>
#include <QUndoCommand>

class FontDocument;
class Glyph;

// An undoable change of one glyph. After each redo and undo the command tells
// its document what it changed, and the document tells every view. A command
// without a document changes its glyph all the same (a glyph of no font).
class GlyphCommand : public QUndoCommand
{
public:
    // Ids of the commands that merge with their like (QUndoCommand::id).
    enum MergeId {
        PixelStrokeId = 1,
        ResizeWidthId,
        ResizeHeightId,
        BaselineId,
        PenMetricsId,
        // The pixel edits of one gesture of a drawing tool (PixelEditCommand).
        PixelGestureId,
        // Added to one of the above: a step over several glyphs, made of
        // commands of that kind (SeveralGlyphsCommand).
        SeveralGlyphsId = 0x100
    };

    GlyphCommand(FontDocument* document, Glyph* glyph, QUndoCommand* parent = nullptr);
    ~GlyphCommand() override;

    Glyph* glyph() const { return target; }

protected:
    // `cells`: the pixels that changed, when nothing else did; empty when
    // anything may have (size, baseline, pen metrics).
    void announce(const QRegion& cells = QRegion()) const;

    FontDocument* document;
    Glyph* target; // owned by the font
};
