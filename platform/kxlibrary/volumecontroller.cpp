/*
 * Reads and changes the speaker and microphone levels through KXPulseAudio. While
 * KXPlatformRecorder is recording, no call gets that far: levels and the microphone's mute state
 * are kept by the recorder instead, and the writers also record their own name and arguments. The
 * object holds no state of its own, so two instances act on the same levels.
 */
#include "kxlibrary/volumecontroller.h"

#include "kxlibrary/kxplatformrecorder.h"
#include "system/kxpulseaudio.h"

namespace {

void recordCall(const QString &call)
{
    KXPlatformRecorder::record(QStringLiteral("VolumeController::") + call);
}

} // namespace

VolumeController::VolumeController(QObject *parent)
    : QObject(parent)
{
}

int VolumeController::getLoudspeakerVolume()
{
    if (KXPlatformRecorder::isRecording())
        return KXPlatformRecorder::loudspeakerVolume();
    return KXPulseAudio::sinkVolume();
}

void VolumeController::setLoudspeakerVolume(int percent)
{
    if (KXPlatformRecorder::isRecording()) {
        recordCall(QStringLiteral("setLoudspeakerVolume(%1)").arg(percent));
        // The call is recorded with the percent as asked, but the level is stored within 0 to 100:
        // 130 is recorded as 130 and stored as 100.
        KXPlatformRecorder::setLoudspeakerVolume(qBound(0, percent, 100));
        return;
    }
    KXPulseAudio::setSinkVolume(percent);
}

bool VolumeController::isLoudspeakerMute()
{
    if (KXPlatformRecorder::isRecording())
        return false;
    // Only 1 counts as muted, so an answer such as -1 for an unknown state reads as not muted.
    return KXPulseAudio::sinkMute() == 1;
}

int VolumeController::getMicrophoneVolume()
{
    if (KXPlatformRecorder::isRecording())
        return KXPlatformRecorder::microphoneVolume();
    return KXPulseAudio::sourceVolume();
}

bool VolumeController::isMicrophoneMute()
{
    if (KXPlatformRecorder::isRecording())
        return KXPlatformRecorder::isMicrophoneMute();
    return KXPulseAudio::sourceMute() == 1;
}

void VolumeController::toggleMicrophoneMute()
{
    if (KXPlatformRecorder::isRecording()) {
        recordCall(QStringLiteral("toggleMicrophoneMute()"));
        KXPlatformRecorder::setMicrophoneMute(!KXPlatformRecorder::isMicrophoneMute());
        return;
    }
    KXPulseAudio::toggleSourceMute();
}

void VolumeController::increaseMicrophoneVolume(int step)
{
    if (KXPlatformRecorder::isRecording()) {
        recordCall(QStringLiteral("increaseMicrophoneVolume(%1)").arg(step));
        const int current = KXPlatformRecorder::microphoneVolume();
        // A negative level means there is none to change, so the step is recorded but not applied.
        // Otherwise 95 with a step of 10 is stored as 100.
        if (current >= 0)
            KXPlatformRecorder::setMicrophoneVolume(qBound(0, current + step, 100));
        return;
    }
    KXPulseAudio::changeSourceVolume(step);
}

void VolumeController::decreaseMicrophoneVolume(int step)
{
    if (KXPlatformRecorder::isRecording()) {
        recordCall(QStringLiteral("decreaseMicrophoneVolume(%1)").arg(step));
        const int current = KXPlatformRecorder::microphoneVolume();
        if (current >= 0)
            KXPlatformRecorder::setMicrophoneVolume(qBound(0, current - step, 100));
        return;
    }
    KXPulseAudio::changeSourceVolume(-step);
}
