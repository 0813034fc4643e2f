/*
 * Drives profile-to-application bindings at three levels: the profile editor over a store of three
 * profiles, the configurator on its own, and both inside a whole window. Test profiles come from
 * makeProfiles or the installed pages profile, and results are read back from the manifest, from
 * signal spies and from the monitor's registrations. Dialogs and menus are answered by a
 * UiPrompts::Script whose answers are queued before the action that opens them. Expected texts are
 * English, so the language is set before any widget is built.
 */
#include "kxtestenv.h"

#include "../app/apptestsupport.h"
#include "profileuitesthelpers.h"

#include "common/uiprompts.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "profileui/appidentifierselectbutton.h"
#include "profileui/kxprofileconfigurator.h"
#include "profileui/kxprofileeditor.h"
#include "profileui/kxprofilelistwidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace ProfileUiTest;

// Binding profiles to applications: one application (and the default mark) belongs to one
// profile of a device at a time, the configurator shows and reports the slots, and a choice made
// in the window's profile page reaches the store and the front-application monitor.
class TestProfileBinding : public QObject
{
    Q_OBJECT

    QList<ProfileInformation> profiles;

    // The constructor is not given the serial number, so it is filled in afterwards. Row numbers
    // in the clash table are indexes into this list and count on the editor showing the profiles
    // in the order they were created.
    QList<ProfileInformation> makeProfiles(int count)
    {
        QList<ProfileInformation> made;
        for (int i = 0; i < count; ++i) {
            const ProfileData data = KXProfileManager::instance()->createProfile(model, serial);
            ProfileInformation entry(data.kxProfileName, data.kxProfilePath, model, data.name);
            entry.deviceSerialNumber = serial;
            made << entry;
        }
        return made;
    }

