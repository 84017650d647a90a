#pragma once

#include "document/GlyphCommand.h"

#include <QPoint>

#include <vector>

// Sets or clears pixels. Both directions write a stored state, so undo and
// redo can alternate any number of times. The pixels of one mouse stroke
// merge into one command, one undo step. The document hears which pixels
// changed, so a view repaints just those.
class SetBitCommand : public GlyphCommand
{
public:
    // value 1 sets the pixel, anything else clears it. A stroke serial other
    // than 0 lets the command take in the next pixels of the same stroke.
    SetBitCommand(FontDocument* document, const QPoint& position, Glyph* glyph, unsigned int value,
                  int stroke = 0);
    // The same for several pixels at once (a stretch of a stroke); at least one.
    SetBitCommand(FontDocument* document, const std::vector<QPoint>& positions, Glyph* glyph,
                  unsigned int value, int stroke = 0);
    ~SetBitCommand() override;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    struct Pixel
    {
        QPoint position;
        unsigned int newState;
        unsigned int oldState;
    };

    void add(const QPoint& position, unsigned int value);
    void apply(const QPoint& position, unsigned int state);
    QRegion cells() const;

    int stroke;
    std::vector<Pixel> pixels; // the first one, then those merged in
};
