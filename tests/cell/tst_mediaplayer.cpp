#include "kxtestenv.h"

#include "cell/mediaplayer.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A player whose engine reports are played by the test.
class ReportingPlayer : public MediaPlayer
{
public:
    ReportingPlayer() : MediaPlayer(NoEngine{}, nullptr) {}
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
        QTest::newRow("wav in capitals") << "/s/BELL.WAV" << true;
        QTest::newRow("flac") << "/s/a.flac" << true;
        QTest::newRow("m4b") << "/s/book.m4b" << true;
        QTest::newRow("ogg") << "/s/a.ogg" << false;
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
        QTest::newRow("no source") << "" << "请设置多媒体文件！";
        QTest::newRow("other kind") << "/s/a.ogg" << "无法播放当前格式的多媒体文件";
    }
    void refusedSourcesAreLoggedAndNotPlayed()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        ReportingPlayer player;
        player.setSource(path);
        QSignalSpy started(&player, &MediaPlayer::sigStartPlaying);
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
        player.play(QString());
        QVERIFY(log.has(QtCriticalMsg, QStringLiteral("请设置多媒体文件！")));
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
        player.onPlaybackStateChanged(QMediaPlayer::PlayingState);
        player.onPlaybackStateChanged(QMediaPlayer::PausedState);
        player.onPlaybackStateChanged(QMediaPlayer::StoppedState);
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.at(0).at(0).toString(), QStringLiteral("A1"));
        QCOMPARE(paused.count(), 1);
        QCOMPARE(stopped.count(), overlap ? 0 : 1);
        QCOMPARE(ended.count(), 1);
    }
};

KX_TEST(TestMediaPlayer)
#include "tst_mediaplayer.moc"
