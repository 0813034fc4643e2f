/*
 * Wraps one QMediaPlayer with its audio output and a hidden video widget, and turns the engine's
 * state changes into signals that carry the action's id. setSource only records a path; play()
 * checks it, hands it to the engine and starts. From then on resume, pause, stop and the seeking
 * methods act on the engine's own source and do nothing while it has none. The engine answers
 * through signals, and onPlaybackStateChanged is the one slot that passes them on to the owner;
 * the error and status slots write log messages. hasVideoData stands apart and reads a file with
 * FFmpeg.
 */
#include "cell/mediaplayer.h"
#include "cell/mediaplayers.h"
#include "common/languageutilities.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QAudioOutput>
#include <QDebug>
#include <QFile>
#include <QMediaDevices>
#include <QVideoWidget>

MediaPlayer::MediaPlayer(QObject *parent)
    : QObject(parent)
    , player(new QMediaPlayer(this))
{
    // The connections are made before the outputs are set below, so those two changes already
    // reach their slots, which do nothing. Of all the slots connected here, only the error, media
    // status and playback state ones have a body.
    connect(player, &QMediaPlayer::activeTracksChanged, this, &MediaPlayer::onActiveTracksChanged);
    connect(player, &QMediaPlayer::audioOutputChanged, this, &MediaPlayer::onAudioOutputChanged);
    connect(player, &QMediaPlayer::bufferProgressChanged, this, &MediaPlayer::onBufferProgressChanged);
    connect(player, &QMediaPlayer::durationChanged, this, [this](qint64 duration) { onDurationChanged(duration); });
    connect(player, &QMediaPlayer::errorChanged, this, &MediaPlayer::onErrorChanged);
    connect(player, &QMediaPlayer::errorOccurred, this, &MediaPlayer::onErrorOccurred);
    connect(player, &QMediaPlayer::hasAudioChanged, this, &MediaPlayer::onHasAudioChanged);
    connect(player, &QMediaPlayer::hasVideoChanged, this, &MediaPlayer::onHasVideoChanged);
    connect(player, &QMediaPlayer::loopsChanged, this, &MediaPlayer::onLoopsChanged);
    connect(player, &QMediaPlayer::mediaStatusChanged, this, &MediaPlayer::onMediaStatusChanged);
    connect(player, &QMediaPlayer::metaDataChanged, this, &MediaPlayer::onMetaDataChanged);
    connect(player, &QMediaPlayer::playbackRateChanged, this, &MediaPlayer::onPlaybackRateChanged);
    connect(player, &QMediaPlayer::playbackStateChanged, this, &MediaPlayer::onPlaybackStateChanged);
    connect(player, &QMediaPlayer::positionChanged, this, [this](qint64 position) { onPositionChanged(position); });
    connect(player, &QMediaPlayer::seekableChanged, this, &MediaPlayer::onSeekableChanged);
    connect(player, &QMediaPlayer::sourceChanged, this, &MediaPlayer::onSourceChanged);
    connect(player, &QMediaPlayer::tracksChanged, this, &MediaPlayer::onTracksChanged);
    connect(player, &QMediaPlayer::videoOutputChanged, this, &MediaPlayer::onVideoOutputChanged);

    // A video's picture is never shown; the widget only gives the engine somewhere to put it.
    videoWidget = new QVideoWidget;
    // The widget has no parent, so no QObject tree deletes it; the destructor has to.
    videoWidget->hide();
    player->setVideoOutput(videoWidget.data());

    // A QMediaPlayer without an audio output plays silently, so one is attached from the start.
    audioOutput = new QAudioOutput(this);
    player->setAudioOutput(audioOutput);
}

// Leaves the engine, the audio output and the video widget null. That is why the methods that use
// them test for null first and fall back to doing nothing, or to 0 or StoppedState.
MediaPlayer::MediaPlayer(NoEngine, QObject *parent)
    : QObject(parent)
{
}

// The engine is a child object and outlives this body, so it is detached from the video widget
// before the widget is scheduled for deletion. The QPointer is null if the widget was already
// destroyed elsewhere.
MediaPlayer::~MediaPlayer()
{
    if (player)
        player->setVideoOutput(nullptr);
    if (videoWidget)
        videoWidget->deleteLater();
}

void MediaPlayer::setActionID(const QString &id)
{
    actionID = id;
}

QString MediaPlayer::getActionID() const
{
    return actionID;
}

// Does not touch the engine: a sound that is playing goes on, and the new path takes effect at the
// next play(). Until then source() and the engine's source may differ.
void MediaPlayer::setSource(const QString &path)
{
    sourcePath = path;
}

QString MediaPlayer::source() const
{
    return sourcePath;
}

void MediaPlayer::setAudioDevice(const QAudioDevice &device)
{
    // A null device is resolved to the system default at this moment, and the result is stored
    // even without an audio output, so currentAudioDevice() can still report it.
    audioDevice = device.isNull() ? QMediaDevices::defaultAudioOutput() : device;
    if (!audioOutput)
        return;
    if (player && player->playbackState() == QMediaPlayer::PlayingState) {
        // Playback is paused around the switch and then continues from where it was. As the state
        // really changes, listeners may get sigPausePlay followed by sigStartPlaying with no key
        // press behind them.
        player->pause();
        audioOutput->setDevice(audioDevice);
        player->play();
    } else {
        audioOutput->setDevice(audioDevice);
    }
}

