/*
 * Runs whole application starts against two virtual keypads of different models and checks which
 * profile folders appear on disk, which profiles the manager lists and what the keys show. Before
 * each test, init resets the user data, adds the keypads and installs the provisioning services.
 * The tests then build the main window themselves, because building it is what installs the
 * profiles.
 */
#include "kxtestenv.h"

#include "../app/apptestsupport.h"

#include "app/kexoradevicerules.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/kxbundle.h"
#include "common/languageutilities.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "profile/kxprofilemanager.h"
#include "provisioning/kxdefaultprofileinstaller.h"

#include <QImage>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

struct Pad
{
    QString model;
    QString serial;
};
// init adds the virtual devices in this order, so pads.at(i) and devices.at(i) are the same
// keypad.
const QList<Pad> pads{{QStringLiteral("Xamon49E"), QStringLiteral("VIRTX0001")},
                      {QStringLiteral("Golval80EPro"), QStringLiteral("VIRTG0001")}};

QStringList profileNames(const Pad &pad)
{
    QStringList names;
    for (const ProfileInformation &entry :
         KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(pad.model, pad.serial))
        names << entry.name;
    return names;
}

// Key pictures on the keypad that show something (not one flat colour).
int drawnKeys(const KXVirtualDevice &device)
{
    int drawn = 0;
    const KXVirtualScreen screen = device.screen();
    for (const QImage &image : screen.keyImages) {
        if (image.isNull())
            continue;
        QSet<QRgb> colours;
        // Samples every fourth pixel both ways and stops after the row in which a third colour
        // turns up. Because three are required, a picture of only two colours does not count as
        // drawn.
        for (int y = 0; y < image.height() && colours.size() < 3; y += 4) {
            for (int x = 0; x < image.width(); x += 4)
                colours.insert(image.pixel(x, y));
        }
        if (colours.size() >= 3)
            ++drawn;
    }
    return drawn;
}

} // namespace

// A first start with two keypads of different models: each gets the default profiles shipped
// for its model, and its keys show their pictures.
class TestFirstStart : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    QList<std::shared_ptr<KXVirtualDevice>> devices;

private slots:
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
        const QString shipped = KXDefaultProfileInstaller::defaultProfileRoot();
        // A missing set fails here, and Qt Test then skips the test functions. The model name is
        // appended directly, so the root has to end in a separator.
        for (const Pad &pad : pads)
            QVERIFY2(QFileInfo::exists(shipped + pad.model + "/en/Windows Controller.kexoraProfile"),
                     qPrintable(shipped));
    }

    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
        KXVirtualDevices::clear();
        Kexora::testHooks().skipApplicationIconCache = true;
        Utilities::saveLanguage(Utilities::getEnglishCode(KXCoreConfiguration::getSoftwareUUID()));
        for (const Pad &pad : pads) {
            // The manager is a singleton that outlives a single test, so each model starts with
            // empty data and not with the profiles of the test before.
            KXProfileManager::instance()->updateDeviceProfileData(pad.model, {});
            devices << KXVirtualDevices::add(pad.model, pad.serial, nullptr, false);
            QVERIFY(devices.last());
        }
        Kexora::installProvisioningServices();
    }

    void cleanup()
    {
        // The window goes first, while the keypads it was connected to still exist. It can still
        // be set here when a failed check ended a test early.
        window.reset();
        devices.clear();
        KXVirtualDevices::clear();
        AppTest::resetSeams();
    }

    void eachKeypadGetsItsModelsProfiles()
    {
        window = std::make_unique<Kexora>();
        QVERIFY(Utilities::isCopyDefaultProfile());
        window->connectToDevices();
        for (int i = 0; i < pads.size(); ++i) {
            const Pad &pad = pads.at(i);
            // Opening and the device widget can follow later through the event loop, which the
            // QTRY macros keep running while they wait; a plain QVERIFY could look too early.
            QTRY_VERIFY(devices.at(i)->isOpen());
            QTRY_VERIFY_WITH_TIMEOUT(window->actionCanvas()->getDeviceWidget(pad.model, pad.serial), 10000);
            // The user picks the keypad in the window's list.
            QVERIFY(QMetaObject::invokeMethod(window.get(), "onUsbDeviceChanged",
                                              Q_ARG(QString, KexoraDeviceRules::displayText(pad.model, pad.serial)),
                                              Q_ARG(QString, pad.serial)));
            // The shipped English set, in the order of the edition's package list.
            QCOMPARE(profileNames(pad), (QStringList{"Desktop Controller", "Favorite Web", "Music Console"}));
            // Built-in actions with their own pictures reach the keypad's keys.
            QTRY_VERIFY_WITH_TIMEOUT(drawnKeys(*devices.at(i)) >= 10, 15000);
        }
        // The two models' sets are their own: nothing of one model is filed under the other.
        for (const ProfileInformation &entry :
             KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(pads.at(0).model, pads.at(0).serial))
            QCOMPARE(entry.deviceUUID, pads.at(0).model);
    }

    void aSecondStartInstallsNothingAgain()
    {
        const QDir root(Utilities::getKexoraProfilePath());
        // Building and destroying the window makes one complete start. connectToDevices is not
        // called, so the profiles must be installed without it.
        window = std::make_unique<Kexora>();
        window.reset();
        const QStringList first = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Two keypads with three profiles each make six folders.
        QCOMPARE(first.size(), 6);
        window = std::make_unique<Kexora>();
        // QDir sorts by name by default, so equality means the same folder names and not just the
        // same number; a repeated installation would show as added or renamed folders.
        QCOMPARE(root.entryList(QDir::Dirs | QDir::NoDotAndDotDot), first);
        QCOMPARE(profileNames(pads.at(1)), (QStringList{"Desktop Controller", "Favorite Web", "Music Console"}));
    }
};

KX_TEST(TestFirstStart)
#include "tst_firststart.moc"
