#include "kxtestenv.h"

#include "apptestsupport.h"
#include "mainwindowtesthelpers.h"

#include "app/kexoradevicerules.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "device/kxdeviceconnectlistwidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "device/kxdevicelistwidget.h"
#include "edition/kxcoreconfiguration.h"

#include <QTest>

#include <memory>

using namespace MainWindowTest;

// The whole road from enumeration to an open keypad, through the real canvas: the window
// connects a virtual keypad, shows it, and follows its unplugging, screen lock and sleep.
class TestE2eMainWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Kexora> window;
    std::shared_ptr<KXVirtualDevice> pad;
    const QString model = QStringLiteral("Xamon49E");
    const QString serial = QStringLiteral("E2E00001");
    int vid = 0;
    int pid = 0;

    // The window enumerates; true when the canvas made a view for the keypad.
    bool connectKeypad()
    {
        window->connectToDevices();
        return !window->actionCanvas()->getDeviceWidget(model, serial).isNull();
    }

    QString status(const char *key) const
    {
        return KXCoreConfiguration::getSoftwareName() + " - "
               + LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString());
    }

private slots:
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
        const auto ids = DeviceDatasheet::getDeviceVpidByUUID(model);
        vid = int(ids.first);
        pid = int(ids.second);
    }

    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
        KXVirtualDevices::clear();
        Kexora::testHooks().skipApplicationIconCache = true;
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
        pad = KXVirtualDevices::add(model, serial, nullptr, false);
        QVERIFY(pad);
        window = std::make_unique<Kexora>();
    }

    void cleanup()
    {
        window.reset();
        pad.reset();
        KXVirtualDevices::clear();
        AppTest::resetSeams();
    }

    void enumerationOpensAndShowsTheKeypad()
    {
        QVERIFY(connectKeypad());
        QTRY_VERIFY(pad->isOpen());
        KXActionCanvasWidget *canvas = window->actionCanvas();
        QPointer<KXDeviceDisplayWidget> view = canvas->getDeviceWidget(model, serial);
        QVERIFY(view);
        QTRY_VERIFY(window->getDeviceconnectlist().size() >= 1);
        QTRY_COMPARE(window->windowTitle(), status("DeviceConnected"));

        // The window makes it the shown device.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "onUsbDeviceChanged",
                                          Q_ARG(QString, KexoraDeviceRules::displayText(model, serial)),
                                          Q_ARG(QString, serial)));
        QCOMPARE(canvas->getCurrentDisplayWidget().data(), view.data());
    }

    void unplugClosesAndTheTitleSaysSo()
    {
        QVERIFY(connectKeypad());
        QTRY_VERIFY(pad->isOpen());
        QVERIFY(QMetaObject::invokeMethod(window.get(), "onUsbDeviceChanged",
                                          Q_ARG(QString, KexoraDeviceRules::displayText(model, serial)),
                                          Q_ARG(QString, serial)));
        window->disconnectFromDevice(vid, pid, serial);
        QTRY_VERIFY(!pad->isOpen());
        QTRY_COMPARE(window->windowTitle(), status("DeviceNotDetected"));
    }

    // A locked screen keeps a keypad connected with its screen off; sleep closes it.
    void lockKeepsTheConnectionSleepClosesIt()
    {
        QVERIFY(connectKeypad());
        QTRY_VERIFY(pad->isOpen());
        window->disconnectFromDevices(true);
        QTest::qWait(100);
        QVERIFY(pad->isOpen());
        window->disconnectFromDevices(false);
        QTRY_VERIFY(!pad->isOpen());
    }

    // One view per keypad: it is built (and its cells wired) once, and reused when the keypad
    // comes back.
    void newViewIsAnnouncedOnce()
    {
        QList<int> announced;
        connect(window->actionCanvas(), &KXActionCanvasWidget::sigConnectActionCanvasLabelSignal, this,
                [&announced](QList<KXActionCanvasLabel *> cells) { announced << int(cells.size()); });
        QVERIFY(connectKeypad());
        QTRY_VERIFY(pad->isOpen());
        QCOMPARE(window->actionCanvas()->getDeviceWidgetList().size(), 1);
        const int before = int(announced.size());
        QVERIFY(before <= 1);
        window->disconnectFromDevices(false);
        QTRY_VERIFY(!pad->isOpen());
        window->connectToDevices();
        QTRY_VERIFY(pad->isOpen());
        QCOMPARE(int(announced.size()), before);
        QCOMPARE(window->actionCanvas()->getDeviceWidgetList().size(), 1);
    }
};

KX_TEST(TestE2eMainWindow)
#include "tst_e2e_mainwindow.moc"
