/*
 * Drives a profile panel against stored profiles of three devices that share one model, and checks
 * which profile a request selects, which signal announces it and what order the store keeps. The
 * setup runs before each test and each data row, filling the store first and building the panel
 * last, so results do not carry over. Tests click the panel's radio buttons or call its methods
 * directly, then read the outcome from signal spies, the panel's list, the stored order and the
 * shared profile manager. The three profile lists are snapshots taken at creation; deleting or
 * moving profiles in a test does not change them, so they serve as the expected values.
 */
#include "kxtestenv.h"

#include "common/languageutilities.h"
#include "profile/utilities_profilelist.h"
#include "common/utilities_settings.h"
#include "common/kxradiobutton.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"
#include "profile/kxprofilemanager.h"
#include "profileui/kxdeviceprofilemanagewidget.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// One model with three serial numbers: requests and saved choices are told apart by serial, while
// the display order is stored per model and mixes the profiles of all three.
const QString model = QStringLiteral("Bajem90E");
const QString panelSerial = QStringLiteral("PANEL001");
const QString otherSerial = QStringLiteral("OTHER001");
const QString singleSerial = QStringLiteral("SINGLE01");

// Turns what the store returns on creation into the entry type the panel's signals and methods
// use. The serial number is not among the constructor arguments, so it is assigned separately.
ProfileInformation entryOf(const ProfileData &data)
{
    ProfileInformation entry(data.kxProfileName, data.kxProfilePath, data.deviceUUID, data.name);
    entry.deviceSerialNumber = data.deviceSerialNumber;
    return entry;
}

} // namespace

// The profile panel over a real store: which profile a request selects, and what is announced.
class TestProfilePanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<KXDeviceProfileManageWidget> panel;
    QList<ProfileInformation> mine;   // the panel device's profiles, in list order
    QList<ProfileInformation> other;  // another device of the model
    QList<ProfileInformation> single; // a device of the model with one profile

    // Creates the profiles one after another and keeps their creation order, which the tests rely
    // on as the initial display order: index 0 is the first one made for that serial.
    QList<ProfileInformation> make(const QString &serial, int count)
    {
        QList<ProfileInformation> made;
        for (int i = 0; i < count; ++i)
            made << entryOf(KXProfileManager::instance()->createProfile(model, serial));
        return made;
    }

    QList<ProfileInformation> shown() const { return panel->getProfileInformationList(); }
    // Gives an empty string when no button is checked, so a comparison with a real profile name
    // fails cleanly instead of dereferencing null.
    QString checkedName() const
    {
        return panel->getCurrentClickedButton() ? panel->entryOf(panel->getCurrentClickedButton()).kxProfileName
                                                : QString();
    }
    // Walks the layout and matches on the full profile name. Layout items that are not radio
    // buttons give null from the cast and are skipped. The result is null if the name is not
    // shown, so callers pass only names of profiles the panel currently lists.
    KXRadioButton *buttonOf(const QString &name) const
    {
        for (int i = 0; i < panel->profileLayout()->count(); ++i) {
            auto *button = qobject_cast<KXRadioButton *>(panel->profileLayout()->itemAt(i)->widget());
            if (button && panel->entryOf(button).kxProfileName == name)
                return button;
        }
        return nullptr;
    }

