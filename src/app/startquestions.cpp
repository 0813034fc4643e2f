#include "app/startquestions.h"

#include "common/windowplacement.h"
#include "common/windowpopups.h"
#include "system/kxapplicationvisibility.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

StartQuestions::StartQuestions(QWidget *window)
    : QObject(window)
    , m_window(window)
{
}

void StartQuestions::ask(Question question)
{
    if (m_stopped || !question)
        return;
    m_waiting.append(std::move(question));
    next();
}

bool StartQuestions::holds() const
{
    return busy() || !m_waiting.isEmpty();
}

void StartQuestions::stop()
{
    m_stopped = true;
    m_waiting.clear();
}

void StartQuestions::bringToFront()
{
    QWidget *question = m_shown && m_shown->isVisible() ? m_shown.data() : nullptr;
    // A question asked in a loop of its own is the modal window of that loop.
    if (!question && m_asking)
        question = QApplication::activeModalWidget();
    if (!question)
        return;
    // Raised over an open pop-up, the question would take the keyboard and close it.
    if (heldByPopup()) {
        m_frontWanted = true;
        return;
    }
    question->raise();
    question->activateWindow();
}

bool StartQuestions::busy() const
{
    // A window hidden along with the main window, or with the whole application, is still
    // waiting for its answer.
    return m_asking || (m_shown && (!m_shown->isHidden() || KXApplicationVisibility::isHidden()));
}

bool StartQuestions::heldByPopup()
{
    QWidget *popup = WindowPopups::open();
    if (popup != m_popup) {
        if (m_popup)
            m_popup->removeEventFilter(this);
        m_popup = popup;
        // Going on once it closes, or goes without closing.
        if (popup) {
            popup->installEventFilter(this);
            connect(popup, &QObject::destroyed, this, &StartQuestions::popupClosed, Qt::UniqueConnection);
        }
    }
    return popup != nullptr;
}

void StartQuestions::next()
{
    while (!m_stopped && !busy() && !m_waiting.isEmpty() && !heldByPopup()) {
        const Question question = m_waiting.takeFirst();
        m_asking = true;
        QWidget *shown = question();
        m_asking = false;
        if (m_shown)
            m_shown->removeEventFilter(this);
        m_shown = shown;
        if (shown && !shown->isHidden()) {
            // Whatever it is and whoever made it, it stands centred over the window where the
            // window stands now and wherever it goes while the question waits.
            if (shown->isWindow() && shown != m_window)
                WindowPlacement::keepCentredOn(shown, m_window);
            shown->installEventFilter(this);
            connect(shown, &QObject::destroyed, this, &StartQuestions::nextLater);
        }
    }
}

void StartQuestions::popupClosed()
{
    m_popup = nullptr;
    // Once the pop-up's own work is done: a menu's choice may open the next one.
    QTimer::singleShot(0, this, [this] {
        if (std::exchange(m_frontWanted, false))
            bringToFront();
        next();
    });
}

void StartQuestions::nextLater()
{
    QTimer::singleShot(0, this, &StartQuestions::next);
}

bool StartQuestions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_popup && event->type() == QEvent::Hide) {
        m_popup->removeEventFilter(this);
        popupClosed();
        return QObject::eventFilter(watched, event);
    }
    // The next question once the answer's own work is done.
    if (watched == m_shown && event->type() == QEvent::Hide)
        nextLater();
    return QObject::eventFilter(watched, event);
}
