// Whole-glyph edits below the window: the transforms, the document's
// operations (one undo step each, nothing recorded when nothing changes),
// Apply and Revert, renaming, and a glyph's trip through the clipboard.
#include "GlyphPicture.h"
#include "document/FontDocument.h"
#include "document/GlyphMimeData.h"
#include "document/SetBitCommand.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "model/GlyphTransform.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <boost/make_shared.hpp>

#include <memory>

namespace {

// An "F" of 4 x 5, baseline 4.
Glyph letterF(unsigned char code = 70)
{
    // The stem is column 0 on all five rows, the top bar is row 0, and cells (1, 2) and (2, 2)
    // form the middle bar, which gives the picture checked in transforms().
    Glyph glyph(code, QSize(4, 5));
    glyph.setBaseline(4);
    for (int y = 0; y < 5; ++y)
        glyph.setBit(0, unsigned(y));
    for (int x = 1; x < 4; ++x)
        glyph.setBit(unsigned(x), 0);
    glyph.setBit(1, 2);
    glyph.setBit(2, 2);
    return glyph;
}

boost::shared_ptr<Font> makeFont()
{
    // Codes 0 to 255 each get a blank 5 x 7 glyph, then glyph 70 is overwritten by assignment with
    // the 4 x 5 F. This leaves exactly one glyph with other metrics, which the Apply test relies
    // on.
    auto font = boost::make_shared<Font>();
    for (int code = 0; code < 256; ++code)
        font->addGlyph(new Glyph(code, QSize(5, 7)));
    *font->getGlyph(70) = letterF();
    return font;
}

} // namespace

class TestGlyphEdits : public QObject
{
    Q_OBJECT

private slots:
    void transforms_data();
    void transforms();
    void resizedKeepsTheTopLeftCorner();
    void documentEditsAreOneStepEach();
    void editsThatChangeNothingRecordNothing();
    void revertGoesBackToTheChosenGlyph();
    void applyGivesEveryGlyphTheMetrics();
    void renameIsAStep();
    void clipboardRoundTrip();
    void textForm_data();
    void textForm();
};

void TestGlyphEdits::transforms_data()
{
    // which chooses the transform in transforms(): 0 clear, 1 invert, 2 horizontal flip, 3
    // vertical flip, and anything else bold.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("expected");

    QTest::newRow("clear") << 0 << QStringLiteral("....\n....\n....\n....\n....\n");
    QTest::newRow("invert") << 1 << QStringLiteral("....\n.###\n...#\n.###\n.###\n");
    QTest::newRow("flip horizontally") << 2 << QStringLiteral("####\n...#\n.###\n...#\n...#\n");
    QTest::newRow("flip vertically") << 3 << QStringLiteral("#...\n#...\n###.\n#...\n####\n");
    // Each ink pixel inks its right neighbour; the last column has none.
    QTest::newRow("bold") << 4 << QStringLiteral("####\n##..\n####\n##..\n##..\n");
}

void TestGlyphEdits::transforms()
{
    QFETCH(int, which);
    QFETCH(QString, expected);

    const Glyph source = letterF();
    QCOMPARE(picture(source), QStringLiteral("####\n#...\n###.\n#...\n#...\n"));
    // Each transform returns a new glyph that keeps the code, size and baseline, while the const
    // source keeps its pixels.
    const Glyph result = which == 0 ? GlyphTransform::cleared(source)
        : which == 1                ? GlyphTransform::inverted(source)
        : which == 2                ? GlyphTransform::flippedHorizontally(source)
        : which == 3                ? GlyphTransform::flippedVertically(source)
                                    : GlyphTransform::emboldened(source);
    QCOMPARE(picture(result), expected);
    QCOMPARE(int(result.code), 70);
    QCOMPARE(result.size, source.size);
    QCOMPARE(result.baseline, source.baseline);
    QCOMPARE(picture(source), QStringLiteral("####\n#...\n###.\n#...\n#...\n")); // untouched
}

