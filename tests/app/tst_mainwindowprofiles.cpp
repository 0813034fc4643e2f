/*
 * Calls the profile slots of a real main window by name and checks what became of the device's
 * choice. The tests make their profiles with the KXProfileManager singleton, turn them into
 * ProfileInformation and hand them to the slot. The outcome is read from the stored device
 * configuration and from the profile folders on disk, not from the window's widgets. One model and
 * one serial number stand for the device throughout, and init saves them as the current device
 * after building the window.
 */
#include "kxtestenv.h"

#include "apptestsupport.h"

#include "common/utilities.h"
#include "devicemodel/utilities_profileselection.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <memory>

// Profile choices carried out at the main window: selecting, creating and removing, and the
// device never being left on a removed profile.
class TestMainWindowProfiles : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Kexora> window;
    const QString model = QStringLiteral("Maqua67E");
    const QString serial = QStringLiteral("PROF0001");

    // The manager returns ProfileData while the slots take ProfileInformation. The serial number
    // is set separately after construction; without it the entry would name the model but not the
    // unit.
    static ProfileInformation informationOf(const ProfileData &data)
    {
        ProfileInformation information(data.kxProfileName, data.kxProfilePath, data.deviceUUID, data.name);
        information.deviceSerialNumber = data.deviceSerialNumber;
        return information;
    }
    // getDeviceConfig fills both strings by reference from the choice kept for this model and
    // serial number; the path is dropped here and the name in selectedPath.
    QString selectedName() const
    {
        QString name, path;
        Utilities::getDeviceConfig(model, name, path, serial);
        return name;
    }
    QString selectedPath() const
    {
        QString name, path;
        Utilities::getDeviceConfig(model, name, path, serial);
        return path;
    }
    void invoke(const char *slot, const ProfileInformation &information)
    {
        // The slot is looked up at run time: a wrong name or argument type compiles but returns
        // false. On the same thread the slot has finished when this returns, so callers can check
        // its effect at once. A failed check leaves only this helper, not the calling test.
        QVERIFY(QMetaObject::invokeMethod(window.get(), slot, Q_ARG(ProfileInformation, information)));
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
        Kexora::testHooks().skipApplicationIconCache = true;
        window = std::make_unique<Kexora>();
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
    }
    void cleanup()
    {
        // The window goes first, so its destructor still runs under the hooks it was built with.
        window.reset();
        AppTest::resetSeams();
    }

    void selectingSwitchesTheDevice()
    {
        KXProfileManager *profiles = KXProfileManager::instance();
        const ProfileData first = profiles->createProfile(model, serial);
        const ProfileData second = profiles->createProfile(model, serial);
        QVERIFY(first.isValid() && second.isValid());

        invoke("onSelectProfile", informationOf(second));
        QCOMPARE(selectedName(), second.kxProfileName);
        // The counter stands at 1 after one choice, so creating the two profiles has not moved it.
        QCOMPARE(window->changeCount("onProfileChanged"), 1);

        // Called directly because the invoke helper passes one argument and this slot takes an int
        // as well.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "onSelectProfileAndUpdatePage",
                                          Q_ARG(ProfileInformation, informationOf(first)), Q_ARG(int, 1)));
        QCOMPARE(selectedName(), first.kxProfileName);
        QCOMPARE(window->changeCount("onProfileChanged"), 2);
    }

    // With no name the model's first profile is taken when it belongs to the device.
    void emptyNameTakesTheFirstProfileOfTheDevice()
    {
        const ProfileData first = KXProfileManager::instance()->createProfile(model, serial);
        QVERIFY(first.isValid());
        // Name and path are empty; the model and the serial number alone tell which device is
        // meant.
        ProfileInformation nameless(QString(), QString(), model);
        nameless.deviceSerialNumber = serial;
        invoke("onSelectProfile", nameless);
        // The expected name is read from the manager's list rather than from the profile made
        // above, so the test assumes nothing about the order of that list.
        QCOMPARE(selectedName(),
                 KXProfileManager::instance()->getManifestProfileNameList().value(model).first().kxProfileName);
    }

    void creatingSelectsTheNewProfile()
    {
        // The slot gets no argument, so the new profile has to turn up under the model and serial
        // number that init saved as current.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "onCreateProfile"));
        const QString name = selectedName();
        QVERIFY(!name.isEmpty());
        QVERIFY(QFileInfo(selectedPath()).isDir());
        // Being selected is not enough: the manager's list for the model must hold the new name
        // too.
        bool listed = false;
        for (const ProfileInformation &entry : KXProfileManager::instance()->getManifestProfileNameList().value(model))
            listed = listed || entry.kxProfileName == name;
        QVERIFY(listed);
    }

    // The device moves to another of its profiles before the selected one is deleted.
    void removingTheSelectedProfileSwitchesFirst()
    {
        KXProfileManager *profiles = KXProfileManager::instance();
        const ProfileData first = profiles->createProfile(model, serial);
        const ProfileData second = profiles->createProfile(model, serial);
        invoke("onSelectProfile", informationOf(first));
        QCOMPARE(selectedName(), first.kxProfileName);

        // The selected profile is the one removed, so the choice has to move to the second before
        // the first one's folder disappears.
        invoke("onRemoveProfile", informationOf(first));
        QCOMPARE(selectedName(), second.kxProfileName);
        QVERIFY(!QFileInfo::exists(first.kxProfilePath));
        QVERIFY(QFileInfo(second.kxProfilePath).isDir());
    }

    void removingTheOnlyProfileGivesANewOne()
    {
        const ProfileData only = KXProfileManager::instance()->createProfile(model, serial);
        invoke("onSelectProfile", informationOf(only));
        invoke("onRemoveProfile", informationOf(only));
        QVERIFY(!QFileInfo::exists(only.kxProfilePath));
        QVERIFY(!selectedName().isEmpty());
        // A stored name that still pointed to the deleted profile would pass the check for
        // emptiness, hence the comparison with the old name.
        QVERIFY(selectedName() != only.kxProfileName);
        QVERIFY(QFileInfo(selectedPath()).isDir());
    }

    void removingAnotherProfileKeepsTheSelection()
    {
        KXProfileManager *profiles = KXProfileManager::instance();
        const ProfileData first = profiles->createProfile(model, serial);
        const ProfileData second = profiles->createProfile(model, serial);
        invoke("onSelectProfile", informationOf(first));
        // The second profile is not the selected one: its folder goes, and the stored choice stays
        // on the first.
        invoke("onRemoveProfile", informationOf(second));
        QCOMPARE(selectedName(), first.kxProfileName);
        QVERIFY(!QFileInfo::exists(second.kxProfilePath));
    }
};

KX_TEST(TestMainWindowProfiles)
#include "tst_mainwindowprofiles.moc"
