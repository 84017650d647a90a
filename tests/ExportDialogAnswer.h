#pragma once

#include "ModalWatch.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <QString>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

// Answers the export plug-in's two modal dialogs as they come up: the
// options dialog (`options` sets it up and returns true to accept it, false
// to cancel) and then the save dialog (`file` returns the name to type, or an
// empty string to cancel). Needs Qt's own dialogs. Any other modal dialog, or
// a third one, fails the test at once (ModalWatch); so does one still up at
// the deadline, so nothing waits for ever.
class ExportDialogAnswer : public QObject
{
public:
    ExportDialogAnswer(std::function<bool(QDialog*)> options,
                       std::function<QString(QFileDialog*)> file, int deadline = 20000)
        : options(std::move(options)), file(std::move(file)), deadline(deadline)
    {
        clock.start();
        ModalWatch::expect(this, [this](QWidget* modal) { return takes(modal); });
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, &ExportDialogAnswer::poll);
        timer.start();
    }

    ~ExportDialogAnswer() override { ModalWatch::forget(this); }

    bool optionsShown = false;
    bool fileShown = false;

private:
    // A dialog is taken while it is answered; one that stays up after its
    // answer (a question of its own turned it down) is nobody's.
    bool takes(QWidget* modal) const
    {
        if (modal == answered)
            return answering;
        if (qobject_cast<QFileDialog*>(modal))
            return !fileShown;
        return qobject_cast<QDialog*>(modal) && !optionsShown && !fileShown;
    }

    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog || !dialog->isVisible())
            return;
        if (clock.elapsed() > deadline) {
            QTest::qFail("a dialog was still up at the deadline", __FILE__, __LINE__);
            dialog->reject();
            return;
        }
        if (dialog == answered || !takes(dialog))
            return;
        answered = dialog;
        const QScopedValueRollback<bool> busy(answering, true);
        if (auto* fileDialog = qobject_cast<QFileDialog*>(dialog)) {
            fileShown = true;
            const QString name = file ? file(fileDialog) : QString();
            auto* edit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name.isEmpty() || !edit) {
                if (!name.isEmpty())
                    QTest::qFail("the file dialog has no file name field", __FILE__, __LINE__);
                fileDialog->reject();
                return;
            }
            // Typed, as a user would.
            edit->setText(name);
            static_cast<QDialog*>(fileDialog)->accept();
            return;
        }
        optionsShown = true;
        if (options && options(dialog))
            dialog->accept();
        else
            dialog->reject();
    }

    std::function<bool(QDialog*)> options;
    std::function<QString(QFileDialog*)> file;
    int deadline;
    QElapsedTimer clock;
    QPointer<QDialog> answered;
    bool answering = false;
    QTimer timer;
};
