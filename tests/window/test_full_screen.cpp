// The child's full screen: the window fills the screen at the largest scale it allows,
// colours and saves as the normal window does, and only Exit held down ends it.
#include "main/exit_hold.h"
#include "main/layout.h"
#include "support/bytes.h"
#include "ui/screen_saver_hold.h"
#include "ui/window_scale.h"
#include "window_fixture.h"

#include <QApplication>
#include <QDBusConnection>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

using namespace window_testing;
using namespace std::chrono_literals;

namespace {

const QSize kClient(layout::kClientWidth, layout::kClientHeight);
// A hold no test waits out: only a press that is never let go would reach it.
constexpr auto kNeverReached = 1h;

// The main window on the child's full screen.
std::unique_ptr<TfmMain> childScreen(const ProgramFolder& folder, std::chrono::milliseconds hold = kNeverReached)
{
    auto w = std::make_unique<TfmMain>(ProgramFolders::portable(folder.path()));
    w->showFullScreenForChild(hold);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
}

QRgb shownAt(QWidget& w, QPoint p)
{
    return w.grab(QRect(p, QSize(1, 1))).toImage().pixel(0, 0);
}

TEST(FullScreen, TheFactorFillsTheScreenOneWayAndFitsTheOther)
{
    struct Case {
        QSize screen;
        double factor;
    };
    const Case cases[] = {
        {{1920, 1080}, 1080.0 / 806}, // the height decides on a wide screen
        {{1366, 768}, 768.0 / 806},   // smaller than the window: scaled down
        {{2560, 1080}, 1080.0 / 806},
        {{1024, 1280}, 1024.0 / 966}, // upright: the width decides
        {{966, 806}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height());
        EXPECT_NEAR(ui::fillFactor(c.screen, kClient), c.factor, 1e-9);
        const QSize shown = ui::WindowScale(c.factor).size(kClient);
        EXPECT_TRUE(shown.width() == c.screen.width() || shown.height() == c.screen.height());
        EXPECT_LE(shown.width(), c.screen.width());
        EXPECT_LE(shown.height(), c.screen.height());
    }
}

TEST(FullScreen, TheWindowCoversTheScreenWithItsLayoutScaledUpAndCentredOnItsOwnColour)
{
    ProgramFolder folder;
    folder.addPage("a.bmp");
    const auto w = childScreen(folder);
    const QRect screen = w->screen()->geometry(); // 1280 x 1024
    EXPECT_EQ(w->geometry(), screen);
    EXPECT_TRUE(w->isFullScreen());
    const double factor = double(screen.height()) / layout::kClientHeight;
    EXPECT_DOUBLE_EQ(w->scale(), factor);

    // The layout at the factor, as wide on the left as on the right.
    const ui::WindowScale s(factor);
    const QRect laidOut(w->layoutOrigin(), s.size(kClient));
    EXPECT_EQ(laidOut.top(), 0);
    EXPECT_LE(std::abs(laidOut.left() - (screen.width() - 1 - laidOut.right())), 1);
    EXPECT_EQ(w->imgRuvaruzor->geometry(), s.rect(layout::kPageView).translated(laidOut.topLeft()));
    EXPECT_EQ(w->btnExit->geometry(), s.rect(layout::kExit.place).translated(laidOut.topLeft()));
    EXPECT_EQ(w->swatch(20)->pos(), s.point(88, 728) + laidOut.topLeft());
    EXPECT_GT(w->swatch(20)->width(), 70) << "the swatches scaled up with it";

    // Beside the layout, the window's own background.
    w->imgPointer->hide();
    const QRgb background = w->palette().color(QPalette::Window).rgb();
    for (QPoint p : {QPoint(0, 0), QPoint(laidOut.left() / 2, screen.height() / 2),
                     QPoint(screen.width() - 1, screen.height() - 1)})
        EXPECT_EQ(shownAt(*w, p), background) << p.x() << "," << p.y();
}

std::vector<char> fileBytes(const std::filesystem::path& path)
{
    const testing_support::Bytes bytes = testing_support::readFile(path);
    return {bytes.begin(), bytes.end()};
}

// The window pixel, in the page view, whose centre lies in the middle of a page pixel.
QPoint viewPixelOf(const TfmMain& w, QPoint pagePixel)
{
    const QPointF centre = (QPointF(pagePixel + w.imgRuvaruzor->pictureOrigin()) + QPointF(0.5, 0.5)) * w.scale();
    return {int(std::floor(centre.x())), int(std::floor(centre.y()))};
}

TEST(FullScreen, ClicksColourThePagePixelsTheNormalWindowColoursAndTheSavedPageIsTheSame)
{
    ProgramFolder folder;
    folder.addPage("a.bmp", 40, 30); // a cross divides it into four areas
    // Red into one area, green into the one diagonally across, and a click on the
    // cross, which colours nothing.
    const auto colour = [](TfmMain& w, const QString& name) {
        clickAt(w.imgCol2, {30, 30});
        clickAt(w.imgRuvaruzor, viewPixelOf(w, {9, 7}));
        clickAt(w.imgCol7, {30, 30});
        clickAt(w.imgRuvaruzor, viewPixelOf(w, {30, 22}));
        clickAt(w.imgRuvaruzor, viewPixelOf(w, {20, 15}));
        saveWith(w, name); // in Save/, through the dialog above the window
    };
    {
        Program normal(folder);
        colour(*normal.main, QStringLiteral("normal.bmp"));
    }
    {
        const auto w = childScreen(folder);
        ASSERT_GT(w->scale(), 1);
        colour(*w, QStringLiteral("full.bmp"));
    }
    const std::vector<char> normal = fileBytes(folder / "Save/normal.bmp");
    EXPECT_NE(normal, fileBytes(folder / "Images/a.bmp")) << "coloured";
    EXPECT_EQ(fileBytes(folder / "Save/full.bmp"), normal);
}

TEST(FullScreen, NoKeyNorTheWindowsCloseNorAClickOnExitEndsIt)
{
    struct Way {
        const char* name;
        std::function<void(TfmMain&)> send;
        bool hint; // a grown-up is told how to leave
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        return [k, m](TfmMain& w) { QTest::keyClick(w.windowHandle(), k, m); };
    };
    const auto onExit = [](Qt::Key k) {
        return [k](TfmMain& w) {
            w.btnExit->setFocus();
            QTest::keyClick(w.btnExit, k);
        };
    };
    const Way ways[] = {
        {"the window manager's close", [](TfmMain& w) { EXPECT_FALSE(w.close()); }, false},
        {"Alt+F4", key(Qt::Key_F4, Qt::AltModifier), false},
        {"Escape", key(Qt::Key_Escape), false},
        {"Ctrl+Q", key(Qt::Key_Q, Qt::ControlModifier), false},
        {"Ctrl+W", key(Qt::Key_W, Qt::ControlModifier), false},
        {"Return on Exit", onExit(Qt::Key_Return), true},
        {"Space on Exit", onExit(Qt::Key_Space), true},
        {"a click on Exit", [](TfmMain& w) { clickAt(w.btnExit, {20, 20}); }, true},
    };
    ProgramFolder folder;
    folder.addPage("a.bmp");
    const auto w = childScreen(folder);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto* hint = w->findChild<QLabel*>(QStringLiteral("exitHint"));
        ASSERT_TRUE(hint);
        hint->hide();
        way.send(*w);
        QApplication::processEvents();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(hint->isVisible(), way.hint);
        if (way.hint) {
            EXPECT_EQ(hint->text(), QStringLiteral("Чтобы выйти, нажмите «Exit» и держите 2 секунды."));
        }
    }
}

