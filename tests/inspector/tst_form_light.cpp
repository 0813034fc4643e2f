#include "kxtestenv.h"

#include "../device/devicetesthelpers.h"

#include "common/uiprompts.h"
#include "device/kxlightknolabel.h"
#include "inspector/forms/kxlightsettingform.h"

#include <QPushButton>
#include <QTest>

using DeviceTest::VirtualPad;

// The knob light's colour form against a virtual keypad: the colour picked or restored reaches
// the light, which sends it to the device.
class TestFormLight : public QObject
{
    Q_OBJECT

    static QByteArray rgb(int r, int g, int b)
    {
        QByteArray bytes;
        bytes.append(char(r)).append(char(g)).append(char(b));
        return bytes;
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
    }
    void cleanup() { KXVirtualDevices::clear(); }

    void colourGoesToTheBoundLight()
    {
        const QString model = QStringLiteral("Zatrek77Pro");
        const VirtualPad pad = VirtualPad::add(model, QStringLiteral("LT1"));
        QVERIFY(pad.pad);
        KXDevice device;
        QVERIFY(pad.open(device));
        auto makeLight = [&](int location) {
            auto *light = new KXLightKnoLabel(&device);
            light->setDeviceUUID(model);
            light->setSerialNumber(QStringLiteral("LT1"));
            light->setLoaction(location);
            return light;
        };
        std::unique_ptr<KXLightKnoLabel> first(makeLight(0));
        std::unique_ptr<KXLightKnoLabel> second(makeLight(1));
        second->setLightColor(QColor(0, 0, 200));
        QTRY_VERIFY(!pad.packets("SETLB").isEmpty());

        KXLightSettingForm form;
        form.showLightSettingWidget(first.get());
        // No colour stored yet: black.
        QCOMPARE(form.shownColour(), QColor(Qt::black));
        QCOMPARE(form.swatch()->styleSheet(), QStringLiteral("background-color: rgb(0, 0, 0);"));

        const int before = pad.packets("SETLB").size();
        {
            UiPrompts::Script script;
            script.then(UiPrompts::Answer::pickColor(QColor(255, 10, 0)));
            form.swatch()->click();
            QCOMPARE(script.asked().size(), 1);
            QCOMPARE(script.asked().first().initialColor, QColor(Qt::black));
        }
        QCOMPARE(first->getbackgroundColor(), QColor(255, 10, 0));
        QTRY_COMPARE(pad.packets("SETLB").size(), before + 1);
        QCOMPARE(pad.packets("SETLB").last().mid(10, 3), rgb(255, 10, 0));

        // A cancelled dialog changes nothing.
        {
            UiPrompts::Script script;
            script.then(UiPrompts::Answer::dismiss());
            form.swatch()->click();
        }
        QCOMPARE(form.shownColour(), QColor(255, 10, 0));
        QCOMPARE(first->getbackgroundColor(), QColor(255, 10, 0));

        // Another light rebinds the form; restoring gives black to that light only.
        form.showLightSettingWidget(second.get());
        QCOMPARE(form.shownColour(), QColor(0, 0, 200));
        form.restoreButton()->click();
        QCOMPARE(second->getbackgroundColor(), QColor(Qt::black));
        QCOMPARE(first->getbackgroundColor(), QColor(255, 10, 0));
        QCOMPARE(form.swatch()->styleSheet(), QStringLiteral("background-color: rgb(0, 0, 0);"));

        // A light that went away is not touched.
        second.reset();
        form.restoreButton()->click();
        QVERIFY(!form.boundLight());
    }
};

KX_TEST(TestFormLight)
#include "tst_form_light.moc"
