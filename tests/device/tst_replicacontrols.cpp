#include "kxtestenv.h"

#include "devicetesthelpers.h"

#include "common/languageutilities.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/immediatetooltipbutton.h"
#include "device/kxlightknolabel.h"
#include "device/kxdevicebackgrounddisplaywidget.h"

#include <QEnterEvent>
#include <QLabel>
#include <QSettings>
#include <QTest>

using DeviceTest::VirtualPad;

namespace {

QByteArray rgb(int r, int g, int b)
{
    QByteArray bytes;
    bytes.append(char(r)).append(char(g)).append(char(b));
    return bytes;
}

void hover(QWidget *widget)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &event);
}

void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class TestReplicaControls : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
    }

    void cleanup() { KXVirtualDevices::clear(); }

    // Each device keeps its own light command: a colour set on one device never travels to the
    // other, and every command carries the last colour of each of the four lights.
    void lightCommandsStayWithTheirDevice()
    {
        const QString model = QStringLiteral("Zatrek77Pro");
        const VirtualPad a = VirtualPad::add(model, QStringLiteral("LA1"));
        const VirtualPad b = VirtualPad::add(model, QStringLiteral("LB2"));
        QVERIFY(a.pad && b.pad);
        KXDevice deviceA;
        KXDevice deviceB;
        QVERIFY(a.open(deviceA));
        QVERIFY(b.open(deviceB));

        auto makeLight = [&](KXDevice *device, const QString &serial, int location) {
            auto *light = new KXLightKnoLabel(device);
            light->setDeviceUUID(model);
            light->setSerialNumber(serial);
            light->setLoaction(location);
            return light;
        };
        std::unique_ptr<KXLightKnoLabel> a0(makeLight(&deviceA, QStringLiteral("LA1"), 0));
        std::unique_ptr<KXLightKnoLabel> a2(makeLight(&deviceA, QStringLiteral("LA1"), 2));
        std::unique_ptr<KXLightKnoLabel> b0(makeLight(&deviceB, QStringLiteral("LB2"), 0));
        // Nothing stored: each light shows and sends black.
        QCOMPARE(a2->getbackgroundColor(), QColor(Qt::black));
        QTRY_COMPARE(a.packets("SETLB").size(), 2);

        a2->setLightColor(QColor(255, 0, 0));
        a0->setLightColor(QColor(0, 0, 255));
        QTRY_COMPARE(a.packets("SETLB").size(), 4);
        const QByteArray last = a.packets("SETLB").last();
        QCOMPARE(last.size(), 64);
        QCOMPARE(last.left(10), QByteArray("CRT\0\0SETLB", 10));
        QCOMPARE(last.mid(10, 3), rgb(0, 0, 255));
        QCOMPARE(last.mid(16, 3), rgb(255, 0, 0));
        QCOMPARE(last.mid(19), QByteArray(45, '\0'));

        b0->setLightColor(QColor(0, 255, 0));
        QTRY_COMPARE(b.packets("SETLB").size(), 2);
        const QByteArray other = b.packets("SETLB").last();
        QCOMPARE(other.mid(10, 3), rgb(0, 255, 0));
        QCOMPARE(other.mid(13), QByteArray(51, '\0'));

        // An invalid colour neither repaints, sends nor stores; a resend carries the lights.
        const QString style = a2->styleSheet();
        a2->setLightColor(QColor());
        QCOMPARE(a2->styleSheet(), style);
        a2->sendDeviceLightChange(QColor());
        QTRY_COMPARE(a.packets("SETLB").size(), 5);
        QCOMPARE(a.packets("SETLB").last(), last);

        // Stored per device: model key and serial number joined without a separator.
        QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("DeviceLightBrightness/Zatrek77ProLA1/2")).toString(),
                 QStringLiteral("#ff0000"));
        QCOMPARE(a2->getbackgroundColor(), QColor(255, 0, 0));
        QCOMPARE(a2->styleSheet(), QStringLiteral("background-color: rgb(255, 0, 0);"));
        deviceA.closeHidDevice();
        deviceB.closeHidDevice();
    }

    void lightWithoutDeviceStoresNothing()
    {
        KXLightKnoLabel light(nullptr);
        light.setDeviceUUID(QStringLiteral("Zatrek77Pro"));
        light.setSerialNumber(QStringLiteral("S"));
        light.setLoaction(1);
        light.setLightColor(QColor(1, 2, 3));
        QCOMPARE(light.getbackgroundColor(), QColor(Qt::black));
        QCOMPARE(light.styleSheet(), QStringLiteral("background-color: rgb(1, 2, 3);"));
    }

    void tipSaysWhatTheArrowDoes()
    {
        Utilities::setBajem90ToggleSwitch(false);
        QWidget window;
        window.resize(600, 400);
        auto *area = new QWidget(&window);
        area->setGeometry(100, 100, 400, 200);
        auto *left = new ImmediateToolTipButton(true, area);
        auto *right = new ImmediateToolTipButton(false, area);
        left->setGeometry(0, 60, 16, 32);
        right->setGeometry(480, 60, 16, 32); // its tip would pass the window's right edge
        const QString page = LanguageUtilities::instance()->getTranslation(QStringLiteral("TogglePage"),
                                                                           QStringLiteral("切换页码"));
        const QString scene = LanguageUtilities::instance()->getTranslation(QStringLiteral("ToggleScene"),
                                                                            QStringLiteral("切换场景"));
        QVERIFY(page != scene);
        QCOMPARE(left->tipLabel()->parentWidget(), &window);
        QCOMPARE(left->tipLabel()->text(), scene);
        QCOMPARE(right->tipLabel()->text(), page);

        hover(left);
        QLabel *tip = left->tipLabel();
        QVERIFY(!tip->isHidden());
        // The tip ends where the button begins, its bottom 2 pixels above the button.
        QCOMPARE(tip->x() + tip->width(), 100);
        QCOMPARE(tip->y() + tip->height(), 100 + 60 - 2);
        leave(left);
        QVERIFY(tip->isHidden());

        // The switch swaps the texts at the next hover.
        Utilities::setBajem90ToggleSwitch(true);
        hover(left);
        QCOMPARE(tip->text(), page);
        hover(right);
        QCOMPARE(right->tipLabel()->text(), scene);
        QLabel *rightTip = right->tipLabel();
        QCOMPARE(rightTip->x() + rightTip->width(), window.width() - 2);
    }

    void tipStaysInsideTheGrandparentOnTheLeft()
    {
        QWidget window;
        window.resize(600, 400);
        auto *outer = new QWidget(&window);
        outer->setGeometry(50, 50, 500, 300);
        auto *area = new QWidget(outer);
        area->setGeometry(0, 0, 500, 300);
        auto *left = new ImmediateToolTipButton(true, area);
        left->setGeometry(3, 100, 16, 32);
        hover(left);
        QCOMPARE(left->tipLabel()->x(), 50 + 2);
        auto *far = new ImmediateToolTipButton(true, area);
        far->setGeometry(300, 100, 16, 32);
        hover(far);
        QCOMPARE(far->tipLabel()->x() + far->tipLabel()->width(), 50 + 300);
    }

    void backgroundKeepsAPluginPictureAgainstANullOne()
    {
        KXDeviceBackGroundDisplayWidget area(nullptr, nullptr);
        QImage plugin(8, 8, QImage::Format_RGB32);
        plugin.fill(Qt::blue);
        area.setPluginImage(plugin, true);
        area.setBackgroundImage(QImage());
        QCOMPARE(area.getBackgroundImage(), plugin);
        QVERIFY(area.isPluginImage());

        QImage own(4, 4, QImage::Format_RGB32);
        own.fill(Qt::red);
        area.setBackgroundImage(own);
        QCOMPARE(area.getBackgroundImage(), own);
        QVERIFY(!area.isPluginImage());
        // Without a plugin picture a null one clears the area.
        area.setBackgroundImage(QImage());
        QVERIFY(area.getBackgroundImage().isNull());
    }
};

KX_TEST(TestReplicaControls)
#include "tst_replicacontrols.moc"
