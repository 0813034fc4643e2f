/*
 * Checks how play-audio actions drive media players: what a repeated run does in each mode, which
 * players go on sounding together, and what stopping, volume changes and page loads do to them.
 * Fake players replace the real ones and note their calls, and players.made lists them in the
 * order they were created. The canvas holds one current player and a list of overlapping ones; a
 * new overlap run moves the sounding current player into that list. players.made holds guarded
 * pointers, so a player that has been deleted reads as null there.
 */
#include "kxtestenv.h"

#include "canvasmediatesthelpers.h"

#include "canvas/soundboardrules.h"

#include <QSignalSpy>
#include <QTest>

using namespace CanvasMediaTest;

namespace {

const QString playAudio = QString::fromLatin1(SoundboardRules::playAudioAction);

// Settings as a cell stores them. The volume is a percentage, so 30 reaches the player as 0.3, and
// the play mode is kept under actionType.
QJsonObject soundSettings(int mode, const QString &path = QStringLiteral("/sounds/a.wav"))
{
    return QJsonObject{{"path", path}, {"volume", 30}, {"outputType", QString()}, {"actionType", mode}};
}

} // namespace

class TestSoundboard : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        KXTest::resetUserData();
        players.install();
    }
    void cleanup() { FakePlayers::uninstall(); }

    void modeRulesIncludeTheEditionShift_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("mode");
        QTest::newRow("stop") << "" << 0 << int(SoundboardRules::PlayOrStop);
        QTest::newRow("overlap") << "" << 1 << int(SoundboardRules::PlayOrOverlap);
        QTest::newRow("loop") << "" << 3 << int(SoundboardRules::LoopOrStop);
        // That edition offers no overlap mode: its stored modes above 0 mean the next one.
        QTest::newRow("taryor stop") << "taryor" << 0 << int(SoundboardRules::PlayOrStop);
        // Stored 1 is thus read as 2, 2 as 3 and 3 as 4, the value that plays nothing in the test
        // below. 0 is not shifted.
        QTest::newRow("taryor 1 replays") << "taryor" << 1 << int(SoundboardRules::PlayOrReplay);
        QTest::newRow("taryor 2 loops") << "taryor" << 2 << int(SoundboardRules::LoopOrStop);
        QTest::newRow("taryor 3 plays nothing") << "taryor" << 3 << 4;
    }
    void modeRulesIncludeTheEditionShift()
    {
        QFETCH(QString, edition);
        QFETCH(int, stored);
        QFETCH(int, mode);
        QCOMPARE(SoundboardRules::effectivePlayMode(stored, edition), mode);
    }

    // Runs of the same action in each mode, as the player sees them.
    void runsOfOneActionByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("runs");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("playingAfter");
        // A run resets the loop count to 1 before it decides what to do, so even the run that
        // stops the sound notes loops 1 first. Three runs give play, stop, play, and the player is
        // left sounding. The overlap mode, 1, has no row because it creates several players.
        QTest::newRow("play or stop: play, stop, play")
            << 0 << 3 << QStringList{"loops 1", "play", "loops 1", "stop", "loops 1", "play"} << true;
        // This mode calls replay in the first run too, when nothing sounds yet.
        QTest::newRow("play or replay: starts again while playing")
            << 2 << 2 << QStringList{"loops 1", "replay", "loops 1", "replay"} << true;
        QTest::newRow("loop or stop: repeats until the next run")
            << 3 << 2 << QStringList{"loops 1", "loops -1", "play", "loops 1", "loops -1", "stop"} << false;
        QTest::newRow("unknown mode plays nothing") << 4 << 1 << QStringList{"loops 1"} << false;
    }
    void runsOfOneActionByMode()
    {
        QFETCH(int, mode);
        QFETCH(int, runs);
        QFETCH(QStringList, calls);
        QFETCH(bool, playingAfter);

        TestCanvas canvas;
        KXActionCanvasLabel cell(nullptr);
        cell.record().setLocation(-10086);
        placeAction(&cell, playAudio, soundSettings(mode));
        for (int i = 0; i < runs; ++i)
            canvas.startAudioPlay(&cell, -1);

        QCOMPARE(players.made.size(), 1);
        auto *player = players.made.at(0).data();
        QCOMPARE(player->calls, calls);
        QCOMPARE(player->playing, playingAfter);
        QCOMPARE(player->getActionID(), QStringLiteral("ACTION-1"));
        QCOMPARE(player->source(), QStringLiteral("/sounds/a.wav"));
        QCOMPARE(player->volume, 0.3f);
        QVERIFY(canvas.getOverlapPlayers().isEmpty());
    }

    // Overlapping runs keep sounding on their own; each leaves the list when its sound ends.
    void overlappingPlayersLeaveWhenTheyEnd()
    {
        TestCanvas canvas;
        KXActionCanvasLabel cell(nullptr);
        cell.record().setLocation(-10086);
        placeAction(&cell, playAudio, soundSettings(1));
        for (int i = 0; i < 3; ++i)
            canvas.startAudioPlay(&cell, -1);

        QCOMPARE(players.made.size(), 3);
        // The third run owns the current player. The two before it were still sounding when the
        // next run began, so they went into the overlap list instead of being stopped.
        QCOMPARE(canvas.getOverlapPlayers().size(), 2);
        for (const auto &player : players.made)
            QVERIFY(player->playing);
        QVERIFY(canvas.getCurrentPlayer() == players.made.at(2).data());
        QVERIFY(players.made.at(0)->isOverlap());
        QVERIFY(!players.made.at(2)->isOverlap());

        // The oldest ends: it goes, the other overlapping one stays.
        QSignalSpy stops(players.made.at(0).data(), &MediaPlayer::sigStopPlaying);
        players.made.at(0)->finish();
        QCOMPARE(stops.count(), 0); // an overlapping player reports no stop to the cell
        QCOMPARE(canvas.getOverlapPlayers().size(), 1);
        QTRY_VERIFY(players.made.at(0).isNull());
        QVERIFY(players.made.at(1));

        // Another overlap run after the current one ended: nothing sounds to keep, nothing is listed.
        players.made.at(2)->finish();
        // The list holds the second player before and after. The current one has ended, so the new
        // run replaces it instead of moving it into the list, and it is deleted.
        canvas.startAudioPlay(&cell, -1);
        QCOMPARE(canvas.getOverlapPlayers().size(), 1);
        QTRY_VERIFY(players.made.at(2).isNull());
    }

    void anotherActionStopsTheCurrentButNotTheOverlaps()
    {
        TestCanvas canvas;
        KXActionCanvasLabel first(nullptr), second(nullptr);
        first.record().setLocation(-10086);
        second.record().setLocation(-10086);
        placeAction(&first, playAudio, soundSettings(1), QStringLiteral("A"));
        placeAction(&second, playAudio, soundSettings(0, QStringLiteral("/sounds/b.mp3")), QStringLiteral("B"));
        canvas.startAudioPlay(&first, -1);
        canvas.startAudioPlay(&first, -1);
        QCOMPARE(canvas.getOverlapPlayers().size(), 1);
        const QPointer<FakeMediaPlayer> overlap = players.made.at(0);
        const QPointer<FakeMediaPlayer> currentA = players.made.at(1);
        QSignalSpy stopA(currentA.data(), &MediaPlayer::sigStopPlaying);

        canvas.startAudioPlay(&second, -1);

        // B ends A's current player, with a stop report that carries A's id, and the player is
        // deleted. The overlapping player of A goes on, as it is no longer the current one.
        QCOMPARE(stopA.count(), 1);
        QCOMPARE(stopA.at(0).at(0).toString(), QStringLiteral("A"));
        QTRY_VERIFY(currentA.isNull());
        QVERIFY(overlap && overlap->playing);
        QCOMPARE(canvas.getOverlapPlayers().size(), 1);
        QCOMPARE(canvas.getCurrentPlayer()->getActionID(), QStringLiteral("B"));
        QVERIFY(players.made.last()->playing);
    }

    void stopReachesTheOverlapsOnlyThroughTheCurrentAction()
    {
        TestCanvas canvas;
        KXActionCanvasLabel cell(nullptr);
        cell.record().setLocation(-10086);
        placeAction(&cell, playAudio, soundSettings(1));
        canvas.startAudioPlay(&cell, -1);
        canvas.startAudioPlay(&cell, -1);

        // The id is compared with the current player's action. OTHER does not match, so neither
        // the current player nor the overlaps stop.
        canvas.stopAudioPlay(QStringLiteral("OTHER"));
        QCOMPARE(canvas.getOverlapPlayers().size(), 1);
        QVERIFY(players.made.at(0)->playing && players.made.at(1)->playing);

        // Without an id the stop applies to whatever is current and takes the overlaps along:
        // those are deleted, while the current player is only silenced and kept.
        canvas.stopAudioPlay();
        QVERIFY(canvas.getOverlapPlayers().isEmpty());
        QVERIFY(!players.made.at(1)->playing);
        QTRY_VERIFY(players.made.at(0).isNull());
        QVERIFY(canvas.getCurrentPlayer() == players.made.at(1).data()); // it stays, with its id
        QCOMPARE(canvas.getCurrentPlayer()->getActionID(), QStringLiteral("ACTION-1"));
    }

    void containerItemsPlayOnlyByTheirPosition_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("plays");
        QTest::newRow("the item") << 1 << true;
        // Item 1 is the sole play-audio item. 0 is a hotkey, 2 lies past the end, and -1 means the
        // cell itself, whose action is a routine and no sound.
        QTest::newRow("the cell's own run") << -1 << false;
        QTest::newRow("beyond the items") << 2 << false;
        QTest::newRow("an item of another kind") << 0 << false;
    }
    void containerItemsPlayOnlyByTheirPosition()
    {
        QFETCH(int, index);
        QFETCH(bool, plays);
        TestCanvas canvas;
        KXActionCanvasLabel cell(nullptr);
        cell.record().setLocation(-10086);
        const QJsonArray items{
            QJsonObject{{"UUID", "com.brenwick.kexora.system.hotkey"}, {"ActionID", "ITEM-0"}},
            // No volume: half the loudness.
            QJsonObject{{"UUID", playAudio},
                        {"ActionID", "ITEM-1"},
                        {"Settings", QJsonObject{{"path", "/sounds/c.flac"}, {"actionType", 0}}}},
        };
        placeAction(&cell, QStringLiteral("com.brenwick.kexora.multiactions.routine"), {}, QStringLiteral("ROUTINE"),
                    items);

        canvas.startAudioPlay(&cell, index);

        // A run that plays nothing may leave the list of players empty or holding a silent one;
        // both count as not played. The empty check comes first because last() needs an element.
        const bool played = !players.made.isEmpty() && players.made.last()->playing;
        QCOMPARE(played, plays);
        if (plays) {
            QCOMPARE(players.made.last()->getActionID(), QStringLiteral("ITEM-1"));
            QCOMPARE(players.made.last()->volume, 0.5f);
        }
    }

    void volumeFollowsOnlyTheCurrentAction()
    {
        TestCanvas canvas;
        KXActionCanvasLabel cell(nullptr);
        cell.record().setLocation(-10086);
        placeAction(&cell, playAudio, soundSettings(0));
        canvas.startAudioPlay(&cell, -1);
        canvas.adjustAudioPlayVolume(&cell, QStringLiteral("OTHER"), 0.9);
        QCOMPARE(players.made.last()->volume, 0.3f);
        canvas.adjustAudioPlayVolume(&cell, QStringLiteral("ACTION-1"), 0.9);
        QCOMPARE(players.made.last()->volume, 0.9f);
    }

    void missingOutputPlaysOnTheDefault()
    {
        // -1 says the name was not found. A cell with such an output still plays, and the player's
        // device stays null, which leaves the choice to the default output.
        QCOMPARE(findAudioOutputDeviceIndexByName(QStringLiteral("no such output 42")), -1);
        TestCanvas canvas;
        KXActionCanvasLabel cell(nullptr);
        cell.record().setLocation(-10086);
        QJsonObject settings = soundSettings(0);
        settings.insert("outputType", "no such output 42");
        placeAction(&cell, playAudio, settings);
        canvas.startAudioPlay(&cell, -1);
        QVERIFY(players.made.last()->playing);
        QVERIFY(players.made.last()->audioDevice.isNull());
    }

    // A page load brings a stored "playing" state in line with what the current player does;
    // only the on-screen image is composed again.
    void storedPlayingStateFollowsThePlayer_data()
    {
        QTest::addColumn<bool>("sounding");
        QTest::addColumn<QString>("playerAction");
        QTest::addColumn<int>("state");
        QTest::newRow("nothing sounds") << false << "ACTION-1" << 0;
        QTest::newRow("its sound plays") << true << "ACTION-1" << 1;
        QTest::newRow("another sound plays") << true << "OTHER" << 0;
    }
    void storedPlayingStateFollowsThePlayer()
    {
        QFETCH(bool, sounding);
        QFETCH(QString, playerAction);
        QFETCH(int, state);
        TestCanvas canvas;
        // The cell that started the sound goes out of scope with this block, but the canvas keeps
        // the player, so the sound counts as current during the update.
        if (sounding) {
            KXActionCanvasLabel player(nullptr);
            player.record().setLocation(-10086);
            placeAction(&player, playAudio, soundSettings(0), playerAction);
            canvas.startAudioPlay(&player, -1);
        }
        KXActionCanvasLabel cell(nullptr);
        cell.record().setLocation(-10086);
        placeAction(&cell, playAudio, soundSettings(0));
        // The stored state starts as playing in all rows, so the two rows that expect 0 show a
        // correction and the middle one shows it being left alone.
        cell.record().setState(1);
        QSignalSpy composed(&cell, &KXActionCanvasLabel::sigUpdateThisPixmap);
        QSignalSpy sent(&cell, &KXActionCanvasLabel::sigSendThisPixmap);

        // Called by name through Qt's meta-object system. The result is false if no method matches
        // the name and argument type, so a renamed slot fails here rather than being skipped.
        QVERIFY(QMetaObject::invokeMethod(&canvas, "updateSomeActionStatus", Q_ARG(KXActionCanvasLabel *, &cell)));

        QCOMPARE(cell.record().getState(), state);
        QCOMPARE(composed.count(), 1);
        QCOMPARE(sent.count(), 0);
    }

private:
    FakePlayers players;
};

KX_TEST(TestSoundboard)
#include "tst_soundboard.moc"
