#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

// Answers the next modal dialog of class Dialog once it is up: `answer` gets
// it and works it through its widgets. A dialog the answer leaves open is
// rejected, and so is any modal dialog still up after the deadline, so a
// failing test never hangs in exec().
template<typename Dialog>
class DialogAnswer : public QObject
{
public:
    explicit DialogAnswer(std::function<void(Dialog*)> answer, int deadlineMs = 20000)
        : answer(std::move(answer)), deadlineMs(deadlineMs)
    {
        clock.start();
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, this, &DialogAnswer::poll);
        timer.start();
    }

    bool answered = false;

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (dialog && dialog->isVisible()) {
            timer.stop();
            answered = true;
            QPointer<Dialog> guard(dialog);
            answer(dialog);
            if (guard && guard->isVisible())
                guard->reject();
            return;
        }
        if (clock.elapsed() > deadlineMs) {
            timer.stop();
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
        }
    }

    std::function<void(Dialog*)> answer;
    int deadlineMs;
    QElapsedTimer clock;
    QTimer timer;
};
