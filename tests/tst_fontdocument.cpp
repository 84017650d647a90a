// The document: one undo history per font, every change announced with the
// glyph it changed, the clean state behind the "unsaved" mark.
#include "GlyphPicture.h"
#include "document/FontDocument.h"
#include "document/ReplaceGlyphCommand.h"
#include "document/ResizeGlyphCommand.h"
#include "document/SetBaselineCommand.h"
#include "document/SetBitCommand.h"
#include "document/ShiftGlyphCommand.h"
#include "model/Font.h"
#include "model/Glyph.h"

#include <QSignalSpy>
#include <QTest>

#include <boost/make_shared.hpp>

namespace {

// Each code from 0 to 255 gets a blank 5 by 7 glyph, so every getGlyph in these tests finds one.
boost::shared_ptr<Font> makeFont()
{
    auto font = boost::make_shared<Font>();
    for (int code = 0; code < 256; ++code)
        font->addGlyph(new Glyph(code, QSize(5, 7)));
    // An "L" in glyph 65 to lose and get back.
    Glyph* glyph = font->getGlyph(65);
    for (int y = 0; y < 7; ++y)
        glyph->setBit(0, y);
    for (int x = 0; x < 5; ++x)
        glyph->setBit(x, 6);
    return font;
}

// The codes of the glyphs a spy on glyphChanged saw.
QList<int> codes(const QSignalSpy& spy)
{
    // The first argument of glyphChanged is the Glyph; its code lets a test compare the order of
    // announcements as a list.
    QList<int> result;
    for (const QList<QVariant>& arguments : spy)
        result << arguments.at(0).value<Glyph*>()->code;
    return result;
}

} // namespace

class TestFontDocument : public QObject
{
    Q_OBJECT

private slots:
    void startsCleanWhateverTheFlag();
    void everyChangeIsAnnounced();
    void undoGoesToTheGlyphItChanged();
    void shrinkAndGrowBackIsOneStepThatRestoresEveryPixel_data();
    void shrinkAndGrowBackIsOneStepThatRestoresEveryPixel();
    void stepsOfDifferentKindsOrGlyphsDoNotMerge();
    void strokeIsOneStep();
    void cleanStateFollowsUndo();
    void replacementKeepsTheCode();
    void changedSinceChosen();
    void pixelsAreAnnouncedByTheirCells();
    void stepsOverSeveralGlyphsMerge();
    void selectionKeepsTheEditedGlyph();
};

void TestFontDocument::startsCleanWhateverTheFlag()
{
    auto font = makeFont();
    QVERIFY(font->changed); // a new Font says changed
    FontDocument document(font, QStringLiteral("/fonts/a.pxro"));
    // Building the document marks it clean and clears the font's flag; glyph 0 is current and the
    // undo stack is empty.
    QVERIFY(!document.isModified());
    QVERIFY(!font->changed);
    QCOMPARE(document.filePath(), QStringLiteral("/fonts/a.pxro"));
    QCOMPARE(document.currentGlyph(), font->getGlyph(0));
    QCOMPARE(document.undoStack()->count(), 0);
}

void TestFontDocument::everyChangeIsAnnounced()
{
    auto font = makeFont();
    FontDocument document(font);
    Glyph* glyph = font->getGlyph(0);
    QSignalSpy changed(&document, &FontDocument::glyphChanged);

    // Four kinds of step on one glyph: each announces glyph 0, and none merges with the one
    // before, so the stack holds 4.
    document.push(new SetBitCommand(&document, QPoint(1, 1), glyph, 1));
    document.push(new ResizeGlyphCommand(&document, glyph, ResizeGlyphCommand::Width, 3));
    document.push(new SetBaselineCommand(&document, glyph, 2));
    document.push(new ShiftGlyphCommand(&document, glyph, ShiftDown));
    QCOMPARE(codes(changed), (QList<int> {0, 0, 0, 0}));
    QCOMPARE(document.undoStack()->count(), 4);

    changed.clear();
    // Undoing the shift and the baseline and redoing the baseline announces three times; the width
    // stays 3 and the baseline 2.
    document.undoStack()->undo();
    document.undoStack()->undo();
    document.undoStack()->redo();
    QCOMPARE(codes(changed), (QList<int> {0, 0, 0}));
    QCOMPARE(glyph->baseline, 2u);
    QCOMPARE(glyph->size, QSize(3, 7));
}

