/*
 * Checks the undo commands that change a glyph's pixels: shifting it one step, setting one bit,
 * and writing an area through a per-pixel function. Glyphs are drawn from text rows of '#' and '.'
 * and read back the same way, and a Snapshot compares size, baseline and rows together, so an undo
 * is shown to restore all three. Each command is pushed onto a QUndoStack; the push applies it,
 * and undo and redo move between states stored when it was made. Further cases resize the glyph
 * underneath the stack, pass an unknown direction, and merge pixel edits that share a gesture
 * serial.
 */
#include "document/PixelEditCommand.h"
#include "document/SetBitCommand.h"
#include "document/ShiftGlyphCommand.h"
#include "model/Glyph.h"

#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

// A glyph drawn as text rows, '#' for a set pixel. All rows are equally long;
// empty rows give a glyph of width 0.
std::unique_ptr<Glyph> glyphFromRows(const QStringList& rows)
{
    // An empty list gives a 0 x 0 glyph; {"", ""} gives width 0 and height 2.
    const int width = rows.isEmpty() ? 0 : int(rows.first().size());
    auto glyph = std::make_unique<Glyph>(65, QSize(width, int(rows.size())));
    glyph->setSize(QSize(width, int(rows.size())));
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < width; ++x) {
            if (rows.at(y).at(x) == QLatin1Char('#'))
                glyph->setBit(unsigned(x), unsigned(y));
        }
    }
    return glyph;
}

// Reverses glyphFromRows: a width-0 glyph gives one empty string per row, so {"", ""} comes back
// as it went in.
QStringList rowsOf(const Glyph& glyph)
{
    QStringList rows;
    for (int y = 0; y < glyph.size.height(); ++y) {
        QString row;
        for (int x = 0; x < glyph.size.width(); ++x)
            row += glyph.isBitSet(unsigned(x), unsigned(y)) ? QLatin1Char('#') : QLatin1Char('.');
        rows << row;
    }
    return rows;
}

// Baseline is part of the state because a resize can lower it, and an undo has to put it back.
struct Snapshot
{
    QSize size;
    quint32 baseline;
    QStringList rows;
    bool operator==(const Snapshot& other) const
    {
        return size == other.size && baseline == other.baseline && rows == other.rows;
    }
};

Snapshot snapshot(const Glyph& glyph)
{
    return {glyph.size, glyph.baseline, rowsOf(glyph)};
}

// Only names the data rows; a value outside the four directions gives "?".
const char* directionName(ShiftDirection direction)
{
    switch (direction) {
    case ShiftDown:
        return "down";
    case ShiftUp:
        return "up";
    case ShiftLeft:
        return "left";
    case ShiftRight:
        return "right";
    }
    return "?";
}

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void shift_data();
    void shift();
    void undoRedoAlternate_data();
    void undoRedoAlternate();
    void shiftUndoRestoresLaterResize();
    void setBitSkipsPixelOutsideShrunkGlyph();
    void unknownDirectionMovesNothing();
    void pixelEditsOfOneGestureMerge_data();
    void pixelEditsOfOneGestureMerge();
    void pixelEditSkipsPixelsOutsideShrunkGlyph();
};

void TestCommands::shift_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("after");

    // Each pixel moves one cell, and what falls off the edge is lost: left turns "#..#" into
    // "..#." and right turns it into ".#..".
    const QStringList pattern {"#..#", ".##.", "#.#."};
    QTest::newRow("pattern down") << pattern << int(ShiftDown)
                                  << QStringList {"....", "#..#", ".##."};
    QTest::newRow("pattern up") << pattern << int(ShiftUp) << QStringList {".##.", "#.#.", "...."};
    QTest::newRow("pattern left") << pattern << int(ShiftLeft)
                                  << QStringList {"..#.", "##..", ".#.."};
    QTest::newRow("pattern right")
        << pattern << int(ShiftRight) << QStringList {".#..", "..##", ".#.#"};

    // A 1-wide column loses every pixel when shifted left or right, since there is no neighbouring
    // column to move into.
    const QStringList column {"#", "#", "."};
    QTest::newRow("1 wide down") << column << int(ShiftDown) << QStringList {".", "#", "#"};
    QTest::newRow("1 wide up") << column << int(ShiftUp) << QStringList {"#", ".", "."};
    QTest::newRow("1 wide left") << column << int(ShiftLeft) << QStringList {".", ".", "."};
    QTest::newRow("1 wide right") << column << int(ShiftRight) << QStringList {".", ".", "."};

    // A single row loses every pixel when shifted up or down.
    const QStringList row {"##."};
    QTest::newRow("1 high down") << row << int(ShiftDown) << QStringList {"..."};
    QTest::newRow("1 high up") << row << int(ShiftUp) << QStringList {"..."};
    QTest::newRow("1 high left") << row << int(ShiftLeft) << QStringList {"#.."};
    QTest::newRow("1 high right") << row << int(ShiftRight) << QStringList {".##"};

    // Width 0: nothing to move, so every direction leaves the glyph as it was.
    const QStringList empty {"", ""};
    for (const ShiftDirection direction : {ShiftDown, ShiftUp, ShiftLeft, ShiftRight}) {
        QTest::addRow("width 0 %s", directionName(direction)) << empty << int(direction) << empty;
    }
}

