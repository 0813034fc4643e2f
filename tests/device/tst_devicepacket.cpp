#include "kxtestenv.h"

#include "device/devicepacket.h"

#include <QTest>

using namespace DevicePacket;

Q_DECLARE_METATYPE(DevicePacket::HardwareKey)

namespace {

// Hex text with blanks for readability, padded with zero bytes up to `size` when given.
QByteArray hex(const char *text, int size = -1)
{
    QByteArray bytes = QByteArray::fromHex(QByteArray(text).replace(' ', ""));
    if (size >= 0) {
        Q_ASSERT(bytes.size() <= size);
        bytes.append(QByteArray(size - bytes.size(), '\0'));
    }
    return bytes;
}

HardwareKey mod(quint8 bit)
{
    return {bit, true};
}
HardwareKey key(quint8 code)
{
    return {code, false};
}

} // namespace

class TestDevicePacket : public QObject
{
    Q_OBJECT
private slots:
    void goldenBytes_data();
    void goldenBytes();
    void refused_data();
    void refused();
    void records_data();
    void records();
    void skinRecordPairs();
    void displayModeBytes();
    void keyRelease_data();
    void keyRelease();
    void keyboardSkinKeyNumbers();
    void knobLightBufferKeepsLastColours();
    void knobLightBuffersArePerDevice();
    void knobLightBufferIgnoresBadInput();
};

