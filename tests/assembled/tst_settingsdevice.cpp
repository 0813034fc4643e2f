#include "settingssupport.h"

#include "common/utilities_settings.h"
#include "edition/kxcoreconfiguration.h"

#include <QSlider>

// The Device tab of the settings dialog acting on the keypads of the window.
class TestSettingsDevice : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    // The key-brightness slider drives the keypad's brightness as it moves, as the brightness
    // keys do, and the value is kept for that keypad.
    void brightnessSliderReachesTheKeypad()
    {
        const auto pads = Assembled::addKeypads(QStringLiteral("Xamon49E:BRT00001"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("BRT00001")));
        QVERIFY(SettingsDialog::waitForDialogDevice(QStringLiteral("BRT00001")));
        KXSetting *dialog = SettingsDialog::openDeviceTab(window);
        QVERIFY(dialog);
        QSlider *slider = dialog->brightnessSlider();
        QVERIFY(slider->isVisible());

        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Home);
        QCOMPARE(slider->value(), slider->minimum());
        QTRY_COMPARE(pads.first()->screen().brightness, slider->minimum());
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(slider, Qt::Key_PageUp);
        const int moved = slider->value();
        QVERIFY(moved > slider->minimum());
        QTRY_COMPARE(pads.first()->screen().brightness, moved);
        QCOMPARE(Utilities::getDeviceBrightness(KXCoreConfiguration::getSoftwareUUID(), QStringLiteral("Xamon49E"),
                                                QStringLiteral("BRT00001")),
                 moved);
    }
};

KX_TEST(TestSettingsDevice)
#include "tst_settingsdevice.moc"
