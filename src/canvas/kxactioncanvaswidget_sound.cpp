#include "canvas/kxactioncanvaswidget.h"

#include "canvas/soundboardrules.h"
#include "cell/kxactioncanvaslabel.h"
#include "cell/mediaplayer.h"
#include "cell/mediaplayers.h"
#include "common/kxservices.h"
#include "edition/kxcoreconfiguration.h"

#include <QDebug>
#include <QMediaDevices>

#include <utility>

// Soundboard playback for all devices: one current player, and the players of overlapping runs
// of the same action while their sounds still play.

namespace {

void logLine(int line)
{
    qInfo().noquote() << QStringLiteral("0606%1").arg(line);
}

// What one run plays.
struct Playback
{
    QString actionID;
    QString path;
    int volume = 50;
    QString outputName;
    int mode = 0;
};

} // namespace

MediaPlayer *KXActionCanvasWidget::createSoundboardPlayer()
{
    MediaPlayer *player = KXServices::get<MediaPlayers>().create();
    connect(player, &MediaPlayer::sigStartPlaying, this, &KXActionCanvasWidget::startPlaying);
    connect(player, &MediaPlayer::sigStopPlaying, this, &KXActionCanvasWidget::stopPlaying);
    // Players have no parent; they go with the canvas unless released before.
    connect(this, &QObject::destroyed, player, [player] { delete player; });
    return player;
}

MediaPlayer *KXActionCanvasWidget::soundboardPlayer()
{
    if (!currentPlayer)
        currentPlayer = createSoundboardPlayer();
    return currentPlayer;
}

void KXActionCanvasWidget::onOverlapPlayerEnded(MediaPlayer *player)
{
    if (!overlapPlayers.removeOne(player))
        return;
    disconnect(player, nullptr, this, nullptr);
    player->deleteLater();
}

