#pragma once

#include "ModalWatch.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

// Answers the modal dialogs of class Dialog as they come up, up to `times`
// of them before the deadline: `answer` gets each and works it through its
// widgets; one it leaves open is turned down. Any other modal dialog, or one
// more than expected, fails the test at once (ModalWatch), so a test never
// hangs in exec().
template<typename Dialog>
class DialogAnswer : public QObject
{
public:
    explicit DialogAnswer(std::function<void(Dialog*)> answer, int deadlineMs = 20000,
                          int times = 1)
        : answer(std::move(answer)), deadlineMs(deadlineMs), times(times)
    {
        clock.start();
        ModalWatch::expect(this, [this](QWidget* modal) { return takes(modal); });
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, this, &DialogAnswer::poll);
        timer.start();
    }

    ~DialogAnswer() override { ModalWatch::forget(this); }

    bool answered = false;
    int count = 0;

private:
    bool takes(QWidget* modal) const
    {
        return qobject_cast<Dialog*>(modal) &&
            (modal == current || (count < times && clock.elapsed() <= deadlineMs));
    }

    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (current && (current != modal || !current->isVisible()))
            current = nullptr;
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (!dialog || !dialog->isVisible() || dialog == current || !takes(dialog))
            return;
        current = dialog;
        ++count;
        answered = true;
        QPointer<Dialog> guard(dialog);
        answer(dialog);
        if (guard && guard->isVisible())
            guard->reject();
    }

    std::function<void(Dialog*)> answer;
    int deadlineMs;
    int times;
    QElapsedTimer clock;
    QTimer timer;
    QPointer<QWidget> current;
};
