/*
 * Checks how a canvas with two device views passes the playing state of a sound on to its
 * soundboard cells. The cells are filled by hand, then startPlaying and stopPlaying are called
 * with an action ID, and two results are read back: the state in the cell's record and the number
 * of pixmaps the cell sent.
 */
#include "kxtestenv.h"

#include "canvascoretesthelpers.h"

#include "cell/kxactioncanvaslabel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace CanvasCoreTest;

namespace {

// Gives the cell a soundboard action in state 0. Two state entries are supplied so that both state
// 0 and state 1 have one to refer to.
void placeSoundboard(KXActionCanvasLabel *cell, const QString &actionID)
{
    ActionData action;
    action.UUID = QStringLiteral("com.brenwick.kexora.soundboard.playaudio");
    action.ActionID = actionID;
    action.States = QJsonArray{QJsonObject{}, QJsonObject{}};
    action.State = 0;
    cell->setActionData(action, false);
}

} // namespace

class TestCanvasSoundState : public QObject
{
    Q_OBJECT

private slots:
    void init() { KXTest::resetUserData(); }

    // The playing state goes to the first cell that holds the sound (views in creation order),
    // and only when it changes.
    void playingStateGoesToTheFirstMatchOnly()
    {
        KXActionCanvasWidget canvas;
        canvas.updateCurrentWidgetDisplay(QStringLiteral("Xustor338V3"), QStringLiteral("A"), false);
        canvas.updateCurrentWidgetDisplay(QStringLiteral("Xustor338V3"), QStringLiteral("B"), false);
        const QList<KXActionCanvasLabel *> cellsA = canvas.getDeviceActionCanvasLabel(QStringLiteral("Xustor338V3"),
                                                                                      QStringLiteral("A"));
        const QList<KXActionCanvasLabel *> cellsB = canvas.getDeviceActionCanvasLabel(QStringLiteral("Xustor338V3"),
                                                                                      QStringLiteral("B"));
        QVERIFY(cellsA.size() >= 2 && !cellsB.isEmpty());
        // The first cell has the same action type but another ID, so a match by type alone would
        // pick the wrong cell. S1 is then placed in both views, which makes the creation order
        // decide.
        placeSoundboard(cellsA.at(0), QStringLiteral("other"));
        placeSoundboard(cellsA.at(1), QStringLiteral("S1"));
        placeSoundboard(cellsB.at(0), QStringLiteral("S1"));
        // The spies are made after the cells are filled, so whatever the placement itself sent is
        // not in the counts.
        QSignalSpy sentFirst(cellsA.at(1), &KXActionCanvasLabel::sigSendThisPixmap);
        QSignalSpy sentOther(cellsB.at(0), &KXActionCanvasLabel::sigSendThisPixmap);

        canvas.startPlaying(QString());
        QCOMPARE(sentFirst.count(), 0);

        canvas.startPlaying(QStringLiteral("S1"));
        QCOMPARE(cellsA.at(1)->record().getState(), 1);
        QCOMPARE(cellsB.at(0)->record().getState(), 0);
        QCOMPARE(cellsA.at(0)->record().getState(), 0);
        QCOMPARE(sentFirst.count(), 1);
        // The cell is already in state 1, so the count stays at 1; the stop below raises it to 2.
        canvas.startPlaying(QStringLiteral("S1"));
        QCOMPARE(sentFirst.count(), 1);

        canvas.stopPlaying(QStringLiteral("S1"));
        QCOMPARE(cellsA.at(1)->record().getState(), 0);
        QCOMPARE(sentFirst.count(), 2);
        // Already stopped: nothing is sent, and the second holder is never reached.
        canvas.stopPlaying(QStringLiteral("S1"));
        QCOMPARE(sentFirst.count(), 2);
        QCOMPARE(sentOther.count(), 0);
    }
};

KX_TEST(TestCanvasSoundState)
#include "tst_canvassoundstate.moc"
