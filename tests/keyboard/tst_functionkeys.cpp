/*
 * Checks how stored function-key choices become the 63-byte table a keyboard receives, first from
 * the rules alone and then through the popup. The helpers take a packet apart: an 11-byte head, a
 * 4-byte checksum, then twelve slots of 4 bytes. Choices live in the user data, which the popup
 * and the packet builder share, so that data is reset before each run.
 */
#include "keyboardtesthelpers.h"

#include "keyboard/keyboardskinrules.h"
#include "keyboard/kxreplacewidget.h"

#include "common/languageutilities.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

using namespace KeyboardTest;

namespace {

// The checksum is in bytes 11 to 14, highest byte first. Going through quint8 keeps a byte such as
// 0xEA from being sign-extended where char is signed.
quint32 checksumOf(const QByteArray &packet)
{
    return (quint32(quint8(packet[11])) << 24) | (quint32(quint8(packet[12])) << 16)
           | (quint32(quint8(packet[13])) << 8) | quint32(quint8(packet[14]));
}

quint32 sumOfSlots(const QByteArray &packet)
{
    quint32 sum = 0;
    // Bytes 15 to 62 are the 12 x 4 slot bytes; the head and the checksum itself stay out of the
    // sum.
    for (int i = 15; i < 63; ++i)
        sum += quint8(packet[i]);
    return sum;
}

// Expected texts go through the same translation lookup, so the comparisons do not depend on one
// interface language.
QString name(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

QByteArray slotOf(const QByteArray &packet, int key)
{
    // Keys count from 0: F3 is key 2 and starts at byte 23, and key 11 ends at byte 62, the last
    // of the packet.
    return packet.mid(15 + 4 * key, 4);
}

} // namespace

class TestFunctionKeys : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    // The table the keyboard gets: every key its stored function, "None" for no or a bad choice.
    void packetFromStoredChoices_data()
    {
        QTest::addColumn<QList<int>>("choices"); // -2: nothing stored
        QTest::addColumn<QByteArray>("f3");
        QTest::addColumn<QByteArray>("f1");
        QTest::newRow("volume up on F3, nothing else")
            << QList<int>{-2, -2, 11} << QByteArray::fromHex("01E90000") << QByteArray::fromHex("00000000");
        // The values follow the column order, F3 before F1, although the choices list starts with
        // F1.
        QTest::newRow("search on F1 stays when F3 changes")
            << QList<int>{4, -2, 9} << QByteArray::fromHex("01E20000") << QByteArray::fromHex("FF082C00");
        QTest::newRow("a stored value out of range is none")
            << QList<int>{13, -2, -1} << QByteArray::fromHex("00000000") << QByteArray::fromHex("00000000");
    }

    void packetFromStoredChoices()
    {
        QFETCH(QList<int>, choices);
        QFETCH(QByteArray, f3);
        QFETCH(QByteArray, f1);
        for (int key = 0; key < choices.size(); ++key) {
            // A -2 leaves the key without an entry, while -1 is really stored and has to come out
            // as "None" too.
            if (choices.at(key) != -2)
                FunctionKeys::storeChoice(key, choices.at(key));
        }
        const QByteArray packet = FunctionKeys::packetForStoredChoices();
        QCOMPARE(packet.size(), 63);
        // The length is given because the literal holds zero bytes; without it the text would end
        // after "CRT".
        QCOMPARE(packet.left(11), QByteArray("CRT\0\0KEYNUM", 11));
        QCOMPARE(slotOf(packet, 2), f3);
        QCOMPARE(slotOf(packet, 0), f1);
        QCOMPARE(checksumOf(packet), sumOfSlots(packet));
    }

    // The popup on a virtual keyboard: a choice is stored at once and goes out when Escape
    // closes the popup; the tool tip and the title follow the choice.
    void choosingAndClosingSendsTheTable()
    {
        VirtualBoard board(QStringLiteral("Vubril233"));
        QVERIFY(board.device->isHidDeviceOpen());
        QWidget host;
        KXReplaceWidget popup(board.device.get());
        QWidget *row = popup.genFButton(&host);
        host.show();
        QCOMPARE(row->findChildren<QPushButton *>().size(), 12);
        QCOMPARE(popup.keyButton(2)->toolTip(), name("None", "无"));

        popup.keyButton(2)->click();
        QVERIFY(popup.isVisible());
        QCOMPARE(popup.titleText(), QString("当前未定"));
        popup.optionButton(11)->click();
        QCOMPARE(FunctionKeys::storedChoice(2), 11);
        QCOMPARE(popup.keyButton(2)->toolTip(), name("VolumePlus", "音量+"));
        QCOMPARE(popup.titleText(), name("VolumePlus", "音量+"));
        QCOMPARE(board.records().size(), 0); // nothing before the popup closes

        QTest::keyClick(&popup, Qt::Key_Escape);
        QVERIFY(!popup.isVisible());
        const QList<ImageStruct> sent = board.records(1);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(slotOf(sent.first().data, 2), QByteArray::fromHex("01E90000"));
        // Only F3 has a non-zero slot, so the sum is 0x01 + 0xE9 = 0xEA.
        QCOMPARE(checksumOf(sent.first().data), quint32(0xEA));
        // The keyboard took the table (its sum checked out).
        QTRY_COMPARE(board.pad->screen().functionKeys.mid(8, 4), QByteArray::fromHex("01E90000"));
        QVERIFY(popup.titleText().isEmpty());
    }

    // Opening a key with a stored choice marks it, titles it and scrolls it into view; closing
    // without a choice sends "None" and stores nothing.
    void openingShowsTheStoredChoice()
    {
        FunctionKeys::storeChoice(5, 7);
        QWidget host;
        // Without a device the popup still builds its table on closing, and lastPacket() gives it
        // to the test.
        KXReplaceWidget popup(nullptr);
        popup.genFButton(&host);
        host.show();
        popup.keyButton(5)->click();
        QVERIFY(popup.optionButton(7)->isChecked());
        QCOMPARE(popup.titleText(), name("PlayOrPause", "播放/暂停"));
        QVERIFY(popup.scrollValue() > 0);
        popup.hide();
        QVERIFY(!popup.optionButton(7)->isChecked());
        QCOMPARE(popup.scrollValue(), 0);

        popup.keyButton(0)->click();
        popup.hide();
        // -1 is the answer for a key with nothing stored.
        QCOMPARE(FunctionKeys::storedChoice(0), -1);
        QCOMPARE(slotOf(popup.lastPacket(), 0), QByteArray::fromHex("00000000"));
        // The table covers all keys, so F6 keeps its stored choice though the popup was last
        // opened for F1.
        QCOMPARE(slotOf(popup.lastPacket(), 5), QByteArray::fromHex("01CD0000"));
    }
};

KX_TEST(TestFunctionKeys)
#include "tst_functionkeys.moc"
