/*
 * Sends light commands and a plugin registration through the canvas and checks what reaches
 * virtual devices. Before a test, init opens a pad, places one cell with context ctx1 on it and
 * empties the pad's log. A test then creates a Sender, which stands for the plugin a command comes
 * from, calls a canvas slot and reads the log. Light data shows up there in two shapes: a 128-byte
 * packet that starts with kSetlb, or a PluginLight record that ends with the light bytes.
 */
#include "kxtestenv.h"

#include "plugincommandstesthelpers.h"

#include "devicemodel/utilities_devicedescription.h"
#include "kxlibrary/kxdevicetransport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace PluginCommandsTest;

namespace {
const QString kA = QStringLiteral("com.example.alpha.act");
// The explicit length keeps the two zero bytes; built from the bare literal, the array would end
// after CRT. The header's 10 bytes also fix where light data starts in a packet.
const QByteArray kSetlb("CRT\0\0SETLB", 10);

QJsonArray numbers(int count, int value)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(value);
    return list;
}
} // namespace

// Qt Test runs the slots on one instance, so members outlive a single test: temp keeps its folder,
// while init builds the canvas, recorder and pad afresh.
class TestPluginLights : public QObject
{
    Q_OBJECT

    QTemporaryDir temp;
    Plugins plugins;
    Recorder recorder;
    std::unique_ptr<TestCanvas> canvas;
    // Not owned here: cleanup destroys the canvas that made the view, and init sets this pointer
    // and cell again for the next test.
    KXDeviceDisplayWidget *view = nullptr;
    std::shared_ptr<KXVirtualDevice> pad;
    KXActionCanvasLabel *cell = nullptr;