void TestDevicePacket::goldenBytes_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<QByteArray>("expected");

    // Settings and configuration.
    QTest::newRow("QUCMD light on, vibration off")
        << settings(true, false) << hex("435254 0000 5155434D44 1F 11 00 FF 00 11", 64);
    QTest::newRow("QUCMD light off, vibration on")
        << settings(false, true) << hex("435254 0000 5155434D44 11 11 00 11 00 11", 64);
    QTest::newRow("QUCMD light strip follows the system")
        << lightStripMode(31) << hex("435254 0000 5155434D44 1F", 1024);
    QTest::newRow("QUCMD light strip always off") << lightStripMode(255) << hex("435254 0000 5155434D44 FF", 1024);
    QTest::newRow("SENS stored 3") << sensitivity(3) << hex("435254 0000 53454E53 00 04", 64);
    QTest::newRow("SENS keeps the low byte") << sensitivity(255) << hex("435254 0000 53454E53 00 00", 64);
    QTest::newRow("CHECK") << calibration() << hex("435254 0000 434845434B", 64);
    QTest::newRow("sleep 1024") << deviceSleep() << hex("435254 0000 736C656570", 1024);
    QTest::newRow("wake") << deviceWake() << hex("435254 0000 77616B65", 1024);
    QTest::newRow("sleep 15") << keyboardSleep() << hex("435254 0000 736C656570", 15);
    QTest::newRow("LBLIG 45") << lightBrightness(45) << hex("435254 0000 4C424C4947 2D", 64);
    QTest::newRow("LBLIG keeps the low byte") << lightBrightness(300) << hex("435254 0000 4C424C4947 2C", 64);
    QTest::newRow("LBLIG strip off") << lightStripBrightness(0) << hex("435254 0000 4C424C4947 00", 1024);
    QTest::newRow("LBLIG strip 60") << lightStripBrightness(60) << hex("435254 0000 4C424C4947 3C", 1024);

    // Lights.
    QTest::newRow("SETLB lamp bytes") << lampControl(hex("01 02 FF")) << hex("435254 0000 5345544C42 0102FF", 128);
    QTest::newRow("SETLB lamp empty") << lampControl({}) << hex("435254 0000 5345544C42", 128);
    QTest::newRow("SETLB lamp 118 bytes")
        << lampControl(QByteArray(118, '\xAB')) << hex("435254 0000 5345544C42") + QByteArray(118, '\xAB');
    QTest::newRow("SETLB strip red on 6 LEDs")
        << lightStripColour(QColor(255, 0, 0), 6)
        << hex("435254 0000 5345544C42 FF0000 FF0000 FF0000 FF0000 FF0000 FF0000", 1024);
    QTest::newRow("SETLB strip 338 LEDs fill the packet")
        << lightStripColour(QColor(1, 2, 3), 338)
        << hex("435254 0000 5345544C42") + QByteArray::fromHex("010203").repeated(338);
    QTest::newRow("DELED") << lightStripReset() << hex("435254 0000 44454C4544", 1024);

    // Background pictures and display modes.
    QTest::newRow("BGPIC JPEG 1000 bytes at (0,100) 240x180 area 1")
        << backgroundPicture(1000, 0, 100, 240, 180, 1, false)
        << hex("435254 0000 4247504943 000003E8 0000 0064 00F0 00B4 01");
    QTest::newRow("BGPIC PNG") << backgroundPicture(1000, 0, 100, 240, 180, 1, true)
                               << hex("435254 0000 4247504943 000003E8 0000 0064 00F0 00B4 01 FF");
    QTest::newRow("BGPIC largest values") << backgroundPicture(0xFFFFFFFFLL, 65535, 65535, 65535, 65535, 255, false)
                                          << hex("435254 0000 4247504943 FFFFFFFF FFFF FFFF FFFF FFFF FF");
    QTest::newRow("BGCLE bottom area") << backgroundClear(backgroundClearAreaByte(0))
                                       << hex("435254 0000 4247434C45 02");
    QTest::newRow("BGCLE top area") << backgroundClear(backgroundClearAreaByte(1)) << hex("435254 0000 4247434C45 01");
    QTest::newRow("BGCLE other area") << backgroundClear(backgroundClearAreaByte(7))
                                      << hex("435254 0000 4247434C45 03");
    QTest::newRow("BGCLE strip") << touchStripClear() << hex("435254 0000 4247434C45 00 FF");
    QTest::newRow("MOD 170") << displayMode(displayModeByte(170)) << hex("435254 0000 4D4F44 0000 33");
    QTest::newRow("fix shown") << transferMode(1) << hex("435254 0000 666978 0000 00");
    QTest::newRow("fix hidden") << transferMode(0) << hex("435254 0000 666978 0000 01");

    // Keyboards.
    QTest::newRow("WEB on") << webMode(true) << hex("4352540000574542000001");
    QTest::newRow("WEB off") << webMode(false) << hex("4352540000574542000000");
    QTest::newRow("LAYER 0") << layer() << hex("435254 0000 4C41594552 00", 1024);
    QTest::newRow("INFO") << keyboardInfo() << hex("43 52 54 00 00 49 4E 46 4F");
    QTest::newRow("CPOS Windows") << keyboardSystem(true) << hex("435254 0000 43504F53 00 57");
    QTest::newRow("CPOS Mac") << keyboardSystem(false) << hex("435254 0000 43504F53 00 4D");
    QTest::newRow("LMOD 9") << lightingMode(9) << hex("435254 0000 4C4D4F44 00 09");
    QTest::newRow("LLUM 5") << lightingBrightness(5) << hex("435254 0000 4C4C554D 00 05");
    QTest::newRow("LSPD 7") << lightingSpeed(7) << hex("435254 0000 4C535044 00 07");
    QTest::newRow("KEY one modifier and one key")
        << keyPressReport({mod(0x01), key(0x04)}) << hex("435254 0000 4B4559 0000 01 00 04 0000000000");
    QTest::newRow("KEY two modifiers and one key")
        << keyPressReport({mod(0x01), mod(0x02), key(0x06)}) << hex("435254 0000 4B4559 0000 03 00 06", 18);
    QTest::newRow("KEY nothing held") << keyPressReport({}) << hex("435254 0000 4B4559", 18);
    QTest::newRow("KEY keeps six key codes")
        << keyPressReport({key(4), key(5), key(6), key(7), key(8), key(9), key(10), key(11)})
        << hex("435254 0000 4B4559 0000 00 00 040506070809");
    QTest::newRow("KEY consumer volume up") << consumerKeyReport(0xE9) << hex("435254 0000 4B4559 00 02 E9 0000000000");
    QTest::newRow("KEY consumer release") << consumerKeyReport(0) << hex("435254 0000 4B4559 00 02", 16);
    QTest::newRow("DIS") << takeOver() << hex("4352540000444953");
    QTest::newRow("KEYNUM empty") << functionKeyMap({}) << hex("435254 0000 4B45594E554D", 63);
    QTest::newRow("KEYNUM F1 volume up") << functionKeyMap({hex("01E90000")})
                                         << hex("435254 0000 4B45594E554D 000000EA 01E90000", 63);
    QTest::newRow("KEYNUM twelve keys") << functionKeyMap(QList<QByteArray>(12, hex("FF082C00")))
                                        << hex("435254 0000 4B45594E554D 00000E64") + hex("FF082C00").repeated(12);

    // Key-cap skins.
    QTest::newRow("STYL immediate") << styleSelect(3) << hex("435254 0000 5354594C 00 03");
    QTest::newRow("STYL queued") << styleSelectQueued(2) << hex("435254 0000 5354594C 00 02 00000000");
    QTest::newRow("LOG skin key, position 5")
        << skinKeyHeader(70000, 5, 2) << hex("435254 0000 4C4F47 00011170 000000 06 00 03");
    QTest::newRow("LOG skin key, position 6")
        << skinKeyHeader(70000, 6, 2) << hex("435254 0000 4C4F47 00011170 000000 01 01 03");
    QTest::newRow("LOG skin key, position 11")
        << skinKeyHeader(70000, 11, 0) << hex("435254 0000 4C4F47 00011170 000000 06 01 01");
    QTest::newRow("LOG skin image, 18 keys, index 17")
        << skinImageHeader(70000, 0x11, 2, 17, true, 0) << hex("435254 00FF 4C4F47 00011170 11 03 00 12", 1024);
    QTest::newRow("LOG skin image, 18 keys, index 18")
        << skinImageHeader(70000, 0x11, 2, 18, true, 0) << hex("435254 00FF 4C4F47 00011170 11 03 01 01", 1024);
    QTest::newRow("LOG skin image, 15 keys, index 15")
        << skinImageHeader(70000, 0xFF, 4, 15, false, 0) << hex("435254 00FF 4C4F47 00011170 FF 05 01 01", 1024);
    QTest::newRow("LOG skin image, keyboard group index 11")
        << skinImageHeader(70000, 0x1F, 0, 11, true, 2) << hex("435254 00FF 4C4F47 00011170 1F 01 01 01", 1024);
    QTest::newRow("LOG skin image, slot number keeps the low byte")
        << skinImageHeader(16, 0x11, 255, 0, true, 0) << hex("435254 00FF 4C4F47 00000010 11 00 00 01", 1024);

    // Uploads.
    QTest::newRow("INTVID") << interruptVideo() << hex("435254 0000 494E54564944", 1024);
    QTest::newRow("video start") << videoStart() << hex("4D5F56AA");
    QTest::newRow("skin apply, entry 0") << skinApply(0) << hex("4D5F5601");
    QTest::newRow("skin apply, entry 4") << skinApply(4) << hex("4D5F5605");
}

