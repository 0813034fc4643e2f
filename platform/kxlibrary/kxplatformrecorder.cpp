#include "kxlibrary/kxplatformrecorder.h"

#include <QElapsedTimer>
#include <QMutex>

#include <atomic>

namespace KXPlatformRecorder {

namespace {

struct State
{
    QMutex mutex;
    QStringList calls;
    QList<qint64> times;
    QElapsedTimer clock;
    int loudspeaker = 50;
    int microphone = 50;
    bool microphoneMuted = false;
    QStringList unavailableSystemFunctions;
};

State &state()
{
    static State s;
    return s;
}

std::atomic<bool> recording{false};

} // namespace

void start()
{
    State &s = state();
    QMutexLocker locker(&s.mutex);
    s.calls.clear();
    s.times.clear();
    s.clock.start();
    s.loudspeaker = 50;
    s.microphone = 50;
    s.microphoneMuted = false;
    s.unavailableSystemFunctions.clear();
    recording = true;
}

void stop()
{
    recording = false;
}

bool isRecording()
{
    return recording;
}

QStringList calls()
{
    State &s = state();
    QMutexLocker locker(&s.mutex);
    return s.calls;
}

QList<qint64> callTimes()
{
    State &s = state();
    QMutexLocker locker(&s.mutex);
    return s.times;
}

void clear()
{
    State &s = state();
    QMutexLocker locker(&s.mutex);
    s.calls.clear();
    s.times.clear();
}

void setLoudspeakerVolume(int percent)
{
    State &s = state();
    QMutexLocker locker(&s.mutex);
    s.loudspeaker = percent;
}

void setMicrophoneVolume(int percent)
{
    State &s = state();
    QMutexLocker locker(&s.mutex);
    s.microphone = percent;
}

void setMicrophoneMute(bool muted)
{
    State &s = state();
    QMutexLocker locker(&s.mutex);
    s.microphoneMuted = muted;
}

int loudspeakerVolume()
{
    State &s = state();
    QMutexLocker locker(&s.mutex);
    return s.loudspeaker;
}

int microphoneVolume()
{
    State &s = state();
    QMutexLocker locker(&s.mutex);
    return s.microphone;
}

bool isMicrophoneMute()
{
    State &s = state();
    QMutexLocker locker(&s.mutex);
    return s.microphoneMuted;
}

void setSystemFunctionAvailable(const QString &operation, bool available)
{
    State &s = state();
    QMutexLocker locker(&s.mutex);
    s.unavailableSystemFunctions.removeAll(operation);
    if (!available)
        s.unavailableSystemFunctions.append(operation);
}

bool isSystemFunctionAvailable(const QString &operation)
{
    State &s = state();
    QMutexLocker locker(&s.mutex);
    return !s.unavailableSystemFunctions.contains(operation);
}

void record(const QString &call)
{
    State &s = state();
    QMutexLocker locker(&s.mutex);
    s.calls.append(call);
    s.times.append(s.clock.isValid() ? s.clock.elapsed() : 0);
}

} // namespace KXPlatformRecorder