    QString alpha() const { return plugins.folder(QStringLiteral("alpha")); }
    // Looks the id up from the same model and serial that init gives createDeviceWidget, so a
    // deviceID in a command names that view's device.
    QString padId() const
    {
        return Utilities::getDeviceInfo(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"))
            .value(QStringLiteral("id"))
            .toString();
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
        plugins.root = temp.path();
        plugins.install({QStringLiteral("alpha"), QStringLiteral("beta")});
        recorder = Recorder();
        recorder.install(plugins);
        canvas = std::make_unique<TestCanvas>();
        view = canvas->createDeviceWidget(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        pad = openOnPad(view);
        QVERIFY(pad);
        // The connection may still be opening when openOnPad returns; clearing the log too early
        // would let records of the opening slip in behind it.
        QTRY_VERIFY(view->getCurrentDevice()->isHidDeviceOpen());
        cell = keyCells(view, 1).value(0);
        QVERIFY(cell);
        place(cell, kA, QStringLiteral("ctx1"));
        // Tests compare exact record counts and read entry 0, so anything logged during the setup
        // has to go first.
        pad->clearLog();
    }
    void cleanup()
    {
        // The lamps are created with new in a test and merely listed by the canvas, so they are
        // deleted while the canvas can still hand out its list. Emptying the list before the reset
        // leaves it no dangling pointers.
        for (KXDevice *lamp : std::as_const(canvas->lamps()))
            delete lamp;
        canvas->lamps().clear();
        canvas.reset();
        pad.reset();
        KXVirtualDevices::clear();
        uninstall();
    }

    void lightBarByDeviceIdGetsOneSetlbPacket_data()
    {
        QTest::addColumn<QJsonArray>("array");
        QTest::addColumn<QByteArray>("bytes");
        // Values end up as single bytes: 255 is FF, 256 wraps to 00, -1 becomes FF, 12.9 loses its
        // fraction and gives 0C, and true, not being a number, gives 00.
        QTest::newRow("conversion") << QJsonArray{255, 256, -1, 12.9, true} << QByteArray::fromHex("FF00FF0C00");
        // A packet has 128 - 10 = 118 bytes for light data, so 82 of the 200 values are dropped
        // rather than sent in a second packet.
        QTest::newRow("too long for one packet") << numbers(200, 7) << QByteArray(118, '\x07');
        QTest::newRow("empty: the bare packet") << QJsonArray() << QByteArray();
    }
    void lightBarByDeviceIdGetsOneSetlbPacket()
    {
        QFETCH(QJsonArray, array);
        QFETCH(QByteArray, bytes);
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        // The context matches no cell, so the target is found through Dependence "device" and the
        // deviceID alone.
        canvas->onSendToDevice(sent(QStringLiteral("no such context")), kA,
                               QJsonObject{{QStringLiteral("controlType"), QStringLiteral("lampControl")},
                                           {QStringLiteral("lampType"), QStringLiteral("Zatrek77ProLampControl")},
                                           {QStringLiteral("Dependence"), QStringLiteral("device")},
                                           {QStringLiteral("deviceID"), padId()},
                                           {QStringLiteral("lampControlArray"), array}});
        QByteArray expected = kSetlb + bytes;
        // Zeros fill the packet: the conversion row has 10 + 5 bytes and gets 113 of them. A row
        // may expect at most 118 bytes, or this count turns negative.
        expected.append(QByteArray(128 - expected.size(), '\0'));
        QTRY_COMPARE(recordsStartingWith(*pad, kSetlb).size(), 1);
        QCOMPARE(recordsStartingWith(*pad, kSetlb).at(0).data, expected);
    }

    // Covers commands that each miss one condition, and expects silence both on the device and in
    // the canvas's log signal.
    void commandsThatMatchNoBranchSendNothing()
    {
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        QSignalSpy logLines(canvas.get(), &KXActionCanvasWidget::sigPrintLog);
        // No sending cell and no dependence on a device.
        canvas->onSendToDevice(sent(QStringLiteral("nope")), kA,
                               QJsonObject{{QStringLiteral("controlType"), QStringLiteral("lampControl")},
                                           {QStringLiteral("lampType"), QStringLiteral("Zatrek77ProLampControl")},
                                           {QStringLiteral("deviceID"), padId()},
                                           {QStringLiteral("lampControlArray"), QJsonArray{1}}});
        // The control type in another letter case.
        canvas->onSendToDevice(sent(QStringLiteral("ctx1")), kA,
                               QJsonObject{{QStringLiteral("controlType"), QStringLiteral("LampControl")},
                                           {QStringLiteral("lampControlArray"), QJsonArray{1}}});
        // An empty RGB array sends nothing, whereas an empty lampControlArray for the light bar
        // still sends the bare packet.
        canvas->onSetRGB(sent(QStringLiteral("ctx1")), kA, QJsonObject{{QStringLiteral("RGB"), QJsonArray()}});
        // A count of zero would also hold while a record is still on its way, so the test waits
        // for the device before it counts.
        QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
        QCOMPARE(padRecords(*pad), 0);
        QCOMPARE(logLines.count(), 0);
    }

    void theSendingCellsDeviceGetsTheBytes()
    {
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        canvas->onSendToDevice(sent(QStringLiteral("ctx1")), kA,
                               QJsonObject{{QStringLiteral("controlType"), QStringLiteral("lampControl")},
                                           {QStringLiteral("lampControlArray"), QJsonArray{1, 2, 3}}});
        QTRY_COMPARE(padRecords(*pad), 1);
        const ImageStruct record = pad->log().at(0).record;
        QVERIFY(KXDeviceOperation::isOperation(record, KXDeviceOperation::PluginLight));
        // Compares just the tail, which leaves open what the record holds ahead of the light
        // bytes.
        QVERIFY(record.data.endsWith(QByteArray::fromHex("010203")));
        // The cell's own device gets flag 1; the lamps in everyLampWithTheIdsGetsTheData get 0.
        QCOMPARE(int(record.flag), 1);
    }

    void lightFilesComeOnlyFromThePluginsFolder()
    {
        // The file exists, so the refusals below are due to where it lies and not to a failed
        // read.
        KXTest::writeFile(temp.filePath(QStringLiteral("elsewhere.bin")), "secret");
        KXTest::writeFile(alpha() + QStringLiteral("/light.bin"), "\x05\x06");
        KXTest::MessageLog log({QtWarningMsg});
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        const auto command = [](const QString &file) {
            return QJsonObject{{QStringLiteral("controlType"), QStringLiteral("lampControl")},
                               {QStringLiteral("lampControlFile"), file}};
        };
        canvas->onSendToDevice(sent(QStringLiteral("ctx1")), kA, command(QStringLiteral("../elsewhere.bin")));
        canvas->onSendToDevice(sent(QStringLiteral("ctx1")), kA,
                               command(temp.filePath(QStringLiteral("elsewhere.bin"))));
        QVERIFY(log.has(QtWarningMsg, QStringLiteral("sendToDevice refused")));
        canvas->onSendToDevice(sent(QStringLiteral("ctx1")), kA, command(QStringLiteral("light.bin")));
        QTRY_COMPARE(padRecords(*pad), 1);
        // Entry 0 is the first record since init, so a refused file that had been sent after all
        // would stand here instead.
        QVERIFY(pad->log().at(0).record.data.endsWith(QByteArray("\x05\x06")));
    }

    void setRgbGoesToTheCellsOwnDevice()
    {
        QSignalSpy logLines(canvas.get(), &KXActionCanvasWidget::sigPrintLog);
        {
            // The block ends beta's sender and the message log before alpha's command. Beta's
            // value 9 must leave neither a packet nor a log line, which the counts of 1 below
            // confirm.
            KXTest::MessageLog log({QtWarningMsg});
            Sender other(QStringLiteral("uuid-beta"), plugins.folder(QStringLiteral("beta")));
            canvas->onSetRGB(sent(QStringLiteral("ctx1")), kA, QJsonObject{{QStringLiteral("RGB"), QJsonArray{9}}});
        }
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        canvas->onSetRGB(sent(QStringLiteral("ctx1")), kA,
                         QJsonObject{{QStringLiteral("RGB"), QJsonArray{255, 0, 16}}});
        QTRY_COMPARE(recordsStartingWith(*pad, kSetlb).size(), 1);
        // Reads from offset 10, just behind the header: 255, 0, 16 give FF 00 10, and the fourth
        // byte is already padding.
        QCOMPARE(recordsStartingWith(*pad, kSetlb).at(0).data.mid(10, 4), QByteArray::fromHex("FF001000"));
        QCOMPARE(logLines.count(), 1);
        QCOMPARE(logLines.at(0).at(0).toString(), QStringLiteral("Light data of 3 bytes sent"));
    }

    void everyLampWithTheIdsGetsTheData()
    {
        // Two lamp connections with the same ids, one with others (virtual pads stand in).
        QList<std::shared_ptr<KXVirtualDevice>> lampPads;
        const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(QStringLiteral("Xustor338V3"));
        for (const QString &serial : {QStringLiteral("L1"), QStringLiteral("L2")}) {
            // The virtual pad has to be registered before openBySerialNumber looks for its serial.
            // The lamp joins the canvas's list once open, and cleanup deletes it from there.
            lampPads.append(KXVirtualDevices::add(QStringLiteral("Xustor338V3"), serial, nullptr, false));
            auto *lamp = new KXDevice;
            QVERIFY(lamp->openBySerialNumber(qint32(ids.first), qint32(ids.second), serial));
            canvas->lamps().append(lamp);
        }
        QTRY_VERIFY(canvas->lamps().at(1)->isHidDeviceOpen());
        QCOMPARE(canvas->lamps().at(0)->getVendorId(), int(ids.first));
        QSignalSpy logLines(canvas.get(), &KXActionCanvasWidget::sigPrintLog);
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        canvas->onSendToDevice(sent(QString()), kA,
                               QJsonObject{{QStringLiteral("controlType"), QStringLiteral("lampControl")},
                                           {QStringLiteral("lampType"), QStringLiteral("desk lamp")},
                                           {QStringLiteral("device"),
                                            QJsonObject{{QStringLiteral("vid"), int(ids.first)},
                                                        {QStringLiteral("pid"), int(ids.second)}}},
                                           {QStringLiteral("lampControlArray"), QJsonArray{4, 5}}});
        // A lamp's connection may write records of its own first: look for the light data.
        const auto lightRecords = [](const KXVirtualDevice &lampPad) {
            QList<ImageStruct> records;
            for (const KXVirtualLogEntry &entry : lampPad.log()) {
                if (KXDeviceOperation::isOperation(entry.record, KXDeviceOperation::PluginLight))
                    records.append(entry.record);
            }
            return records;
        };
        for (const auto &lampPad : std::as_const(lampPads)) {
            QTRY_COMPARE(lightRecords(*lampPad).size(), 1);
            const ImageStruct record = lightRecords(*lampPad).constFirst();
            QVERIFY(record.data.endsWith(QByteArray::fromHex("0405")));
            QCOMPARE(int(record.flag), 0);
        }
        QCOMPARE(logLines.count(), 3);
        // The view's pad is the same model as the lamps, yet a command addressed by vid and pid
        // leaves it alone.
        QCOMPARE(padRecords(*pad), 0);
    }

    void registeringPluginHearsOfOpenDevicesBeforeItsActions()
    {
        canvas->createDeviceWidget(QStringLiteral("Xustor338V3"), QStringLiteral("SN9")); // never opened
        KXTest::writeFile(alpha() + QStringLiteral("/manifest.json"),
                          R"({"Actions":[{"UUID":"com.example.alpha.act"}]})");
        recorder.running.insert(QStringLiteral("uuid-alpha"),
                                {QStringLiteral("uuid-alpha"), QStringLiteral("alpha"), alpha()});
        // Writes into the list the recorder fills with its own calls, so one comparison shows the
        // order of both.
        connect(cell, &KXActionCanvasLabel::sigWillAppearNow, this,
                [this] { recorder.calls << QStringLiteral("willAppear"); });
        Sender sender(QStringLiteral("uuid-alpha"), alpha());
        canvas->onRegisterPlugin(sent(QStringLiteral("uuid-alpha")));
        QCOMPARE(recorder.take(), (QStringList{QStringLiteral("deviceDidConnect uuid-alpha Xustor338V3 SN1"),
                                               QStringLiteral("willAppear")}));
        // Without a plugin server nothing is announced, and nothing breaks.
        KXWindowServicesQuiet::provideInstead<PluginCommandServices>();
        // The connection to the cell is still in place, so the empty list also rules out a
        // willAppear.
        canvas->onRegisterPlugin(sent(QStringLiteral("uuid-alpha")));
        QVERIFY(recorder.take().isEmpty());
    }
};

KX_TEST(TestPluginLights)
#include "tst_pluginlights.moc"
