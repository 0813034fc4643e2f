/*
 * Feeds raw touch and slide reports into TouchStripGestures and compares the code and position
 * pairs it emits. A touch-down gives 151 at once; 152 follows from the long-press timer or from a
 * release at the same position, and 153 closes the gesture. A changed slide position gives 121 and
 * drops the pending press. The delayed events show up only while the event loop runs, so the tests
 * wait with QTRY_COMPARE or passDelay before judging the final list.
 */
#include "kxtestenv.h"
#include "touchstriptesthelpers.h"

#include "device/touchstripgestures.h"

#include <QSignalSpy>
#include <QTest>

using StripTest::slideReport;
using StripTest::touchReport;

namespace {

using Event = QPair<int, int>; // code, position

// Turns the spy's recorded arguments into plain pairs, so one QCOMPARE checks order, code and
// position together. The list is a snapshot: call it again after a wait.
QList<Event> events(const QSignalSpy &spy)
{
    QList<Event> list;
    for (const QList<QVariant> &arguments : spy)
        list.append({arguments.at(0).toInt(), arguments.at(1).toInt()});
    return list;
}

// The decoder's timers run on the test's thread: a delay passed after them has let them fire.
constexpr int LongPressMs = 150;
// Shorter than the long press, so a tap can finish before its own long-press time is up. The usual
// wait of 2 * 150 = 300 ms is longer than both times together.
constexpr int ReleaseDelayMs = 30;

} // namespace

class TestTouchStripGestures : public QObject
{
    Q_OBJECT
private slots:
    // The release comes before the 150 ms are up, so 152 is sent within that handleReport() call.
    // 153 is held back by the release delay and has to be awaited.
    void shortTap()
    {
        TouchStripGestures decoder;
        decoder.setTiming(LongPressMs, ReleaseDelayMs);
        QSignalSpy spy(&decoder, &TouchStripGestures::sigTouchStripEvent);
        QVERIFY(decoder.handleReport(touchReport(1, 260)));
        QVERIFY(decoder.handleReport(touchReport(0, 260)));
        QCOMPARE(events(spy), (QList<Event>{{151, 260}, {152, 260}}));
        QTRY_COMPARE(spy.size(), 3);
        QCOMPARE(events(spy).last(), Event(153, 260));
        // The long-press timer, due by now, finds nothing pending any more.
        QVERIFY(KXTest::passDelay(2 * LongPressMs));
        QCOMPARE(spy.size(), 3);
    }

    void longPressWithTheDefaultTimes()
    {
        TouchStripGestures decoder;
        QSignalSpy spy(&decoder, &TouchStripGestures::sigTouchStripEvent);
        QElapsedTimer clock;
        clock.start();
        decoder.handleReport(touchReport(1, 260));
        QTRY_COMPARE(spy.size(), 2);
        // Without setTiming() the default time applies. The 5 ms of slack allow for a timer that
        // fires slightly early.
        QVERIFY(clock.elapsed() >= TouchStripGestures::DefaultLongPressMs - 5);
        decoder.handleReport(touchReport(0, 260));
        QCOMPARE(events(spy), (QList<Event>{{151, 260}, {152, 260}, {153, 260}}));
    }

    void slideCancelsThePendingPress()
    {
        TouchStripGestures decoder;
        decoder.setTiming(LongPressMs, ReleaseDelayMs);
        QSignalSpy spy(&decoder, &TouchStripGestures::sigTouchStripEvent);
        decoder.handleReport(touchReport(1, 260));
        decoder.handleReport(slideReport(420));
        // The slide position equals the last one reported: nothing.
        decoder.handleReport(slideReport(420));
        // A second touch-down report during the gesture adds no 151. The slide has already dropped
        // the press, so the release gives 153 without any 152 before it.
        decoder.handleReport(touchReport(1, 260));
        decoder.handleReport(touchReport(0, 260));
        QVERIFY(KXTest::passDelay(2 * LongPressMs));
        QCOMPARE(events(spy), (QList<Event>{{151, 260}, {121, 420}, {153, 260}}));
    }

