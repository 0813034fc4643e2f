#include "kxtestenv.h"
#include "kxviewservicesstandin.h"
#include "kxkeyboardsettingsstandin.h"

#include "deviceviewtesthelpers.h"

#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/devicepacket.h"

#include <QPoint>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace DeviceViewTest;

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray data;
    for (int v : values)
        data.append(char(v));
    return data;
}

// "ACK", 0, "ARX" at `offset`, the point at bytes 10 to 13, `length` bytes in all.
QByteArray screenTouch(int offset, int length, int x, int y)
{
    QByteArray data(length, '\0');
    data.replace(offset, 7, QByteArray("ACK\0ARX", 7));
    if (length >= 14) {
        data[10] = char(x >> 8);
        data[11] = char(x);
        data[12] = char(y >> 8);
        data[13] = char(y);
    }
    return data;
}

QByteArray stripTouch(int state, int position, int length = 13)
{
    QByteArray data = QByteArray("ACK\0\0OK", 7) + QByteArray(3, '\0') + bytes({state, position >> 8, position & 0xFF});
    return data.left(length);
}

QByteArray stripSlide(int position)
{
    return QByteArray("ACK\0ARX", 7) + QByteArray(3, '\0') + bytes({position >> 8, position & 0xFF, 0});
}

QByteArray configReport(const QByteArray &json, int nulPadding = 0)
{
    return QByteArray("DEVCFG") + ' ' + json + QByteArray(nulPadding, '\0');
}

// The key events of a view as (code, value) pairs.
QList<QPair<int, int>> events(const QSignalSpy &spy)
{
    QList<QPair<int, int>> list;
    for (const QList<QVariant> &call : spy)
        list.append({call.at(1).toInt(), call.at(2).toInt()});
    return list;
}

using Events = QList<QPair<int, int>>;

} // namespace

class TestDeviceReports : public QObject
{
    Q_OBJECT

    // Keyboard views read the settings' keyboard system; these tests keep none.
    KXKeyboardSettingsStandIn keyboardSettings;