private slots:
    void init()
    {
        // The old data and the manager instance go first, before anything below asks for the
        // manager again or writes settings.
        KXTest::resetUserData();
        KXProfileManager::release();
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
        // The current model and serial decide which device the panel shows, so both are saved
        // before the panel is constructed at the end.
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(panelSerial);
        mine = make(panelSerial, 3);
        other = make(otherSerial, 3);
        single = make(singleSerial, 1);
        // Each device gets its first profile as its saved choice. For the panel device this is the
        // button checked at start; for the other device it is the position from which next and
        // previous count.
        QVERIFY(
            Utilities::saveDeviceConfig(model, mine[0].kxProfileName, mine[0].kxProfilePath, panelSerial, QString()));
        QVERIFY(
            Utilities::saveDeviceConfig(model, other[0].kxProfileName, other[0].kxProfilePath, otherSerial, QString()));
        QVERIFY(Utilities::saveDeviceConfig(model, single[0].kxProfileName, single[0].kxProfilePath, singleSerial,
                                            QString()));
        // Built last because the panel fills itself from the store on construction: the first test
        // checks its list without any further call.
        panel = std::make_unique<KXDeviceProfileManageWidget>();
    }
    void cleanup() { panel.reset(); }

    // The panel lists only its device's profiles, the saved choice checked.
    void fillListsThePanelDevice()
    {
        // The model holds seven profiles by now, 3 + 3 + 1, and only the three with the panel's
        // serial may appear.
        QCOMPARE(shown().size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(shown().at(i).kxProfileName, mine.at(i).kxProfileName);
        QCOMPARE(checkedName(), mine[0].kxProfileName);
        QCOMPARE(KXProfileManager::instance()->displayedProfileCount, 3);
    }

    void switching_data()
    {
        QTest::addColumn<QString>("device");    // "panel", "other" or "single"
        QTest::addColumn<int>("start");         // the panel device's checked profile
        QTest::addColumn<QString>("operation"); // name, namepage, previous, next, default
        QTest::addColumn<QString>("name");      // "#n": the first 8 letters of profile n's id
        QTest::addColumn<int>("marked");        // the panel device's profile marked "*", -1 none
        QTest::addColumn<QString>("announced"); // "", "select" or "page"
        QTest::addColumn<int>("target");        // the profile announced, of the device's list

        QTest::newRow("name prefix") << "panel" << 0 << "name"
                                     << "#1" << -1 << "select" << 1;
        QTest::newRow("name of the checked one") << "panel" << 0 << "name"
                                                 << "#0" << -1 << "" << 0;
        QTest::newRow("name and page, checked one") << "panel" << 0 << "namepage"
                                                    << "#0" << -1 << "page" << 0;
        // A name that matches nothing acts as a request for the next profile: from 1 it goes to 2.
        // The empty name below does the same from 2 and wraps to 0.
        QTest::newRow("unknown name goes next") << "panel" << 1 << "name"
                                                << "nothing" << -1 << "select" << 2;
        QTest::newRow("empty name goes next") << "panel" << 2 << "name"
                                              << "" << -1 << "select" << 0;
        // This word is treated as a step back rather than as a profile name, so from 0 it wraps to
        // the last index, 2.
        QTest::newRow("PreviousScene wraps") << "panel" << 0 << "name"
                                             << "PreviousScene" << -1 << "select" << 2;
        QTest::newRow("next wraps") << "panel" << 2 << "next"
                                    << "" << -1 << "select" << 0;
        QTest::newRow("previous") << "panel" << 2 << "previous"
                                  << "" << -1 << "select" << 1;
        // With no marked profile the first one is announced even though it is already checked,
        // unlike the marked case two rows down, where a checked target stays silent.
        QTest::newRow("default without mark, checked first") << "panel" << 0 << "default"
                                                             << "" << -1 << "select" << 0;
        QTest::newRow("default marked") << "panel" << 0 << "default"
                                        << "" << 2 << "select" << 2;
        // Nothing is announced here, so the target column is not read; its 0 is only a filler, as
        // in the other silent rows.
        QTest::newRow("default marked, already checked") << "panel" << 2 << "default"
                                                         << "" << 2 << "" << 0;
        // For another device the start column still sets only the panel's button. The step is
        // counted from that device's saved choice, index 0, so previous gives 2 and next gives 1.
        QTest::newRow("other: previous wraps") << "other" << 0 << "previous"
                                               << "" << -1 << "select" << 2;
        QTest::newRow("other: next") << "other" << 0 << "next"
                                     << "" << -1 << "select" << 1;
        QTest::newRow("other: name prefix") << "other" << 0 << "name"
                                            << "#2" << -1 << "select" << 2;
        QTest::newRow("other: name and page") << "other" << 0 << "namepage"
                                              << "#1" << -1 << "page" << 1;
        QTest::newRow("single: its own name is not looked up") << "single" << 0 << "name"
                                                               << "#0" << -1 << "" << 0;
        // With one profile a step would wrap onto itself, (0 + 1) % 1 = 0, and no signal is
        // expected.
        QTest::newRow("single: next") << "single" << 0 << "next"
                                      << "" << -1 << "" << 0;
    }
    void switching()
    {
        QFETCH(QString, device);
        QFETCH(int, start);
        QFETCH(QString, operation);
        QFETCH(QString, name);
        QFETCH(int, marked);
        QFETCH(QString, announced);
        QFETCH(int, target);

        if (marked >= 0) {
            // The mark is put on a copy, so the snapshot stays unmarked. After saving, the panel
            // is reloaded to pick up the mark, and this happens before the click so that the
            // button is looked up among the current ones.
            ProfileInformation entry = mine[marked];
            entry.appIdentifier = QStringLiteral("*");
            entry.appIdentifierList[0] = QStringLiteral("*");
            KXProfileManager::instance()->saveProfileAppIdentifier(entry);
            panel->initProfileWidgetDisplay(model);
        }
        buttonOf(mine[start].kxProfileName)->click();
        QCOMPARE(checkedName(), mine[start].kxProfileName);

        const QList<ProfileInformation> &list = device == "panel" ? mine : device == "other" ? other : single;
        const QString serial = device == "panel" ? panelSerial : device == "other" ? otherSerial : singleSerial;
        // Names are generated at run time, so the table can only refer to them by index: "#1"
        // becomes the first 8 letters of entry 1 in the addressed device's list.
        QString request = name;
        if (name.startsWith('#'))
            request = list.at(name.mid(1).toInt()).kxProfileName.left(8);

        // The spies start after the setup click, so signals caused by that click are not counted.
        QSignalSpy selected(panel.get(), &KXDeviceProfileManageWidget::sigSelectProfile);
        QSignalSpy paged(panel.get(), &KXDeviceProfileManageWidget::sigSelectProfileAndUpdatePage);
        if (operation == "name")
            panel->onSwitchProfile(model, request, serial);
        else if (operation == "namepage")
            panel->onSwitchProfile(model, request, 2, serial);
        else if (operation == "previous")
            panel->onSwitchToPreviousProfile(model, serial);
        else if (operation == "next")
            panel->onSwitchToNextProfile(model, serial);
        else
            panel->onSwitchToDefaultProfile(model, serial);

        if (announced.isEmpty()) {
            QCOMPARE(selected.size(), 0);
            QCOMPARE(paged.size(), 0);
            QCOMPARE(checkedName(), mine[start].kxProfileName);
            return;
        }
        const ProfileInformation expected = list.at(target);
        QSignalSpy &spy = announced == "page" ? paged : selected;
        // The sum rules out a request that fires both signals, and the next check makes sure the
        // single one is of the expected kind.
        QCOMPARE(selected.size() + paged.size(), 1);
        QCOMPARE(spy.size(), 1);
        const auto entry = spy.first().at(0).value<ProfileInformation>();
        QCOMPARE(entry.kxProfileName, expected.kxProfileName);
        QCOMPARE(entry.kxProfilePath, expected.kxProfilePath);
        if (announced == "page")
            QCOMPARE(spy.first().at(1).toInt(), 2);
        // Requests for another device never touch the panel.
        QCOMPARE(checkedName(), device == "panel" ? expected.kxProfileName : mine[start].kxProfileName);
    }

    // Deleting: the checked profile gives way to the first; the last one asks for a new one.
    void deleteMovesTheSelection()
    {
        buttonOf(mine[1].kxProfileName)->click();
        QSignalSpy selected(panel.get(), &KXDeviceProfileManageWidget::sigSelectProfile);
        QSignalSpy create(panel.get(), &KXDeviceProfileManageWidget::sigCreateProfile);
        // Profile 2 is not the checked one, so removing it announces nothing. Removing the checked
        // profile 1 then selects profile 0, and the count has gone from 3 to 1.
        panel->onDeleteProfile(mine[2]);
        QCOMPARE(selected.size(), 0);
        panel->onDeleteProfile(mine[1]);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().at(0).value<ProfileInformation>().kxProfileName, mine[0].kxProfileName);
        QCOMPARE(KXProfileManager::instance()->displayedProfileCount, 1);
        // The deleted profiles leave the model's order; the model's other devices keep theirs.
        QCOMPARE(Utilities::getDisplayProfileList(model, {}),
                 QList<QString>({mine[0].kxProfileName, other[0].kxProfileName, other[1].kxProfileName,
                                 other[2].kxProfileName, single[0].kxProfileName}));
        panel->onDeleteProfile(mine[0]);
        QCOMPARE(create.size(), 1);
        // Still 1 from the earlier deletion: with no profile left to select, only the request for
        // a new one is sent.
        QCOMPARE(selected.size(), 1);
    }

    // The stored order decides; a stale name is dropped and a new profile joins at the end.
    void displayOrderIsKept()
    {
        // The stored list leaves out profile 1 and holds a name with no profile behind it. The
        // reload gives 2, 0, 1 and writes the cleaned order back.
        QVERIFY(Utilities::updateDisplayProfileList(
            model, {mine[2].kxProfileName, "GONE0000-0000-0000-0000-000000000000.kxProfile", mine[0].kxProfileName}));
        panel->initProfileWidgetDisplay(model);
        QCOMPARE(shown().size(), 3);
        QCOMPARE(shown().at(0).kxProfileName, mine[2].kxProfileName);
        QCOMPARE(shown().at(1).kxProfileName, mine[0].kxProfileName);
        QCOMPARE(shown().at(2).kxProfileName, mine[1].kxProfileName);
        const QList<QString> stored = Utilities::getDisplayProfileList(model, {});
        QVERIFY(!stored.contains("GONE0000-0000-0000-0000-000000000000.kxProfile"));
        QCOMPARE(stored.indexOf(mine[2].kxProfileName), 0);

        // A move reorders this device's places in the model's order; the other devices of the
        // model keep theirs.
        panel->onAdjustProfileDisplaySequence(0, 3);
        QCOMPARE(shown().last().kxProfileName, mine[2].kxProfileName);
        const QList<QString> moved{mine[0].kxProfileName,  mine[1].kxProfileName,  mine[2].kxProfileName,
                                   other[0].kxProfileName, other[1].kxProfileName, other[2].kxProfileName,
                                   single[0].kxProfileName};
        QCOMPARE(Utilities::getDisplayProfileList(model, {}), moved);
        QCOMPARE(KXProfileManager::instance()->getManifestProfileNameList().value(model).size(), moved.size());
    }

    // The remove button names the checked profile; with none checked it says nothing.
    void removeButtonNamesTheCheckedProfile()
    {
        QSignalSpy removed(panel.get(), &KXDeviceProfileManageWidget::sigRemoveProfile);
        buttonOf(mine[1].kxProfileName)->click();
        panel->onClickRemoveProfile();
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().at(0).value<ProfileInformation>().kxProfileName, mine[1].kxProfileName);
        // No button is clicked between the two calls, so the count staying at 1 shows that the
        // first request also cleared the checked state.
        panel->onClickRemoveProfile();
        QCOMPARE(removed.size(), 1);
    }
};

// The test class is declared in a source file, so the moc output has to be included here, after
// the class definition.
KX_TEST(TestProfilePanel)
#include "tst_profilepanel.moc"
