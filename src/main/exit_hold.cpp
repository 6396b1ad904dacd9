#include "exit_hold.h"

#include "window_texts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>

namespace {

constexpr int kFrameMs = 40;        // the bar moves smoothly at 25 frames a second
constexpr int kBarSteps = 1000;     // the bar's resolution
constexpr int kBarHeightPart = 4;   // the bar is a quarter of the button's height
constexpr int kHintShowMs = 5000;   // long enough to read twice
constexpr int kHintGap = 6;         // between the hint and the button, window pixels

} // namespace

ExitHold::ExitHold(QAbstractButton* button, std::chrono::milliseconds hold, QWidget* window)
    : QObject(button), button_(button), hold_(hold), bar_(new QProgressBar(button))
{
    end_.setSingleShot(true);
    end_.setInterval(hold_);
    connect(&end_, &QTimer::timeout, this, [this] {
        stop();
        button_->setDown(false); // no click follows when the button is let go
        emit held();
    });
    frame_.setInterval(kFrameMs);
    connect(&frame_, &QTimer::timeout, this, &ExitHold::tick);

    bar_->setRange(0, kBarSteps);
    bar_->setTextVisible(false);
    bar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar_->hide();

    hint_ = new QLabel(QString::fromUtf8(window_texts::kHoldToExit), window);
    hint_->setObjectName(QStringLiteral("exitHint"));
    hint_->setFrameShape(QFrame::Box);
    hint_->setMargin(kHintGap);
    hint_->setAutoFillBackground(true);
    hint_->setBackgroundRole(QPalette::ToolTipBase);
    hint_->setForegroundRole(QPalette::ToolTipText);
    hint_->hide();
    hintShowing_.setSingleShot(true);
    hintShowing_.setInterval(kHintShowMs);
    connect(&hintShowing_, &QTimer::timeout, hint_, &QWidget::hide);

    button_->installEventFilter(this);
}

ExitHold::~ExitHold()
{
    delete hint_;
}

void ExitHold::showHint()
{
    // Above the button, its right edge on the button's: the button sits at the
    // window's bottom right.
    hint_->setFont(button_->font());
    hint_->adjustSize();
    const QRect b = button_->geometry();
    hint_->move(b.right() + 1 - hint_->width(), b.top() - kHintGap - hint_->height());
    hint_->raise();
    hint_->show();
    hintShowing_.start();
}

bool ExitHold::hintShown() const
{
    return hint_ && hint_->isVisible();
}

double ExitHold::progress() const
{
    if (!end_.isActive())
        return 0;
    return std::min(1.0, double(since_.elapsed()) / double(hold_.count()));
}

bool ExitHold::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress, release = event->type() == QEvent::MouseButtonRelease;
    if (watched == button_ && (press || release) && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (press)
            start();
        else
            stop();
    }
    return QObject::eventFilter(watched, event);
}

void ExitHold::start()
{
    const int height = std::max(3, button_->height() / kBarHeightPart);
    bar_->setGeometry(0, button_->height() - height, button_->width(), height);
    bar_->setValue(0);
    bar_->show();
    since_.start();
    end_.start();
    frame_.start();
}

void ExitHold::stop()
{
    end_.stop();
    frame_.stop();
    bar_->hide();
}

void ExitHold::tick()
{
    // Let go outside the button, or taken from it: the hold is over.
    if (!button_->isDown()) {
        stop();
        return;
    }
    bar_->setValue(int(progress() * kBarSteps));
}
