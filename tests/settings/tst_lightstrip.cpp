/*
 * Drives the light-strip rows of the settings dialog against a virtual keypad and checks the
 * support tables behind them. The interactive tests build a dialog and a keypad with the same
 * model and serial number, join them with setCurrentDevice() and updateDisplay(), then change a
 * control and compare both the logged commands and the stored setting. Since showing a keypad
 * already sends commands, the log is cleared before a change whose packets are compared as a whole
 * list. The table tests need neither dialog nor keypad: they call the rows' static lookups by
 * model name and by USB ids.
 */
#include "settingstestsupport.h"

#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "settings/lightstriprows.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>

using SettingsTest::Dialog;
using SettingsTest::packet;
using SettingsTest::Pad;

namespace {

// Payload of a colour command: one red, green, blue triple per LED, so 6 LEDs make 18 bytes.
QByteArray leds(const QColor &colour, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(colour.red())).append(char(colour.green())).append(char(colour.blue()));
    return bytes;
}

// Reads through a short-lived QSettings of its own, independent of the dialog's widgets; an absent
// key gives an invalid QVariant.
QVariant setting(const QString &key)
{
    return QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat).value(key);
}

} // namespace

// The light-strip rows on a keypad with a strip: brightness, colour (capped so no LED is driven
// above 120) and the sleep-follow option reach the keypad as 1024-byte commands, kept per serial.
class TestLightStrip : public QObject
{
    Q_OBJECT
private slots:
    // The cap scales all channels by one factor, 120 over the largest, so the hue is kept instead
    // of each channel being clipped. For orange, 128 * 120 / 255 is 60.2 and goes out as 60; for
    // pink the factor is 120 / 200, which turns 100 and 150 into 60 and 90.
    void valueCap_data()
    {
        QTest::addColumn<QColor>("chosen");
        QTest::addColumn<QColor>("sent");
        QTest::newRow("red") << QColor(255, 0, 0) << QColor(120, 0, 0);
        QTest::newRow("white") << QColor(255, 255, 255) << QColor(120, 120, 120);
        QTest::newRow("orange") << QColor(255, 128, 0) << QColor(120, 60, 0);
        QTest::newRow("pink") << QColor(200, 100, 150) << QColor(120, 60, 90);
        QTest::newRow("dark passes unchanged") << QColor(100, 50, 0) << QColor(100, 50, 0);
    }
    void valueCap()
    {
        QFETCH(QColor, chosen);
        QFETCH(QColor, sent);
        QCOMPARE(LightSpripColor::cappedColor(chosen), sent);
    }

