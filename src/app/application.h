#pragma once

#include <QApplication>
#include <QString>

#include <functional>

// The application with its default error handler: whatever an event handler throws
// ends that handler and is shown in an error box captioned with the application
// title; the program then goes on.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The executable's name without its folder, cut before its first full stop, the
    // first character as stored and the rest in lower case.
    static QString title();

    // The error box of the default error handler: an error icon, one OK button.
    static void showError(const QString& message);

    // Runs a handler; an exception it raises is shown by the default error handler.
    static void guarded(const std::function<void()>& handler);
};

// A message with a full stop appended when its last character sorts after "."
// (letters and digits do; ".", ")", "!" and a space do not).
QString withFullStop(const QString& message);
