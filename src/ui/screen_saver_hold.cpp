#include "screen_saver_hold.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <utility>

namespace ui {

namespace {

QDBusMessage screenSaverCall(const char* method)
{
    return QDBusMessage::createMethodCall(QLatin1String(kScreenSaverService), QLatin1String(kScreenSaverPath),
                                          QLatin1String(kScreenSaverInterface), QLatin1String(method));
}

} // namespace

ScreenSaverHold::ScreenSaverHold(const QString& reason, const QDBusConnection& bus) : bus_(bus)
{
    if (!bus_.isConnected())
        return; // no session bus: no desktop to ask
    QDBusMessage inhibit = screenSaverCall("Inhibit");
    inhibit << QCoreApplication::applicationName() << reason;
    request_ = new QDBusPendingCallWatcher(bus_.asyncCall(inhibit, kScreenSaverReplyMs), this);
    connect(request_, &QDBusPendingCallWatcher::finished, this, &ScreenSaverHold::takeAnswer);
}

ScreenSaverHold::~ScreenSaverHold()
{
    if (request_) { // not answered yet: the cookie may still come
        request_->waitForFinished();
        takeAnswer();
    }
    if (!cookie_)
        return;
    QDBusMessage uninhibit = screenSaverCall("UnInhibit");
    uninhibit << *cookie_;
    bus_.call(uninhibit, QDBus::Block, kScreenSaverReplyMs); // sent and answered before the program ends
}

void ScreenSaverHold::takeAnswer()
{
    if (!request_)
        return;
    const QDBusPendingReply<uint> reply = *request_;
    if (reply.isValid())
        cookie_ = reply.value();
    std::exchange(request_, nullptr)->deleteLater(); // may be in its own signal
    emit answered();
}

} // namespace ui
