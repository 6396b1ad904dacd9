#pragma once

#include <QString>

#include <functional>

class QMessageBox;

// The default error handler's parts: whatever an event handler throws ends that
// handler and is shown in an error box captioned with the application title; the
// program then goes on.
namespace ui {

// The executable's name without its folder, cut before its first full stop, the
// first character as stored and the rest in lower case.
QString applicationTitle();

// A message with a full stop appended when its last character sorts after "."
// (letters and digits do; ".", ")", "!" and a space do not).
QString withFullStop(const QString& message);

// Gives the box's OK button the icon every box shares. The style makes a new icon for
// each box, and the pixmap cache would keep every one of their pictures under a key
// that is never asked for again.
void shareOkIcon(QMessageBox& box);

// The error box: an error icon, one OK button. Shown at once, modally.
void showError(const QString& message);

// The same box, shown once the event being delivered has been handled: a box shown
// inside a paint or a layout would run its own event loop in the middle of it.
void showErrorLater(const QString& message);

// The text of the exception being handled; only inside a catch block.
QString currentExceptionText();

// Runs a handler; any exception it raises is shown in the error box.
void guarded(const std::function<void()>& handler);

} // namespace ui