    void stripRowsDriveTheKeypad()
    {
        Dialog d(QString(), "Bajem90", "LS0001");
        Pad pad("Bajem90", "LS0001");
        QVERIFY(pad.opened);
        d->setCurrentDevice(&pad.device);
        d->updateDisplay("Bajem90", "LS0001");
        // isHidden() tells whether the row itself was hidden, which holds even while the window is
        // not on screen; isVisible() would also depend on the parents.
        QVERIFY(!d->lightStripBrightnessRow()->isHidden());
        QVERIFY(!d->lightStripColorRow()->isHidden());
        QVERIFY(!d->screenOffDisconnectRow()->isHidden());
        // Showing the keypad restores its strip: stored brightness, its own colours, sleep follow.
        QTRY_VERIFY(pad.packets("LBLIG").contains(packet("LBLIG", 1024, QByteArray(1, char(60)))));
        QTRY_VERIFY(pad.packets("DELED").contains(packet("DELED", 1024, QByteArray())));
        QTRY_VERIFY(pad.packets("QUCMD").contains(packet("QUCMD", 1024, QByteArray(1, char(31)))));

        // Drops the commands sent by showing the keypad, so that the one-element lists compared
        // below contain just what each change causes.
        pad.pad->clearLog();
        QSlider *slider = d->lightStripBrightnessRow()->slider();
        QCOMPARE(slider->maximum(), 75);
        slider->setValue(40);
        QTRY_COMPARE(pad.packets("LBLIG"), QList<QByteArray>{packet("LBLIG", 1024, QByteArray(1, char(40)))});
        // setValue() does not emit sliderReleased as a mouse would, so the end of the drag is
        // signalled by hand before the stored value is checked.
        emit slider->sliderReleased();
        QCOMPARE(Utilities::getDeviceLightBrightness(QString(), "Bajem90", "LS0001"), 40);

        UiPrompts::Script prompts;
        // The answer has to be queued before the click, because click() runs the connected
        // handlers at once and the colour prompt is asked for from there.
        prompts.then(UiPrompts::Answer::pickColor(QColor(255, 0, 0)));
        d->lightStripColorRow()->colorBox()->click();
        QTRY_COMPARE(pad.packets("SETLB"), QList<QByteArray>{packet("SETLB", 1024, leds(QColor(120, 0, 0), 6))});
        // The cap applies only to what is sent: the keypad gets 120, 0, 0 for each of its 6 LEDs,
        // while the chosen 255, 0, 0 is stored in full.
        QCOMPARE(setting("DeviceColor/Bajem90LS0001").toString(), QString("#ff0000"));

        pad.pad->clearLog();
        d->lightStripColorRow()->restoreButton()->click();
        QTRY_COMPARE(pad.packets("DELED").size(), 1);
        // The same key holds either a colour or this word, so restoring replaces the stored colour
        // instead of removing the key.
        QCOMPARE(setting("DeviceColor/Bajem90LS0001").toString(), QString("RGBMODE"));

        pad.pad->clearLog();
        d->screenOffDisconnectRow()->checkBox()->setChecked(false);
        // The option travels as one byte: 31 was sent above while it was on, 17 goes out when it
        // is switched off.
        QTRY_COMPARE(pad.packets("QUCMD"), QList<QByteArray>{packet("QUCMD", 1024, QByteArray(1, char(17)))});
        QCOMPARE(setting("DisconnectOnScreenOff/Bajem90LS0001").toBool(), false);
    }