void TestDevicePacket::goldenBytes()
{
    QFETCH(QByteArray, packet);
    QFETCH(QByteArray, expected);
    QCOMPARE(packet.toHex(' '), expected.toHex(' '));
}

void TestDevicePacket::refused_data()
{
    QTest::addColumn<QByteArray>("packet");

    QTest::newRow("frame without name") << frame("", 16);
    QTest::newRow("frame name does not fit") << frame("INTVID", 10);
    QTest::newRow("QUCMD strip mode 256") << lightStripMode(256);
    QTest::newRow("QUCMD strip mode -1") << lightStripMode(-1);
    QTest::newRow("SETLB lamp 119 bytes") << lampControl(QByteArray(119, '\x01'));
    QTest::newRow("SETLB lamp 200 bytes") << lampControl(QByteArray(200, '\x01'));
    QTest::newRow("SETLB strip invalid colour") << lightStripColour(QColor(), 6);
    QTest::newRow("SETLB strip 339 LEDs") << lightStripColour(Qt::red, 339);
    QTest::newRow("SETLB strip -1 LEDs") << lightStripColour(Qt::red, -1);
    QTest::newRow("BGPIC negative length") << backgroundPicture(-1, 0, 0, 10, 10, 1, false);
    QTest::newRow("BGPIC length over 32 bits") << backgroundPicture(0x100000000LL, 0, 0, 10, 10, 1, false);
    QTest::newRow("BGPIC negative x") << backgroundPicture(10, -1, 0, 10, 10, 1, false);
    QTest::newRow("BGPIC y over 16 bits") << backgroundPicture(10, 0, 65536, 10, 10, 1, false);
    QTest::newRow("BGPIC width over 16 bits") << backgroundPicture(10, 0, 0, 70000, 10, 1, true);
    QTest::newRow("BGPIC negative height") << backgroundPicture(10, 0, 0, 10, -5, 1, true);
    QTest::newRow("BGPIC area 256") << backgroundPicture(10, 0, 0, 10, 10, 256, false);
    QTest::newRow("BGCLE area byte 256") << backgroundClear(256);
    QTest::newRow("BGCLE area byte -1") << backgroundClear(-1);
    QTest::newRow("MOD byte 256") << displayMode(256);
    QTest::newRow("LAYER -1") << layer(-1);
    QTest::newRow("LMOD 256") << lightingMode(256);
    QTest::newRow("LLUM -1") << lightingBrightness(-1);
    QTest::newRow("LSPD 300") << lightingSpeed(300);
    QTest::newRow("KEY consumer usage 256") << consumerKeyReport(256);
    QTest::newRow("KEYNUM thirteen codes") << functionKeyMap(QList<QByteArray>(13, hex("01E90000")));
    QTest::newRow("KEYNUM short code") << functionKeyMap({hex("01E9")});
    QTest::newRow("STYL 256") << styleSelect(256);
    QTest::newRow("STYL queued -1") << styleSelectQueued(-1);
    QTest::newRow("LOG skin key position 12") << skinKeyHeader(10, 12, 0);
    QTest::newRow("LOG skin key position -1") << skinKeyHeader(10, -1, 0);
    QTest::newRow("LOG skin key slot 255") << skinKeyHeader(10, 0, 255);
    QTest::newRow("LOG skin key slot -1") << skinKeyHeader(10, 0, -1);
    QTest::newRow("LOG skin key length over 32 bits") << skinKeyHeader(0x100000000LL, 0, 0);
    QTest::newRow("LOG skin image slot -1") << skinImageHeader(10, 0x11, -1, 0, true, 0);
    QTest::newRow("LOG skin image index -1") << skinImageHeader(10, 0x11, 0, -1, true, 0);
    QTest::newRow("LOG skin image gap counter -1") << skinImageHeader(10, 0x1F, 0, 0, true, -1);
    QTest::newRow("LOG skin image negative length") << skinImageHeader(-1, 0x11, 0, 0, true, 0);
    QTest::newRow("skin apply slot -1") << skinApply(-1);
}