    KXViewServicesStandIn viewServices;
    QList<QPair<QPoint, bool>> &touches = viewServices.touches;
    QList<QByteArray> &webReports = viewServices.webReports;
    QStringList &webCommands = viewServices.webCommandPrefixes;

private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
        touches.clear();
        webReports.clear();
        webCommands.clear();
    }
    void cleanup() { KXVirtualDevices::clear(); }

    void reportTable_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QList<QPoint>>("points");
        QTest::addColumn<QList<int>>("keyboardValues"); // brightness, mode, speed, skin
        QTest::addColumn<int>("layout");                // 1 Windows, 0 Mac
        QTest::addColumn<int>("forwardedToWeb");

        const QList<int> untouched{0, 0, 0, 0};
        QTest::newRow("screen touch at offset 0")
            << "Vipel107Pro" << screenTouch(0, 14, 500, 100) << QList<QPoint>{{500, 100}} << untouched << 1 << 0;
        // Byte 10 is both the pattern's last byte and the high byte of x.
        QTest::newRow("screen touch at offset 4")
            << "Vipel107Pro" << screenTouch(4, 18, 0x5802, 7) << QList<QPoint>{{0x5802, 7}} << untouched << 1 << 0;
        QTest::newRow("pattern at offset 5")
            << "Vipel107Pro" << screenTouch(5, 18, 1, 1) << QList<QPoint>{} << untouched << 1 << 0;
        QTest::newRow("screen touch too short for its point")
            << "Vipel107Pro" << screenTouch(0, 13, 1, 1) << QList<QPoint>{} << untouched << 1 << 0;
        QTest::newRow("screen touch of a keypad")
            << "Xustor338V3" << screenTouch(0, 14, 5, 5) << QList<QPoint>{} << untouched << 1 << 0;
        QTest::newRow("empty report") << "Vipel107Pro" << QByteArray() << QList<QPoint>{} << untouched << 1 << 0;

        QTest::newRow("keyboard state, NUL padded")
            << "Yiflan8ProUS"
            << configReport(R"({"led_info":{"brightness":3,"mode":2,"speed":5},"style":4,"os":"Mac"})", 40)
            << QList<QPoint>{} << QList<int>{3, 2, 5, 4} << 0 << 1;
        QTest::newRow("keyboard state, other system, no lighting")
            << "Yiflan8Pro" << configReport(R"({"style":2,"os":"Linux"})") << QList<QPoint>{} << QList<int>{0, 0, 0, 2}
            << 1 << 1;
        QTest::newRow("keyboard state that does not parse")
            << "Yiflan8Pro" << configReport("{\"led_info\":") << QList<QPoint>{} << untouched << 1 << 1;
        QTest::newRow("keyboard answer for a web page")
            << "Yiflan8Pro" << QByteArray("rc:0") << QList<QPoint>{} << untouched << 1 << 1;
        QTest::newRow("keyboard noise") << "Yiflan8Pro" << QByteArray("xyz") << QList<QPoint>{} << untouched << 1 << 0;
        QTest::newRow("configuration text of a keypad")
            << "Xustor338V3" << configReport(R"({"style":3,"os":"Mac"})") << QList<QPoint>{} << untouched << 1 << 0;
    }
    void reportTable()
    {
        QFETCH(QString, model);
        QFETCH(QByteArray, report);
        QFETCH(QList<QPoint>, points);
        QFETCH(QList<int>, keyboardValues);
        QFETCH(int, layout);
        QFETCH(int, forwardedToWeb);

        TestView view(model, QStringLiteral("SN1"));
        QSignalSpy skin(&view, &KXDeviceDisplayWidget::sigUpdateKeycapSkinWidget);
        view.onDeviceReadData(report);

        QList<QPoint> seen;
        for (const auto &touch : std::as_const(touches)) {
            seen.append(touch.first);
            QVERIFY(touch.second); // no "Direction" stored: left-hand orientation
        }
        QCOMPARE(seen, points);
        QCOMPARE(view.keyboardValues(), keyboardValues);
        QCOMPARE(view.windowsLayout(), layout);
        QCOMPARE(int(webReports.size()), forwardedToWeb);
        const bool configuration = model.startsWith(QLatin1String("Yiflan8")) && report.startsWith("DEVCFG");
        QCOMPARE(skin.count(), configuration ? 1 : 0);
        if (configuration)
            QCOMPARE(Utilities::getSkinCap(), keyboardValues.at(3));
    }

    void screenTouchFollowsTheStoredDirection()
    {
        TestView view(QStringLiteral("Jobram72E"), QStringLiteral("SN1"));
        QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat).setValue(QStringLiteral("Direction"), 1);
        view.onDeviceReadData(screenTouch(0, 14, 1, 2));
        QCOMPARE(touches.size(), 1);
        QVERIFY(!touches.first().second);
    }

    void webAnswerContinuations()
    {
        TestView view(QStringLiteral("Yiflan8Pro"), QStringLiteral("SN1"));
        QByteArray head = QByteArray("{\n\t\"size\":\t320,");
        head.append(QByteArray(64 - head.size(), ' '));
        view.onDeviceReadData(head);
        for (int i = 0; i < 5; ++i)
            view.onDeviceReadData(QByteArray(64, 'z'));
        view.onDeviceReadData(QByteArray(64, 'z'));
        // The head and the five reports that continue it.
        QCOMPARE(webReports.size(), 6);

        // Without a tab before the digits the size is not valid.
        QVERIFY(!view.isSendWeb(QByteArray("{\n\t\"size\": 320")));
        // A huge announced size is capped: the device cannot claim every later report.
        QByteArray huge = QByteArray("{\n\t\"size\":\t999999999999");
        huge.append(QByteArray(64 - huge.size(), ' '));
        QVERIFY(view.isSendWeb(huge));
        int continued = 0;
        while (view.isSendWeb(QByteArray(64, 'z')) && continued < 100000)
            ++continued;
        QCOMPARE(continued, 64 * 1024 / 64);
    }

    void registeredWebCommands()
    {
        TestView view(QStringLiteral("Yiflan8Pro"), QStringLiteral("SN1"));
        QVERIFY(!view.isSendWeb("KEYMAP 1"));
        webCommands = {QString(), QStringLiteral("KEYMAP")};
        QVERIFY(view.isSendWeb("KEYMAP 1"));
        // The empty prefix registers nothing.
        QVERIFY(!view.isSendWeb("other"));
    }

    void hasHeader_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("header");
        QTest::newRow("starts with it") << QByteArray("DEVCFG") << 7 << true;
        // The marker sits nine bytes after the start of "DEVCFG".
        QTest::newRow("later, limit 7") << QByteArray("..DEVCFG...Mxxxx") << 7 << false;
        QTest::newRow("later, marker M") << QByteArray("..DEVCFG...Mxxxx") << 64 << true;
        QTest::newRow("later, marker W") << QByteArray("..DEVCFG...W") << 64 << true;
        QTest::newRow("later, other marker") << QByteArray("..DEVCFG...Xxxxx") << 64 << false;
        QTest::newRow("later, marker beyond the limit") << QByteArray("..DEVCFG...Mxxxx") << 10 << false;
        QTest::newRow("short") << QByteArray("DEVCF") << 64 << false;
    }
    void hasHeader()
    {
        QFETCH(QByteArray, report);
        QFETCH(int, limit);
        QFETCH(bool, header);
        QCOMPARE(KXDeviceDisplayWidget::hasHeader(report, limit), header);
    }

    void configurationLine()
    {
        const QMap<QString, QString> values = KXDeviceDisplayWidget::parseSingleLineDevCfg(
            QStringLiteral(".DEVCFG  version: 1.2\n\tos: 'Mac'"));
        QCOMPARE(values.size(), 8);
        QCOMPARE(values.value(QStringLiteral("version")), QStringLiteral("1.2"));
        QCOMPARE(values.value(QStringLiteral("os")), QStringLiteral("Mac"));
        for (const char *key : {"scr", "style", "led_info", "mode", "speed", "brightness"})
            QVERIFY2(values.contains(QLatin1String(key)) && values.value(QLatin1String(key)).isEmpty(), key);
    }

    void insideTheCornerOfTheScreen_data()
    {
        QTest::addColumn<QVariant>("direction");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("inside");
        QTest::newRow("no direction, corner") << QVariant() << 10 << 300 << true;
        QTest::newRow("no direction, elsewhere") << QVariant() << 100 << 300 << false;
        QTest::newRow("direction 1, corner") << QVariant(1) << 200 << 10 << true;
        QTest::newRow("direction 1, elsewhere") << QVariant(1) << 10 << 300 << false;
        QTest::newRow("direction 2") << QVariant(2) << 200 << 10 << false;
    }
    void insideTheCornerOfTheScreen()
    {
        QFETCH(QVariant, direction);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, inside);
        if (direction.isValid())
            QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
                .setValue(QStringLiteral("Direction"), direction);
        TestView view(QStringLiteral("Vipel107V3"), QStringLiteral("SN1"));
        QByteArray report(16, '\0');
        report[12] = char(x >> 8);
        report[13] = char(x);
        report[14] = char(y >> 8);
        report[15] = char(y);
        QCOMPARE(view.isInside_Vipel107V3(report), inside);
        QVERIFY(!view.isInside_Vipel107V3(report.left(15)));
    }

    void stripGestures_data()
    {
        QTest::addColumn<QList<QByteArray>>("reports");
        QTest::addColumn<int>("holdBeforeLastMs");
        QTest::addColumn<Events>("expected");
        QTest::newRow("tap") << QList<QByteArray>{stripTouch(1, 260), stripTouch(0, 260)} << 0
                             << Events{{151, 260}, {152, 260}, {153, 260}};
        QTest::newRow("long press") << QList<QByteArray>{stripTouch(1, 260), stripTouch(0, 260)} << 250
                                    << Events{{151, 260}, {152, 260}, {153, 260}};
        QTest::newRow("slide cancels the tap")
            << QList<QByteArray>{stripTouch(1, 260), stripSlide(420), stripTouch(0, 260)} << 0
            << Events{{151, 260}, {121, 420}, {153, 260}};
        // The touch set the slide position: no slide, and the press comes as a long press.
        QTest::newRow("slide where the touch is")
            << QList<QByteArray>{stripTouch(1, 260), stripSlide(260)} << 0 << Events{{151, 260}, {152, 260}};
        // A finger lifted elsewhere cancels the pending press: no long press after it is gone.
        QTest::newRow("released elsewhere")
            << QList<QByteArray>{stripTouch(1, 260), stripTouch(0, 270)} << 0 << Events{{151, 260}};
        QTest::newRow("same slide twice")
            << QList<QByteArray>{stripSlide(300), stripSlide(300)} << 0 << Events{{121, 300}};
        QTest::newRow("position 0 starts nothing")
            << QList<QByteArray>{stripTouch(1, 0), stripTouch(0, 0)} << 0 << Events{};
        QTest::newRow("short touch report") << QList<QByteArray>{stripTouch(1, 260, 12)} << 0 << Events{};
    }
    void stripGestures()
    {
        QFETCH(QList<QByteArray>, reports);
        QFETCH(int, holdBeforeLastMs);
        QFETCH(Events, expected);
        Utilities::setTouchBarMode(QStringLiteral("Zatrek77Pro"), QStringLiteral("SN1"), true);
        TestView view(QStringLiteral("Zatrek77Pro"), QStringLiteral("SN1"));
        view.addTouchStrip();
        QSignalSpy spy(&view, &KXDeviceDisplayWidget::sigHandleKeyEvents);
        for (int i = 0; i < reports.size(); ++i) {
            // Held: the strip's timers, started by the touch, are due before the finger goes.
            if (i == reports.size() - 1 && holdBeforeLastMs > 0)
                QVERIFY(KXTest::passDelay(holdBeforeLastMs));
            view.onDeviceReadData(reports.at(i));
        }
        // Past the long-press time: a tap's press is not repeated.
        QVERIFY(KXTest::passDelay(250));
        QCOMPARE(events(spy), expected);
        for (const QList<QVariant> &call : std::as_const(spy))
            QCOMPARE(call.at(0).value<QPointer<KXDevice>>().data(), view.getCurrentDevice().data());
    }

    void stripReportsNeedStripMode()
    {
        TestView view(QStringLiteral("Zatrek77Pro"), QStringLiteral("SN1"));
        view.addTouchStrip();
        QSignalSpy spy(&view, &KXDeviceDisplayWidget::sigHandleKeyEvents);
        view.onDeviceReadData(stripTouch(1, 260));
        view.onDeviceReadData(stripSlide(420));
        // Past the long-press time.
        QVERIFY(KXTest::passDelay(250));
        QCOMPARE(spy.count(), 0);
    }

    void twoStripDevicesKeepTheirOwnGestures()
    {
        Utilities::setTouchBarMode(QStringLiteral("Zatrek77Pro"), QStringLiteral("A"), true);
        Utilities::setTouchBarMode(QStringLiteral("Zatrek77Pro"), QStringLiteral("B"), true);
        TestView a(QStringLiteral("Zatrek77Pro"), QStringLiteral("A"));
        TestView b(QStringLiteral("Zatrek77Pro"), QStringLiteral("B"));
        a.addTouchStrip();
        b.addTouchStrip();
        QSignalSpy spyA(&a, &KXDeviceDisplayWidget::sigHandleKeyEvents);
        QSignalSpy spyB(&b, &KXDeviceDisplayWidget::sigHandleKeyEvents);
        a.onDeviceReadData(stripTouch(1, 260));
        b.onDeviceReadData(stripTouch(1, 500));
        b.onDeviceReadData(stripSlide(600));
        a.onDeviceReadData(stripTouch(0, 260));
        QVERIFY(KXTest::passDelay(250));
        QCOMPARE(events(spyA), (Events{{151, 260}, {152, 260}, {153, 260}}));
        QCOMPARE(events(spyB), (Events{{151, 500}, {121, 600}}));
    }

    void calibrationDoneFillsTheScreenAgain_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<int>("refills");
        const QByteArray done("ACK\0ARXCHECKOK", 14);
        QTest::newRow("screen model") << "Givram562E" << done << 1;
        QTest::newRow("with more bytes") << "Feflev961" << done + QByteArray(50, '\0') << 1;
        QTest::newRow("13 bytes") << "Givram562E" << done.left(13) << 0;
        QTest::newRow("keyboard") << "Yiflan8Pro" << done << 0;
        QTest::newRow("keypad") << "Xustor338V3" << done << 0;
    }
    void calibrationDoneFillsTheScreenAgain()
    {
        QFETCH(QString, model);
        QFETCH(QByteArray, report);
        QFETCH(int, refills);
        Utilities::saveDeviceBrightness(model, 37, QStringLiteral("SN1"));
        const auto pad = KXVirtualDevices::add(model, QStringLiteral("SN1"), nullptr, false);
        TestView view(model, QStringLiteral("SN1"));
        QVERIFY(openOnPad(view, model, QStringLiteral("SN1"))->isHidDeviceOpen());
        QTRY_COMPARE(pad->screen().brightness, 37);
        QVERIFY(pad->sendReport(report));
        // The view has the report, the refill it may bring 100 ms later has run, and what that
        // sent has arrived.
        QTRY_VERIFY(pad->isInputHandedOver());
        QVERIFY(KXTest::drainPostedEvents());
        QVERIFY(KXTest::passDelay(200));
        QVERIFY(KXTest::recordsArrived(view.getCurrentDevice(), *pad));
        QCOMPARE(operationCount(*pad, KXDeviceOperation::ClearScreen), refills);
        // The refresh clears the keys and the stored brightness is applied again.
        QCOMPARE(operationCount(*pad, KXDeviceOperation::ClearAllKeyImages), refills);
        QCOMPARE(operationCount(*pad, KXDeviceOperation::Brightness), 1 + refills);
    }

    void idleScreenOff_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("sleepPacket");
        QTest::newRow("keypad turns its screen off") << "Xustor338V3" << false;
        QTest::newRow("sleep and wake model") << "Kepov373" << true;
    }
    void idleScreenOff()
    {
        QFETCH(QString, model);
        QFETCH(bool, sleepPacket);
        Utilities::saveScreenOffTime(model, 150, QStringLiteral("SN1"));
        const auto pad = KXVirtualDevices::add(model, QStringLiteral("SN1"), nullptr, false);
        TestView view(model, QStringLiteral("SN1"));
        QVERIFY(openOnPad(view, model, QStringLiteral("SN1"))->isHidDeviceOpen());
        QVERIFY(pad->screen().screenOn);
        QTRY_VERIFY(!pad->screen().screenOn);
        QCOMPARE(commandPackets(*pad).contains(DevicePacket::deviceSleep()), sleepPacket);
        QCOMPARE(pad->screen().asleep, sleepPacket);
        QCOMPARE(operationCount(*pad, KXDeviceOperation::ScreenOff), sleepPacket ? 0 : 1);

        // Waking: only the sleep and wake models take the packet.
        view.sendKeyBoardWakeUp();
        QVERIFY(KXTest::recordsArrived(view.getCurrentDevice(), *pad));
        QCOMPARE(commandPackets(*pad).contains(DevicePacket::deviceWake()), sleepPacket);
        QCOMPARE(pad->screen().screenOn, sleepPacket);
    }

    void sleepAndWakeNeedAnOpenDevice()
    {
        const auto pad = KXVirtualDevices::add(QStringLiteral("Kepov373"), QStringLiteral("SN1"), nullptr, false);
        TestView view(QStringLiteral("Kepov373"), QStringLiteral("SN1"));
        QVERIFY(view.isCurrentSendWakeSleep());
        view.sendKeyBoardSleep();
        view.sendKeyBoardWakeUp();
        QCOMPARE(pad->recordCount(), quint64(0));
        TestView keypad(QStringLiteral("Xustor338V3"), QStringLiteral("SN2"));
        QVERIFY(!keypad.isCurrentSendWakeSleep());
    }
};

KX_TEST(TestDeviceReports)
#include "tst_devicereports.moc"
