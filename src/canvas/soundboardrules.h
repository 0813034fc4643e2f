#pragma once

#include "common/actionkindnames.h"

#include <QAudioDevice>
#include <QString>

// The rules of soundboard playback that need no player: which actions may play, the play mode
// after the edition's shift, and how a run chooses its player.
namespace SoundboardRules {

inline constexpr QLatin1String playAudioAction = ActionKinds::kPlayAudio;

enum PlayMode { PlayOrStop = 0, PlayOrOverlap = 1, PlayOrReplay = 2, LoopOrStop = 3 };

// The soundboard action itself, or one of the container kinds whose items may be soundboard actions.
bool isSoundboardHost(const QString &actionUUID);

// The play mode a stored mode means in an edition: the edition "taryor" offers no overlap mode,
// so there every stored mode above 0 is one higher.
int effectivePlayMode(int storedMode, const QString &editionId);

// What a run does with the current player.
enum class PlayerChoice {
    Keep,    // the player that never played, or the same action in another mode
    Replace, // another action: the current player stops and goes
    Overlap, // the same action in overlap mode: the current player keeps sounding on its own
};
PlayerChoice choosePlayer(const QString &currentActionID, const QString &newActionID, int mode);

} // namespace SoundboardRules

// The position of the first system audio output whose description is `name` (case-sensitive),
// or -1.
int findAudioOutputDeviceIndexByName(const QString &name);
// The position of the first system audio output equal to `device`, or -1.
int findAudioOutputDeviceIndexByInfo(const QAudioDevice &device);
