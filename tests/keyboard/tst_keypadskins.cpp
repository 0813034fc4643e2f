#include "keyboardtesthelpers.h"

#include "common/uiprompts.h"
#include "common/utilities.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_packet.h"
#include "keyboard/kxskintransferwidget.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include "devicemodel/mequal71keypads.h"

#include <QTest>
#include <QtConcurrent>

#include <algorithm>

using namespace KeyboardTest;

namespace {

const QString kKeypad = QStringLiteral("Kvasal-Mequal71");

// The keyboard group's names as a pack carries them: rows 1 and 2, positions 1 to 13 without 3
// and 8.
QStringList keyboardNames()
{
    QStringList names;
    for (int row = 1; row <= 2; ++row)
        for (int position : {1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13})
            names << QStringLiteral("%1_%2.png").arg(row).arg(position);
    return names;
}

// An installed pack "<name>" in the key-cap folder with every picture it needs; a folder name
// with "_2" in it must not move the key numbers.
QString makePack(const QString &name, int skinPictures = 68)
{
    const QString folder = Utilities::getAppDataLocation() + "/keycap/" + name;
    KXTest::writeFile(folder + "/MANIFEST.json", R"({"lang":{"zh_name":"套装","en_name":"Set"}})");
    for (int i = 0; i < skinPictures; ++i)
        writePicture(folder + QStringLiteral("/Keycap Skin/%1.png").arg(i), "PNG", QColor(i, 0, 0), QSize(4, 4));
    for (const QString &file : keyboardNames())
        writePicture(folder + "/Keycap Skin/keyboard/" + file, "PNG", Qt::blue, QSize(4, 4));
    return folder;
}

struct Header
{
    quint8 command;
    int slotByte;
    int rowFlag;
    int key;
};

QList<Header> headersOf(const QList<ImageStruct> &records)
{
    QList<Header> headers;
    for (const ImageStruct &record : records) {
        const QByteArray &d = record.data;
        if (d.size() == 1024 && d.startsWith(QByteArray("CRT\0\xFFLOG", 8)))
            headers << Header{quint8(d[12]), int(quint8(d[13])), int(d[14]), int(d[15])};
    }
    return headers;
}

} // namespace

class TestKeypadSkins : public QObject
{
    Q_OBJECT
private:
    std::shared_ptr<KXVirtualDevice> m_pad;
    std::unique_ptr<KXDeviceDisplayWidget> m_view;

    KXSKinTransferWidget *openStrip()
    {
        m_pad = KXVirtualDevices::add(kKeypad, "MQ1", nullptr, false);
        m_view = std::make_unique<KXDeviceDisplayWidget>(kKeypad, "MQ1");
        const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(kKeypad);
        const Utilities::HidUsage hid = Utilities::hidUsageOf(kKeypad);
        m_view->openDevice(qint32(ids.first), qint32(ids.second), "MQ1", hid.usagePage, hid.usage,
                           quint8(hid.reportId));
        auto *strip = new KXSKinTransferWidget(m_view.get(), m_view.get());
        strip->setPauses(0, 0, 0);
        if (!KXTest::recordsArrived(m_view->getCurrentDevice(), *m_pad))
            qWarning("what the open sent did not arrive");
        m_pad->clearLog();
        return strip;
    }

    QList<ImageStruct> received(int count = -1)
    {
        auto commands = [this] {
            QList<ImageStruct> records;
            for (const KXVirtualLogEntry &entry : m_pad->log())
                if (entry.record.kind == ImageStruct::CommandPacket && !KXTest::isArrivalMarker(entry))
                    records << entry.record;
            return records;
        };
        if (count >= 0)
            (void)KXTest::waitFor([&] { return int(commands().size()) >= count; });
        return commands();
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
    }

    void cleanup()
    {
        m_view.reset();
        m_pad.reset();
        KXVirtualDevices::clear();
    }

    void fileOrder()
    {
        QStringList names{"10.png", "9.png", "0_0.png", "0.png", "a.png", "2_1.png", "2.png"};
        QList<QFileInfo> files;
        for (const QString &name : names)
            files << QFileInfo("/some/folder_2/" + name);
        std::sort(files.begin(), files.end(), myCompareFileNames);
        QStringList sorted;
        for (const QFileInfo &file : files)
            sorted << file.fileName();
        QCOMPARE(sorted, (QStringList{"0.png", "0_0.png", "2.png", "2_1.png", "9.png", "10.png", "a.png"}));
    }