void TestDevicePacket::refused()
{
    QFETCH(QByteArray, packet);
    QVERIFY2(packet.isEmpty(), packet.toHex(' ').constData());
}

void TestDevicePacket::records_data()
{
    QTest::addColumn<ImageStruct>("record");
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("data");

    const QByteArray image = hex("FFD8FFE0 0010");
    QTest::newRow("command") << record(settings(true, true)) << 0 << 0 << settings(true, true);
    QTest::newRow("BGCLE of the view") << backgroundClearRecord(2) << 1 << 0 << hex("435254 0000 4247434C45 02");
    QTest::newRow("picture bytes") << imageBytesRecord(image) << 1 << 0 << image;
    QTest::newRow("video frame bytes") << imageBytesRecord(image, 0) << 0 << 0 << image;
    QTest::newRow("MOD") << displayModeRecord(49) << 0 << 49 << hex("435254 0000 4D4F44 0000 31");
    QTest::newRow("fix shown") << transferModeRecord(2) << 0 << 2 << hex("435254 0000 666978 0000 00");
    QTest::newRow("fix hidden") << transferModeRecord(0) << 0 << 0 << hex("435254 0000 666978 0000 01");
    QTest::newRow("skin apply") << skinApplyRecord(4) << 0 << 5 << hex("4D5F5605");
    QTest::newRow("refused BGCLE") << backgroundClearRecord(256) << 1 << 0 << QByteArray();
    QTest::newRow("refused MOD") << displayModeRecord(300) << 0 << 300 << QByteArray();
    QTest::newRow("refused skin apply") << skinApplyRecord(-1) << 0 << 0 << QByteArray();
}

