#pragma once

#include <QObject>

// The computer's speaker and microphone levels in whole percents, through the sound server.
// Made per use by the callers. Without a sound server the readers answer -1 (false for the mute
// state) and the writers change nothing; no call waits longer than a couple of seconds.
class VolumeController : public QObject
{
    Q_OBJECT

public:
    explicit VolumeController(QObject *parent = nullptr);

    int getLoudspeakerVolume();
    void setLoudspeakerVolume(int percent);
    bool isLoudspeakerMute();

    int getMicrophoneVolume();
    bool isMicrophoneMute();
    void toggleMicrophoneMute();
    void increaseMicrophoneVolume(int step);
    void decreaseMicrophoneVolume(int step);
};
