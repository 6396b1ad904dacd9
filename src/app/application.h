#pragma once

#include <QApplication>

// The application with its default error handler: whatever an event handler throws
// ends that handler and is shown in an error box once the event has been delivered;
// the program then goes on.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
