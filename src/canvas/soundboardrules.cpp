/*
 * Decides whether an action may play sound, which mode applies and what becomes of the current
 * player, and finds the position of an audio output by description or by device.
 */
#include "canvas/soundboardrules.h"

#include "common/actionkinds.h"

#include <QMediaDevices>
#include <QStringList>

namespace SoundboardRules {

bool isSoundboardHost(const QString &actionUUID)
{
    // The sound key itself, or any kind whose steps may be one.
    return actionUUID == QLatin1String(playAudioAction) || ActionKinds::holdsOtherActions(actionUUID);
}

int effectivePlayMode(int storedMode, const QString &editionId)
{
    // In this edition a stored 1 means PlayOrReplay and a stored 2 LoopOrStop; 0 stays PlayOrStop.
    if (editionId == QLatin1String("taryor") && storedMode > 0)
        return storedMode + 1;
    return storedMode;
}

PlayerChoice choosePlayer(const QString &currentActionID, const QString &newActionID, int mode)
{
    // A different action replaces the player whatever the mode; an empty current ID never does.
    if (!currentActionID.isEmpty() && currentActionID != newActionID)
        return PlayerChoice::Replace;
    if (currentActionID == newActionID && mode == PlayOrOverlap)
        return PlayerChoice::Overlap;
    return PlayerChoice::Keep;
}

} // namespace SoundboardRules

int findAudioOutputDeviceIndexByName(const QString &name)
{
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    for (int i = 0; i < outputs.size(); ++i) {
        if (outputs.at(i).description() == name)
            return i;
    }
    return -1;
}

int findAudioOutputDeviceIndexByInfo(const QAudioDevice &device)
{
    // The outputs are listed anew on each call, so an index fits only the list of that moment.
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    for (int i = 0; i < outputs.size(); ++i) {
        if (outputs.at(i) == device)
            return i;
    }
    return -1;
}
