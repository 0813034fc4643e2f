#pragma once

#include <QByteArray>
#include <QString>

// The computer's sound server (PulseAudio, or PipeWire speaking its protocol), reached through
// pactl: the default output ("sink") and the default microphone ("source"). Every call answers
// within a bounded time; without a sound server the readers report -1 and the writers false.
// After a server that did not answer in time, calls fail at once for a few seconds rather than
// wait again. Safe from any thread.
namespace KXPulseAudio {

// Volumes are whole percents; the writers keep them within 0 to 100.
int sinkVolume();
bool setSinkVolume(int percent);
bool changeSinkVolume(int deltaPercent);
// 1 muted, 0 not muted, -1 unknown.
int sinkMute();
bool toggleSinkMute();

int sourceVolume();
bool setSourceVolume(int percent);
bool changeSourceVolume(int deltaPercent);
int sourceMute();
bool toggleSourceMute();

// The source that carries what the default output plays, for recording the computer's sound.
QString monitorSourceName();

// How long one request may take.
int timeoutMs();

// Readers of pactl's answers, e.g. "Volume: front-left: 19660 /  30% / -31.37 dB, ..." (the
// channels' average, -1 when there is none) and "Mute: yes" (1, 0 or -1).
int parseVolumePercent(const QByteArray &answer);
int parseMute(const QByteArray &answer);

} // namespace KXPulseAudio
