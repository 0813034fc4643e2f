#pragma once

#include <QObject>

class QSocketNotifier;

// The signals that end a program from outside in an orderly way (SIGTERM at a desktop logout or
// from a service manager, SIGHUP when the session or terminal goes, SIGINT from Ctrl+C) arrive
// as a Qt signal on the main thread, so that the program quits the way it quits from its own
// menu instead of dying with its work half done. Installed once per process, on first use.
class KXQuitSignals : public QObject
{
    Q_OBJECT
public:
    static KXQuitSignals *instance();

    // The first signal that arrived, 0 while none did. A receiver that connects late asks this.
    int received() const { return m_received; }
    // The user called the quit off: the next signal quits again the orderly way, as the first.
    void quitCalledOff() { m_received = 0; }

signals:
    void quitRequested(int signalNumber);

private:
    KXQuitSignals();
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
    int m_received = 0;
};