void TestGlyphEdits::resizedKeepsTheTopLeftCorner()
{
    // The arguments are width, height and baseline. Going from 4 x 5 to 6 x 3 drops the bottom two
    // rows and adds two clear columns on the right.
    const Glyph resized = GlyphTransform::resized(letterF(), 6, 3, 9);
    QCOMPARE(resized.size, QSize(6, 3));
    QCOMPARE(resized.baseline, 3u); // clamped to the height
    QCOMPARE(picture(resized), QStringLiteral("####..\n#.....\n###...\n"));
}

void TestGlyphEdits::documentEditsAreOneStepEach()
{
    auto font = makeFont();
    FontDocument document(font);
    Glyph* f = font->getGlyph(70);
    document.setCurrentGlyph(f);
    const QString original = picture(*f);
    // The spy counts glyphChanged. Four edits must give four emissions and four undo steps, and
    // the last step is labelled Clear.
    QSignalSpy changed(&document, &FontDocument::glyphChanged);

    QVERIFY(document.invertCurrentGlyph());
    QVERIFY(document.flipCurrentGlyph(Qt::Horizontal));
    QVERIFY(document.flipCurrentGlyph(Qt::Vertical));
    QVERIFY(document.clearCurrentGlyph());
    QCOMPARE(changed.count(), 4);
    QCOMPARE(document.undoStack()->count(), 4);
    QCOMPARE(document.undoStack()->undoText(), QStringLiteral("Clear"));
    // Undoing all four steps restores the F, and the document then reports no modification.
    for (int i = 0; i < 4; ++i)
        document.undoStack()->undo();
    QCOMPARE(picture(*f), original);
    QVERIFY(!document.isModified());
}

void TestGlyphEdits::editsThatChangeNothingRecordNothing()
{
    auto font = makeFont();
    FontDocument document(font);
    // Glyph 0 is blank: clearing it, or flipping it, changes nothing.
    QVERIFY(!document.clearCurrentGlyph());
    QVERIFY(!document.flipCurrentGlyph(Qt::Horizontal));
    // Nothing has been edited since glyph 0 was chosen, so Revert has nothing to undo and returns
    // false.
    QVERIFY(!document.revertCurrentGlyph());
    // The replacement has the same size and no ink; only its code differs, and that alone does not
    // count as a change.
    QVERIFY(!document.replaceCurrentGlyph(Glyph(9, QSize(5, 7)), QStringLiteral("Paste")));
    QCOMPARE(document.undoStack()->count(), 0);
    QVERIFY(!document.isModified());
}

void TestGlyphEdits::revertGoesBackToTheChosenGlyph()
{
    auto font = makeFont();
    FontDocument document(font);
    Glyph* f = font->getGlyph(70);
    document.setCurrentGlyph(f);
    const QString chosen = picture(*f);
    // The spy counts currentGlyphChangedSinceChosen; two edits after choosing must emit it only
    // once.
    QSignalSpy available(&document, &FontDocument::currentGlyphChangedSinceChosen);

    QVERIFY(!document.isCurrentGlyphChanged());
    // A bare SetBitCommand, pushed directly, sets the bottom-right cell (3, 4) to 1 before the
    // invert.
    document.push(new SetBitCommand(&document, QPoint(3, 4), f, 1));
    QVERIFY(document.invertCurrentGlyph());
    QVERIFY(document.isCurrentGlyphChanged());
    QCOMPARE(available.count(), 1);

    QVERIFY(document.revertCurrentGlyph());
    QCOMPARE(picture(*f), chosen);
    QVERIFY(!document.isCurrentGlyphChanged());
    // Revert is pushed as an undo step of its own, labelled Revert, rather than clearing the
    // stack.
    QCOMPARE(document.undoStack()->undoText(), QStringLiteral("Revert"));
    // Revert is a step: undo brings the edits back.
    document.undoStack()->undo();
    QVERIFY(document.isCurrentGlyphChanged());
    QVERIFY(picture(*f) != chosen);

    // Another glyph chosen: it is what Revert goes back to.
    Glyph* other = font->getGlyph(71);
    // Choosing a glyph resets what Revert compares against, so the new glyph counts as unchanged.
    document.setCurrentGlyph(other);
    QVERIFY(!document.isCurrentGlyphChanged());
    QVERIFY(!document.revertCurrentGlyph());
}

