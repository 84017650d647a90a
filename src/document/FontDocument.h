#pragma once

#include <QObject>
#include <QRegion>
#include <QString>
#include <QUndoStack>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <memory>
#include <vector>

// Complete, so that the glyph pointers the signals carry are known to Qt's
// meta-type system (signal spies, queued connections).
#include "model/Glyph.h"
#include "model/ShiftDirection.h"

class Font;

// One open font: the font itself, the file it came from or was saved to, the
// glyph being edited, the glyphs chosen for edits of many at once, and the
// undo history. Every change of a glyph is a command pushed here; each
// command tells the document what it changed as it is done, undone or
// redone, and the document tells the views, which follow it alone. The
// font's changed flag follows the history's clean state.
class FontDocument : public QObject
{
    Q_OBJECT

public:
    // A document starts unmodified, whatever the font's changed flag said.
    explicit FontDocument(const boost::shared_ptr<Font>& font, const QString& filePath = QString(),
                          QObject* parent = nullptr);
    ~FontDocument() override;

    const boost::shared_ptr<Font>& font() const { return currentFont; }
    QUndoStack* undoStack() { return &stack; }

    // Where Save writes without asking; empty for a font never saved to a
    // file of its own (a new, imported or default font).
    QString filePath() const { return path; }
    void setFilePath(const QString& filePath);

    // The name the font got from its file (or as a new font). While it still
    // carries that name the font is named after the file it is saved to; a
    // name the user gave it stays.
    void setAutomaticName(const QString& name) { automaticName = name; }
    bool isNamedAfterFile() const;

    bool isModified() const { return !stack.isClean(); }
    // Marks the present state as the saved one.
    void setClean();

    Glyph* currentGlyph() const { return current; }
    // The glyph as it was when it became the edited one, for Revert.
    const Glyph* pristineGlyph() const { return pristine.get(); }
    bool isCurrentGlyphChanged() const;

    // The glyphs the edits of many glyphs act on, in code order: those chosen
    // in the glyph list, the edited glyph always among them.
    const std::vector<Glyph*>& selectedGlyphs() const { return selection; }
    // Glyphs of another font are left out; the edited glyph is added.
    void setSelectedGlyphs(const std::vector<Glyph*>& glyphs);

    // Does the command and records it; the document owns it from then on.
    void push(QUndoCommand* command);

    // Whole-glyph edits of the edited glyph, one undo step each. They return
    // false, and record nothing, when they would change nothing.
    bool clearCurrentGlyph();
    bool invertCurrentGlyph();
    bool flipCurrentGlyph(Qt::Orientation orientation);
    // Pixels, size and baseline of another glyph (a pasted one).
    bool replaceCurrentGlyph(const Glyph& replacement, const QString& text);
    // Back to how the glyph was when it became the edited one.
    bool revertCurrentGlyph();

    // Edits of every selected glyph as one undo step: with one glyph
    // selected, the step of that glyph alone. Each returns how many glyphs
    // changed, and records nothing when none would.
    int clearSelectedGlyphs();
    int invertSelectedGlyphs();
    int flipSelectedGlyphs(Qt::Orientation orientation);
    int shiftSelectedGlyphs(ShiftDirection direction);
    int emboldenSelectedGlyphs();
    // A glyph that cannot take the value is left as it is: a width or height
    // beyond what the editor draws (FontLimits::allowsSize), a baseline below
    // its bottom row. Steps of one control on the same glyphs merge.
    int setSelectedWidth(int width);
    int setSelectedHeight(int height);
    int setSelectedBaseline(int baseline);
    // The pen metrics: a glyph without its own has its width and offset 0.
    int setSelectedAdvance(int advance);
    int setSelectedOffset(int offset);

    // Trims of the selected glyphs, or of every glyph of the font when no
    // more than one is selected; one undo step each.
    // Every glyph gets the rows that hold ink in any of them, as many above
    // the baseline and below it, so text still lines up; widths stay. Empty
    // when it would make glyphs taller than a glyph can be (`why` says so).
    int trimRowsToInk(QString* why = nullptr);
    // Each glyph with ink loses the blank columns either side of it; its
    // advance and its ink's place from the pen stay, so set text is unmoved.
    int trimColumnsToInk();
    // The glyphs the trims act on.
    std::vector<Glyph*> trimmedGlyphs() const;

    // How many glyphs differ from the edited one in width, height or baseline.
    int glyphsWithOtherMetrics() const;
    // Gives every glyph the edited glyph's width, height and baseline, as one
    // step; returns how many glyphs changed. Pixels keep their top-left place.
    int applyCurrentMetricsToAll();

    // The font's name, as one undo step.
    bool rename(const QString& name);

    // A mouse stroke, or a gesture of a drawing tool such as a selection
    // moved from lift to drop: the pixel commands pushed between the two
    // calls with its serial merge into one undo step. Any other push ends
    // the stroke first.
    int beginStroke();
    void endStroke();
    int strokeSerial() const { return stroke; }

    // For the commands: the glyph has changed, by a command done, undone or
    // redone. `cells`: the pixels that changed when nothing else did; empty
    // when anything may have.
    void notifyGlyphChanged(Glyph* glyph, const QRegion& cells = QRegion());

public slots:
    void setCurrentGlyph(Glyph* glyph);

signals:
    // After every change of a glyph, by an edit, an undo or a redo. `cells`
    // holds the pixels that changed when nothing else of the glyph did (a
    // stroke of the pencil); it is empty when anything may have: pixels,
    // size, baseline, advance or offset.
    void glyphChanged(Glyph* glyph, const QRegion& cells);
    // The glyph to edit changed: chosen by the user, or an undo or redo
    // went back to a change of another glyph.
    void currentGlyphChanged(Glyph* glyph);
    // The selected glyphs changed.
    void selectionChanged();
    void modificationChanged(bool modified);
    void filePathChanged(const QString& filePath);
    // The font's name changed (renamed, or such a step undone or redone).
    void nameChanged(const QString& name);
    // Whether the edited glyph differs from how it was when chosen.
    void currentGlyphChangedSinceChosen(bool changed);

private:
    // One step replacing each glyph by what `edit` makes of it; glyphs it
    // leaves as they are take no part. Returns how many changed.
    int replaceEach(const std::vector<Glyph*>& glyphs,
                    const std::function<Glyph(const Glyph&)>& edit, const QString& text);
    // One step of a command per glyph that `changes` says would change:
    // `make(glyph, parent)` makes it (parent null when it is the step itself).
    int pushEach(const std::vector<Glyph*>& glyphs,
                 const std::function<bool(const Glyph&)>& changes,
                 const std::function<QUndoCommand*(Glyph*, QUndoCommand*)>& make);
    bool replaceCurrentGlyphWith(const Glyph& replacement, const QString& text);
    void stackIndexChanged();
    void takePristine();
    void updateChangedSinceChosen();

    boost::shared_ptr<Font> currentFont;
    QString path;
    QString automaticName;
    QUndoStack stack;
    Glyph* current = nullptr;
    std::vector<Glyph*> selection;
    std::unique_ptr<Glyph> pristine;
    bool changedSinceChosen = false;
    bool pushing = false;
    // The glyphs an undo or redo has changed so far.
    std::vector<Glyph*> replayed;
    int stroke = 0;
    bool inStroke = false;
};
