#pragma once

#include "ModalWatch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <QString>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

// Answers the next modal file dialog once it is up, if it comes before the
// deadline: `answer` sees it and returns the file name to accept, or an empty
// string to cancel. Needs Qt's own dialogs (Qt::AA_DontUseNativeDialogs),
// which the tests can reach. Any other modal dialog, also one the file dialog
// asks itself (such as whether to replace a file), fails the test at once
// (ModalWatch), so a test never hangs in a dialog nobody answers.
class FileDialogAnswer : public QObject
{
public:
    explicit FileDialogAnswer(std::function<QString(QFileDialog*)> answer, int deadlineMs = 20000)
        : answerWith(std::move(answer)), deadlineMs(deadlineMs)
    {
        clock.start();
        // Taken while it is answered; one that stays up after its answer (a
        // question of its own turned it down) is nobody's.
        ModalWatch::expect(this, [this](QWidget* modal) {
            return qobject_cast<QFileDialog*>(modal) &&
                (answering || (!answered && clock.elapsed() <= this->deadlineMs));
        });
        poller.setInterval(10);
        connect(&poller, &QTimer::timeout, this, &FileDialogAnswer::poll);
        poller.start();
    }

    ~FileDialogAnswer() override { ModalWatch::forget(this); }

    bool answered = false;

private:
    void poll()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (answered || !dialog || !dialog->isVisible() || clock.elapsed() > deadlineMs)
            return;
        answered = true;
        poller.stop();
        const QScopedValueRollback<bool> busy(answering, true);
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

    std::function<QString(QFileDialog*)> answerWith;
    int deadlineMs;
    QElapsedTimer clock;
    QTimer poller;
    bool answering = false;
};
