#include "system/kxquitsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

int pipeEnds[2] = {-1, -1};

// Only what is safe inside a signal handler: one write of the signal's number.
void onSignal(int number)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

} // namespace

KXQuitSignals *KXQuitSignals::instance()
{
    static KXQuitSignals *const one = new KXQuitSignals;
    return one;
}

KXQuitSignals::KXQuitSignals()
    : QObject(QCoreApplication::instance())
{
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(qintptr(pipeEnds[0]), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &KXQuitSignals::onReadable);
    struct sigaction action
    {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
}

void KXQuitSignals::onReadable()
{
    unsigned char bytes[16];
    ssize_t count = 0;
    while ((count = ::read(pipeEnds[0], bytes, sizeof(bytes))) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            const int number = bytes[i];
            // A second signal while the quit is under way ends the program at once, as users
            // expect of a second Ctrl+C.
            if (m_received != 0) {
                ::signal(number, SIG_DFL);
                ::raise(number);
                continue;
            }
            m_received = number;
            emit quitRequested(number);
        }
    }
}