void TestCommands::shift()
{
    QFETCH(QStringList, before);
    QFETCH(int, direction);
    QFETCH(QStringList, after);

    auto glyph = glyphFromRows(before);
    // A baseline of 1 is set so the test can show that a shift leaves it unchanged.
    glyph->setBaseline(1);
    const Snapshot original = snapshot(*glyph);

    QUndoStack stack;
    auto* command = new ShiftGlyphCommand(nullptr, glyph.get(), ShiftDirection(direction));
    QCOMPARE(rowsOf(*glyph), before); // constructing changes nothing
    // Pushing runs redo(), which applies the shift.
    stack.push(command);

    QCOMPARE(rowsOf(*glyph), after);
    QCOMPARE(glyph->size, original.size);
    QCOMPARE(glyph->baseline, original.baseline);

    stack.undo();
    QVERIFY(snapshot(*glyph) == original);
}

void TestCommands::undoRedoAlternate_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("shift down") << "down";
    QTest::newRow("shift up") << "up";
    QTest::newRow("shift left") << "left";
    QTest::newRow("shift right") << "right";
    QTest::newRow("set clear pixel") << "set";
    QTest::newRow("set set pixel") << "set again";
    QTest::newRow("clear set pixel") << "clear";
}

void TestCommands::undoRedoAlternate()
{
    QFETCH(QString, command);

    // 3 x 4, with (2, 0) clear and (1, 1) set, so "set" changes a pixel, "set again" changes
    // nothing and "clear" removes one.
    auto glyph = glyphFromRows({"#..", ".#.", "..#", "##."});
    const Snapshot original = snapshot(*glyph);

    QUndoCommand* pushed = nullptr;
    if (command == "down")
        pushed = new ShiftGlyphCommand(nullptr, glyph.get(), ShiftDown);
    else if (command == "up")
        pushed = new ShiftGlyphCommand(nullptr, glyph.get(), ShiftUp);
    else if (command == "left")
        pushed = new ShiftGlyphCommand(nullptr, glyph.get(), ShiftLeft);
    else if (command == "right")
        pushed = new ShiftGlyphCommand(nullptr, glyph.get(), ShiftRight);
    else if (command == "set")
        pushed = new SetBitCommand(nullptr, QPoint(2, 0), glyph.get(), 1);
    else if (command == "set again")
        pushed = new SetBitCommand(nullptr, QPoint(1, 1), glyph.get(), 1);
    else
        pushed = new SetBitCommand(nullptr, QPoint(1, 1), glyph.get(), 0);

    QUndoStack stack;
    stack.push(pushed);
    // For "set again" this equals the starting snapshot, so undo and redo must both leave the
    // glyph as it is.
    const Snapshot done = snapshot(*glyph);
    if (command == "set")
        QVERIFY(glyph->isBitSet(2, 0));
    if (command == "clear")
        QVERIFY(!glyph->isBitSet(1, 1));

    // Stored states, not toggles: any number of alternations gives two states.
    for (int round = 0; round < 3; ++round) {
        stack.undo();
        QVERIFY(snapshot(*glyph) == original);
        stack.redo();
        QVERIFY(snapshot(*glyph) == done);
    }
}