void TestFontDocument::undoGoesToTheGlyphItChanged()
{
    auto font = makeFont();
    FontDocument document(font);
    Glyph* a = font->getGlyph(65);
    Glyph* b = font->getGlyph(66);
    document.setCurrentGlyph(a);
    document.push(new SetBitCommand(&document, QPoint(3, 3), a, 1));
    document.setCurrentGlyph(b);
    document.push(new SetBitCommand(&document, QPoint(3, 3), b, 1));

    // The spies start after the setup, so only the undo and redo steps below count.
    QSignalSpy current(&document, &FontDocument::currentGlyphChanged);
    QSignalSpy changed(&document, &FontDocument::glyphChanged);
    // The step on b is undone where b is shown: no switch.
    document.undoStack()->undo();
    QCOMPARE(current.count(), 0);
    QVERIFY(!b->isBitSet(3, 3));
    // The step on a takes the canvas to a, then says a changed.
    document.undoStack()->undo();
    QCOMPARE(document.currentGlyph(), a);
    QCOMPARE(current.count(), 1);
    // b was announced first, by the first undo, then a.
    QCOMPARE(codes(changed), (QList<int> {66, 65}));
    QVERIFY(!a->isBitSet(3, 3));
    // Redo goes forward the same way.
    document.undoStack()->redo();
    document.undoStack()->redo();
    QCOMPARE(document.currentGlyph(), b);
    QVERIFY(a->isBitSet(3, 3) && b->isBitSet(3, 3));
}

void TestFontDocument::shrinkAndGrowBackIsOneStepThatRestoresEveryPixel_data()
{
    QTest::addColumn<int>("dimension");
    QTest::addColumn<QList<int>>("steps");

    // Width 5 through 4, 3 and 4 back to 5: columns 3 and 4 are cut on the way, taking the end of
    // the L's bottom row with them.
    QTest::newRow("width 5 to 3 and back")
        << int(ResizeGlyphCommand::Width) << QList<int> {4, 3, 4, 5};
    QTest::newRow("width to 0 and back") << int(ResizeGlyphCommand::Width) << QList<int> {0, 5};
    QTest::newRow("height 7 to 2 and back") << int(ResizeGlyphCommand::Height) << QList<int> {2, 7};
    // Height 0 loses every pixel; 9 leaves the glyph taller than it was.
    QTest::newRow("height to 0 and up to 9")
        << int(ResizeGlyphCommand::Height) << QList<int> {0, 9};
}

void TestFontDocument::shrinkAndGrowBackIsOneStepThatRestoresEveryPixel()
{
    QFETCH(int, dimension);
    QFETCH(QList<int>, steps);

    auto font = makeFont();
    FontDocument document(font);
    Glyph* glyph = font->getGlyph(65);
    const Glyph original(*glyph);

    for (int value : steps)
        document.push(new ResizeGlyphCommand(&document, glyph,
                                             ResizeGlyphCommand::Dimension(dimension), value));
    const Glyph resized(*glyph);
    // Growing back adds blank cells, so the pixels cut away stay lost and the picture differs.
    QVERIFY(picture(resized) != picture(original));
    // However many values the steps pass through, the resizes of one dimension of one glyph are
    // one step.
    QCOMPARE(document.undoStack()->count(), 1);
    QCOMPARE(document.undoStack()->undoText(), QStringLiteral("Resize"));

    // Undo goes back to the glyph before the first value, not before the last.
    document.undoStack()->undo();
    QCOMPARE(picture(*glyph), picture(original));
    QCOMPARE(glyph->baseline, original.baseline);
    // Redo gives the glyph as the steps left it, pixels lost on the way included.
    document.undoStack()->redo();
    QCOMPARE(picture(*glyph), picture(resized));
    QCOMPARE(glyph->baseline, resized.baseline);
}

void TestFontDocument::stepsOfDifferentKindsOrGlyphsDoNotMerge()
{
    auto font = makeFont();
    FontDocument document(font);
    Glyph* a = font->getGlyph(65);
    Glyph* b = font->getGlyph(66);
    // Merging needs the same kind, glyph and dimension: of these six steps only the two baselines
    // of b merge, leaving 5.
    document.push(new ResizeGlyphCommand(&document, a, ResizeGlyphCommand::Width, 3));
    document.push(new ResizeGlyphCommand(&document, a, ResizeGlyphCommand::Height, 3));
    document.push(new ResizeGlyphCommand(&document, b, ResizeGlyphCommand::Height, 3));
    document.push(new SetBaselineCommand(&document, b, 1));
    document.push(new SetBaselineCommand(&document, b, 2));
    document.push(new SetBaselineCommand(&document, a, 0));
    QCOMPARE(document.undoStack()->count(), 5);
    QCOMPARE(b->baseline, 2u);
    // These undo the baseline of a and the merged baseline step of b.
    document.undoStack()->undo();
    document.undoStack()->undo();
    // Both baseline steps on b were one: b is back to the baseline its
    // height change left it.
    QCOMPARE(b->baseline, 3u);
    // With its own baseline step undone, a is also back to what its height change to 3 left it.
    QCOMPARE(a->baseline, 3u);
}

