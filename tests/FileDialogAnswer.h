#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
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
        : answer(std::move(answer)), deadlineMs(deadlineMs)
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
        if (!dialog || !dialog->isVisible()) {
            if (modal && clock.elapsed() > deadlineMs) {
                timer.stop();
                QTest::qFail("a dialog other than the file dialog stayed up", __FILE__, __LINE__);
                if (auto* other = qobject_cast<QDialog*>(modal))
                    other->reject();
            }
            return;
        }
        timer.stop();
        answered = true;
        const QString fileName = answer(dialog);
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
        static_cast<QDialog*>(dialog)->accept();
    }

    std::function<QString(QFileDialog*)> answer;
    int deadlineMs;
    QElapsedTimer clock;
    QTimer timer;
};