void TestGlyphEdits::applyGivesEveryGlyphTheMetrics()
{
    auto font = makeFont();
    FontDocument document(font);
    Glyph* f = font->getGlyph(70);
    document.setCurrentGlyph(f);
    // Glyph 12 gets ink in its bottom-right cell (4, 6), which lies outside the 4 x 5 metrics and
    // will be cut off.
    font->getGlyph(12)->setBit(4, 6);
    // Every glyph except the current F is 5 x 7, so 255 of the 256 differ.
    QCOMPARE(document.glyphsWithOtherMetrics(), 255);

    QSignalSpy changed(&document, &FontDocument::glyphChanged);
    // Apply resizes those 255 glyphs and emits glyphChanged for each one, yet records a single
    // undo step.
    QCOMPARE(document.applyCurrentMetricsToAll(), 255);
    QCOMPARE(changed.count(), 255);
    for (const auto& entry : font->glyphs) {
        QCOMPARE(entry.second->size, QSize(4, 5));
        QCOMPARE(entry.second->baseline, 4u);
    }
    QCOMPARE(document.glyphsWithOtherMetrics(), 0);
    // With every glyph now matching, a second Apply changes nothing, and the stack still holds one
    // step.
    QCOMPARE(document.applyCurrentMetricsToAll(), 0); // nothing left to change
    QCOMPARE(document.undoStack()->count(), 1);

    // One undo brings every glyph back, pixels cut off included.
    document.undoStack()->undo();
    // One undo restores the old size and also the cut-off pixel, so Apply must have kept the
    // glyphs' prior contents.
    QCOMPARE(font->getGlyph(12)->size, QSize(5, 7));
    QVERIFY(font->getGlyph(12)->isBitSet(4, 6));
    QCOMPARE(picture(*f), picture(letterF()));
}

void TestGlyphEdits::renameIsAStep()
{
    auto font = makeFont();
    // The font name equals the automatic name, so the document counts as named after its file
    // until the rename.
    font->setName(QStringLiteral("work.pxro"));
    FontDocument document(font);
    document.setAutomaticName(QStringLiteral("work.pxro"));
    QSignalSpy named(&document, &FontDocument::nameChanged);

    QVERIFY(document.isNamedAfterFile());
    QVERIFY(document.rename(QStringLiteral("Clock digits")));
    // Renaming to the current name is no change: it returns false and records no step.
    QVERIFY(!document.rename(QStringLiteral("Clock digits")));
    QCOMPARE(font->name, QStringLiteral("Clock digits"));
    QVERIFY(!document.isNamedAfterFile());
    QVERIFY(document.isModified());
    document.undoStack()->undo();
    QCOMPARE(font->name, QStringLiteral("work.pxro"));
    QVERIFY(document.isNamedAfterFile());
    // nameChanged fires once for the rename and once for its undo.
    QCOMPARE(named.count(), 2);
}

