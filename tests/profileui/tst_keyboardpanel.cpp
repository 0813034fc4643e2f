/*
 * Stores three profiles for a keyboard device and checks how the profile panel arranges them,
 * renames a duplicate, reports selections through signals and moves entries. Before each test init
 * rebuilds the store, and each test then creates its own panel, which reads that store and also
 * writes the rename back to it. The position in entries carries meaning: 0 is the profile that
 * stays the keyboard's own, 1 the duplicate, 2 the device's current profile.
 */
#include "kxtestenv.h"

#include "common/languageutilities.h"
#include "common/utilities_settings.h"
#include "common/kxradiobutton.h"
#include "devicemodel/utilities_profileselection.h"
#include "profile/kxprofilemanager.h"
#include "profileui/kxdeviceprofilemanagewidget.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString keyboardModel = QStringLiteral("Yiflan8ProUS");
const QString keyboardSerial = QStringLiteral("KB000001");

// Reads the file in the profile's folder and not the manager's data, so a check made with it
// proves that a change was written to disk.
QJsonObject manifestOf(const ProfileInformation &entry)
{
    return QJsonDocument::fromJson(KXTest::readFile(entry.kxProfilePath + "/manifest.json")).object();
}

} // namespace

// The keyboard's own profile sits apart at the top of the panel under its header; a second
// profile of that name is renamed, and the keyboard profile cannot be removed.
class TestKeyboardPanel : public QObject
{
    Q_OBJECT

    QList<ProfileInformation> entries; // keyboard (marked), second "Keyboard" (marked), scene

    // The name has to be set in several places: in the manifest and the profile data, which are
    // saved together, and in the store's per-model list, updated by the rename call at the end.
    // For an unmarked profile "IsKeyBoard" is left out altogether instead of being set to false,
    // in line with the tests, which ask whether the key is present.
    ProfileInformation make(const QString &name, bool marked)
    {
        KXProfileManager *store = KXProfileManager::instance();
        ProfileData data = store->createProfile(keyboardModel, keyboardSerial);
        QJsonObject manifest = data.manifest.object();
        manifest.insert("Name", name);
        if (marked)
            manifest.insert("IsKeyBoard", true);
        data.manifest = QJsonDocument(manifest);
        data.name = name;
        store->saveProfileData(data);
        ProfileInformation entry(data.kxProfileName, data.kxProfilePath, keyboardModel, name);
        entry.deviceSerialNumber = keyboardSerial;
        store->renameManifestProfileName(entry);
        return entry;
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        KXProfileManager::release();
        LanguageUtilities::instance()->setLanguageString("en");
        Utilities::saveCurrentDevice(keyboardModel);
        Utilities::saveCurrentSerialNumber(keyboardSerial);
        // A braced list evaluates its elements from left to right, so the profiles are created in
        // exactly this order, and the first "Keyboard" is the one that keeps its name.
        entries = {make("Keyboard", true), make("Keyboard", true), make("Work", false)};
        // Makes "Work" the device's profile, so the panel opens with a scene selected and not the
        // keyboard.
        QVERIFY(Utilities::saveDeviceConfig(keyboardModel, entries[2].kxProfileName, entries[2].kxProfilePath,
                                            keyboardSerial, QString()));
    }