void TestFontDocument::strokeIsOneStep()
{
    auto font = makeFont();
    FontDocument document(font);
    Glyph* glyph = font->getGlyph(0);

    // beginStroke gives an id; every command carrying it merges into one "Paint" step until
    // endStroke.
    const int stroke = document.beginStroke();
    for (int x = 0; x < 5; ++x)
        document.push(new SetBitCommand(&document, QPoint(x, 2), glyph, 1, stroke));
    document.endStroke();
    // The next stroke, even with the same kind of pixels, is a step of its own.
    const int next = document.beginStroke();
    QVERIFY(next != stroke);
    document.push(new SetBitCommand(&document, QPoint(0, 4), glyph, 1, next));
    // Clearing a pixel within the same stroke still merges with setting one.
    document.push(new SetBitCommand(&document, QPoint(0, 2), glyph, 0, next));
    document.endStroke();

    QCOMPARE(document.undoStack()->count(), 2);
    QCOMPARE(document.undoStack()->undoText(), QStringLiteral("Paint"));
    document.undoStack()->undo();
    // One character per pixel, '#' set and '.' clear, one line per row: row 2 as the first stroke
    // left it.
    QCOMPARE(picture(*glyph), QStringLiteral(".....\n.....\n#####\n.....\n.....\n.....\n.....\n"));
    document.undoStack()->undo();
    // Both strokes undone: the glyph is as blank as a new one of the same size.
    QCOMPARE(picture(*glyph), picture(Glyph(0, QSize(5, 7))));
    document.undoStack()->redo();
    document.undoStack()->redo();
    // After both redos, row 2 has lost x 0 and (0, 4) is set.
    QCOMPARE(picture(*glyph), QStringLiteral(".....\n.....\n.####\n.....\n#....\n.....\n.....\n"));
}

void TestFontDocument::cleanStateFollowsUndo()
{
    auto font = makeFont();
    FontDocument document(font);
    QSignalSpy modified(&document, &FontDocument::modificationChanged);
    Glyph* glyph = font->getGlyph(0);

    document.push(new SetBitCommand(&document, QPoint(0, 0), glyph, 1));
    QVERIFY(document.isModified());
    QVERIFY(font->changed);
    document.undoStack()->undo();
    QVERIFY(!document.isModified());
    QVERIFY(!font->changed);
    // Two emissions: modified on the push, clean again on the undo.
    QCOMPARE(modified.count(), 2);

    document.undoStack()->redo();
    // Saving moves the clean point to after the redo; redo, save, undo and redo each cross it,
    // making 6 emissions in all.
    document.setClean(); // saved here
    QVERIFY(!document.isModified() && !font->changed);
    document.undoStack()->undo();
    QVERIFY(document.isModified() && font->changed);
    document.undoStack()->redo();
    QVERIFY(!document.isModified() && !font->changed);
    QCOMPARE(modified.count(), 6);
}

void TestFontDocument::replacementKeepsTheCode()
{
    auto font = makeFont();
    FontDocument document(font);
    Glyph* target = font->getGlyph(66);
    const Glyph before(*target);
    // The pixels of 65 go into the same Glyph object under code 66, and undo brings back its own.
    document.push(
        new ReplaceGlyphCommand(&document, target, *font->getGlyph(65), QStringLiteral("Paste")));
    QCOMPARE(int(target->code), 66);
    QCOMPARE(picture(*target), picture(*font->getGlyph(65)));
    QCOMPARE(font->getGlyph(66), target);
    document.undoStack()->undo();
    QCOMPARE(picture(*target), picture(before));
    QCOMPARE(int(target->code), 66);
}

void TestFontDocument::changedSinceChosen()
{
    auto font = makeFont();
    FontDocument document(font);
    Glyph* glyph = font->getGlyph(65);
    document.setCurrentGlyph(glyph);
    QSignalSpy spy(&document, &FontDocument::currentGlyphChangedSinceChosen);

    QVERIFY(!document.isCurrentGlyphChanged());
    document.push(new SetBitCommand(&document, QPoint(4, 0), glyph, 1));
    // The glyph is compared with the copy taken when it was chosen.
    QVERIFY(document.isCurrentGlyphChanged());
    document.push(new SetBitCommand(&document, QPoint(4, 0), glyph, 0));
    // Changed, then unchanged again: the spy sees both turns, 2 in all.
    QVERIFY(!document.isCurrentGlyphChanged()); // back as it was chosen
    QCOMPARE(picture(*document.pristineGlyph()), picture(*glyph));
    QCOMPARE(spy.count(), 2);
}

