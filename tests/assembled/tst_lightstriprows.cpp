#include "lowcontrast.h"
#include "settingssupport.h"

#include "common/kxsettings.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_capabilities.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "settings/lightstriprows.h"

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <tuple>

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

// The brightness the settings file holds for the keypad, as the next start reads it; -1: none.
int storedBrightness(const QString &model, const QString &serial)
{
    return KXSettings::readFile(Utilities::getKexoraConfigFilePath())
        .value(QStringLiteral("DeviceLightBrightness/") + Utilities::perDeviceName(model, serial), -1)
        .toInt();
}

// Presses the handle and moves it to the middle of the groove, the button still held.
void grabAndMove(QSlider *slider)
{
    const QPoint handle = LowContrast::sliderPart(slider, QStyle::SC_SliderHandle).center();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, handle);
    const QRect groove = LowContrast::sliderPart(slider, QStyle::SC_SliderGroove);
    const QPoint target(groove.left() + groove.width() / 2, handle.y());
    // In steps, as a hand moves it.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(slider, handle + (target - handle) * step / 4);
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

    // However the user moves the brightness, what the strip was sent is what the settings keep
    // and what the next start sends: a dragged handle, the arrow keys, the wheel, a click on the
    // groove, and a drag the closing dialog cuts short.
    void everyChangeIsKept_data()
    {
        QTest::addColumn<QString>("model");
        for (const char *model : {"Bajem90Mini", "Bajem90E", "Bajem90", "Kvokve674", "Kvegev534V3", "Kvegev534V25E"})
            QTest::newRow(model) << QString::fromLatin1(model);
    }
    void everyChangeIsKept()
    {
        QFETCH(QString, model);
        const QString serial = QStringLiteral("LSR00002");
        Assembled::knownKeypad(model, serial);
        int kept = -1;
        {
            const auto pad = Assembled::addKeypads(model + QLatin1Char(':') + serial).value(0);
            QVERIFY(pad);
            Assembled::Window window;
            QVERIFY(window.waitForKeypad(model, serial));
            Assembled::dismissUsageQuestion();
            QVERIFY(SettingsDialog::waitForDialogDevice(serial));
            KXSetting *dialog = SettingsDialog::openDeviceTab(window);
            QVERIFY(dialog);
            QSlider *slider = dialog->lightStripBrightnessRow()->slider();
            QTRY_VERIFY(slider->isVisible());
            // Heard and kept: the last value the keypad received is the slider's and the file's.
            const auto keptAsHeard = [&](const char *how, int before) {
                const int value = slider->value();
                if (value == before)
                    return QStringLiteral("%1 did not move the slider from %2").arg(QLatin1String(how)).arg(before);
                if (!KXTest::waitFor(
                        [&] { return stripBrightness(*pad).value(stripBrightness(*pad).size() - 1) == value; })) {
                    QStringList heard;
                    for (int each : stripBrightness(*pad))
                        heard << QString::number(each);
                    return QStringLiteral("%1: the slider is at %2, the keypad heard %3")
                        .arg(QLatin1String(how))
                        .arg(value)
                        .arg(heard.join(QLatin1Char(' ')));
                }
                const int stored = storedBrightness(model, serial);
                if (stored != value)
                    return QStringLiteral("%1: the keypad heard %2, the settings keep %3")
                        .arg(QLatin1String(how))
                        .arg(value)
                        .arg(stored);
                return QString();
            };
            QString fault;

            int before = slider->value();
            grabAndMove(slider);
            QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier,
                                LowContrast::sliderPart(slider, QStyle::SC_SliderHandle).center());
            fault = keptAsHeard("a drag", before);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));

            before = slider->value();
            for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up})
                QTest::keyClick(slider, Qt::Key(key));
            QCOMPARE(slider->value(), before + 4);
            fault = keptAsHeard("the arrow keys", before);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));

            before = slider->value();
            const QPoint middle = slider->rect().center();
            QWheelEvent wheel(middle, slider->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(slider, &wheel);
            fault = keptAsHeard("the wheel", before);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));

            // Left of the handle: a page down.
            before = slider->value();
            const QRect groove = LowContrast::sliderPart(slider, QStyle::SC_SliderGroove);
            QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(groove.left() + 2, groove.center().y()));
            fault = keptAsHeard("a click on the groove", before);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));

            // The dialog goes while the handle is still held.
            before = slider->value();
            grabAndMove(slider);
            dialog->close();
            fault = keptAsHeard("a drag the closing dialog cut short", before);
            QTest::mouseRelease(slider, Qt::LeftButton);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            kept = slider->value();
        }

        // The next start sends what was kept.
        KXPluginManager::allowNewInstanceForTesting();
        const auto pad = Assembled::addKeypads(model + QLatin1Char(':') + serial).value(0);
        QVERIFY(pad);
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(model, serial));
        QTRY_VERIFY(!stripBrightness(*pad).isEmpty());
        QVERIFY(KXTest::recordsArrived(QPointer<KXDevice>(KXSetting::GetInstance()->currentDevice()), *pad));
        for (int heard : stripBrightness(*pad))
            QCOMPARE(heard, kept);
    }

    // Bringing a keypad with a lower maximum to the front moves the slider's handle to its own
    // value: the other keypad's value is neither sent to it nor kept for it.
    void aKeypadInFrontGetsItsOwnBrightness()
    {
        const QString high = QStringLiteral("Bajem90Mini"), low = QStringLiteral("Kvegev534V3");
        const QString highSerial = QStringLiteral("LSRHIGH1"), lowSerial = QStringLiteral("LSRLOW01");
        QVERIFY(Utilities::maximumLedBrightness(high) > 80 && Utilities::maximumLedBrightness(low) < 80);
        for (const auto &[model, serial, value] : {std::tuple(high, highSerial, 80), std::tuple(low, lowSerial, 20)}) {
            Assembled::knownKeypad(model, serial);
            Utilities::saveDeviceLightBrightness(model, value, serial);
        }
        const auto pads = Assembled::addKeypads(high + QLatin1Char(':') + highSerial + QLatin1Char(',') + low
                                                + QLatin1Char(':') + lowSerial);
        QCOMPARE(pads.size(), 2);
        const auto lowPad = KXVirtualDevices::find(lowSerial);
        QVERIFY(lowPad);
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(high, highSerial));
        QVERIFY(window.waitForKeypad(low, lowSerial));
        Assembled::dismissUsageQuestion();
        for (const auto &[model, serial] : {std::pair(high, highSerial), std::pair(low, lowSerial)}) {
            // The user brings the keypad to the front in the profile panel.
            window->profilePanel()->setCurrentDisplayDevice(KexoraDeviceRules::displayText(model, serial), serial);
            QVERIFY(SettingsDialog::waitForDialogDevice(serial));
        }
        QTRY_COMPARE(KXSetting::GetInstance()->lightStripBrightnessRow()->slider()->value(), 20);
        QVERIFY(KXTest::recordsArrived(QPointer<KXDevice>(KXSetting::GetInstance()->currentDevice()), *lowPad));
        QCOMPARE(storedBrightness(low, lowSerial), 20);
        QCOMPARE(storedBrightness(high, highSerial), 80);
        QVERIFY(!stripBrightness(*lowPad).isEmpty());
        for (int heard : stripBrightness(*lowPad))
            QCOMPARE(heard, 20);
    }
};

KX_TEST(TestLightStripRows)
#include "tst_lightstriprows.moc"
