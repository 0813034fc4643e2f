#include "kxlibrary/kxmediakeys.h"

#include "kxlibrary/kxx11input.h"
#include "system/kxpulseaudio.h"
#include "system/kxsystemcommand.h"

#include <X11/XF86keysym.h>

namespace KXMediaKeys {

namespace {

using KXKeyTranslation::MediaKey;

constexpr int kPlayerTimeoutMs = 2000;

bool tapKeysym(quint32 keysym)
{
    if (!KXX11Input::sendKeysym(keysym, true))
        return false;
    return KXX11Input::sendKeysym(keysym, false);
}

// playerctl answers non-zero when no player is running (or none can do it).
bool askPlayers(const QStringList &arguments)
{
    return KXSystemCommand::run(QStringLiteral("playerctl"), arguments, kPlayerTimeoutMs).succeeded();
}

} // namespace

bool press(MediaKey key)
{
    bool done = false;
    switch (key) {
    case MediaKey::NotMedia: return false;
    case MediaKey::Mute: done = KXPulseAudio::toggleSinkMute(); break;
    case MediaKey::VolumeUp: done = KXPulseAudio::changeSinkVolume(kVolumeStepPercent); break;
    case MediaKey::VolumeDown: done = KXPulseAudio::changeSinkVolume(-kVolumeStepPercent); break;
    default: done = askPlayers({KXKeyTranslation::playerctlCommand(key)}); break;
    }
    return done || tapKeysym(KXKeyTranslation::mediaKeysym(key));
}

bool seek(int seconds)
{
    if (seconds == 0)
        return false;
    const QString offset = QStringLiteral("%1%2").arg(qAbs(seconds)).arg(seconds > 0 ? '+' : '-');
    if (askPlayers({QStringLiteral("position"), offset}))
        return true;
    return tapKeysym(seconds > 0 ? XF86XK_AudioForward : XF86XK_AudioRewind);
}

} // namespace KXMediaKeys