void TestFontDocument::pixelsAreAnnouncedByTheirCells()
{
    auto font = makeFont();
    FontDocument document(font);
    Glyph* glyph = font->getGlyph(0);
    QSignalSpy changed(&document, &FontDocument::glyphChanged);
    // The second argument of glyphChanged is the region of cells that changed.
    const auto cells = [&changed](int i) { return changed.at(i).at(1).value<QRegion>(); };

    document.push(new SetBitCommand(&document, {QPoint(1, 1), QPoint(3, 4)}, glyph, 1));
    document.push(new SetBaselineCommand(&document, glyph, 2));
    document.undoStack()->undo();
    document.undoStack()->undo();
    // In order: the pixels, the baseline, the baseline undone, the pixels undone.
    QCOMPARE(changed.count(), 4);
    // Pixels alone: just their cells, done and undone.
    QCOMPARE(cells(0), QRegion(QRect(1, 1, 1, 1)) + QRect(3, 4, 1, 1));
    QCOMPARE(cells(3), cells(0));
    // Anything else: the whole glyph may have changed.
    QVERIFY(cells(1).isEmpty());
    QVERIFY(cells(2).isEmpty());
}

void TestFontDocument::stepsOverSeveralGlyphsMerge()
{
    auto font = makeFont();
    FontDocument document(font);
    Glyph* a = font->getGlyph(65);
    Glyph* b = font->getGlyph(66);
    Glyph* c = font->getGlyph(67);
    document.setCurrentGlyph(b);
    document.setSelectedGlyphs({a, c});
    // The edited glyph b is always in the selection, which comes in code order.
    QCOMPARE(document.selectedGlyphs(), (std::vector<Glyph*> {a, b, c}));
    const QString l = picture(*a);

    // Arrow clicks of one box on the same glyphs: one step, every pixel back.
    QCOMPARE(document.setSelectedWidth(3), 3);
    QCOMPARE(document.setSelectedWidth(1), 3);
    QCOMPARE(document.setSelectedWidth(5), 3);
    QCOMPARE(document.undoStack()->count(), 1);
    QCOMPARE(document.undoStack()->undoText(), QStringLiteral("Resize"));
    // Width 1 cut a's L down to its first column; widening to 5 does not bring the row back.
    QVERIFY(picture(*a) != l);
    document.undoStack()->undo();
    QCOMPARE(picture(*a), l);
    // The merged step is undone for all three glyphs, so b is 5 by 7 again.
    QCOMPARE(b->size, QSize(5, 7));

    // Another kind of step, or other glyphs, start a step of their own.
    document.undoStack()->redo();
    QCOMPARE(document.setSelectedBaseline(2), 3);
    QCOMPARE(document.setSelectedBaseline(3), 3);
    document.setSelectedGlyphs({a}); // and b, the edited glyph
    // Two glyphs now, a and b: a step of its own, the fourth.
    QCOMPARE(document.setSelectedBaseline(4), 2);
    // Shifts do not merge; the blank b does not change.
    QCOMPARE(document.shiftSelectedGlyphs(ShiftDown), 1);
    QCOMPARE(document.shiftSelectedGlyphs(ShiftDown), 1);
    QCOMPARE(document.undoStack()->count(), 5);
    // A value a glyph cannot take leaves it alone; none that can: no step.
    QCOMPARE(document.setSelectedBaseline(9), 0);
    QCOMPARE(document.undoStack()->count(), 5);
}

void TestFontDocument::selectionKeepsTheEditedGlyph()
{
    auto font = makeFont();
    FontDocument document(font);
    Glyph* a = font->getGlyph(65);
    Glyph* b = font->getGlyph(66);
    QSignalSpy selection(&document, &FontDocument::selectionChanged);
    // After construction the selection is the current glyph, code 0.
    QCOMPARE(document.selectedGlyphs(), std::vector<Glyph*> {font->getGlyph(0)});

    document.setCurrentGlyph(a);
    QCOMPARE(document.selectedGlyphs(), std::vector<Glyph*> {a});
    // Glyphs of other fonts are left out; the edited glyph is always in.
    Glyph stranger(66, QSize(5, 7));
    // stranger has code 66 but belongs to no font, so only b joins; the null entry is dropped too.
    document.setSelectedGlyphs({b, &stranger, nullptr});
    QCOMPARE(document.selectedGlyphs(), (std::vector<Glyph*> {a, b}));
    // Choosing a selected glyph keeps the selection; another starts anew.
    document.setCurrentGlyph(b);
    QCOMPARE(document.selectedGlyphs(), (std::vector<Glyph*> {a, b}));
    document.setCurrentGlyph(font->getGlyph(9));
    QCOMPARE(document.selectedGlyphs(), std::vector<Glyph*> {font->getGlyph(9)});
    // Four calls but three changes of selection: choosing b left it as it was.
    QCOMPARE(selection.count(), 3);
}

QTEST_GUILESS_MAIN(TestFontDocument)
#include "tst_fontdocument.moc"
