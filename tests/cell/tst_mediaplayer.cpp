/*
 * Checks which sources MediaPlayer accepts, which signals it derives from playback states and how
 * it recognises video. The signal tests use a player without an engine and hand it the states
 * directly, so they need no sound output. The video probe is a static call and is given small
 * files that the test writes itself.
 */
#include "kxtestenv.h"

#include "cell/mediaplayer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>

namespace {

// A player whose engine reports are played by the test.
class ReportingPlayer : public MediaPlayer
{
public:
    // The NoEngine tag selects the base constructor for a player without an engine, so a state
    // change happens only when a test calls onPlaybackStateChanged.
    ReportingPlayer()
        : MediaPlayer(NoEngine{}, nullptr)
    {
    }
};

} // namespace

class TestMediaPlayer : public QObject
{
    Q_OBJECT

private slots:
    void playableKinds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("playable");
        // The suffix is compared without regard to case.
        QTest::newRow("wav in capitals") << "/s/BELL.WAV" << true;
        QTest::newRow("flac") << "/s/a.flac" << true;
        QTest::newRow("m4b") << "/s/book.m4b" << true;
        QTest::newRow("ogg") << "/s/a.ogg" << false;
        // The file name equals a playable suffix but has no dot, so it must not count as one.
        QTest::newRow("no suffix") << "/s/mp3" << false;
    }
    void playableKinds()
    {
        QFETCH(QString, path);
        QFETCH(bool, playable);
        QCOMPARE(MediaPlayer::isPlayableSource(path), playable);
    }

    void refusedSourcesAreLoggedAndNotPlayed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("no source") << ""
                                   << "Please set a media file!";
        QTest::newRow("other kind") << "/s/a.ogg"
                                    << "The media file's format cannot be played";
    }
    void refusedSourcesAreLoggedAndNotPlayed()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        ReportingPlayer player;
        player.setSource(path);
        QSignalSpy started(&player, &MediaPlayer::sigStartPlaying);
        // Created after setSource, so the message has to come from play(): a source is judged when
        // it is played, not when it is set.
        KXTest::MessageLog log({QtCriticalMsg});
        player.play();
        QVERIFY(log.has(QtCriticalMsg, message));
        QCOMPARE(started.count(), 0);
    }

    void emptyPathKeepsTheSource()
    {
        ReportingPlayer player;
        player.setSource(QStringLiteral("/s/a.mp3"));
        KXTest::MessageLog log({QtCriticalMsg});
        // An empty path is an error of its own. The player neither falls back to the stored source
        // nor overwrites it.
        player.play(QString());
        QVERIFY(log.has(QtCriticalMsg, QStringLiteral("Please set a media file!")));
        QCOMPARE(player.source(), QStringLiteral("/s/a.mp3"));
    }

    // An overlapping player reports its start and pause but not its end; every end is still
    // announced to the owner.
    void overlapSilencesOnlyTheStopReport_data()
    {
        QTest::addColumn<bool>("overlap");
        QTest::newRow("own sound") << false;
        QTest::newRow("overlapping") << true;
    }
    void overlapSilencesOnlyTheStopReport()
    {
        QFETCH(bool, overlap);
        ReportingPlayer player;
        player.setActionID(QStringLiteral("A1"));
        player.setOverlap(overlap);
        QSignalSpy started(&player, &MediaPlayer::sigStartPlaying);
        QSignalSpy paused(&player, &MediaPlayer::sigPausePlay);
        QSignalSpy stopped(&player, &MediaPlayer::sigStopPlaying);
        QSignalSpy ended(&player, &MediaPlayer::sigPlaybackEnded);
        // Plays one full course, playing, paused and stopped, so each signal has exactly one
        // occasion to be sent.
        player.onPlaybackStateChanged(QMediaPlayer::PlayingState);
        player.onPlaybackStateChanged(QMediaPlayer::PausedState);
        player.onPlaybackStateChanged(QMediaPlayer::StoppedState);
        QCOMPARE(started.count(), 1);
        // The signal carries the action ID, which tells its receiver which key's sound has
        // started.
        QCOMPARE(started.at(0).at(0).toString(), QStringLiteral("A1"));
        QCOMPARE(paused.count(), 1);
        // The only count that depends on overlap; sigPlaybackEnded below is sent once either way,
        // so an owner can rely on it for cleaning up.
        QCOMPARE(stopped.count(), overlap ? 0 : 1);
        QCOMPARE(ended.count(), 1);
    }

    // The probe tells video from sound by the streams the file holds, without playing it, and
    // gives up on what is not media at all.
    void videoProbe()
    {
        QTemporaryDir folder;
        // One second of 8 kHz mono silence.
        QByteArray wav("RIFF");
        // At 16 bits a sample this makes 16000 data bytes, and the RIFF size field becomes 36 +
        // 16000 = 16036.
        const quint32 samples = 8000;
        // Copies: the argument is gone when the lambda returns.
        auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
        auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
        // The fields have to agree with each other: 8000 samples a second at 2 bytes each give the
        // 16000 bytes a second written here, with a block size of 2 and 16 bits a sample.
        wav += le32(36 + samples * 2) + QByteArray("WAVEfmt ") + le32(16) + le16(1) + le16(1) + le32(8000) + le32(16000)
               + le16(2) + le16(16) + QByteArray("data") + le32(samples * 2) + QByteArray(int(samples * 2), '\0');
        KXTest::writeFile(folder.filePath("tone.wav"), wav);
        // Two frames of raw 16 x 16 video.
        QByteArray y4m("YUV4MPEG2 W16 H16 F25:1 Ip A1:1 C420jpeg\n");
        // A frame in this format takes 16 * 16 * 3 / 2 = 384 bytes: 256 for brightness and 64 for
        // each of the two colour planes at half width and height.
        for (int frame = 0; frame < 2; ++frame)
            y4m += QByteArray("FRAME\n") + QByteArray(16 * 16 * 3 / 2, char(0x80));
        KXTest::writeFile(folder.filePath("clip.y4m"), y4m);
        // Carries a video suffix over meaningless bytes, so a probe that trusted the name would
        // fail below.
        KXTest::writeFile(folder.filePath("noise.mp4"), QByteArray(4096, 'x'));

        QVERIFY(!MediaPlayer::hasVideoData(folder.filePath("tone.wav")));
        QVERIFY(MediaPlayer::hasVideoData(folder.filePath("clip.y4m")));
        // The same clip given as a file URL, so both ways of writing a source have to work.
        QVERIFY(MediaPlayer::hasVideoData(QUrl::fromLocalFile(folder.filePath("clip.y4m")).toString()));
        QVERIFY(!MediaPlayer::hasVideoData(folder.filePath("noise.mp4")));
        // A file that does not exist counts as having no video.
        QVERIFY(!MediaPlayer::hasVideoData(folder.filePath("missing.mp4")));
    }
};

KX_TEST(TestMediaPlayer)
#include "tst_mediaplayer.moc"
