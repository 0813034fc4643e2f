/*
 * Operates the controls of the Device tab and checks three results: the command a virtual keypad
 * logs, the value read back through Utilities, and the rows shown for a model. Dialog and keypad
 * are created with the same model and serial number, and the keypad has to be opened before
 * setCurrentDevice() hands it to the dialog. Tests that compare whole packet lists clear the log
 * first, since connecting or showing a keypad may already have sent something. Commands arrive
 * with a delay, so expected packets are polled for, while their absence is checked only after a
 * wait and arrived().
 */
#include "settingstestsupport.h"

#include "common/utilities_paths.h"
#include "devicemodel/utilities_imageencoding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>

using SettingsTest::Dialog;
using SettingsTest::packet;
using SettingsTest::Pad;

// The Device tab against virtual keypads: every setting reaches the keypad as its command and is
// kept for that keypad's serial number; without a keypad nothing is sent.
class TestSettingDevice : public QObject
{
    Q_OBJECT
private slots:
    void lightBrightnessIsSentAndKeptPerSerial()
    {
        Dialog d(QString(), "Zatrek77Pro", "LS0001");
        Pad pad("Zatrek77Pro", "LS0001");
        QVERIFY(pad.opened);
        d->setCurrentDevice(&pad.device);
        d->updateDisplay("Zatrek77Pro", "LS0001");
        QVERIFY(d->isDeviceRowShown("LightBrightness_"));
        pad.pad->clearLog();

        d->lightBrightnessSlider()->setValue(45);
        // This model takes the brightness command in 64 bytes, with the value as a single payload
        // byte.
        QTRY_COMPARE(pad.packets("LBLIG"), QList<QByteArray>{packet("LBLIG", 64, QByteArray(1, char(45)))});
        QCOMPARE(Utilities::getDeviceLightBrightness(QString(), "Zatrek77Pro", "LS0001"), 45);
        // A serial number with nothing stored reads the default of 60, which shows that the 45 was
        // not kept for the model as a whole.
        QCOMPARE(Utilities::getDeviceLightBrightness(QString(), "Zatrek77Pro", "LS0002"), 60);
    }