void TestDevicePacket::records()
{
    QFETCH(ImageStruct, record);
    QFETCH(int, flag);
    QFETCH(int, index);
    QFETCH(QByteArray, data);
    QCOMPARE(record.kind, int(ImageStruct::CommandPacket));
    QCOMPARE(int(record.flag), flag);
    QCOMPARE(record.index, index);
    QCOMPARE(record.data.toHex(' '), data.toHex(' '));
    QVERIFY(record.timeouts == ImageStruct::defaultTimeouts());
    QVERIFY(record.rect.isNull());
}

void TestDevicePacket::skinRecordPairs()
{
    const QByteArray jpeg(70000, '\x5A');
    const QList<ImageStruct> key = skinKeyRecords(jpeg, 6, 2, 1);
    QCOMPARE(key.size(), 2);
    QCOMPARE(key.at(0).data, hex("435254 0000 4C4F47 00011170 000000 01 01 03"));
    QCOMPARE(key.at(1).data, jpeg);
    for (const ImageStruct &r : key) {
        QCOMPARE(r.kind, int(ImageStruct::CommandPacket));
        QCOMPARE(int(r.flag), 0);
        QCOMPARE(r.index, 1);
    }
    QVERIFY(skinKeyRecords(jpeg, 12, 2, 2).isEmpty());

    const QByteArray png(16, '\x11');
    const QList<ImageStruct> image = skinImageRecords(png, 0x11, 2, 18, true, 0);
    QCOMPARE(image.size(), 2);
    QCOMPARE(image.at(0).data, hex("435254 00FF 4C4F47 00000010 11 03 01 01", 1024));
    QCOMPARE(image.at(1).data, png);
    for (const ImageStruct &r : image) {
        QCOMPARE(int(r.flag), 0);
        QCOMPARE(r.index, 3);
    }
    QVERIFY(skinImageRecords(png, 0x11, -1, 0, true, 0).isEmpty());
}

void TestDevicePacket::displayModeBytes()
{
    QCOMPARE(displayModeByte(170), 51);
    QCOMPARE(displayModeByte(187), 49);
    QCOMPARE(displayModeByte(204), 50);
    QCOMPARE(displayModeByte(51), 51);
    QCOMPARE(displayModeByte(0x1AB), 0xAB);
}

void TestDevicePacket::keyRelease_data()
{
    QTest::addColumn<QList<HardwareKey>>("keys");
    QTest::addColumn<QList<QByteArray>>("reports");

    const QByteArray none = hex("435254 0000 4B4559", 18);
    QTest::newRow("Control+C") << QList<HardwareKey>{mod(0x01), key(0x06)}
                               << QList<QByteArray>{hex("435254 0000 4B4559 0000 01", 18), none};
    QTest::newRow("Control+Shift+K") << QList<HardwareKey>{mod(0x01), mod(0x02), key(0x0E)}
                                     << QList<QByteArray>{hex("435254 0000 4B4559 0000 03", 18), none};
    QTest::newRow("Control alone") << QList<HardwareKey>{mod(0x01)} << QList<QByteArray>{none};
    QTest::newRow("C alone") << QList<HardwareKey>{key(0x06)} << QList<QByteArray>{none};
    QTest::newRow("nothing") << QList<HardwareKey>{} << QList<QByteArray>{none};
}

