#include "app/ShortcutPrecedence.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

ShortcutPrecedence::ShortcutPrecedence(QWidget* window, const QList<QAction*>& watched)
    : QObject(window), window(window)
{
    for (QAction* action : watched)
        actions << action;
    // The key goes first to whichever widget has the focus; the filter has
    // to see it before that widget claims it.
    QCoreApplication::instance()->installEventFilter(this);
}

ShortcutPrecedence::~ShortcutPrecedence()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool ShortcutPrecedence::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    // The window's own widgets, also those of a dock floating on its own.
    bool ours = false;
    for (auto* widget = static_cast<QWidget*>(watched); widget && !ours;
         widget = widget->parentWidget())
        ours = widget == window;
    if (!ours)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (const QPointer<QAction>& action : actions) {
        if (!action)
            continue;
        for (const QKeySequence& shortcut : action->shortcuts()) {
            if (shortcut == pressed) {
                // Not overridden: the shortcut goes to the action.
                event->ignore();
                return true;
            }
        }
    }
    return false;
}
