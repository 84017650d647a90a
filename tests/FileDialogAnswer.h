#pragma once

#include <QApplication>
#include <QDialog>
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
// own dialogs (Qt::AA_DontUseNativeDialogs), which the tests can reach.
class FileDialogAnswer : public QObject
{
public:
    explicit FileDialogAnswer(std::function<QString(QFileDialog*)> answer)
        : answer(std::move(answer))
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, &FileDialogAnswer::poll);
        timer.start();
    }

    bool answered = false;

private:
    void poll()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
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
    QTimer timer;
};
