#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>

#include <optional>

class QDBusPendingCallWatcher;

namespace ui {

// Keeps the screen from blanking or locking while the object lives: asks the desktop
// through org.freedesktop.ScreenSaver (Inhibit) on the session bus, and lets go
// (UnInhibit) when it goes. Where there is no bus, or no such service on it, nothing
// happens and nothing fails. The request does not hold up the caller.
class ScreenSaverHold : public QObject {
    Q_OBJECT
public:
    explicit ScreenSaverHold(const QString& reason, const QDBusConnection& bus = QDBusConnection::sessionBus());
    // Lets go, once the desktop has answered the request (or not, within the wait).
    ~ScreenSaverHold() override;

    // The desktop has granted the hold.
    bool holding() const { return cookie_.has_value(); }

signals:
    void answered(); // the desktop has answered the request, yes or no

private:
    void takeAnswer();

    QDBusConnection bus_;
    QPointer<QDBusPendingCallWatcher> request_;
    std::optional<uint> cookie_;
};

// What the desktop's screen saver service is called on the bus.
inline constexpr const char* kScreenSaverService = "org.freedesktop.ScreenSaver";
inline constexpr const char* kScreenSaverPath = "/org/freedesktop/ScreenSaver";
inline constexpr const char* kScreenSaverInterface = "org.freedesktop.ScreenSaver";
// How long a call waits for the desktop's answer; a desktop that does not answer by
// then holds nothing up.
inline constexpr int kScreenSaverReplyMs = 2000;

} // namespace ui