TEST(FullScreen, NoKeyWithAnyModifierEndsIt)
{
    // Every letter, digit and function key, alone and with the modifiers a desktop's
    // shortcuts use; Ctrl+P, which opens the print dialog, is left out.
    // (Return and Space press the focused button; on Exit they are in the table above.)
    std::vector<Qt::Key> keys{Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,
                              Qt::Key_End,    Qt::Key_Left,      Qt::Key_Right};
    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
        keys.push_back(Qt::Key(k));
    for (int k = Qt::Key_0; k <= Qt::Key_9; ++k)
        keys.push_back(Qt::Key(k));
    for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k)
        keys.push_back(Qt::Key(k));
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ControlModifier, Qt::AltModifier,
                                               Qt::ControlModifier | Qt::ShiftModifier, Qt::MetaModifier,
                                               Qt::ControlModifier | Qt::AltModifier};
    ProgramFolder folder;
    folder.addPage("a.bmp");
    const auto w = childScreen(folder);
    int ended = 0;
    QTimer modal; // a key that opens a dialog would hold the test in its event loop
    QObject::connect(&modal, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "a key opened " << dialog->metaObject()->className();
            dialog->reject();
        }
    });
    modal.start(10);
    for (Qt::KeyboardModifiers m : modifiers)
        for (Qt::Key k : keys) {
            if (QKeySequence(m | k) == QKeySequence(QKeySequence::Print))
                continue;
            QTest::keyClick(w->windowHandle(), k, m);
            if (!w->isVisible()) {
                ADD_FAILURE() << QKeySequence(m | k).toString().toStdString() << " ended it";
                ++ended;
                w->show();
            }
        }
    EXPECT_EQ(ended, 0);
}