void TestGlyphEdits::clipboardRoundTrip()
{
    Glyph source = letterF();
    // Height 0 leaves no rows, and the round trip must keep the 4 x 0 size as it is.
    source.setSize(QSize(4, 0)); // no rows: still carried as it is
    for (const Glyph& glyph : {letterF(), source}) {
        // create fills both the private MIME type and plain text; the unique_ptr owns the returned
        // QMimeData.
        const std::unique_ptr<QMimeData> data(GlyphMimeData::create(glyph));
        QVERIFY(data->hasFormat(GlyphMimeData::MimeType));
        QCOMPARE(data->text(), GlyphMimeData::toText(glyph));
        // read must rebuild the size, baseline and pixels from the data.
        const std::unique_ptr<Glyph> back = GlyphMimeData::read(data.get());
        QVERIFY(back);
        QCOMPARE(back->size, glyph.size);
        QCOMPARE(back->baseline, glyph.baseline);
        QCOMPARE(picture(*back), picture(glyph));
    }

    // A damaged private form falls back to the text.
    QMimeData damaged;
    // The private form holds bytes that read cannot parse, so the glyph must come from the text
    // instead.
    damaged.setData(GlyphMimeData::MimeType, QByteArray("PXG1\\xff"));
    damaged.setText(QStringLiteral("#.\n.#\n"));
    const std::unique_ptr<Glyph> fromText = GlyphMimeData::read(&damaged);
    QVERIFY(fromText);
    QCOMPARE(picture(*fromText), QStringLiteral("#.\n.#\n"));
    // With neither form present, read returns null.
    QMimeData nothing;
    QVERIFY(!GlyphMimeData::read(&nothing));
}

void TestGlyphEdits::textForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pixels"); // empty when the text is no glyph
    QTest::addColumn<int>("baseline");

    // Text made by toText parses back to the F's pixels and baseline 4.
    QTest::newRow("as copied") << GlyphMimeData::toText(letterF()) << picture(letterF()) << 4;
    // Without a baseline line the baseline is height - 1, as in a new Glyph: 2 rows give 1.
    QTest::newRow("without baseline")
        << QStringLiteral("#.#\n.#.\n") << QStringLiteral("#.#\n.#.\n") << 1;
    // CRLF endings, blank lines around the glyph, an indented baseline line and trailing spaces
    // are all tolerated. The short row ".#" is padded with a clear cell to width 3.
    QTest::newRow("through an editor") << QStringLiteral("\r\n  baseline 1\r\n#.#  \r\n.#\r\n\r\n")
                                       << QStringLiteral("#.#\n.#.\n") << 1;
    // A space inside a row counts as a clear cell; one row gives baseline 0.
    QTest::newRow("spaces are clear") << QStringLiteral("# #\n") << QStringLiteral("#.#\n") << 0;
    // Prose and text with only blank lines yield no glyph.
    QTest::newRow("prose") << QStringLiteral("hello world") << QString() << 0;
    QTest::newRow("nothing") << QStringLiteral("\n\n") << QString() << 0;
    // A baseline of 5 for a single row is beyond the height, so the text is rejected.
    QTest::newRow("baseline below the glyph")
        << QStringLiteral("baseline 5\n##\n") << QString() << 0;
    // The baseline is a row boundary, 0 to the height: under the bottom row
    // a letter stands on it, as digits do.
    QTest::newRow("baseline under the bottom row")
        << QStringLiteral("baseline 2\n#.#\n.#.\n") << QStringLiteral("#.#\n.#.\n") << 2;
    // A baseline of 3 for 2 rows exceeds the height by one and is rejected.
    QTest::newRow("baseline one row below that")
        << QStringLiteral("baseline 3\n#.#\n.#.\n") << QString() << 0;
    QTest::newRow("baseline above the top row")
        << QStringLiteral("baseline 0\n#.#\n.#.\n") << QStringLiteral("#.#\n.#.\n") << 0;
    // A row 256 cells wide is rejected.
    QTest::newRow("too wide") << QString(256, QLatin1Char('#')) << QString() << 0;
}

void TestGlyphEdits::textForm()
{
    QFETCH(QString, text);
    QFETCH(QString, pixels);
    QFETCH(int, baseline);

    const std::unique_ptr<Glyph> glyph = GlyphMimeData::fromText(text);
    // A null result must go with an empty pixels column; only a parsed glyph is checked further.
    QCOMPARE(bool(glyph), !pixels.isEmpty());
    if (!glyph)
        return;
    QCOMPARE(picture(*glyph), pixels);
    QCOMPARE(int(glyph->baseline), baseline);
}

QTEST_GUILESS_MAIN(TestGlyphEdits)
#include "tst_glyphedits.moc"
