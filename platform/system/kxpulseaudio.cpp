#include "system/kxpulseaudio.h"

#include "system/kxsystemcommand.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace KXPulseAudio {

namespace {

const QString kSink = QStringLiteral("@DEFAULT_SINK@");
const QString kSource = QStringLiteral("@DEFAULT_SOURCE@");
constexpr int kRequestTimeoutMs = 2000;
constexpr int kQuietAfterHangMs = 10000;

QMutex &quietMutex()
{
    static QMutex mutex;
    return mutex;
}

QDeadlineTimer &quietUntil()
{
    static QDeadlineTimer deadline(0);
    return deadline;
}

// One pactl request; a server that hangs is remembered so the next callers do not wait too.
KXSystemCommand::Result pactl(const QStringList &arguments)
{
    {
        QMutexLocker locker(&quietMutex());
        if (!quietUntil().hasExpired())
            return {};
    }
    KXSystemCommand::Result result = KXSystemCommand::run(QStringLiteral("pactl"), arguments, kRequestTimeoutMs);
    if (!result.finished && !KXSystemCommand::find(QStringLiteral("pactl")).isEmpty()) {
        QMutexLocker locker(&quietMutex());
        quietUntil() = QDeadlineTimer(kQuietAfterHangMs);
        qWarning("The sound server did not answer in time; volume control pauses for a while");
    }
    return result;
}

int readVolume(const QString &kind, const QString &device)
{
    const auto result = pactl({QStringLiteral("get-%1-volume").arg(kind), device});
    return result.succeeded() ? parseVolumePercent(result.output) : -1;
}

bool writeVolume(const QString &kind, const QString &device, int percent)
{
    const int clamped = qBound(0, percent, 100);
    return pactl({QStringLiteral("set-%1-volume").arg(kind), device, QStringLiteral("%1%").arg(clamped)}).succeeded();
}

// A relative step through read and write, so the result stays within 0 to 100 (pactl's own
// relative form would go past 100).
bool stepVolume(const QString &kind, const QString &device, int delta)
{
    const int current = readVolume(kind, device);
    if (current < 0)
        return false;
    return writeVolume(kind, device, current + delta);
}

int readMute(const QString &kind, const QString &device)
{
    const auto result = pactl({QStringLiteral("get-%1-mute").arg(kind), device});
    return result.succeeded() ? parseMute(result.output) : -1;
}

bool toggleMute(const QString &kind, const QString &device)
{
    return pactl({QStringLiteral("set-%1-mute").arg(kind), device, QStringLiteral("toggle")}).succeeded();
}

} // namespace

int sinkVolume()
{
    return readVolume(QStringLiteral("sink"), kSink);
}
bool setSinkVolume(int percent)
{
    return writeVolume(QStringLiteral("sink"), kSink, percent);
}
bool changeSinkVolume(int deltaPercent)
{
    return stepVolume(QStringLiteral("sink"), kSink, deltaPercent);
}
int sinkMute()
{
    return readMute(QStringLiteral("sink"), kSink);
}
bool toggleSinkMute()
{
    return toggleMute(QStringLiteral("sink"), kSink);
}

int sourceVolume()
{
    return readVolume(QStringLiteral("source"), kSource);
}
bool setSourceVolume(int percent)
{
    return writeVolume(QStringLiteral("source"), kSource, percent);
}
bool changeSourceVolume(int deltaPercent)
{
    return stepVolume(QStringLiteral("source"), kSource, deltaPercent);
}
int sourceMute()
{
    return readMute(QStringLiteral("source"), kSource);
}
bool toggleSourceMute()
{
    return toggleMute(QStringLiteral("source"), kSource);
}

QString monitorSourceName()
{
    return QStringLiteral("@DEFAULT_MONITOR@");
}

int timeoutMs()
{
    return kRequestTimeoutMs;
}

int parseVolumePercent(const QByteArray &answer)
{
    // Only the first line holds the channels; the balance line follows.
    const QString firstLine = QString::fromUtf8(answer).section(QLatin1Char('\n'), 0, 0);
    if (!firstLine.startsWith(QLatin1String("Volume:")))
        return -1;
    static const QRegularExpression percent(QStringLiteral("(\\d+)%"));
    int sum = 0;
    int channels = 0;
    for (auto it = percent.globalMatch(firstLine); it.hasNext();) {
        sum += it.next().captured(1).toInt();
        ++channels;
    }
    return channels == 0 ? -1 : int(std::lround(double(sum) / channels));
}

int parseMute(const QByteArray &answer)
{
    const QByteArray line = answer.trimmed();
    if (line == "Mute: yes")
        return 1;
    if (line == "Mute: no")
        return 0;
    return -1;
}

} // namespace KXPulseAudio