    // The column atOnce is what the two reports cause directly, settled is what stands after the
    // timers had time to fire.
    void reportsThatStartNoGesture_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QList<Event>>("atOnce");
        QTest::addColumn<QList<Event>>("settled");
        // A slide to the touch-down position is no movement: no 121 is sent and the long press
        // stays pending, which gives the later 152.
        QTest::newRow("slide where the touch began, then held")
            << touchReport(1, 260) << slideReport(260) << QList<Event>{{151, 260}}
            << QList<Event>{{151, 260}, {152, 260}};
        // A release 10 positions away gives neither 152 nor 153, and it also stops the long press.
        QTest::newRow("release elsewhere")
            << touchReport(1, 260) << touchReport(0, 270) << QList<Event>{{151, 260}} << QList<Event>{{151, 260}};
        QTest::newRow("12-byte touch report")
            << touchReport(1, 260).left(12) << QByteArray() << QList<Event>() << QList<Event>();
        QTest::newRow("touch at position 0")
            << touchReport(1, 0) << touchReport(0, 0) << QList<Event>() << QList<Event>();
        // The length is passed because the bytes contain zeros, at which a plain C string would
        // end.
        QTest::newRow("unknown report") << QByteArray("ACK\0\0XX\0\0\0\1\1\4", 13) << QByteArray() << QList<Event>()
                                        << QList<Event>();
    }
    void reportsThatStartNoGesture()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QList<Event>, atOnce);
        QFETCH(QList<Event>, settled);
        TouchStripGestures decoder;
        decoder.setTiming(LongPressMs, ReleaseDelayMs);
        QSignalSpy spy(&decoder, &TouchStripGestures::sigTouchStripEvent);
        decoder.handleReport(first);
        if (!second.isEmpty())
            decoder.handleReport(second);
        QCOMPARE(events(spy), atOnce);
        QVERIFY(KXTest::passDelay(2 * LongPressMs));
        QCOMPARE(events(spy), settled);
    }

    void aLaterTouchKeepsItsOwnLongPress()
    {
        TouchStripGestures decoder;
        decoder.setTiming(LongPressMs, ReleaseDelayMs);
        QSignalSpy spy(&decoder, &TouchStripGestures::sigTouchStripEvent);
        decoder.handleReport(touchReport(1, 260));
        decoder.handleReport(touchReport(0, 260));
        QTRY_COMPARE(spy.size(), 3);
        // Held before the first touch's long-press time is up: the press that follows is at
        // the new position, once, when the new touch's own time is up.
        decoder.handleReport(touchReport(1, 400));
        // The first touch was released early, so its long-press timer must not press for the
        // second one. The further wait shows that 152 comes once only.
        QTRY_COMPARE(spy.size(), 5);
        QVERIFY(KXTest::passDelay(2 * LongPressMs));
        QCOMPARE(events(spy), (QList<Event>{{151, 260}, {152, 260}, {153, 260}, {151, 400}, {152, 400}}));
    }

    void twoStripsKeepTheirOwnGestures()
    {
        TouchStripGestures left;
        TouchStripGestures right;
        left.setTiming(LongPressMs, ReleaseDelayMs);
        right.setTiming(LongPressMs, ReleaseDelayMs);
        QSignalSpy leftSpy(&left, &TouchStripGestures::sigTouchStripEvent);
        QSignalSpy rightSpy(&right, &TouchStripGestures::sigTouchStripEvent);
        left.handleReport(touchReport(1, 260));
        right.handleReport(touchReport(1, 500));
        right.handleReport(slideReport(520));
        left.handleReport(touchReport(0, 260));
        // The finger is released at its touch-down position 500 although the last slide was at
        // 520; 153 is still sent, with 500.
        right.handleReport(touchReport(0, 500));
        QVERIFY(KXTest::passDelay(2 * LongPressMs));
        QCOMPARE(events(leftSpy), (QList<Event>{{151, 260}, {152, 260}, {153, 260}}));
        QCOMPARE(events(rightSpy), (QList<Event>{{151, 500}, {121, 520}, {153, 500}}));
    }

    void timersDieWithTheDecoder()
    {
        auto *decoder = new TouchStripGestures;
        decoder->setTiming(LongPressMs, ReleaseDelayMs);
        int received = 0;
        connect(decoder, &TouchStripGestures::sigTouchStripEvent, this, [&received] { ++received; });
        decoder->handleReport(touchReport(1, 260));
        QCOMPARE(received, 1);
        // The long-press timer is still running here. The counter lives outside the decoder, so an
        // event sent after the deletion would raise it to 2.
        delete decoder;
        QVERIFY(KXTest::passDelay(2 * LongPressMs));
        QCOMPARE(received, 1);
    }
};

// The include below is needed because a Q_OBJECT class defined in a .cpp file has its moc output
// compiled in with it.
KX_TEST(TestTouchStripGestures)
#include "tst_touchstripgestures.moc"