TEST(FullScreen, ExitHeldDownShowsItIsHeldAndEndsItWhenTheHoldIsOver)
{
    ProgramFolder folder;
    folder.addPage("a.bmp");
    {
        // Pressed, the button shows a bar; let go early, the window stays.
        const auto w = childScreen(folder);
        auto* bar = w->btnExit->findChild<QProgressBar*>();
        ASSERT_TRUE(bar);
        EXPECT_FALSE(bar->isVisible());
        QTest::mousePress(w->btnExit, Qt::LeftButton, {}, {20, 20});
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(w->btnExit->isDown());
        QTest::mouseRelease(w->btnExit, Qt::LeftButton, {}, {20, 20});
        QApplication::processEvents();
        EXPECT_FALSE(bar->isVisible());
        EXPECT_TRUE(w->isVisible());
    }
    {
        // Held until the hold is over: the window closes as Exit closes it.
        const auto w = childScreen(folder, 30ms);
        QSignalSpy held(w->exitHold(), &ExitHold::held);
        QTest::mousePress(w->btnExit, Qt::LeftButton, {}, {20, 20});
        ASSERT_TRUE(held.wait(10000));
        EXPECT_FALSE(w->isVisible());
        QTest::mouseRelease(w->btnExit, Qt::LeftButton, {}, {20, 20});
    }
}

TEST(FullScreen, TheAboutWindowOpensCentredOverItAtItsScale)
{
    ProgramFolder folder;
    folder.addPage("a.bmp");
    const auto w = childScreen(folder);
    QRect shown;
    QTimer close;
    QObject::connect(&close, &QTimer::timeout, [&] {
        if (auto* help = qobject_cast<TfmHelp*>(QApplication::activeModalWidget())) {
            shown = help->geometry();
            help->btnExit->click();
        }
    });
    close.start(10);
    clickAt(w->btnHelp, {20, 20});
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_LE(std::abs(shown.center().x() - w->geometry().center().x()), 1);
    EXPECT_LE(std::abs(shown.center().y() - w->geometry().center().y()), 1);
    EXPECT_GE(shown.width(), ui::WindowScale(w->scale()).size({741, 518}).width() - 1) << "scaled up with it";
    EXPECT_TRUE(w->isVisible());
}

// ---------------------------------------------------------------- the screen saver

// The desktop's screen saver service as far as the hold uses it: it records the calls
// and answers on a thread of its own, as a desktop answers from a process of its own.
class RecordingScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList calls() const
    {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

public slots:
    uint Inhibit(const QString& application, const QString& reason)
    {
        record(QStringLiteral("Inhibit %1 %2").arg(application, reason));
        return kCookie;
    }
    void UnInhibit(uint cookie) { record(QStringLiteral("UnInhibit %1").arg(cookie)); }

public:
    static constexpr uint kCookie = 4711;

private:
    void record(const QString& call)
    {
        const std::lock_guard lock(mutex_);
        calls_ << call;
    }
    mutable std::mutex mutex_;
    QStringList calls_;
};

// A session bus of the test's own.
class PrivateBus {
public:
    PrivateBus()
    {
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                     QStringLiteral("--print-address")});
        if (!daemon_.waitForStarted())
            return;
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead())
            ;
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        daemon_.kill();
        daemon_.waitForFinished();
    }
    QString address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

TEST(ScreenSaver, TheHoldIsAskedForAndLetGoWhereThereIsAServiceAndNothingFailsWhereThereIsNone)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    const QString reason = QStringLiteral("colouring");

    // A desktop with the service.
    {
        QThread desktop;
        desktop.start();
        RecordingScreenSaver saver;
        saver.moveToThread(&desktop);
        QDBusConnection service = QDBusConnection::connectToBus(bus.address(), QStringLiteral("desktop"));
        ASSERT_TRUE(service.registerService(QLatin1String(ui::kScreenSaverService)));
        ASSERT_TRUE(service.registerObject(QLatin1String(ui::kScreenSaverPath), &saver, QDBusConnection::ExportAllSlots));
        {
            ui::ScreenSaverHold hold(reason, QDBusConnection::connectToBus(bus.address(), QStringLiteral("program")));
            QSignalSpy answered(&hold, &ui::ScreenSaverHold::answered);
            ASSERT_TRUE(answered.wait(10000));
            EXPECT_TRUE(hold.holding());
            EXPECT_EQ(saver.calls(), QStringList{QStringLiteral("Inhibit %1 %2").arg(QCoreApplication::applicationName(), reason)});
        }
        EXPECT_EQ(saver.calls().value(1), QStringLiteral("UnInhibit %1").arg(RecordingScreenSaver::kCookie))
            << "let go when the hold goes";
        service.unregisterObject(QLatin1String(ui::kScreenSaverPath));
        service.unregisterService(QLatin1String(ui::kScreenSaverService));
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
        desktop.quit();
        desktop.wait();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("program"));

    // A bus without the service, and no bus at all.
    for (const QString& address : {bus.address(), QStringLiteral("unix:path=/nonexistent/bus")}) {
        SCOPED_TRACE(address.toStdString());
        const QString name = QStringLiteral("without");
        {
            ui::ScreenSaverHold hold(reason, QDBusConnection::connectToBus(address, name));
            QSignalSpy answered(&hold, &ui::ScreenSaverHold::answered);
            if (QDBusConnection(name).isConnected()) {
                EXPECT_TRUE(answered.wait(10000));
            }
            EXPECT_FALSE(hold.holding());
        }
        QDBusConnection::disconnectFromBus(name);
    }
}

} // namespace

#include "test_full_screen.moc"