void TestCommands::shiftUndoRestoresLaterResize()
{
    // Baseline 3 on a 4-high glyph, so the later resize to 2 x 2 visibly lowers it.
    auto glyph = glyphFromRows({"#..#", "....", "....", "#..#"});
    glyph->setBaseline(3);
    const Snapshot original = snapshot(*glyph);

    QUndoStack stack;
    stack.push(new ShiftGlyphCommand(nullptr, glyph.get(), ShiftRight));
    glyph->setSize(QSize(2, 2)); // lowers the baseline to 2
    glyph->setBit(0, 0);
    QCOMPARE(glyph->baseline, quint32(2));

    // Undo brings back the 4 x 4 size, the baseline of 3 and the rows, although they were changed
    // after the push.
    stack.undo();
    QVERIFY(snapshot(*glyph) == original);

    stack.redo();
    // Redo gives the shifted 4 x 4 rows, not the 2 x 2 glyph drawn on later: the state stored at
    // push time comes back.
    QCOMPARE(rowsOf(*glyph), (QStringList {".#..", "....", "....", ".#.."}));
}

void TestCommands::setBitSkipsPixelOutsideShrunkGlyph()
{
    Glyph glyph(65, QSize(8, 8));
    QUndoStack stack;
    stack.push(new SetBitCommand(nullptr, QPoint(7, 7), &glyph, 1));
    stack.push(new SetBitCommand(nullptr, QPoint(1, 1), &glyph, 1));
    // Shrinks after both pushes, leaving (7, 7) outside the glyph and (1, 1) inside it.
    glyph.setSize(QSize(4, 4));

    // The pixel (7, 7) is gone; undo and redo leave the rest alone.
    stack.undo();
    stack.undo();
    QVERIFY(!glyph.isBitSet(1, 1));
    stack.redo();
    stack.redo();
    QVERIFY(glyph.isBitSet(1, 1));
    QCOMPARE(glyph.size, QSize(4, 4));

    // Growing back shows that (7, 7) was not restored by the redos.
    glyph.setSize(QSize(8, 8));
    QVERIFY(!glyph.isBitSet(7, 7));

    // A command made for a pixel outside the glyph does nothing either way.
    Glyph narrow(66, QSize(1, 1));
    // Negative y and an x beyond a 1-wide glyph: push and undo leave the single pixel clear.
    stack.push(new SetBitCommand(nullptr, QPoint(3, -1), &narrow, 1));
    stack.undo();
    QCOMPARE(rowsOf(narrow), QStringList {"."});
}

void TestCommands::unknownDirectionMovesNothing()
{
    auto glyph = glyphFromRows({"#.", ".#"});
    const Snapshot original = snapshot(*glyph);
    QUndoStack stack;
    // 7 is none of the four directions.
    stack.push(new ShiftGlyphCommand(nullptr, glyph.get(), ShiftDirection(7)));
    QVERIFY(snapshot(*glyph) == original);

    // A change made after the push; undo brings back the snapshot taken before the push, so this
    // pixel goes too.
    glyph->setBit(1, 0);
    stack.undo();
    QVERIFY(snapshot(*glyph) == original);
}

void TestCommands::pixelEditsOfOneGestureMerge_data()
{
    QTest::addColumn<QStringList>("before");
    // Each step: the glyph as it is to be, and the step's gesture serial.
    QTest::addColumn<QList<QStringList>>("steps");
    // The serial each edit carries; equal non-zero serials merge on the stack.
    QTest::addColumn<QList<int>>("gestures");
    QTest::addColumn<int>("count"); // undo steps after them

    const QStringList start {"#...", ".##.", ".##.", "...."};
    // Serial 0 with a single edit.
    QTest::newRow("one edit") << start << QList<QStringList> {{"####", ".##.", ".##.", "...."}}
                              << QList<int> {0} << 1;
    // Same serial 5 twice: one undo step that covers both edits.
    QTest::newRow("two of one gesture: one step")
        << start << QList<QStringList> {{".#..", ".##.", ".##.", "...."},
                                        {"..#.", ".##.", ".##.", "...."}}
        << QList<int> {5, 5} << 1;
    // The second edit's area and the first's leave cells between them that
    // neither touched: the merged step keeps them as they are.
    QTest::newRow("far apart, one gesture: the cells between stay")
        << start << QList<QStringList> {{"....", ".##.", ".##.", "...."},
                                        {"....", ".##.", ".##.", "...#"}}
        << QList<int> {5, 5} << 1;
    // Three edits of one gesture that end where they began leave no undo step.
    QTest::newRow("back where it started: no step")
        << start << QList<QStringList> {{"....", ".#..", ".##.", "...."},
                                        {"#...", ".#..", ".##.", "...."},
                                        {"#...", ".##.", ".##.", "...."}}
        << QList<int> {5, 5, 5} << 0;
    QTest::newRow("two gestures: two steps")
        << start << QList<QStringList> {{"##..", ".##.", ".##.", "...."},
                                        {"###.", ".##.", ".##.", "...."}}
        << QList<int> {5, 6} << 2;
    // Serial 0 never merges, even when two edits in a row both carry it.
    QTest::newRow("serial 0 never merges")
        << start << QList<QStringList> {{"##..", ".##.", ".##.", "...."},
                                        {"###.", ".##.", ".##.", "...."}}
        << QList<int> {0, 0} << 2;
}

