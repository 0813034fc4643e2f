#include "kxtestenv.h"

#include "celltesthelpers.h"

#include "devicemodel/utilities_keylayout.h"

#include <QSignalSpy>
#include <QTest>

class TestCellRecord : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    void newCellIsEmpty()
    {
        KXActionCanvasLabel cell(nullptr);
        QCOMPARE(cell.record().getController(), QString("Keypad"));
        QCOMPARE(cell.record().getLocation(), -1);
        QCOMPARE(cell.record().getColumn(), -1);
        QCOMPARE(cell.record().getRow(), -1);
        QCOMPARE(cell.record().getMultiActionItemIndex(), -1);
        QCOMPARE(cell.record().getTouchbarItemOrder(), -1);
        QCOMPARE(cell.picture().getActionSendImageState(), KXCellPicture::SendImageOn);
        QCOMPARE(cell.record().getTarget(), 0);
        QVERIFY(!cell.isOnClickStyles());
        const ActionData record = cell.record().getActionData();
        QCOMPARE(record.coordinates, QString("-1,-1"));
        QVERIFY(record.UUID.isEmpty());
        QCOMPARE(record.States.size(), 1);
        QCOMPARE(record.States.at(0).toObject(), KXCellRecord::defaultStateObject());
        QVERIFY(cell.picture().getBackgroundMotionGraphMovie());
        QVERIFY(cell.picture().firstSpanPixmap && cell.picture().firstSpanPixmap->isNull());
        // The show-page-number option is on when nothing is stored.
        QVERIFY(cell.record().isPageGotoChecked());
    }

    void overlayImagesAreSharedAndLoadedOnce()
    {
        KXActionCanvasLabel first(nullptr);
        QVERIFY(!KXCellPicture::warnImg.isNull());
        QVERIFY(!KXCellPicture::OKImg.isNull());
        const qint64 warnKey = KXCellPicture::warnImg.cacheKey();
        const qint64 okKey = KXCellPicture::OKImg.cacheKey();
        KXActionCanvasLabel second(nullptr);
        QCOMPARE(KXCellPicture::warnImg.cacheKey(), warnKey);
        QCOMPARE(KXCellPicture::OKImg.cacheKey(), okKey);
    }

    void deviceThatGoesIsForgotten()
    {
        auto *device = new KXDevice;
        device->setCurrentDeviceUUID(QStringLiteral("Xustor338V3"));
        KXActionCanvasLabel cell(device);
        QCOMPARE(cell.record().getCurrentDevice(), device);
        QCOMPARE(cell.record().getCurrentDeviceUUID(), QString("Xustor338V3"));
        delete device;
        QVERIFY(!cell.record().getCurrentDevice());
        QVERIFY(cell.record().getCurrentDeviceUUID().isEmpty());
        QVERIFY(cell.record().getSerialNumber().isEmpty());
    }

    void touchbarItemOrderRewritesOnlyStripCoordinates()
    {
        KXActionCanvasLabel strip(nullptr);
        KXActionCanvasLabelTestAccess::setRecordField(strip, &ActionData::coordinates, "touchbarSubitems,0");
        strip.record().setTouchbarItemOrder(3);
        QCOMPARE(strip.record().getActionData().coordinates, QString("touchbarSubitems,3"));

        KXActionCanvasLabel key(nullptr);
        KXActionCanvasLabelTestAccess::setRecordField(key, &ActionData::coordinates, "2,1");
        key.record().setTouchbarItemOrder(3);
        QCOMPARE(key.record().getActionData().coordinates, QString("2,1"));
        QCOMPARE(key.record().getTouchbarItemOrder(), 3);
    }

    void controllerChangeRestylesReleasedAndKeepsSelection()
    {
        KXActionCanvasLabel cell(nullptr);
        QSignalSpy styles(&cell, &KXActionCanvasLabel::sigChangeStyles);
        cell.changeToClickStyles();
        QVERIFY(cell.isOnClickStyles());
        cell.record().setController(QStringLiteral("Knob"));
        QCOMPARE(cell.record().getController(), QString("Knob"));
        QCOMPARE(styles.count(), 2);
        QCOMPARE(styles.at(0).at(0).toBool(), true);
        QCOMPARE(styles.at(1).at(0).toBool(), false);
        QVERIFY(cell.isOnClickStyles());
        cell.changeToReleaseStyles();
        QVERIFY(!cell.isOnClickStyles());
    }

    void selectedIndexOutsideActionsReadsAsEmpty()
    {
        KXActionCanvasLabel cell(nullptr);
        ActionData record = cell.record().getActionData();
        record.UUID = "com.brenwick.kexora.multiactions.routine";
        record.State = 1;
        record.Actions = QJsonArray{
            QJsonObject{{"UUID", "a"}, {"State", 2}, {"States", QJsonArray{QJsonObject{}, QJsonObject{}}}}};
        cell.record().setActionData(record);
        cell.record().setMultiActionItemIndex(0);
        QCOMPARE(cell.record().getState(), 2);
        QCOMPARE(cell.record().getStates().size(), 2);
        cell.record().setMultiActionItemIndex(4);
        QCOMPARE(cell.record().getState(), 0);
        QVERIFY(cell.record().getStates().isEmpty());
        QVERIFY(cell.record().getActionUUID().isEmpty());
        QVERIFY(cell.record().getContext().isEmpty());
        cell.record().setMultiActionItemIndex(-1);
        QCOMPARE(cell.record().getState(), 1);
    }

    void stopOnACellThatNeverAnimated()
    {
        KXActionCanvasLabel cell(nullptr);
        KXActionCanvasLabelTestAccess::cache(cell) = MotionFrameCache(3);
        cell.picture().setTmpMotionGraphImage(QImage(4, 4, QImage::Format_RGB32));
        cell.picture().tryToStopMotionGraphMovie();
        QCOMPARE(KXActionCanvasLabelTestAccess::countdown(cell), -2);
        QCOMPARE(KXActionCanvasLabelTestAccess::frameIndex(cell), -1);
        QVERIFY(cell.picture().getTmpMotionGraphImage().isNull());
        QCOMPARE(KXActionCanvasLabelTestAccess::cache(cell).frameCount, 0);
        QVERIFY(KXActionCanvasLabelTestAccess::cache(cell).frameDelays.isEmpty());
        QVERIFY(!cell.picture().isMotionGraph());
        QVERIFY(cell.picture().getBackgroundMotionGraphMovie()); // not touched
    }

    void frameCacheOfNFrames()
    {
        const MotionFrameCache three(3);
        QCOMPARE(three.frameDelays, QList<int>({0, 0, 0}));
        QCOMPARE(three.frameImages.size(), 3);
        QVERIFY(three.frameImages.at(2).isEmpty());
        const MotionFrameCache none(-1);
        QCOMPARE(none.frameCount, -1);
        QVERIFY(none.frameDelays.isEmpty() && none.frameImages.isEmpty());
    }

    void knobSwitchGuardLetsOneSwitchPerPeriod()
    {
        KXActionCanvasLabel cell(nullptr);
        QVERIFY(KXCellRunner::isKnobSwitchGuardModel("Yiflan8Pro"));
        QVERIFY(!KXCellRunner::isKnobSwitchGuardModel("yiflan8pro"));
        QVERIFY(cell.runner().takeKnobSwitchTurn());
        QVERIFY(!cell.runner().takeKnobSwitchTurn());
        QTRY_VERIFY_WITH_TIMEOUT(!cell.runner().isKnobSwitchGuarded(), 1000);
        QVERIFY(cell.runner().takeKnobSwitchTurn());
    }
};

KX_TEST(TestCellRecord)
#include "tst_cellrecord.moc"
