// A desktop's screen saver service for the end-to-end tests: takes the name
// org.freedesktop.ScreenSaver on the session bus, answers Inhibit with a cookie of
// its own and UnInhibit, and prints each call on a line of its own as it comes
// ("ready" once it has the name). Runs until it is ended.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>

#include <cstdio>

namespace {

class ScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public slots:
    uint Inhibit(const QString& application, const QString& reason)
    {
        print(QStringLiteral("Inhibit %1 %2 -> %3").arg(application, reason).arg(kCookie));
        return kCookie;
    }
    void UnInhibit(uint cookie) { print(QStringLiteral("UnInhibit %1").arg(cookie)); }

public:
    static void print(const QString& line)
    {
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    }
    static constexpr uint kCookie = 31337;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ScreenSaver saver;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"))) {
        std::fprintf(stderr, "cannot take org.freedesktop.ScreenSaver on the session bus\n");
        return 1;
    }
    ScreenSaver::print(QStringLiteral("ready"));
    return app.exec();
}

#include "screen_saver.moc"