void KXActionCanvasWidget::startAudioPlay(KXActionCanvasLabel *actionCanvasLabel, int index)
{
    if (!actionCanvasLabel) {
        logLine(__LINE__);
        return;
    }
    const QString ownUUID = actionCanvasLabel->record().getThisActionUUID();
    if (!SoundboardRules::isSoundboardHost(ownUUID)) {
        logLine(__LINE__);
        return;
    }

    Playback playback;
    if (ownUUID == QLatin1String(SoundboardRules::playAudioAction)) {
        playback.actionID = actionCanvasLabel->record().getActionID();
        playback.path = actionCanvasLabel->record().getSoundboardActionFileUrl();
        playback.volume = actionCanvasLabel->record().getSoundboardActionVolume();
        playback.outputName = actionCanvasLabel->record().getSoundboardActionOutputType();
        playback.mode = actionCanvasLabel->record().getSoundboardActionType();
    } else {
        const QJsonArray items = actionCanvasLabel->record().getActionData().Actions;
        if (index >= 0 && index < items.size()) {
            const QJsonObject item = items.at(index).toObject();
            if (item.value(QLatin1String("UUID")).toString() == QLatin1String(SoundboardRules::playAudioAction)) {
                const QJsonObject settings = item.value(QLatin1String("Settings")).toObject();
                playback.actionID = item.value(QLatin1String("ActionID")).toString();
                playback.path = settings.value(QLatin1String("path")).toString();
                playback.volume = settings.value(QLatin1String("volume")).toInt(50);
                playback.outputName = settings.value(QLatin1String("outputType")).toString();
                playback.mode = settings.value(QLatin1String("actionType")).toInt(0);
            }
        }
    }
    const int mode = SoundboardRules::effectivePlayMode(playback.mode, KXCoreConfiguration::getSoftwareUUID());
    const float volume = float(playback.volume / 100.0);
    QAudioDevice output;
    const int outputIndex = findAudioOutputDeviceIndexByName(playback.outputName);
    // The list is read again: an output that left in between must not be read past the end.
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    if (outputIndex >= 0 && outputIndex < outputs.size())
        output = outputs.at(outputIndex);

    if (playback.actionID.isEmpty() || playback.path.isEmpty())
        return;
    logLine(__LINE__);

    MediaPlayer *player = soundboardPlayer();
    switch (SoundboardRules::choosePlayer(player->getActionID(), playback.actionID, mode)) {
    case SoundboardRules::PlayerChoice::Replace:
        player->stop();
        player->deleteLater();
        currentPlayer = createSoundboardPlayer();
        break;
    case SoundboardRules::PlayerChoice::Overlap:
        disconnect(player, &MediaPlayer::sigStartPlaying, this, &KXActionCanvasWidget::startPlaying);
        disconnect(player, &MediaPlayer::sigStopPlaying, this, &KXActionCanvasWidget::stopPlaying);
        player->setOverlap(true);
        if (player->currentPlaybackState() == QMediaPlayer::PlayingState) {
            // It keeps sounding on its own and leaves the list when it ends.
            overlapPlayers.append(player);
            connect(player, &MediaPlayer::sigPlaybackEnded, this, &KXActionCanvasWidget::onOverlapPlayerEnded);
        } else {
            player->deleteLater();
        }
        currentPlayer = createSoundboardPlayer();
        break;
    case SoundboardRules::PlayerChoice::Keep: break;
    }

    player = currentPlayer;
    player->setActionID(playback.actionID);
    player->setLoops(1);
    player->setSource(playback.path);
    player->setVolume(volume);
    player->setAudioDevice(output);
    player->setAudioActionType(mode);

    switch (mode) {
    case SoundboardRules::PlayOrStop:
        if (player->currentPlaybackState() == QMediaPlayer::PlayingState)
            player->stop();
        else
            player->play();
        break;
    case SoundboardRules::PlayOrOverlap: player->play(); break;
    case SoundboardRules::PlayOrReplay: player->replay(); break;
    case SoundboardRules::LoopOrStop:
        player->setLoops(-1);
        if (player->currentPlaybackState() == QMediaPlayer::PlayingState)
            player->stop();
        else
            player->play();
        break;
    default: break;
    }
    logLine(__LINE__);
}

void KXActionCanvasWidget::adjustAudioPlayVolume(KXActionCanvasLabel *actionCanvasLabel, QString actionID,
                                                 double volume)
{
    if (!actionCanvasLabel || !currentPlayer)
        return;
    if (currentPlayer->getActionID() == actionID)
        currentPlayer->setVolume(float(volume));
}

void KXActionCanvasWidget::stopAudioPlay(QString actionID)
{
    // Without a player nothing has sounded yet; there is nothing to stop.
    const QString currentID = currentPlayer ? currentPlayer->getActionID() : QString();
    if (!actionID.isEmpty() && actionID != currentID)
        return;
    if (currentPlayer)
        currentPlayer->stop();

    // Taken off the list first: a stopping player would otherwise leave it while it is walked.
    const QList<MediaPlayer *> overlapping = std::exchange(overlapPlayers, {});
    for (MediaPlayer *overlap : overlapping) {
        disconnect(overlap, nullptr, this, nullptr);
        overlap->stop();
        overlap->deleteLater();
    }
}

void KXActionCanvasWidget::updateSomeActionStatus(KXActionCanvasLabel *actionCanvasLabel)
{
    if (!actionCanvasLabel
        || actionCanvasLabel->record().getThisActionUUID() != QLatin1String(SoundboardRules::playAudioAction)
        || actionCanvasLabel->record().getState() != 1)
        return;
    const MediaPlayer *player = currentPlayer;
    const bool playing = player && player->currentPlaybackState() == QMediaPlayer::PlayingState
                         && (player->getActionID().isEmpty()
                             || player->getActionID() == actionCanvasLabel->record().getActionID());
    actionCanvasLabel->record().setState(playing ? 1 : 0);
    actionCanvasLabel->redrawThisPixmap();
}
