#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// What the window asks or tells of its own accord (usage reports, a keypad's sales region, what
// a crashed start set aside, a keypad's first calibration, the AI tool server's port, ...)
// comes one thing at a time: each waits until the one on screen has been answered, so that the
// one in front is the one that takes the input and none covers another. None comes up, nor to
// the front, while the user has a pop-up open (a menu, a list of the window): it waits until
// that closes. Each stands centred over the window it is asked over. GUI thread only.
class StartQuestions : public QObject
{
public:
    // Shows its question and returns its window, which counts as asked until it is closed (or
    // hidden by its own choice, not with the main window); a question asked in place, in a loop
    // of its own, returns null once it is over, and so does one that had nothing to ask.
    using Question = std::function<QWidget *()>;

    // Asked over `window`, which owns them.
    explicit StartQuestions(QWidget *window);

    // Asks at once while nothing else is being asked, otherwise after the ones before it.
    void ask(Question question);
    // Whether a question asked now would wait: one is on screen, or hidden with the window and
    // still waiting for its answer, or others wait in line.
    bool holds() const;
    // Nothing more is asked: the program is leaving.
    void stop();
    // The question on screen goes above whatever came to the front meanwhile.
    void bringToFront();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool busy() const;
    bool heldByPopup();
    void popupClosed();
    void next();
    void nextLater();

    QWidget *m_window;
    QList<Question> m_waiting;
    QPointer<QWidget> m_shown;
    QPointer<QWidget> m_popup;
    bool m_frontWanted = false;
    bool m_asking = false;
    bool m_stopped = false;
};
