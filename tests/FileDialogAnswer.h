#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

// Answers the next modal file dialog once it is up: `answer` sees it and
// returns the file name to accept, or an empty string to cancel. Needs Qt's
// own dialogs (Qt::AA_DontUseNativeDialogs), which the tests can reach. Any
// other modal dialog still up after the deadline is rejected and fails the
// test, so a test never hangs in a dialog nobody answers.
class FileDialogAnswer : public QObject
{
public:
    explicit FileDialogAnswer(std::function<QString(QFileDialog*)> answer, int deadlineMs = 20000)
        : answerWith(std::move(answer)), deadlineMs(deadlineMs)
    {
        clock.start();
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, &FileDialogAnswer::poll);
        timer.start();
    }

    bool answered = false;

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!answered && dialog && dialog->isVisible()) {
            answered = true;
            answer(dialog);
            return;
        }
        // Whatever else stays up (a question the test did not expect, also
        // one the file dialog asks itself) is turned down at the deadline.
        if (modal && modal->isVisible() && clock.elapsed() > deadlineMs) {
            timer.stop();
            const QString what = modal->windowTitle() + QStringLiteral(": ") +
                (qobject_cast<QMessageBox*>(modal)
                     ? static_cast<QMessageBox*>(modal)->text()
                     : QString::fromLatin1(modal->metaObject()->className()));
            QTest::qFail(qPrintable(QStringLiteral("a dialog nobody answered stayed up: ") + what),
                         __FILE__, __LINE__);
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
        }
    }

    void answer(QFileDialog* dialog)
    {
        const QString fileName = answerWith(dialog);
        if (fileName.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed, as a user would: selectFile() leaves a focused name field alone.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            QTest::qFail("the file dialog has no file name field", __FILE__, __LINE__);
            dialog->reject();
            return;
        }
        edit->setText(fileName);
        // Accepted once this poll has returned, so that the watch goes on
        // over any question the dialog asks before it closes.
        QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
    }

    std::function<QString(QFileDialog*)> answerWith;
    int deadlineMs;
    QElapsedTimer clock;
    QTimer timer;
};
