#pragma once

#include <functional>

class QObject;
class QWidget;

// Fails the running test at once when a modal dialog comes up that no
// answer helper (DialogAnswer, FileDialogAnswer, ExportDialogAnswer) takes,
// naming its title and text, and turns it down, so that exec() returns and
// the test goes on to its end instead of hanging until CTest kills it.
// Linked into every GUI test program; it watches from the moment the
// QApplication exists.
namespace ModalWatch {

// While `owner` lives (or until forget), a dialog that `takes` accepts is
// expected: its helper answers it.
void expect(const QObject* owner, std::function<bool(QWidget*)> takes);
void forget(const QObject* owner);

} // namespace ModalWatch
