#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QItemSelectionModel>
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
// own dialogs (Qt::AA_DontUseNativeDialogs), which the tests can reach.
// Whatever modal dialog is still up after the deadline, also one the file
// dialog asks itself (such as whether to replace a file), is turned down and
// fails the test, so a test never hangs in a dialog nobody answers.
class FileDialogAnswer : public QObject
{
public:
    explicit FileDialogAnswer(std::function<QString(QFileDialog*)> answer, int deadlineMs = 20000)
        : answerWith(std::move(answer)), deadlineMs(deadlineMs)
    {
        clock.start();
        poller.setInterval(10);
        connect(&poller, &QTimer::timeout, this, &FileDialogAnswer::poll);
        poller.start();
        // A timer of its own: it fires also while the answer is on the stack.
        watchdog.setInterval(100);
        connect(&watchdog, &QTimer::timeout, this, &FileDialogAnswer::watch);
        watchdog.start();
    }

    bool answered = false;

private:
    void poll()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (answered || !dialog || !dialog->isVisible())
            return;
        answered = true;
        poller.stop();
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
        // In a save dialog the file selected in the list (the one suggested)
        // would win over the typed name; a user typing a name has none selected.
        if (dialog->acceptMode() == QFileDialog::AcceptSave) {
            const auto views = dialog->findChildren<QAbstractItemView*>();
            for (QAbstractItemView* view : views) {
                if (view->selectionModel())
                    view->selectionModel()->clearSelection();
            }
        }
        edit->setText(fileName);
        static_cast<QDialog*>(dialog)->accept();
    }

    void watch()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || clock.elapsed() <= deadlineMs)
            return;
        const auto* box = qobject_cast<QMessageBox*>(modal);
        const QString what = modal->windowTitle() + QStringLiteral(": ") +
            (box ? box->text() : QString::fromLatin1(modal->metaObject()->className()));
        QTest::qFail(qPrintable(QStringLiteral("a dialog nobody answered stayed up: ") + what),
                     __FILE__, __LINE__);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    }

    std::function<QString(QFileDialog*)> answerWith;
    int deadlineMs;
    QElapsedTimer clock;
    QTimer poller;
    QTimer watchdog;
};
