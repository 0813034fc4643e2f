#include "kxtestenv.h"

#include "celltesthelpers.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>

using Task = KXCellRunner::Task;
using HardwareKeys = QList<KXActionCanvasLabel::HardwareKey>;

class TestCellTasks : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }
    void cleanup() { KXCellRunner::resetTaskDelaysForTesting(); }

    void delaysAsDesigned_data()
    {
        QTest::addColumn<int>("task");
        QTest::addColumn<int>("delay");
        QTest::newRow("hotkey release") << int(Task::ReleaseHotkey) << 65;
        QTest::newRow("group release") << int(Task::ReleaseGroupHotkey) << 65;
        QTest::newRow("knob release") << int(Task::ReleaseKnobHotkey) << 10;
        QTest::newRow("free knob") << int(Task::FreeKnob) << 5;
        QTest::newRow("late key clear") << int(Task::LateKeyClear) << 100;
        QTest::newRow("knob image restore") << int(Task::RestoreKnobImage) << 400;
        QTest::newRow("switch profile") << int(Task::SwitchProfile) << 10;
        QTest::newRow("sleep device") << int(Task::SleepDevice) << 1;
        QTest::newRow("consumer key") << int(Task::ReleaseConsumerKey) << 50;
        QTest::newRow("long press") << int(Task::PluginKeyUpLongPress) << 3015;
        QTest::newRow("dial up") << int(Task::SyntheticDialUp) << 50;
    }

    void delaysAsDesigned()
    {
        QFETCH(int, task);
        QFETCH(int, delay);
        QCOMPARE(KXCellRunner::taskDelay(Task(task)), delay);
    }

    void hotkeyReleaseFollowsThePress()
    {
        KXActionCanvasLabel cell(nullptr);
        QSignalSpy releases(&cell.runner(), &KXCellRunner::sigSendKeyboardUpCommand);
        const HardwareKeys keys{{0x08, true}, {0x04, false}};
        QElapsedTimer clock;
        clock.start();
        cell.runner().scheduleHotkeyRelease(keys);
        QCOMPARE(releases.count(), 0);
        QTRY_COMPARE(releases.count(), 1);
        QVERIFY(clock.elapsed() >= 60);
        QCOMPARE(releases.first().first().value<HardwareKeys>(), keys);
    }

    void knobIsFreedAfterItsRelease()
    {
        KXCellRunner::setTaskDelayForTesting(Task::ReleaseKnobHotkey, 30);
        KXCellRunner::setTaskDelayForTesting(Task::FreeKnob, 300);
        KXActionCanvasLabel cell(nullptr);
        QSignalSpy releases(&cell.runner(), &KXCellRunner::sigSendKeyboardUpCommand);
        cell.runner().setKnobInputBusy(true);
        cell.runner().scheduleKnobHotkeyRelease({{0x04, false}});
        QTRY_COMPARE(releases.count(), 1);
        QVERIFY(cell.runner().isKnobInputBusy()); // a turn arriving now is still dropped
        QTRY_VERIFY(!cell.runner().isKnobInputBusy());
    }

    void taskOfADestroyedCellIsDropped()
    {
        KXCellRunner::setTaskDelayForTesting(Task::ReleaseHotkey, 20);
        bool ran = false;
        auto *cell = new KXActionCanvasLabel(nullptr);
        connect(&cell->runner(), &KXCellRunner::sigSendKeyboardUpCommand, this, [&] { ran = true; });
        cell->runner().scheduleHotkeyRelease({{1, false}});
        delete cell;
        // Past the task's 20 ms: its timer has come and found the cell gone.
        QVERIFY(KXTest::passDelay(80));
        QVERIFY(!ran);
    }

    void onlyTheLastTurnedKnobIsRestored()
    {
        KXCellRunner::setTaskDelayForTesting(Task::RestoreKnobImage, 300);
        KXActionCanvasLabel a(nullptr);
        KXActionCanvasLabel b(nullptr);
        QSignalSpy sendsA(&a, &KXActionCanvasLabel::sigSendThisPixmap);
        QSignalSpy sendsB(&b, &KXActionCanvasLabel::sigSendThisPixmap);
        a.runner().scheduleKnobImageRestore();
        QVERIFY(KXTest::passDelay(30));
        b.runner().scheduleKnobImageRestore();
        QElapsedTimer clock;
        clock.start();
        QTRY_COMPARE(sendsB.count(), 1);
        QVERIFY(clock.elapsed() >= 290);
        // A restore of its own for the first would have fallen due before the second's.
        QVERIFY(KXTest::passDelay(100));
        QCOMPARE(sendsA.count(), 0);
        QCOMPARE(sendsB.count(), 1);
    }

    void switchesReadThePageWhenTheyRun()
    {
        KXActionCanvasLabel cell(nullptr);
        ActionData record = cell.record().getActionData();
        record.Settings = QJsonObject{{"ProfileUUID", "first"}, {"PageIndex", 1}};
        cell.record().setActionData(record);
        QSignalSpy plain(&cell.runner(),
                         qOverload<const QString &, const QString &, QString>(&KXCellRunner::sigSwitchProfile));
        QSignalSpy atPage(&cell.runner(),
                          qOverload<const QString &, const QString &, int, QString>(&KXCellRunner::sigSwitchProfile));
        QSignalSpy pages(&cell.runner(), &KXCellRunner::sigGotoPage);
        cell.runner().scheduleProfileSwitch("dev", "prev", "SN");
        cell.runner().scheduleProfileSwitchAtPage("dev", "SN");
        cell.runner().scheduleGotoPage();
        record.Settings = QJsonObject{{"ProfileUUID", "second"}, {"PageIndex", 3}};
        cell.record().setActionData(record);
        QTRY_COMPARE(pages.count(), 1);
        QTRY_COMPARE(atPage.count(), 1);
        QTRY_COMPARE(plain.count(), 1);
        QCOMPARE(plain.first(), QVariantList({"dev", "prev", "SN"}));
        QCOMPARE(atPage.first(), QVariantList({"dev", "second", 3, "SN"}));
        QCOMPARE(pages.first().first().toInt(), 3);
    }

    void pluginKeyUpWaitsLongerForALongPress()
    {
        KXCellRunner::setTaskDelayForTesting(Task::PluginKeyUpLongPress, 400);
        KXActionCanvasLabel cell(nullptr);
        QSignalSpy keyUps(&cell.runner(), &KXCellRunner::sigPluginKeyUp);
        cell.runner().schedulePluginKeyUp(10);
        QTRY_COMPARE(keyUps.count(), 1);
        KXActionCanvasLabelTestAccess::setRecordField(cell, &ActionData::Settings, QJsonObject{{"longpress", true}});
        cell.runner().schedulePluginKeyUp(10);
        // Long past the 10 ms of a short press.
        QVERIFY(KXTest::passDelay(100));
        QCOMPARE(keyUps.count(), 1);
        QTRY_COMPARE(keyUps.count(), 2);
    }

    void multiActionThreadHandsTextToTheCellsThread()
    {
        KXActionCanvasLabel cell(nullptr);
        QThread *receiver = nullptr;
        QString text;
        connect(
            &cell.runner(), &KXCellRunner::sigCopyPasteTextData, this,
            [&](const QString &pasted, bool enter) {
                receiver = QThread::currentThread();
                text = pasted + (enter ? "+enter" : "");
            },
            Qt::DirectConnection);
        std::unique_ptr<QThread> worker(QThread::create([&] { cell.runner().scheduleCopyPasteText("hello", true); }));
        worker->start();
        QVERIFY(worker->wait(KXTest::waitLimitMs));
        QTRY_COMPARE(text, QString("hello+enter"));
        QCOMPARE(receiver, QThread::currentThread());
    }

    void pluginMessageGoesOutUnlessThePluginWent()
    {
        QWebSocketServer server("plugins", QWebSocketServer::NonSecureMode);
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QStringList received;
        connect(&server, &QWebSocketServer::newConnection, this, [&] {
            QWebSocket *peer = server.nextPendingConnection();
            connect(peer, &QWebSocket::textMessageReceived, this, [&](const QString &text) { received << text; });
        });
        auto *socket = new QWebSocket;
        QSignalSpy connected(socket, &QWebSocket::connected);
        socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort())));
        QVERIFY(connected.wait(KXTest::waitLimitMs));

        KXActionCanvasLabel cell(nullptr);
        cell.runner().schedulePluginMessage(socket, QJsonObject{{"event", "keyDown"}, {"context", "c1"}});
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first(), QString(R"({"context":"c1","event":"keyDown"})"));

        cell.runner().schedulePluginMessage(socket, QJsonObject{{"event", "keyUp"}});
        delete socket; // the plugin went before the task ran
        // The task has come (at once), and the server has heard what was sent before it went.
        QVERIFY(KXTest::passDelay(100));
        QCOMPARE(received.size(), 1);
    }

    void deviceTasksReachAnOpenDevice()
    {
        KXCellRunner::setTaskDelayForTesting(Task::LateKeyClear, 5);
        KXDevice device;
        const std::shared_ptr<KXVirtualDevice> pad = CellTest::openVirtualPad(device);
        QVERIFY(pad);
        KXActionCanvasLabel cell(&device);
        cell.record().setLocation(3);
        const quint64 before = pad->recordCount();
        cell.runner().scheduleLateKeyClear();
        cell.runner().scheduleQueueSleepRecord({ImageStruct::command("sleep")});
        cell.runner().scheduleDeviceSleep();
        QTRY_VERIFY(pad->screen().asleep);
        QTRY_VERIFY(pad->recordCount() >= before + 3);
        const QByteArray queued = ImageStruct::command("sleep").data;
        bool found = false;
        for (const KXVirtualLogEntry &entry : pad->log())
            found = found || entry.record.data == queued;
        QVERIFY(found);
        device.closeHidDevice();
    }

    void deviceTasksWithoutTheDeviceDoNothing()
    {
        KXCellRunner::setTaskDelayForTesting(Task::LateKeyClear, 5);
        auto *device = new KXDevice;
        const std::shared_ptr<KXVirtualDevice> pad = CellTest::openVirtualPad(*device);
        QVERIFY(pad);
        KXActionCanvasLabel cell(device);
        cell.record().setLocation(3);
        cell.runner().scheduleLateKeyClear();
        cell.runner().scheduleQueueSleepRecord({ImageStruct::command("sleep")});
        cell.runner().scheduleDeviceSleep();
        const quint64 before = pad->recordCount();
        delete device; // gone before any task ran
        // Past every task's delay (5 ms at most here).
        QVERIFY(KXTest::passDelay(40));
        QCOMPARE(pad->recordCount(), before);
        QVERIFY(!pad->screen().asleep);
    }
};

KX_TEST(TestCellTasks)
#include "tst_celltasks.moc"