QAudioDevice MediaPlayer::currentAudioDevice() const
{
    return audioDevice;
}

void MediaPlayer::setVolume(float volume)
{
    if (audioOutput)
        audioOutput->setVolume(volume);
}

float MediaPlayer::currentVolume() const
{
    return audioOutput ? audioOutput->volume() : 0.0f;
}

void MediaPlayer::setLoops(int loops)
{
    if (player)
        player->setLoops(loops);
}

// Affects signals only: an overlapping player leaves out sigStopPlaying when it ends, but still
// emits sigPlaybackEnded.
void MediaPlayer::setOverlap(bool on)
{
    overlap = on;
}

bool MediaPlayer::isOverlap() const
{
    return overlap;
}

QMediaPlayer::PlaybackState MediaPlayer::currentPlaybackState() const
{
    return player ? player->playbackState() : QMediaPlayer::StoppedState;
}

void MediaPlayer::setPlaybackRate(float rate)
{
    if (player)
        player->setPlaybackRate(rate);
}

// Step of fastForward() and rewind(). With the default of 5000, a sound at 12000 ms jumps to 17000
// or back to 7000.
void MediaPlayer::setInterval(long long milliseconds)
{
    interval = milliseconds;
}

void MediaPlayer::setAudioActionType(int type)
{
    audioActionType = type;
}

int MediaPlayer::getAudioActionType() const
{
    return audioActionType;
}

// Looks at the name alone and never opens the file: "A.MP3" passes, "a.ogg" does not, and a
// damaged ".wav" passes here and fails later in the engine.
bool MediaPlayer::isPlayableSource(const QString &path)
{
    static const char *const suffixes[] = {".mp3", ".wav", ".mp4", ".m4a", ".m4b", ".m4p", ".mov", ".aiff", ".flac"};
    for (const char *suffix : suffixes) {
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Both refusals only write a log message and return. No signal is emitted, so a caller must not
// wait for sigStartPlaying as proof that the request was handled.
void MediaPlayer::play()
{
    if (sourcePath.isEmpty()) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("请设置多媒体文件！"), QStringLiteral("Please set a media file!"));
        return;
    }
    if (!isPlayableSource(sourcePath)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("无法播放当前格式的多媒体文件"), QStringLiteral("The media file's format cannot be played"));
        return;
    }
    if (!player)
        return;
    // The path is taken as a plain local path, not as a URL. The source is set again on every
    // play, unlike resume(), which leaves the engine's source and position alone.
    player->setSource(QUrl::fromLocalFile(sourcePath));
    player->play();
}

void MediaPlayer::play(const QString &path)
{
    if (path.isEmpty()) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("请设置多媒体文件！"), QStringLiteral("Please set a media file!"));
        return;
    }
    sourcePath = path;
    play();
}

void MediaPlayer::replay()
{
    play();
}

// True only after a play() got as far as the engine; a path recorded by setSource does not count.
// It is also false without an engine, which spares the callers a null test.
bool MediaPlayer::engineHasSource() const
{
    return player && !player->source().toString().isEmpty();
}

void MediaPlayer::resume()
{
    if (engineHasSource())
        player->play();
}

void MediaPlayer::pause()
{
    if (engineHasSource())
        player->pause();
}

void MediaPlayer::stop()
{
    if (engineHasSource())
        player->stop();
}

void MediaPlayer::seek(long long seconds)
{
    // The engine counts in milliseconds: 90 seconds become 90000.
    if (engineHasSource())
        player->setPosition(seconds * 1000);
}

void MediaPlayer::fastForward()
{
    if (engineHasSource())
        player->setPosition(player->position() + interval);
}

void MediaPlayer::rewind()
{
    // The result is not bounded here: at 2000 ms with a step of 5000 the engine is handed -3000
    // and has to deal with it.
    if (engineHasSource())
        player->setPosition(player->position() - interval);
}

void MediaPlayer::previous() {}

void MediaPlayer::next() {}

long long MediaPlayer::position() const
{
    return player ? player->position() : 0;
}

// Probed with the FFmpeg libraries, without playing anything and without a nested event loop
// (a drop handler calls this, and nothing else may run in between). A cover picture of a sound
// file is not a video.
bool MediaPlayer::hasVideoData(const QString &path)
{
    const QUrl url(path, QUrl::TolerantMode);
    const QString local = url.isLocalFile() ? url.toLocalFile() : path;
    const QByteArray name = QFile::encodeName(local);
    AVFormatContext *format = nullptr;
    // When opening fails FFmpeg leaves the context null, so this early return has nothing to
    // close.
    if (name.isEmpty() || avformat_open_input(&format, name.constData(), nullptr, nullptr) < 0)
        return false;
    bool video = false;
    // Some formats do not describe their streams in a header, so FFmpeg reads some packets first
    // to learn the stream types. If that fails the answer stays false, but the file must still be
    // closed.
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVStream *stream = format->streams[i];
            // An MP3 with a cover has a sound stream and a picture stream marked as attached; the
            // mark excludes the second, and the answer is false.
            if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO
                && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
                video = true;
        }
    }
    avformat_close_input(&format);
    return video;
}