void TestDevicePacket::keyRelease()
{
    QFETCH(QList<HardwareKey>, keys);
    QFETCH(QList<QByteArray>, reports);
    QCOMPARE(keyReleaseReports(keys), reports);
}

void TestDevicePacket::keyboardSkinKeyNumbers()
{
    // The keyboard group skips the key positions 3 and 8 of each row; the gap counter keeps the
    // key numbers in step with the file names.
    const QStringList names = {"1_1", "1_2", "1_4", "1_5", "1_6", "1_7", "1_9", "1_10", "1_11", "1_12", "1_13",
                               "2_1", "2_2", "2_4", "2_5", "2_6", "2_7", "2_9", "2_10", "2_11", "2_12", "2_13"};
    const QList<int> keyNumbers = {1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13};
    int counter = 0;
    QString previous;
    for (int index = 0; index < names.size(); ++index) {
        const QString path = QStringLiteral("/skins/keyboard/%1.png").arg(names.at(index));
        counter = nextSkinGapCounter(counter, previous, path);
        previous = path;
        const SkinImagePlace place = skinImagePlace(0x1F, index, true, counter);
        QCOMPARE(place.rowFlag, index >= 11 ? 1 : 0);
        QCOMPARE(place.keyNumber, keyNumbers.at(index % 11));
    }
    QCOMPARE(counter, 4);
    // The tests look at whole paths: a folder holding "_2" counts with every "_4" file.
    QCOMPARE(nextSkinGapCounter(0, "/a_2/x.png", "/a_2/y_4.png"), 1);
    QCOMPARE(nextSkinGapCounter(0, "/a/1_4.png", "/a/1_2.png"), 0);
}

void TestDevicePacket::knobLightBufferKeepsLastColours()
{
    KnobLightBuffer lights;
    QCOMPARE(lights.packet(), hex("435254 0000 5345544C42", 64));
    QVERIFY(lights.setColour(0, QColor(0, 255, 0)));
    QVERIFY(lights.setColour(2, QColor(255, 0, 0)));
    QCOMPARE(lights.packet(), hex("435254 0000 5345544C42 00FF00 000000 FF0000", 64));
    QVERIFY(lights.setColour(3, QColor(1, 2, 3)));
    QVERIFY(lights.setColour(0, QColor(4, 5, 6)));
    QCOMPARE(lights.packet(), hex("435254 0000 5345544C42 040506 000000 FF0000 010203", 64));
    QCOMPARE(lights.colour(2), QColor(255, 0, 0));
    QVERIFY(!lights.colour(4).isValid());
}

void TestDevicePacket::knobLightBuffersArePerDevice()
{
    KnobLightBuffer first;
    KnobLightBuffer second;
    QVERIFY(first.setColour(0, QColor(255, 255, 255)));
    QCOMPARE(second.packet(), hex("435254 0000 5345544C42", 64));
    QVERIFY(second.setColour(1, QColor(0, 0, 255)));
    QCOMPARE(first.packet(), hex("435254 0000 5345544C42 FFFFFF", 64));
    QCOMPARE(second.packet(), hex("435254 0000 5345544C42 000000 0000FF", 64));
}

void TestDevicePacket::knobLightBufferIgnoresBadInput()
{
    KnobLightBuffer lights;
    QVERIFY(lights.setColour(1, QColor(9, 9, 9)));
    const QByteArray before = lights.packet();
    QVERIFY(!lights.setColour(1, QColor()));
    QVERIFY(!lights.setColour(4, Qt::red));
    QVERIFY(!lights.setColour(-1, Qt::red));
    QCOMPARE(lights.packet(), before);
    QCOMPARE(lights.packet().size(), KnobLightBuffer::Size);
}

KX_TEST(TestDevicePacket)
#include "tst_devicepacket.moc"
