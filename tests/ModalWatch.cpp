/*
 * Keeps one list for the whole process of expected-dialog predicates, each tied to an owner, and a
 * Watcher that polls the active modal widget every 10 ms. The Watcher is parented to the
 * QApplication and is created once that object exists, through Q_COREAPP_STARTUP_FUNCTION. Helpers
 * add their predicates in their constructors and remove them in their destructors. A visible modal
 * that no predicate takes fails the test, named by its title and its text or class, and is then
 * turned down.
 */
#include "ModalWatch.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct Expected
{
    const QObject* owner;
    std::function<bool(QWidget*)> takes;
};

// A function-local static exists from its first use, whatever order the statics are built in.
std::vector<Expected>& expected()
{
    static std::vector<Expected> list;
    return list;
}

QString describe(QWidget* modal)
{
    QString what = modal->windowTitle();
    if (const auto* box = qobject_cast<QMessageBox*>(modal)) {
        what += QStringLiteral(": ") + box->text();
        if (!box->informativeText().isEmpty())
            what += QLatin1Char(' ') + box->informativeText();
    } else {
        what += QStringLiteral(" (") + QLatin1String(modal->metaObject()->className()) +
            QLatin1Char(')');
    }
    return what;
}

class Watcher : public QObject
{
public:
    explicit Watcher(QObject* parent) : QObject(parent)
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, &Watcher::look);
        timer.start();
    }

private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // The QPointer `failed` keeps one dialog from being reported on every tick while its
        // rejection is still under way.
        if (!modal || !modal->isVisible() || modal == failed)
            return;
        // A copy: a helper's answer may register or forget others.
        const std::vector<Expected> helpers = expected();
        for (const Expected& helper : helpers) {
            if (helper.takes(modal))
                return;
        }
        failed = modal;
        QTest::qFail(qPrintable(QStringLiteral("a dialog nobody expected came up: ") +
                                describe(modal)),
                     __FILE__, __LINE__);
        // Rejecting makes exec() return; a modal widget that is not a QDialog can only be closed.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer timer;
    QPointer<QWidget> failed;
};

void startWatching()
{
    // A program with only a QCoreApplication has no widgets, so it gets no watcher.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        new Watcher(application);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startWatching)

void ModalWatch::expect(const QObject* owner, std::function<bool(QWidget*)> takes)
{
    expected().push_back({owner, std::move(takes)});
}

void ModalWatch::forget(const QObject* owner)
{
    auto& list = expected();
    // Drops every entry of that owner, also when it registered more than once.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [owner](const Expected& e) { return e.owner == owner; }),
               list.end());
}
