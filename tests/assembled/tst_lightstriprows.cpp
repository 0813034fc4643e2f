#include "settingssupport.h"

#include "kxlibrary/kxvirtualdevice.h"
#include "settings/lightstriprows.h"

#include <QSlider>

namespace {

// The strip brightness each 1024-byte LBLIG command the keypad received carried, in order.
QList<int> stripBrightness(const KXVirtualDevice &pad)
{
    QList<int> values;
    for (const KXVirtualLogEntry &entry : pad.log()) {
        const QByteArray &data = entry.record.data;
        if (entry.record.kind == ImageStruct::CommandPacket && data.size() == 1024 && data.mid(5, 5) == "LBLIG")
            values.append(quint8(data.at(10)));
    }
    return values;
}

} // namespace

// The light-strip rows of the Device tab per model, as the window takes a keypad in: the
// brightness row shows on every strip model and the keypad gets its stored brightness at once,
// while "LED Sleep Follow" keeps to the strips that follow the computer's sleep.
class TestLightStripRows : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void rowsOfModels_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("brightness"); // sent at connection; -1: no brightness row
        QTest::addColumn<bool>("sleepFollow");
        // The strip models this build takes in; the model maximum bounds the stored 60.
        QTest::newRow("Bajem90Mini") << "Bajem90Mini" << 60 << false;
        QTest::newRow("Bajem90E") << "Bajem90E" << 60 << true;
        QTest::newRow("Bajem90") << "Bajem90" << 60 << true;
        QTest::newRow("Kvokve674") << "Kvokve674" << 60 << true;
        QTest::newRow("Kvegev534V3") << "Kvegev534V3" << 55 << true;
        QTest::newRow("Kvegev534V25E") << "Kvegev534V25E" << 55 << true;
        QTest::newRow("Kvegev534V25 has no strip") << "Kvegev534V25" << -1 << false;
        QTest::newRow("Xamon49E has no strip") << "Xamon49E" << -1 << false;
    }
    void rowsOfModels()
    {
        QFETCH(QString, model);
        QFETCH(int, brightness);
        QFETCH(bool, sleepFollow);
        const QString serial = QStringLiteral("LSR00001");
        Assembled::knownKeypad(model, serial);
        const auto pad = Assembled::addKeypads(model + QLatin1Char(':') + serial).value(0);
        QVERIFY(pad);
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(model, serial));
        Assembled::dismissUsageQuestion();
        QVERIFY(SettingsDialog::waitForDialogDevice(serial));

        if (brightness >= 0) {
            QTRY_VERIFY(stripBrightness(*pad).contains(brightness));
        } else {
            // The dialog has shown the keypad; whatever that sent has arrived.
            QVERIFY(KXTest::recordsArrived(QPointer<KXDevice>(KXSetting::GetInstance()->currentDevice()), *pad));
            QCOMPARE(stripBrightness(*pad), QList<int>());
        }

        KXSetting *dialog = SettingsDialog::openDeviceTab(window);
        QVERIFY(dialog);
        QTRY_COMPARE(dialog->lightStripBrightnessRow()->isVisible(), brightness >= 0);
        QCOMPARE(dialog->screenOffDisconnectRow()->isVisible(), sleepFollow);
        if (brightness >= 0)
            QCOMPARE(dialog->lightStripBrightnessRow()->slider()->value(), brightness);
    }
};

KX_TEST(TestLightStripRows)
#include "tst_lightstriprows.moc"