    void lightingAndVibration_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("control"); // "light" or "vibration"
        QTest::addColumn<QByteArray>("sent"); // bytes 10..15, empty: nothing sent
        // The length has to be given because the payload contains zero bytes: without it the array
        // would end at the first one and hold 2 bytes instead of 6.
        QTest::newRow("light on, vibration on") << "Zatrek77Pro"
                                                << "light" << QByteArray("\x11\x11\x00\x11\x00\x11", 6);
        QTest::newRow("vibration off, follow software") << "Golval80Pro"
                                                        << "vibration" << QByteArray("\x1f\x11\x00\xff\x00\x11", 6);
        QTest::newRow("model without the command") << "Xustor338V3"
                                                   << "light" << QByteArray();
    }
    void lightingAndVibration()
    {
        QFETCH(QString, model);
        QFETCH(QString, control);
        QFETCH(QByteArray, sent);
        Dialog d(QString(), model, "LV0001");
        Pad pad(model, "LV0001");
        QVERIFY(pad.opened);
        d->setCurrentDevice(&pad.device);
        pad.pad->clearLog();
        if (control == "light") {
            // A combo box signals a programmed index only when it changes, so this relies on the
            // mode not being 0 at the start.
            d->lightControlComboBox()->setCurrentIndex(0);
        } else {
            // The box has to start checked: setChecked(false) on an unchecked box emits nothing,
            // and no command would follow.
            QVERIFY(d->vibrationCheckBox()->isChecked());
            d->vibrationCheckBox()->setChecked(false);
        }
        if (sent.isEmpty()) {
            // Past any delay the setting would be sent after, and all sent is in.
            QVERIFY(KXTest::passDelay(100));
            QVERIFY(pad.arrived());
            QVERIFY(pad.packets("QUCMD").isEmpty());
            // The combo box was moved to index 0, yet the stored mode is still 1: a model without
            // the command neither sends nor stores the choice.
            QCOMPARE(Utilities::getLightControlMode(), 1);
        } else {
            QTRY_COMPARE(pad.packets("QUCMD"), QList<QByteArray>{packet("QUCMD", 64, sent)});
            if (control == "light")
                QCOMPARE(Utilities::getLightControlMode(), 0);
            else
                QCOMPARE(Utilities::getEnableVibration(), false);
        }
    }

    void sensitivityIsSentAndKeptPerSerial()
    {
        Dialog d(QString(), "Feflev961", "SE0001");
        Pad pad("Feflev961", "SE0001");
        QVERIFY(pad.opened);
        d->setCurrentDevice(&pad.device);
        d->updateDisplay("Feflev961", "SE0001");
        QVERIFY(d->isDeviceRowShown("KeySensitivity"));
        QVERIFY(d->isDeviceRowShown("CalibrateButton"));
        pad.pad->clearLog();

        d->sensitivityComboBox()->setCurrentIndex(3); // "Low"
        // The keypad counts levels from 1 and the combo box from 0, so index 3 is sent as 4 but
        // stored as 3.
        QTRY_COMPARE(pad.packets("SENS"), QList<QByteArray>{packet("SENS", 64, QByteArray(1, 4))});
        QCOMPARE(Utilities::getSensitivityValue("Feflev961", "SE0001"), 3);
        QCOMPARE(Utilities::getSensitivityValue("Feflev961", "SE0002"), 0);

        // The stored level comes back for this keypad.
        d->sensitivityComboBox()->setCurrentIndex(0);
        // Stored behind the dialog's back, and only after the combo box was moved to 0: moving it
        // stores its index, which would overwrite the 2. The 2 shown afterwards can therefore only
        // come from updateDisplay() reading the stored level.
        Utilities::setSensitivityValue("Feflev961", "SE0001", 2);
        d->updateDisplay("Feflev961", "SE0001");
        QCOMPARE(d->sensitivityComboBox()->currentIndex(), 2);

        pad.pad->clearLog();
        d->calibrateButton()->click();
        QTRY_COMPARE(pad.packets("CHECK"), QList<QByteArray>{packet("CHECK", 64, QByteArray())});
        // The button rests while the keypad calibrates; the window stays responsive.
        QVERIFY(!d->calibrateButton()->isEnabled());
        // The button is enabled again later from the event loop, which QTRY_VERIFY keeps running
        // while it polls; a plain QVERIFY would fail here.
        QTRY_VERIFY(d->calibrateButton()->isEnabled());
    }

    void withoutDeviceNothingIsSent()
    {
        Dialog d(QString(), "Feflev961", "NO0001");
        Pad pad("Feflev961", "NO0001");
        QVERIFY(pad.opened);
        // The keypad is open and logging but is not handed to the dialog, so a command sent to it
        // regardless would show up in its records.
        d->setCurrentDevice(nullptr);
        d->calibrateFunction(nullptr);
        d->calibrateButton()->click();
        d->sensitivityComboBox()->setCurrentIndex(4);
        d->lightBrightnessSlider()->setValue(30);
        QSignalSpy brightness(d.dialog.get(), &KXSetting::sigUpdateDeviceBrightnessDisplay);
        // The slider signals only a real change, so a value other than the current one is picked:
        // 41 if it stands at 40, otherwise 40. The signal is expected even without a keypad.
        d->brightnessSlider()->setValue(d->brightnessSlider()->value() == 40 ? 41 : 40);
        QCOMPARE(brightness.size(), 1);
        QVERIFY(KXTest::passDelay(200));
        QVERIFY(pad.arrived());
        // Counts every record, not just one command, after waiting out any delayed sending.
        QCOMPARE(pad.records(), 0);
        // Index 4 was chosen above, but without a device the level is not stored and the default 0
        // is read.
        QCOMPARE(Utilities::getSensitivityValue("Feflev961", "NO0001"), 0);
    }

    void screenOffTimeGoesToTheKeypad()
    {
        Dialog d(QString(), "Xustor338V3", "SO0001");
        // Building stores the shown choice ("Never") for the recorded device.
        QCOMPARE(Utilities::getScreenOffTime("Xustor338V3", "SO0001"), qint64(0));
        // Index 6 is "Never" and is stored as 0, so 0 means no timeout rather than an immediate
        // one.
        QCOMPARE(d->screenOffComboBox()->currentIndex(), 6);
        Pad pad("Xustor338V3", "SO0001");
        QVERIFY(pad.opened);
        d->setCurrentDevice(&pad.device);
        d->screenOffComboBox()->setCurrentIndex(1);
        // Times are kept in milliseconds: index 1 is five minutes, 5 * 60 * 1000 = 300000. The
        // same figure has to reach the open device object, not only the settings.
        QCOMPARE(Utilities::getScreenOffTime("Xustor338V3", "SO0001"), qint64(300000));
        QCOMPARE(pad.device.screenOffTimeout(), 300000);

        // Another keypad shows its own time.
        Utilities::saveScreenOffTime("Xustor338V3", 3600000, "SO0002");
        Pad other("Xustor338V3", "SO0002");
        QVERIFY(other.opened);
        d->setCurrentDevice(&other.device);
        // 3600000 ms is one hour, shown as index 4. Switching the shown keypad moves the combo
        // box, and the check after this one makes sure that this does not write the hour over the
        // first keypad's 300000.
        QCOMPARE(d->screenOffComboBox()->currentIndex(), 4);
        QCOMPARE(Utilities::getScreenOffTime("Xustor338V3", "SO0001"), qint64(300000));
    }

    // These tests draw off screen: there is no X server whose screen-saver time could be read.
    void displaySleepWithoutXServer() { QCOMPARE(GetACSleepTimeout(), -1); }

    void rotationAndOperatingSystem()
    {
        Dialog d(QString(), "Xustor338V3", "ABC");
        QSignalSpy angle(d.dialog.get(), &KXSetting::sigDisplayAngleChanged);
        // Each index step is 90 degrees, so index 3 gives 270 and index 1 gives 90. The first
        // combo box stores one angle for the program, the second an angle for this model and
        // serial number; both changes emit the same signal, hence the count of 2.
        d->rotationComboBox()->setCurrentIndex(3);
        QCOMPARE(Utilities::getRotationAngle(), 270);
        d->deviceRotationComboBox()->setCurrentIndex(1);
        QCOMPARE(Utilities::getRotationAngleDevice("Xustor338V3", "ABC"), qint64(90));
        QCOMPARE(angle.size(), 2);

        QSignalSpy os(d.dialog.get(), &KXSetting::sigOSComboxIndexChanged);
        QCOMPARE(d->osComboBox()->currentIndex(), 1); // "Mac" when nothing is stored
        // Has to differ from the index checked just before, as an unchanged index would emit
        // nothing and leave the spy empty.
        d->osComboBox()->setCurrentIndex(0);
        QCOMPARE(os.size(), 1);
        QCOMPARE(os.first().at(0).toInt(), 0);
        QCOMPARE(
            QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat).value("yiflan8/osCombox").toInt(), 0);
    }

    void rowsPerModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("osRow");
        QTest::addColumn<bool>("logoRow");
        QTest::addColumn<QString>("logoCaption");
        QTest::addColumn<bool>("toggleRow");
        QTest::addColumn<bool>("pluginsTab");
        QTest::addColumn<bool>("screenOffRow");
        // The model name alone decides the rows here, since no keypad is opened; the caption is
        // the logo size printed on the button and stays empty where the logo row is hidden.
        QTest::newRow("keypad with logo")
            << "Kexora[Xustor338]" << false << true << "800*480" << false << false << true;
        QTest::newRow("keyboard") << "Yiflan8Pro" << true << false << "" << false << false << false;
        QTest::newRow("plugin model") << "Vifek590" << false << false << "" << false << true << true;
        QTest::newRow("large keypad") << "Bajem90" << false << true << "1024*600" << true << false << true;
    }
    void rowsPerModel()
    {
        QFETCH(QString, model);
        QFETCH(bool, osRow);
        QFETCH(bool, logoRow);
        QFETCH(QString, logoCaption);
        QFETCH(bool, toggleRow);
        QFETCH(bool, pluginsTab);
        QFETCH(bool, screenOffRow);
        Dialog d(QString(), model, "R1");
        d->updateDisplay(model, "R1");
        QCOMPARE(d->isDeviceRowShown("OSTips"), osRow);
        QCOMPARE(d->isDeviceRowShown("BootLogo"), logoRow);
        if (logoRow)
            QVERIFY2(d->bootLogoButton()->text().contains(logoCaption), qPrintable(d->bootLogoButton()->text()));
        QCOMPARE(d->isDeviceRowShown("ToggleSwitchSettings_"), toggleRow);
        // The tab column says shown while isHidden() says the opposite, hence the negation.
        QCOMPARE(d->toolButton(KXSetting::PluginsPage)->isHidden(), !pluginsTab);
        QCOMPARE(d->isDeviceRowShown("AutomaticScreenOff_"), screenOffRow);
        // Without a keypad the serial row says so.
        QCOMPARE(d->serialNumberLabel()->text().isEmpty(), false);
        QVERIFY(d->updateFirmwareButton()->isHidden());
    }

    void serialAndFirmwareOfAnOpenKeypad()
    {
        Dialog d(QString(), "Xustor338V3", "FW0001");
        Pad pad("Xustor338V3", "FW0001");
        QVERIFY(pad.opened);
        d->setCurrentDevice(&pad.device);
        d->updateDisplay("Xustor338V3", "FW0001");
        QCOMPARE(d->serialNumberLabel()->text(), QString("FW0001"));
        // Compared with what the open device reports rather than with a fixed text, so the test
        // does not depend on the virtual keypad's version.
        QCOMPARE(d->firmwareLabel()->text(), pad.device.getFirmwareVersion());
    }
};

KX_TEST(TestSettingDevice)
#include "tst_settingdevice.moc"