    // The strip models by name: the brightness and colour rows know all eleven, "LED Sleep
    // Follow" ten of them; names are exact.
    void stripNames_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("leds"); // 0: no strip
        QTest::addColumn<bool>("sleepFollow");
        for (const char *model : {"ZETOLKvegev534", "Kvegev534V3", "Kvegev534V25E", "Sidvar212"})
            QTest::newRow(model) << model << 24 << true;
        for (const char *model : {"Bajem90", "Bajem90E", "Kvokve674", "Vahem247", "QuoflitVahem247", "ZETOLBajem90"})
            QTest::newRow(model) << model << 6 << true;
        QTest::newRow("Bajem90Mini") << "Bajem90Mini" << 10 << false;
        QTest::newRow("Kvegev534V25") << "Kvegev534V25" << 0 << false;
        QTest::newRow("Zatrek77Pro") << "Zatrek77Pro" << 0 << false;
        QTest::newRow("names are exact") << "bajem90" << 0 << false;
    }
    void stripNames()
    {
        QFETCH(QString, model);
        QFETCH(int, leds);
        QFETCH(bool, sleepFollow);
        QCOMPARE(LightSpripBrightness::lightSpripBrightnessSupported(model), leds != 0);
        QCOMPARE(LightSpripColor::lightSpripColorSupported(model), leds != 0);
        // An unknown model gets 24 as well, so the count alone does not tell whether there is a
        // strip; the support check has to be asked too.
        QCOMPARE(LightSpripColor::lightSpripLedCounts(model), leds != 0 ? leds : 24);
        QCOMPARE(ScreenOffDisconnectOption::screenOffCheckBoxSupported(model), sleepFollow);
    }

    // The strip models by their USB ids: the colour row knows all eleven with their LED counts,
    // the brightness row's ids leave out the last of them.
    void stripIds_data()
    {
        QTest::addColumn<uint>("vendorId");
        QTest::addColumn<uint>("productId");
        QTest::addColumn<int>("leds"); // 0: no strip
        QTest::addColumn<bool>("brightness");
        QTest::newRow("ZETOLKvegev534") << 0x5548u << 0x1000u << 24 << true;
        QTest::newRow("Kvegev534V3") << 0x5548u << 0x1012u << 24 << true;
        // Shares its product id with the row above and differs in the vendor id, so a lookup by
        // product id alone would not be enough. The last row is the reverse case: a vendor id that
        // also appears with a strip model, but another product id.
        QTest::newRow("Kvegev534V25E") << 0x6603u << 0x1012u << 24 << true;
        QTest::newRow("Sidvar212") << 0x0400u << 0x3003u << 24 << true;
        QTest::newRow("Vahem247") << 0x0B00u << 0x3004u << 6 << true;
        QTest::newRow("QuoflitVahem247") << 0x1500u << 0x3008u << 6 << true;
        QTest::newRow("ZETOLBajem90") << 0x5548u << 0x1034u << 6 << true;
        QTest::newRow("Bajem90") << 0x5548u << 0x1028u << 6 << true;
        QTest::newRow("Bajem90E") << 0x5548u << 0x1031u << 6 << true;
        QTest::newRow("Kvokve674") << 0x0300u << 0x3016u << 6 << true;
        QTest::newRow("Bajem90Mini") << 0x5548u << 0x1036u << 10 << false;
        QTest::newRow("ids swapped") << 0x1000u << 0x5548u << 0 << false;
        QTest::newRow("Hirvil61Mequal71V25") << 0x0B00u << 0x3002u << 0 << false;
    }
    void stripIds()
    {
        QFETCH(uint, vendorId);
        QFETCH(uint, productId);
        QFETCH(int, leds);
        QFETCH(bool, brightness);
        QCOMPARE(LightSpripColor::lightSpripColorSupported(vendorId, productId), leds != 0);
        QCOMPARE(LightSpripColor::lightSpripLedCounts(vendorId, productId), leds != 0 ? leds : 24);
        QCOMPARE(LightSpripBrightness::lightSpripBrightnessSupported(vendorId, productId), brightness);
    }

    // The sleep-follow row's handler is connected once, however often it is asked for: one
    // click stores, sends and tells once.
    void registerToggle()
    {
        Dialog d(QString(), "Bajem90", "LS0002");
        Pad pad("Bajem90", "LS0002");
        QVERIFY(pad.opened);
        d->setCurrentDevice(&pad.device);
        d->updateDisplay("Bajem90", "LS0002");
        ScreenOffDisconnectOption *row = d->screenOffDisconnectRow();
        QVERIFY(row->isChecked());
        // Waits for the commands sent by showing the keypad before clearing the log; a late one
        // would otherwise be counted as an effect of the click.
        QVERIFY(pad.arrived());
        pad.pad->clearLog();
        row->registerToggle();
        row->registerToggle();
        QSignalSpy changed(row, &ScreenOffDisconnectOption::optionChanged);
        row->checkBox()->click();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(setting("DisconnectOnScreenOff/Bajem90LS0002").toBool(), false);
        QVERIFY(pad.arrived());
        // A plain comparison is enough after arrived(): a second handler's packet would be in the
        // log by now and make the list too long.
        QCOMPARE(pad.packets("QUCMD"), QList<QByteArray>{packet("QUCMD", 1024, QByteArray(1, char(17)))});
    }

    void keypadWithoutStripGetsNothing()
    {
        Dialog d(QString(), "Xustor338V3", "NS0001");
        Pad pad("Xustor338V3", "NS0001");
        QVERIFY(pad.opened);
        d->setCurrentDevice(&pad.device);
        d->updateDisplay("Xustor338V3", "NS0001");
        QVERIFY(d->lightStripBrightnessRow()->isHidden());
        QVERIFY(d->lightStripColorRow()->isHidden());
        // Hidden rows cannot be clicked, so the sending functions are called directly to show that
        // they check the model themselves.
        d->lightStripColorRow()->sendDeviceColorChange(Qt::red);
        LightSpripColor::setLightSpripFollowSystem(&pad.device);
        QVERIFY(KXTest::passDelay(100));
        QVERIFY(pad.arrived());
        QVERIFY(pad.packets("SETLB").isEmpty());
        QVERIFY(pad.packets("QUCMD").isEmpty());
    }
};

KX_TEST(TestLightStrip)
#include "tst_lightstrip.moc"
