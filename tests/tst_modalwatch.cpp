// The tests' dialog helpers: every expected dialog is answered, and a dialog
// nobody expected fails the test at once, naming its text, instead of
// hanging it until CTest kills it. Each case runs in a child process of this
// program, whose failure is the point.
#include "DialogAnswer.h"
#include "FileDialogAnswer.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Names the environment variable that picks one data row for a child process: dialogs() sets it to
// the row's tag, and a process where it is set skips dialogs() and runs only the matching row of
// showDialogs().
constexpr const char* CaseVariable = "PIXARO_MODALWATCH_CASE";

// A question as the window asks it.
int ask(const QString& text)
{
    // The title "Pixaro" and the text make up the failure message the helpers print ("Pixaro: Save
    // changes to clock?"), so the expected strings in dialogs_data() depend on both.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Pixaro"), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // exec() blocks until a button is clicked and returns that button's StandardButton value,
    // which the cases compare with the button their helper clicks.
    return box.exec();
}

} // namespace

class TestModalWatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogs_data();
    void dialogs();
    // Only in the child: shows the dialogs of one case.
    void showDialogs_data();
    void showDialogs();
};

void TestModalWatch::initTestCase()
{
    // With native dialogs off, QFileDialog and the questions it asks are Qt widgets inside this
    // process.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void TestModalWatch::showDialogs_data()
{
    // The child selects a row by the same tag the parent used, so both functions must add the same
    // rows.
    dialogs_data();
}

void TestModalWatch::showDialogs()
{
    // In the parent, and in a child for every row but its own, the variable does not match the
    // tag, so each process shows the dialogs of at most one row.
    if (qgetenv(CaseVariable) != QTest::currentDataTag())
        QSKIP("runs in the child process of dialogs()");
    const QByteArray name = QTest::currentDataTag();
    // No helper is alive, so this question must end the child with a failure that names it.
    if (name == "no helper") {
        ask(QStringLiteral("Save changes to clock?"));
    } else if (name == "a second question after the expected one") {
        // The helper's answer covers only the first question; the second question, about "dial",
        // must be reported as unexpected.
        DialogAnswer<QMessageBox> answer(
            [](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); });
        QCOMPARE(ask(QStringLiteral("Save changes to clock?")), int(QMessageBox::Discard));
        ask(QStringLiteral("Save changes to dial?"));
    } else if (name == "a question of the file dialog's own") {
        // open() returns at once, so QTRY_VERIFY waits in the event loop until the helper has
        // answered the file dialog; only then is the unrelated question asked.
        FileDialogAnswer answer([](QFileDialog*) { return QString(); });
        QFileDialog dialog;
        dialog.open();
        QTRY_VERIFY(answer.answered);
        ask(QStringLiteral("Replace clock.pxro?"));
    } else if (name == "a save dialog that asks to replace a file") {
        // An existing file at the path the helper returns makes the save dialog ask whether to
        // replace it, and no helper answers that question.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString taken = folder.filePath(QStringLiteral("clock.pxro"));
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        FileDialogAnswer answer([&](QFileDialog*) { return taken; });
        QFileDialog dialog(nullptr, QStringLiteral("Save font as"), folder.path());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.exec();
        QVERIFY(answer.answered);
    } else if (name == "two questions, both expected") {
        // The helper is made with 20000 and 2, and after two answered questions answer.count is
        // checked to be 2, so this row passes with exit code 0.
        DialogAnswer<QMessageBox> answer(
            [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); }, 20000, 2);
        QCOMPARE(ask(QStringLiteral("Save changes to clock?")), int(QMessageBox::Cancel));
        QCOMPARE(ask(QStringLiteral("Save changes to dial?")), int(QMessageBox::Cancel));
        QCOMPARE(answer.count, 2);
    }
}

void TestModalWatch::dialogs_data()
{
    // Each row's text must appear in the child's output for the row to pass.
    QTest::addColumn<QString>("failure"); // empty: the case passes

    QTest::newRow("no helper") << "a dialog nobody expected came up: Pixaro: Save changes to clock?";
    QTest::newRow("a second question after the expected one")
        << "a dialog nobody expected came up: Pixaro: Save changes to dial?";
    QTest::newRow("a question of the file dialog's own")
        << "a dialog nobody expected came up: Pixaro: Replace clock.pxro?";
    // Its own question, then the dialog that stays up after its answer.
    QTest::newRow("a save dialog that asks to replace a file")
        << "a dialog nobody expected came up: Save font as: clock.pxro already exists.";
    QTest::newRow("two questions, both expected") << QString();
}

void TestModalWatch::dialogs()
{
    // The child inherits this test function too, and must not start children of its own.
    if (!qEnvironmentVariableIsEmpty(CaseVariable))
        QSKIP("the parent's test");
    QFETCH(QString, failure);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tag goes both into the environment and into the "showDialogs:<tag>" argument, which
    // makes QTest run only that function with that row.
    environment.insert(QLatin1String(CaseVariable), QLatin1String(QTest::currentDataTag()));
    child.setProcessEnvironment(environment);
    // Merged channels put stdout and stderr into one stream, so readAll() sees the child's whole
    // report wherever the failure line was written.
    child.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("showDialogs:") + QLatin1String(QTest::currentDataTag())});
    // A child still hanging after 60 s fails the parent here instead of stalling it.
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    // A crash is a failure of its own kind; the expected outcome is a normal exit with a failed
    // test.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    if (failure.isEmpty()) {
        QVERIFY2(child.exitCode() == 0, qPrintable(output));
        return;
    }
    // "FAIL!" marks a failed check in QTest's plain output; the row's text must appear as well, so
    // a failure for another reason does not pass.
    QVERIFY2(child.exitCode() != 0, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("FAIL!")) && output.contains(failure),
             qPrintable(output));
    // At once: far within the helpers' deadline of 20 s.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_MAIN(TestModalWatch)
#include "tst_modalwatch.moc"