void MediaPlayer::onActiveTracksChanged() {}
void MediaPlayer::onAudioOutputChanged() {}
void MediaPlayer::onBufferProgressChanged(float) {}
void MediaPlayer::onDurationChanged(long long) {}
void MediaPlayer::onErrorChanged() {}

// Only logs, in the interface language, and ignores the engine's own error text. The owner learns
// of an end of playback through onPlaybackStateChanged, not from here.
void MediaPlayer::onErrorOccurred(QMediaPlayer::Error error, const QString &)
{
    switch (error) {
    case QMediaPlayer::NoError:
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("没有发生错误！"),
                                                                                    QStringLiteral(
                                                                                        "No error occurred!"));
        break;
    case QMediaPlayer::ResourceError:
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("无法解析媒体资源！"), QStringLiteral("The media could not be resolved!"));
        break;
    case QMediaPlayer::FormatError:
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("不（完全）支持媒体资源的格式，可能可以播放，但是会有音频或视频缺失！"),
            QStringLiteral("The media's format is not (fully) supported: it may play, but without sound or picture!"));
        break;
    case QMediaPlayer::NetworkError:
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("发生网络错误！"),
                                                                                    QStringLiteral(
                                                                                        "A network error occurred!"));
        break;
    case QMediaPlayer::AccessDeniedError:
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("没有适当的权限来播放媒体资源！"), QStringLiteral("No permission to play the media!"));
        break;
    }
}

void MediaPlayer::onHasAudioChanged(bool) {}
void MediaPlayer::onHasVideoChanged(bool) {}
void MediaPlayer::onLoopsChanged() {}

// Only logs as well. Reaching the end of the media also puts the engine in the stopped state, and
// it is that change which is reported to the owner.
void MediaPlayer::onMediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    case QMediaPlayer::NoMedia:
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("不是当前的媒体。播放器处停止状态。"),
            QStringLiteral("No current media. The player is stopped."));
        break;
    case QMediaPlayer::LoadingMedia:
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("正在加载当前媒体。播放器可以处于任意状态。"),
            QStringLiteral("Loading the current media. The player may be in any state."));
        break;
    case QMediaPlayer::LoadedMedia:
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("当前媒体已加载。播放器处于停止状态。"),
            QStringLiteral("The current media is loaded. The player is stopped."));
        break;
    case QMediaPlayer::StalledMedia:
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("由于缓冲区不足或其他一些中断，当前媒体的播放已停止。播放器处于播放状态或暂停状态。"),
            QStringLiteral(
                "Playback of the current media stalled (too little buffered, or another interruption). The player is playing or paused."));
        break;
    case QMediaPlayer::BufferingMedia:
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("播放器正在缓冲数据，但有足够的数据缓冲供之后播放。播放器处于播放状态或暂停状态。"),
            QStringLiteral(
                "The player is buffering, with enough data buffered to go on playing. The player is playing or paused."));
        break;
    case QMediaPlayer::BufferedMedia:
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("播放器已完全缓冲当前媒体。播放器处于播放状态或暂停状态。"),
            QStringLiteral("The player has buffered all of the current media. The player is playing or paused."));
        break;
    case QMediaPlayer::EndOfMedia:
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("播放已达当前媒体的结尾。播放器处于停止状态。"),
            QStringLiteral("Playback reached the end of the current media. The player is stopped."));
        break;
    case QMediaPlayer::InvalidMedia:
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("无法播放当前媒体。播放器处于停止状态。"),
            QStringLiteral("The current media cannot be played. The player is stopped."));
        break;
    }
}

void MediaPlayer::onMetaDataChanged() {}
void MediaPlayer::onPlaybackRateChanged(double) {}

void MediaPlayer::onPlaybackStateChanged(QMediaPlayer::PlaybackState state)
{
    switch (state) {
    case QMediaPlayer::PlayingState: emit sigStartPlaying(actionID); break;
    case QMediaPlayer::PausedState: emit sigPausePlay(actionID); break;
    case QMediaPlayer::StoppedState:
        if (!overlap)
            emit sigStopPlaying(actionID);
        // Emitted last because the owner may let the player go in response. The engine's own
        // signal is still being delivered at this point, so a directly connected receiver should
        // use deleteLater() rather than delete.
        emit sigPlaybackEnded(this);
        break;
    }
}

void MediaPlayer::onPositionChanged(long long) {}
void MediaPlayer::onSeekableChanged(bool) {}
void MediaPlayer::onSourceChanged(const QUrl &) {}
void MediaPlayer::onTracksChanged() {}
void MediaPlayer::onVideoOutputChanged() {}

MediaPlayer *EngineMediaPlayers::create()
{
    return new MediaPlayer;
}
