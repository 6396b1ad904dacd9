#pragma once

#include <QApplication>
#include <QTranslator>

#include <memory>

// The application with its default error handler: whatever an event handler throws
// ends that handler and is shown in an error box once the event has been delivered;
// the program then goes on. Qt's own texts speak the user's language.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Whether the window is to open on the whole screen for a child (--full-screen).
    static bool wantsFullScreen(const QStringList& arguments);
    static constexpr const char* kFullScreenOption = "--full-screen";

private:
    std::unique_ptr<QTranslator> qtTexts_;
};
