#pragma once

#include "kxtestwait.h"

#include "kxlibrary/kxx11input.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace KXTest {

// A pointer gesture through XTest, played one step at a time: each step waits until the
// application has seen the one before (the motion at its point, the button going down or up),
// so a loaded machine slows the gesture down instead of outrunning it. The steps run from a
// timer of the test's thread, so they go on inside the loop a drag runs of its own until the
// button goes up.
class X11Gesture : public QObject
{
public:
    X11Gesture()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }

    // The pointer to a point of the desktop, or to the middle of a widget as it stands when the
    // step comes.
    X11Gesture &moveTo(const QPoint &global)
    {
        return moveTo([global] { return global; });
    }
    X11Gesture &moveTo(QWidget *widget) { return moveTo(middleOf(widget)); }
    // From where the pointer is to the point in `steps` moves.
    X11Gesture &glideTo(const QPoint &global, int steps = 12)
    {
        return glideTo([global] { return global; }, steps);
    }
    X11Gesture &glideTo(QWidget *widget, int steps = 12) { return glideTo(middleOf(widget), steps); }
    // ... or to a point found when the step comes.
    X11Gesture &moveTo(std::function<QPoint()> where)
    {
        auto target = std::make_shared<QPoint>();
        m_steps.push_back({QStringLiteral("the move to a point"),
                           [this, where, target] {
                               *target = where();
                               sendMotion(*target);
                           },
                           [this, target] { return motionSeen(*target); }});
        return *this;
    }

    X11Gesture &glideTo(std::function<QPoint()> where, int steps)
    {
        auto from = std::make_shared<QPoint>();
        auto to = std::make_shared<QPoint>();
        for (int i = 1; i <= steps; ++i) {
            auto target = std::make_shared<QPoint>();
            m_steps.push_back({QStringLiteral("move %1 of %2 of a glide").arg(i).arg(steps),
                               [this, where, from, to, target, i, steps] {
                                   if (i == 1) {
                                       *from = m_sentAny ? m_sentAt : QCursor::pos();
                                       *to = where();
                                   }
                                   *target = *from + (*to - *from) * i / steps;
                                   sendMotion(*target);
                               },
                               [this, target] { return motionSeen(*target); }});
        }
        return *this;
    }

    X11Gesture &press(int button = 1) { return buttonStep(button, true); }
    X11Gesture &release(int button = 1) { return buttonStep(button, false); }
    // Goes on once the condition holds (what the application made of the steps so far).
    X11Gesture &waitUntil(const QString &what, std::function<bool()> condition)
    {
        m_steps.push_back({what, [] {}, std::move(condition)});
        return *this;
    }
    // Goes on once `receiver` has got an event of one of the types since the gesture began (the
    // key under a drag told of it, say).
    X11Gesture &waitForEvent(QObject *receiver, const QList<QEvent::Type> &types)
    {
        auto watch = std::make_shared<Watch>(Watch{receiver, types, 0});
        m_watches.push_back(watch);
        const QString name = receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QString();
        m_steps.push_back({QStringLiteral("an event of ") + name, [] {}, [watch] { return watch->count > 0; }});
        return *this;
    }
    // Runs something of the test's own between two steps.
    X11Gesture &then(std::function<void()> action)
    {
        m_steps.push_back({QStringLiteral("a step of the test"), std::move(action), [] { return true; }});
        return *this;
    }

    // Plays the steps; returns once they are done (true) or one of them did not come (false,
    // failure() says which).
    bool play()
    {
        start();
        return waitFor([this] { return finished(); }) && m_failure.isEmpty();
    }
    // Starts them and returns at once; the test waits for finished() itself.
    void start()
    {
        qApp->installEventFilter(this);
        for (const auto &watch : m_watches)
            watch->count = 0;
        m_next = 0;
        m_started = false;
        m_timer.start();
    }
    bool finished() const { return !m_timer.isActive(); }
    QString failure() const
    {
        if (!m_failure.isEmpty())
            return m_failure;
        return finished() ? QString() : QStringLiteral("still at: ") + stepName();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        for (const auto &watch : m_watches) {
            if (watch->receiver == watched && watch->types.contains(event->type()))
                ++watch->count;
        }
        // What the application's windows get from the X server, before a running drag takes it.
        if (!watched->isWindowType())
            return false;
        switch (event->type()) {
        case QEvent::MouseMove: m_seenAt = static_cast<QMouseEvent *>(event)->globalPosition().toPoint(); break;
        case QEvent::Enter: m_seenAt = static_cast<QEnterEvent *>(event)->globalPosition().toPoint(); break;
        case QEvent::MouseButtonPress: ++m_pressesSeen; break;
        case QEvent::MouseButtonRelease: ++m_releasesSeen; break;
        default: break;
        }
        return false;
    }

private:
    struct Step
    {
        QString name;
        std::function<void()> start;
        std::function<bool()> done;
    };

    struct Watch
    {
        QPointer<QObject> receiver;
        QList<QEvent::Type> types;
        int count;
    };

    static std::function<QPoint()> middleOf(QWidget *widget)
    {
        const QPointer<QWidget> guarded(widget);
        return [guarded] { return guarded ? guarded->mapToGlobal(guarded->rect().center()) : QCursor::pos(); };
    }

    X11Gesture &buttonStep(int button, bool down)
    {
        auto seenBefore = std::make_shared<int>();
        m_steps.push_back({down ? QStringLiteral("the button going down") : QStringLiteral("the button going up"),
                           [this, button, down, seenBefore] {
                               *seenBefore = down ? m_pressesSeen : m_releasesSeen;
                               KXX11Input::sendButton(button, down);
                           },
                           [this, down, seenBefore] { return (down ? m_pressesSeen : m_releasesSeen) > *seenBefore; }});
        return *this;
    }

    void sendMotion(const QPoint &target)
    {
        // A motion to where the pointer already is makes no event: it goes a pixel aside first.
        if (QCursor::pos() == target && m_seenAt != target)
            KXX11Input::movePointer(target.x() + 1, target.y());
        m_sentAt = target;
        m_sentAny = true;
        KXX11Input::movePointer(target.x(), target.y());
    }

    bool motionSeen(const QPoint &target) const
    {
        // Over no window of the application nothing need reach it.
        if (!QGuiApplication::topLevelAt(target))
            return true;
        return m_seenAt == target;
    }

    QString stepName() const { return m_next < m_steps.size() ? m_steps[m_next].name : QString(); }

    void tick()
    {
        if (m_next >= m_steps.size()) {
            finish(QString());
            return;
        }
        Step &step = m_steps[m_next];
        if (!m_started) {
            // Put first again among the application's filters, ahead of one a drag installed.
            qApp->installEventFilter(this);
            m_started = true;
            m_clock.start();
            step.start();
        }
        if (step.done()) {
            ++m_next;
            m_started = false;
            if (m_next >= m_steps.size())
                finish(QString());
            return;
        }
        if (m_clock.elapsed() > waitLimitMs)
            finish(QStringLiteral("the application did not see ") + step.name);
    }

    void finish(const QString &failure)
    {
        m_failure = failure;
        m_timer.stop();
        qApp->removeEventFilter(this);
    }

    std::vector<Step> m_steps;
    std::vector<std::shared_ptr<Watch>> m_watches;
    size_t m_next = 0;
    bool m_started = false;
    QElapsedTimer m_clock;
    QTimer m_timer;
    QString m_failure;
    QPoint m_sentAt;
    bool m_sentAny = false;
    QPoint m_seenAt{-1, -1};
    int m_pressesSeen = 0;
    int m_releasesSeen = 0;
};

} // namespace KXTest
