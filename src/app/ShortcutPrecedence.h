#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

// Gives the shortcuts of some actions precedence over the widgets of a
// window that would take the keys for themselves: a spin box or a line edit
// keeps Ctrl+Z for the undo of its own text, and the editor's Undo would
// never hear of it while one has the focus. Dialogs, windows of their own,
// keep their keys.
class ShortcutPrecedence : public QObject
{
public:
    // Watches every widget of the window; lives as long as the window.
    ShortcutPrecedence(QWidget* window, const QList<QAction*>& actions);
    ~ShortcutPrecedence() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window;
    QList<QPointer<QAction>> actions;
};