    // Slots show a pack's name in the interface language, "undefined" without one, the slot's
    // own name for a folder that is missing or leads out of the key-cap folder.
    void entriesOfTheSlots()
    {
        makePack("Set.kxCapPack");
        KXTest::writeFile(Utilities::getAppDataLocation() + "/keycap/Bare.kxCapPack/manifest.json", R"({"lang":{}})");
        QSettings settings(Utilities::getAppDataLocation() + "/skin.plist", QSettings::IniFormat);
        settings.setValue("Mequal71/diyStyle_0", "Set.kxCapPack");
        settings.setValue("Mequal71/diyStyle_1", "Bare.kxCapPack");
        settings.setValue("Mequal71/diyStyle_2", "Gone.kxCapPack");
        settings.setValue("Mequal71/diyStyle_3", "../keycap/Set.kxCapPack");
        settings.sync();
        KXSKinTransferWidget *strip = openStrip();
        QStringList texts;
        for (int i = 0; i < strip->slotComboBox()->count(); ++i)
            texts << strip->slotComboBox()->itemText(i);
        const QString setName = Utilities::getLanguageString("Brenwick") == "en" ? "Set" : "套装";
        QCOMPARE(texts, (QStringList{setName, "undefined", Mequal71Keypads::builtInStyleName(2),
                                     Mequal71Keypads::builtInStyleName(3), Mequal71Keypads::builtInStyleName(4)}));
        QCOMPARE(strip->slotFolder(0), QString("Set.kxCapPack"));
        QCOMPARE(strip->slotFolder(3), QString());
        QCOMPARE(KXSKinTransferWidget::entryNames("Povok53S1"), QStringList());
    }

    // Choosing a slot tells the keypad in the key-cap modes only.
    void choosingASlotSelectsItInKeycapModes()
    {
        KXSKinTransferWidget *strip = openStrip();
        m_view->changeDisplayMode(170);
        strip->slotComboBox()->setCurrentIndex(4);
        strip->onComboxCallback(4);
        QVERIFY(KXTest::recordsArrived(m_view->getCurrentDevice(), *m_pad));
        QCOMPARE(received().size(), 0);

        m_view->changeDisplayMode(187);
        // With no style chosen there is nothing to apply: no empty record goes out first.
        strip->slotComboBox()->setCurrentIndex(-1);
        strip->applySkinToDevice();
        strip->slotComboBox()->setCurrentIndex(4);
        strip->onComboxCallback(4);
        const QList<ImageStruct> sent = received(1);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().data, QByteArray("M_V\x05", 4));
        QCOMPARE(QSettings(strip->skinSettingsFile(), QSettings::IniFormat).value("ttcomboBox").toInt(), 4);
    }

    // A pack goes in three groups to slot 3: headers carry the command, the slot, the row and
    // the key; the keyboard group numbers its keys from the file names only.
    void packTransferRecords()
    {
        makePack("Set_2.kxCapPack");
        KXSKinTransferWidget *strip = openStrip();
        QVERIFY(strip->mequal71PlavudTransferBtnCallback("Set_2.kxCapPack", 2));
        const QList<Header> headers = headersOf(received(2 * 88));
        QCOMPARE(headers.size(), 88);
        for (const Header &h : headers)
            QCOMPARE(h.slotByte, 3);
        QCOMPARE(headers.at(17).command, quint8(0x11));
        QCOMPARE((QList<int>{headers.at(17).rowFlag, headers.at(17).key}), (QList<int>{0, 18}));
        QCOMPARE((QList<int>{headers.at(18).rowFlag, headers.at(18).key}), (QList<int>{1, 1}));
        QList<int> keyboardKeys;
        for (int i = 36; i < 58; ++i) {
            QCOMPARE(headers.at(i).command, quint8(0x1F));
            QCOMPARE(headers.at(i).rowFlag, i - 36 >= 11 ? 1 : 0);
            keyboardKeys << headers.at(i).key;
        }
        QCOMPARE(keyboardKeys, (QList<int>{1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13}));
        QCOMPARE(headers.at(58 + 14).command, quint8(0xFF));
        QCOMPARE((QList<int>{headers.at(58 + 14).rowFlag, headers.at(58 + 14).key}), (QList<int>{0, 15}));
        QCOMPARE((QList<int>{headers.at(58 + 15).rowFlag, headers.at(58 + 15).key}), (QList<int>{1, 1}));
        // Every header is followed by its PNG of the announced length.
        const QList<ImageStruct> records = received();
        const QByteArray first = records.at(0).data;
        const quint32 length = (quint32(quint8(first[8])) << 24) | (quint32(quint8(first[9])) << 16)
                               | (quint32(quint8(first[10])) << 8) | quint32(quint8(first[11]));
        QCOMPARE(int(length), records.at(1).data.size());
        QVERIFY(records.at(1).data.startsWith("\x89PNG"));
    }

    // A keypad unplugged in the middle of a pack gets nothing more and the transfer says so; a
    // pack short of pictures is refused before anything is sent.
    void packTransferStopsAtAnUnplug()
    {
        makePack("Set.kxCapPack");
        makePack("Short.kxCapPack", 40);
        KXSKinTransferWidget *strip = openStrip();
        UiPrompts::Script prompts;
        QVERIFY(!strip->mequal71PlavudTransferBtnCallback("Short.kxCapPack", 0));
        QCOMPARE(received().size(), 0);

        strip->setPauses(5, 5, 0);
        QFuture<bool> transfer = QtConcurrent::run([strip] { return strip->transferPack("Set.kxCapPack", 1); });
        received(20);
        m_pad->unplug();
        QVERIFY(KXTest::waitFor([&] { return transfer.isFinished(); }, 20000));
        QCOMPARE(transfer.result(), false);
        const int count = int(received().size());
        QVERIFY2(count < 2 * 88, qPrintable(QString::number(count)));
        // The keypad is gone: nothing more can reach it once what was posted has run.
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(int(received().size()), count);
    }
};

KX_TEST(TestKeypadSkins)
#include "tst_keypadskins.moc"