    void keyboardProfileStandsApart()
    {
        KXDeviceProfileManageWidget panel;
        QVBoxLayout *layout = panel.profileLayout();
        QVERIFY(panel.keyboardHeaderButton());
        // The expected order in the layout is: 0 keyboard header, 1 keyboard profile, 2 spacer, 3
        // scenes header. Anything inserted near the top of the panel shifts these indices.
        QCOMPARE(layout->itemAt(0)->widget(), panel.keyboardHeaderButton());
        auto *keyboard = qobject_cast<KXRadioButton *>(layout->itemAt(1)->widget());
        QVERIFY(keyboard);
        QCOMPARE(panel.entryOf(keyboard).kxProfileName, entries[0].kxProfileName);
        QVERIFY(layout->itemAt(2)->spacerItem());
        QCOMPARE(layout->itemAt(3)->widget(), panel.scenesHeaderButton());

        // The second "Keyboard" is "Keyboard_" on screen, in the store and in its manifest.
        const QList<ProfileInformation> listed = panel.getProfileInformationList();
        QCOMPARE(listed.size(), 3);
        ProfileInformation second;
        for (const ProfileInformation &entry : listed) {
            // Looked up by id, because the name is what the panel has changed.
            if (entry.kxProfileName == entries[1].kxProfileName)
                second = entry;
        }
        QCOMPARE(second.name, QStringLiteral("Keyboard_"));
        QCOMPARE(manifestOf(entries[1]).value("Name").toString(), QStringLiteral("Keyboard_"));
        // The duplicate loses its keyboard marker along with its name, which leaves one marked
        // profile on disk.
        QVERIFY(!manifestOf(entries[1]).contains("IsKeyBoard"));
        QVERIFY(manifestOf(entries[0]).contains("IsKeyBoard"));
        bool renamedInStore = false;
        for (const ProfileInformation &entry :
             KXProfileManager::instance()->getManifestProfileNameList().value(keyboardModel))
            renamedInStore = renamedInStore
                             || (entry.kxProfileName == entries[1].kxProfileName && entry.name == "Keyboard_");
        QVERIFY(renamedInStore);

        // "Keyboard Scene" selects the keyboard; "Kexora Scenes" brings back the profile before.
        QSignalSpy selected(&panel, &KXDeviceProfileManageWidget::sigSelectProfile);
        QCOMPARE(panel.entryOf(panel.getCurrentClickedButton()).kxProfileName, entries[2].kxProfileName);
        panel.keyboardHeaderButton()->click();
        // The spy's count adds up over the whole test: 1 after the keyboard header, 2 after the
        // scenes header, and still 2 after the click that must have no effect. click() runs the
        // handlers before it returns, so no waiting is needed.
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.last().at(0).value<ProfileInformation>().kxProfileName, entries[0].kxProfileName);
        panel.scenesHeaderButton()->click();
        QCOMPARE(selected.size(), 2);
        // The signal must carry "Work", the profile that was selected before the keyboard, so the
        // panel has to remember it across the switch.
        QCOMPARE(selected.last().at(0).value<ProfileInformation>().kxProfileName, entries[2].kxProfileName);
        // While another profile is current, "Kexora Scenes" does nothing.
        panel.scenesHeaderButton()->click();
        QCOMPARE(selected.size(), 2);

        // The keyboard profile cannot be removed.
        panel.keyboardHeaderButton()->click();
        QSignalSpy removed(&panel, &KXDeviceProfileManageWidget::sigRemoveProfile);
        // The keyboard is selected first, so the removal request is aimed at it; an unchanged spy
        // shows that the request went no further.
        panel.onClickRemoveProfile();
        QCOMPARE(removed.size(), 0);
        // With the keyboard selected there is no current clicked button, so code that passes this
        // result on has to allow for null.
        QVERIFY(!panel.getCurrentClickedButton());
    }

    // Moves from the settings page skip the keyboard header.
    void movesSkipTheHeader()
    {
        KXDeviceProfileManageWidget panel;
        const QList<ProfileInformation> before = panel.getProfileInformationList();
        // The arguments are positions in the profile list, not in the layout, where the header
        // takes up index 0. With profiles A, B, C the move from 1 to 2 gives A, C, B; counting the
        // header as an entry would move a different one.
        panel.onAdjustProfileDisplaySequence(1, 2);
        const QList<ProfileInformation> after = panel.getProfileInformationList();
        QCOMPARE(after.at(0).kxProfileName, before.at(0).kxProfileName);
        QCOMPARE(after.at(1).kxProfileName, before.at(2).kxProfileName);
        QCOMPARE(after.at(2).kxProfileName, before.at(1).kxProfileName);
    }
};

KX_TEST(TestKeyboardPanel)
#include "tst_keyboardpanel.moc"