    // Reads the manifest instead of asking the editor, so a binding that changed only in a widget
    // does not pass. A key that is absent reads as an empty string, the same as a cleared slot.
    QStringList storedSlots(const ProfileInformation &profile) const
    {
        const QJsonObject manifest = manifestOnDisk(profile.kxProfilePath);
        return {manifest.value("AppIdentifier0").toString(), manifest.value("AppIdentifier1").toString(),
                manifest.value("AppIdentifier2").toString()};
    }

private slots:
    void initTestCase() { LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID()); }
    // QtTest runs this before every data row as well, so bindings planted by one row cannot clash
    // with those of the next. The current device and serial match the ones makeProfiles uses.
    void init()
    {
        KXTest::resetUserData();
        KXProfileManager::release();
        MonitorDisplayFrontApplicationTool::release();
        LanguageUtilities::instance()->setLanguageString("en");
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
    }
    void cleanup() { MonitorDisplayFrontApplicationTool::release(); }

    void clashes_data()
    {
        QTest::addColumn<QStringList>("before"); // "row:slot:id" bindings of rows 0..2
        QTest::addColumn<int>("row");            // the row that gets the binding
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("after");     // every row's three slots afterwards, "|"-joined
        QTest::addColumn<QStringList>("reminders"); // rows counted from 1 named by the reminders
        QTest::addColumn<int>("saves");             // profiles saved and announced

        // The clash is found across slots: row 1 takes the application in slot 1 while row 0 holds
        // it in slot 1 and row 2 in slot 2. Both lose it and row 1 gains it, which makes three
        // saves and two reminders.
        QTest::newRow("others lose the application")
            << QStringList{"0:1:/usr/bin/x", "2:2:/usr/bin/x"} << 1 << 1 << "/usr/bin/x"
            << QStringList{"||", "|/usr/bin/x|", "||"} << QStringList{"1", "3"} << 3;
        QTest::newRow("default mark moves")
            << QStringList{"0:0:*"} << 2 << 0 << "*" << QStringList{"||", "||", "*||"} << QStringList{"1"} << 2;
        // "None" is stored as an empty slot. Only row 1 is saved, and row 0 keeps its application
        // because clearing a slot clashes with nothing.
        QTest::newRow("None clears the slot and takes nothing away")
            << QStringList{"0:1:/usr/bin/x", "1:1:/usr/bin/y"} << 1 << 1 << "None"
            << QStringList{"|/usr/bin/x|", "||", "||"} << QStringList{} << 1;
        // Row 0 holds a duplicate on purpose. Setting row 1 to the value it already has must end
        // before the search for clashes, so the duplicate stays and nothing is saved.
        QTest::newRow("same value does nothing")
            << QStringList{"1:1:/usr/bin/x", "0:1:/usr/bin/x"} << 1 << 1 << "/usr/bin/x"
            << QStringList{"|/usr/bin/x|", "|/usr/bin/x|", "||"} << QStringList{} << 0;
    }
    void clashes()
    {
        QFETCH(QStringList, before);
        QFETCH(int, row);
        QFETCH(int, slot);
        QFETCH(QString, id);
        QFETCH(QStringList, after);
        QFETCH(QStringList, reminders);
        QFETCH(int, saves);
        profiles = makeProfiles(3);
        for (const QString &binding : before) {
            // "2:2:/usr/bin/x" gives row 2, slot 2 and the id. An id containing a colon would be
            // cut at it, so the table must not use one.
            const QStringList parts = binding.split(':');
            ProfileInformation &entry = profiles[parts.at(0).toInt()];
            entry.appIdentifierList[parts.at(1).toInt()] = parts.at(2);
            KXProfileManager::instance()->saveProfileAppIdentifier(entry);
        }
        // The bindings have to be in the store before the list is filled from it.
        KXProfileEditor editor;
        editor.initProfileListWidget();
        QCOMPARE(editor.listWidget()->count(), 3);
        QSignalSpy changed(&editor, &KXProfileEditor::sigProfileAppIdentifierChanged);
        QSignalSpy reminded(&editor, &KXProfileEditor::sigConflictReminder);
        // onAppIdentifierChanged is told only the id and the slot, so the profile it changes is
        // the current row. The spies already listen here, which means that merely selecting a row
        // must not announce a save.
        editor.listWidget()->setCurrentRow(row);
        editor.onAppIdentifierChanged(id, slot);

        for (int i = 0; i < 3; ++i) {
            const ProfileInformation shown = editor.profileOf(editor.listWidget()->item(i));
            QCOMPARE(storedSlots(shown).join('|'), after.at(i));
        }
        // Reminders are expected in row order. The comma closes the scene number, so "1" cannot
        // match a scene 10.
        QCOMPARE(reminded.size(), reminders.size());
        for (int i = 0; i < reminders.size(); ++i)
            QVERIFY2(reminded.at(i).at(0).toString().contains("bound to scene " + reminders.at(i) + ","),
                     qPrintable(reminded.at(i).at(0).toString()));
        QCOMPARE(changed.size(), saves);
    }

    // Slot 0 and the default box follow each other; each showing reports slot 0 once.
    void configuratorShowsAndReports()
    {
        const QString program = KXTest::homeDir() + "/apps/editorapp";
        KXTest::writeFile(program, "#!/bin/sh\n", true);
        KXProfileConfigurator configurator;
        // Two paths are given but only the one that exists on disk is offered.
        configurator.initAppIdentifier({program, KXTest::homeDir() + "/apps/missing"}, {});
        QCOMPARE(configurator.offeredApplications(), QList<QString>{program});
        QSignalSpy reported(&configurator, &KXProfileConfigurator::sigAppIdentifierChanged);

        configurator.showProfileConfiguratorList({"*", program, ""});
        QVERIFY(configurator.defaultCheckBox()->isChecked());
        QCOMPARE(configurator.picker(0)->text(), QStringLiteral("Default Scene"));
        QCOMPARE(configurator.picker(1)->text(), QStringLiteral("editorapp"));
        QCOMPARE(configurator.picker(2)->text(), QStringLiteral("None"));
        // Three slots were shown, yet only slot 0 is reported.
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.first(), (QList<QVariant>{"*", 0}));

        // Unticking the box reports an empty id for slot 0, although its picker then reads "None".
        configurator.defaultCheckBox()->setChecked(false);
        QCOMPARE(reported.size(), 2);
        QCOMPARE(reported.last(), (QList<QVariant>{"", 0}));
        QCOMPARE(configurator.picker(0)->text(), QStringLiteral("None"));

        // A choice in picker 2's menu is reported for slot 2.
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::choose("editorapp"));
        configurator.picker(2)->showMenu();
        QCOMPARE(reported.last(), (QList<QVariant>{program, 2}));
        QVERIFY(!configurator.defaultCheckBox()->isChecked());

        configurator.onConflictDetected("clash");
        // isHidden() looks at the label's own state. The configurator is never shown here, so
        // isVisible() would be false in either case.
        QVERIFY(!configurator.warningText()->isHidden());
        configurator.showProfileConfiguratorList({});
        QVERIFY(configurator.warningText()->isHidden());
    }

    // In the window's profile page: a program picked through "Other..." for slot 1 is stored in
    // the profile and watched by the front-application monitor.
    void windowBindingReachesTheMonitor()
    {
        QVERIFY(installPagesProfile());
        AppTest::resetSeams();
        Kexora::testHooks().skipApplicationIconCache = true;
        auto window = std::make_unique<Kexora>();
        const QString program = KXTest::homeDir() + "/apps/viewerapp";
        KXTest::writeFile(program, "#!/bin/sh\n", true);

        KXProfileEditor *editor = window->profileEditor();
        KXProfileConfigurator *configurator = window->profileConfigurator();
        editor->initProfileListWidget();
        editor->listWidget()->setCurrentRow(0);
        // The window is not shown, so visibility is asked relative to the configurator; selecting
        // a row is what brings its content up.
        QVERIFY(configurator->content()->isVisibleTo(configurator));
        UiPrompts::Script script;
        // The answers are used in order: first the menu entry, then the file dialog that this
        // entry opens.
        script.then(UiPrompts::Answer::choose("Other...")).then(UiPrompts::Answer::pickFile(program));
        configurator->picker(1)->showMenu();
        QCOMPARE(storedSlots(ProfileInformation(mainId, mainPath())).at(1), program);
        // Exactly one registration: choosing the program must neither miss the monitor nor
        // register the same pair twice.
        QCOMPARE(MonitorDisplayFrontApplicationTool::instance()->registrationCount(mainId, program), 1);
        window.reset();
        AppTest::resetSeams();
    }
};

KX_TEST(TestProfileBinding)
#include "tst_profilebinding.moc"
