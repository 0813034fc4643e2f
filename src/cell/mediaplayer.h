#pragma once

#include <QAudioDevice>
#include <QMediaPlayer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QAudioOutput;
class QVideoWidget;

// Plays the sound (or the sound track of a video) of one soundboard action and reports the start,
// pause and end of playback with that action's id. The canvas owns the players and decides how a
// key press acts on them.
//
// The operations the canvas drives are virtual so that a stand-in without a media engine can take
// the player's place where no audio device exists (tests).
class MediaPlayer : public QObject
{
    Q_OBJECT
public:
    explicit MediaPlayer(QObject *parent = nullptr);
    ~MediaPlayer() override;

    void setActionID(const QString &actionID);
    QString getActionID() const;
    void setSource(const QString &source);
    QString source() const;
    virtual void setAudioDevice(const QAudioDevice &device);
    QAudioDevice currentAudioDevice() const;
    virtual void setVolume(float volume);
    virtual float currentVolume() const;
    virtual void setLoops(int loops);
    void setOverlap(bool overlap);
    bool isOverlap() const;
    virtual QMediaPlayer::PlaybackState currentPlaybackState() const;
    void setPlaybackRate(float rate);
    void setInterval(long long milliseconds);
    void setAudioActionType(int type);
    int getAudioActionType() const;

    virtual void play();
    void play(const QString &source);
    virtual void replay();
    void resume();
    void pause();
    virtual void stop();
    void seek(long long seconds);
    void fastForward();
    void rewind();
    void previous();
    void next();

    // Whether the file has a video stream (a cover picture is none); false for a file that
    // cannot be read as media.
    static bool hasVideoData(const QString &path);

    // Whether a file name ends in one of the playable kinds (".mp3", ".wav", ".mp4", ".m4a", ".m4b",
    // ".m4p", ".mov", ".aiff", ".flac"), ignoring case.
    static bool isPlayableSource(const QString &source);

    // The engine's position in milliseconds (0 without an engine).
    long long position() const;

signals:
    void sigStartPlaying(const QString &actionID);
    void sigPausePlay(const QString &actionID);
    void sigStopPlaying(const QString &actionID);
    // Every end of playback, also of an overlapping player (which reports no sigStopPlaying), so
    // that its owner can let it go.
    void sigPlaybackEnded(MediaPlayer *player);

public slots:
    void onActiveTracksChanged();
    void onAudioOutputChanged();
    void onBufferProgressChanged(float filled);
    void onDurationChanged(long long duration);
    void onErrorChanged();
    void onErrorOccurred(QMediaPlayer::Error error, const QString &errorString);
    void onHasAudioChanged(bool available);
    void onHasVideoChanged(bool available);
    void onLoopsChanged();
    void onMediaStatusChanged(QMediaPlayer::MediaStatus status);
    void onMetaDataChanged();
    void onPlaybackRateChanged(double rate);
    void onPlaybackStateChanged(QMediaPlayer::PlaybackState state);
    void onPositionChanged(long long position);
    void onSeekableChanged(bool seekable);
    void onSourceChanged(const QUrl &media);
    void onTracksChanged();
    void onVideoOutputChanged();

protected:
    // A player without a media engine, for stand-ins that override the virtual operations.
    struct NoEngine
    {};
    MediaPlayer(NoEngine, QObject *parent);

    // The engine has a source when its current source's URL text is not empty.
    bool engineHasSource() const;

private:
    QMediaPlayer *player = nullptr;
    QPointer<QVideoWidget> videoWidget;
    QAudioDevice audioDevice;
    QAudioOutput *audioOutput = nullptr;
    QString sourcePath;
    bool overlap = false;
    long long interval = 5000;
    int audioActionType = 0;
    QString actionID;
};
