#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

class QAbstractButton;
class QLabel;
class QProgressBar;
class QWidget;

// Exit on a child's full screen: a click, or the button pressed from the keyboard,
// only shows a grown-up the hint that Exit must be held; held down with the mouse
// for the hold time it sends held(). While it is held, a bar along its foot fills.
class ExitHold : public QObject {
    Q_OBJECT
public:
    ExitHold(QAbstractButton* button, std::chrono::milliseconds hold, QWidget* window);
    ~ExitHold() override;

    // Shows the hint above the button for a while.
    void showHint();
    bool hintShown() const;
    // How much of the hold time has passed, 0 to 1; 0 when the button is not held.
    double progress() const;

signals:
    void held();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void stop();
    void tick();

    QAbstractButton* button_;
    std::chrono::milliseconds hold_;
    QElapsedTimer since_;
    QTimer end_;   // fires once the hold time is over
    QTimer frame_; // repaints the bar
    QProgressBar* bar_; // along the button's foot, shown while it is held
    QPointer<QLabel> hint_;
    QTimer hintShowing_;
};