void TestCommands::pixelEditsOfOneGestureMerge()
{
    QFETCH(QStringList, before);
    QFETCH(QList<QStringList>, steps);
    QFETCH(QList<int>, gestures);
    QFETCH(int, count);

    auto glyph = glyphFromRows(before);
    const QRect whole(QPoint(0, 0), glyph->size);
    QUndoStack stack;
    for (int i = 0; i < steps.size(); ++i) {
        const QStringList wanted = steps[i];
        // The area reaches 2 cells past every edge, and the function indexes wanted directly,
        // which would go past the rows if the command asked it about cells outside the glyph;
        // changedArea() must still fall inside the glyph.
        auto* command = new PixelEditCommand(
            nullptr, glyph.get(), whole.adjusted(-2, -2, 2, 2),
            [&wanted](int x, int y) { return wanted[y][x] == QLatin1Char('#'); },
            QStringLiteral("Edit"), gestures[i]);
        QVERIFY(!command->isEmpty());
        QVERIFY(whole.contains(command->changedArea()));
        stack.push(command);
        QCOMPARE(rowsOf(*glyph), wanted);
    }
    QCOMPARE(stack.count(), count);
    // Two rounds of undoing all and redoing all, to show that the stored states hold up when used
    // again.
    for (int round = 0; round < 2; ++round) {
        while (stack.canUndo())
            stack.undo();
        QCOMPARE(rowsOf(*glyph), before);
        while (stack.canRedo())
            stack.redo();
        QCOMPARE(rowsOf(*glyph), steps.last());
    }

    // Asking for what is there already is no edit.
    PixelEditCommand none(
        nullptr, glyph.get(), whole,
        [&glyph](int x, int y) { return glyph->isBitSet(unsigned(x), unsigned(y)); },
        QStringLiteral("Edit"));
    QVERIFY(none.isEmpty());
    // The area lies wholly outside the 4 x 4 glyph, so the command is empty although the function
    // answers true everywhere.
    PixelEditCommand beyond(nullptr, glyph.get(), QRect(10, 10, 5, 5),
                            [](int, int) { return true; }, QStringLiteral("Edit"));
    QVERIFY(beyond.isEmpty());
}

void TestCommands::pixelEditSkipsPixelsOutsideShrunkGlyph()
{
    auto glyph = glyphFromRows({"....", "....", "....", "...."});
    QUndoStack stack;
    stack.push(new PixelEditCommand(
        nullptr, glyph.get(), QRect(0, 0, 4, 4),
        [](int x, int y) { return x == y; }, QStringLiteral("Line")));
    QCOMPARE(rowsOf(*glyph), (QStringList {"#...", ".#..", "..#.", "...#"}));
    // Shrinks to 2 x 2, keeping (0, 0) and (1, 1) and losing (2, 2) and (3, 3).
    glyph->setSize(QSize(2, 2));

    // The pixels beyond the glyph are gone; undo and redo leave them be.
    stack.undo();
    QCOMPARE(rowsOf(*glyph), (QStringList {"..", ".."}));
    stack.redo();
    QCOMPARE(rowsOf(*glyph), (QStringList {"#.", ".#"}));
    // Growing back shows that only the two pixels still inside were redone; (2, 2) and (3, 3) stay
    // clear.
    glyph->setSize(QSize(4, 4));
    QCOMPARE(rowsOf(*glyph), (QStringList {"#...", ".#..", "....", "...."}));
}

// No widgets are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
