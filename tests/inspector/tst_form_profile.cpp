/*
 * Checks the profile switch, page-goto and folder forms by filling each one from an action cell
 * and comparing what it shows and writes. A test places an action in a local cell, calls fill(),
 * then emits a select button's signal or clicks, as a user's choice would. The result is read
 * twice: from the cell's own record and from the stored settings. All of this depends on init(),
 * which installs the fixture profile, makes it current and registers the shared window as the
 * service the forms ask for profiles and devices; cleanup() takes that registration back.
 */
#include "kxtestenv.h"
#include "kxwindowservicesquiet.h"

#include "inspformstesthelpers.h"

#include "common/kxbaseselectbutton.h"
#include "controls/kxpagegotoactionselectbutton.h"
#include "edition/kxcoreconfiguration.h"
#include "common/languageutilities.h"
#include "inspector/forms/kxprofileforms.h"
#include "inspector/forms/profileswitchwindow.h"

#include <QPushButton>

#include <QSignalSpy>
#include <QTest>

// The profile switch, page-goto and folder forms on the fixture profile (two pages, "Scene 1").
class TestFormProfile : public QObject
{
    Q_OBJECT

    static QString rotate() { return QStringLiteral("com.brenwick.kexora.profile.rotate"); }
    // The id as "ProfileUUID" holds it after a profile is chosen: bare, whereas the folder rows
    // further down use ids that end in ".kxProfile".
    static QString mainIdWithoutSuffix() { return QStringLiteral("AAAA1111-BB22-CC33-DD44-EEEEEE555555"); }

    // Describes the installed fixture profile to the form. The name "Scene 1" is the text the
    // profile list must show for it.
    static ProfileInformation fixtureProfile()
    {
        return ProfileInformation(CellTest::mainId, CellTest::mainFolder(), QStringLiteral("Xustor338V3"),
                                  QStringLiteral("Scene 1"), QString(), QStringLiteral("ABC123"));
    }

    // The window as the form asks it: the fixture profile in its panel, and the devices a test
    // connects (none unless it says so).
    struct Window : ProfileSwitchWindow
    {
        // Pairs of device id and serial number: picking one stores the first part as "deviceUUID"
        // and the second as "serialNumber". The window lives as long as the test object, so init()
        // empties this list before each test.
        QList<QPair<QString, QString>> connected;
        QList<QPair<QString, QString>> connectedDevices() const override { return connected; }
        // One profile in the panel means one named entry after the three fixed ones, which is why
        // the tests expect it at index 3.
        QList<ProfileInformation> profilePanelList() const override { return {fixtureProfile()}; }
    } window;

private slots:
    void init()
    {
        // The reset comes before the installation, so the fixture lands in fresh user data. A
        // failing QVERIFY here returns from init(), and Qt Test then skips the test function.
        KXTest::resetUserData();
        QVERIFY(CellTest::installFixtureProfile());
        QVERIFY(FormTest::useFixtureAsCurrentMain());
        window.connected.clear();
        // The service gets a pointer to a member of this object, which stays owned by the test;
        // cleanup() replaces it again.
        KXServices::provide<ProfileSwitchWindow>(&window);
    }
    void cleanup()
    {
        KXWindowServicesQuiet::provideInstead<ProfileSwitchWindow>();
        // The manager is a shared instance with state such as tmpPageIndexes. Two tests compare
        // that whole map with a single entry, so page choices of an earlier test must not be left
        // in it.
        KXProfileManager::release();
    }

    void switchFillSelectsWhatIsStored_data()
    {
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QJsonObject>("settings");
        // Index in the profile list, counted from 0: 0 is the previous profile, 1 the next one,
        // and 3 the first named profile.
        QTest::addColumn<int>("profileEntry");
        QTest::addColumn<QStringList>("pages"); // empty: the page row is hidden
        QTest::addColumn<QString>("pageShown");

        QTest::newRow("new action: next profile") << "Keypad" << QJsonObject() << 1 << QStringList() << "";
        QTest::newRow("previous profile")
            << "Keypad" << QJsonObject{{"ProfileUUID", "PreviousScene"}} << 0 << QStringList() << "";
        // "PageIndex" counts from 1, so the stored 2 is shown as "2" and not as the third page.
        QTest::newRow("named profile at page 2")
            << "Keypad" << QJsonObject{{"ProfileUUID", mainIdWithoutSuffix()}, {"PageIndex", 2}} << 3
            << QStringList{"1", "2"} << "2";
        // With no stored page the button shows "1", and the settings still gain no "PageIndex"
        // from being shown.
        QTest::newRow("named profile without page")
            << "Keypad" << QJsonObject{{"ProfileUUID", mainIdWithoutSuffix()}} << 3 << QStringList{"1", "2"} << "1";
        // An id that matches no profile falls back to entry 1 on screen. The record keeps "GONE"
        // all the same, because the test compares the settings after the fill with those before
        // it.
        QTest::newRow("a profile that is gone")
            << "Keypad" << QJsonObject{{"ProfileUUID", "GONE"}} << 1 << QStringList() << "";
        QTest::newRow("knob with a named profile")
            << "Knob" << QJsonObject{{"ProfileUUID", mainIdWithoutSuffix()}} << 3 << QStringList{"1", "2"} << "1";
    }

    void switchFillSelectsWhatIsStored()
    {
        QFETCH(QString, controller);
        QFETCH(QJsonObject, settings);
        QFETCH(int, profileEntry);
        QFETCH(QStringList, pages);
        QFETCH(QString, pageShown);

        KXActionCanvasLabel cell(nullptr);
        FormTest::placeAction(cell, rotate(), settings);
        // The controller is set after the action is placed and before fill(), since the knob hint
        // depends on it.
        cell.record().setController(controller);
        KXProfileSwitchForm form;
        // The spy exists before fill() so that an edit signal sent during filling would be caught.
        QSignalSpy edited(&form, &KXInspectorForm::settingsEdited);
        // The index -1 means the action of the cell itself; a multi-action step passes its own
        // index instead, as pageGotoStepShowsItsOwnPage() does with 1.
        form.fill(&cell, -1);

        // No device is connected here, so "default" stands alone, without the empty item that
        // precedes connected devices.
        QCOMPARE(form.deviceSelect()->getItems(), QStringList{"default"});
        QCOMPARE(form.deviceSelect()->getDefaultItemIndex(), 0);
        // mid(3) leaves out the fixed entries and compares the named profiles alone.
        QCOMPARE(form.profileSelect()->getItems().mid(3), QStringList{"Scene 1"});
        QCOMPARE(form.profileSelect()->getDefaultItemIndex(), profileEntry);
        QCOMPARE(form.showsPageRow(), !pages.isEmpty());
        if (!pages.isEmpty()) {
            QCOMPARE(form.pageSelect()->getItems(), pages);
            QCOMPARE(form.pageSelect()->text(), pageShown);
        }
        QCOMPARE(form.showsKnobHint(), controller == "Knob");
        // Filling only selects.
        QCOMPARE(cell.record().getSettings(), settings);
        QVERIFY(edited.isEmpty());
    }

    void switchChoicesAreStored()
    {
        KXActionCanvasLabel cell(nullptr);
        // A page is stored without a profile, so the form starts at the next profile; the stored 2
        // is there to show that a later profile choice leaves it alone.
        FormTest::placeAction(cell, rotate(), QJsonObject{{"PageIndex", 2}});
        KXProfileSwitchForm form;
        form.fill(&cell, -1);

        // Emitting the button's signal takes the place of a choice in its list. Index 3 is "Scene
        // 1", whose bare id must reach the record.
        emit form.profileSelect()->sigIndexChanged(3);
        QCOMPARE(cell.record().getActionProfileUUID(), mainIdWithoutSuffix());
        QVERIFY(form.showsPageRow());
        QCOMPARE(form.pageSelect()->text(), QStringLiteral("1"));
        // Showing the pages does not change the stored page.
        QCOMPARE(cell.record().getPageIndex(), 2);

        // The button counts from 0 and the record from 1: index 0 is stored as page 1, replacing
        // the 2.
        emit form.pageSelect()->sigIndexChanged(0);
        QCOMPARE(cell.record().getPageIndex(), 1);
        // The manager's map keeps the button's own index, 0, not the stored page number 1. Its key
        // "1,2" is the one lastEdited() uses for a placed action in the other form tests.
        QCOMPARE(KXProfileManager::instance()->tmpPageIndexes, (QMap<QString, int>{{"1,2", 0}}));
        QCOMPARE(FormTest::storedSettings().value("PageIndex").toInt(), 1);

        // Entry 0 has no profile id, so a fixed word is stored in its place and there are no pages
        // to choose from.
        emit form.profileSelect()->sigIndexChanged(0);
        QCOMPARE(cell.record().getActionProfileUUID(), QStringLiteral("PreviousScene"));
        QVERIFY(!form.showsPageRow());
        QCOMPARE(FormTest::storedSettings().value("ProfileUUID").toString(), QStringLiteral("PreviousScene"));
    }

    void pickingADeviceStartsAtTheNextProfile()
    {
        // The second pair has an empty device id and must not appear in the list.
        window.connected = {{"Xustor338V3", "SERIAL-0042"}, {"", "ignored"}};

        KXActionCanvasLabel cell(nullptr);
        FormTest::placeAction(cell, rotate(), QJsonObject{{"ProfileUUID", mainIdWithoutSuffix()}});
        KXProfileSwitchForm form;
        form.fill(&cell, -1);
        // The entry is the device's display name, an underscore and the end of the serial number:
        // "SERIAL-0042" gives "_0042".
        const QString entry = KXCoreConfiguration::getDeviceInfoName("Xustor338V3") + "_0042";
        // The empty item counts as an index, so the first connected device is at 2.
        QCOMPARE(form.deviceSelect()->getItems(), (QStringList{"default", "", entry}));

        emit form.deviceSelect()->sigIndexChanged(2);
        const QJsonObject settings = cell.record().getSettings();
        QCOMPARE(settings.value("deviceUUID").toString(), QStringLiteral("Xustor338V3"));
        QCOMPARE(settings.value("serialNumber").toString(), QStringLiteral("SERIAL-0042"));
        // toString() is empty both for an absent key and for an empty value, so either way of
        // dropping the old profile passes.
        QCOMPARE(settings.value("ProfileUUID").toString(), QString());
        QCOMPARE(form.profileSelect()->getDefaultItemIndex(), 1);
        QVERIFY(!form.showsPageRow());

        // Filled again, the stored device comes first after "default".
        form.fill(&cell, -1);
        // The device now appears twice, at index 1 as the stored choice and at 3 as a connected
        // one. The selection must be the stored one.
        QCOMPARE(form.deviceSelect()->getItems(), (QStringList{"default", entry, "", entry}));
        QCOMPARE(form.deviceSelect()->getDefaultItemIndex(), 1);
    }

    void pageGotoStoresThePage()
    {
        KXActionCanvasLabel cell(nullptr);
        FormTest::placeAction(cell, QStringLiteral("com.brenwick.kexora.page.goto"), QJsonObject{{"PageIndex", 2}});
        KXPageGotoForm form;
        form.fill(&cell, -1);
        QCOMPARE(form.pageSelect()->getItems(), (QStringList{"1", "2"}));
        QCOMPARE(form.pageSelect()->text(), QStringLiteral("2"));
        // Created after fill(), so the single signal expected below belongs to the page choice.
        QSignalSpy edited(&form, &KXInspectorForm::settingsEdited);
        emit form.pageSelect()->sigIndexChanged(0);
        QCOMPARE(cell.record().getPageIndex(), 1);
        QCOMPARE(FormTest::storedSettings().value("PageIndex").toInt(), 1);
        QCOMPARE(KXProfileManager::instance()->tmpPageIndexes, (QMap<QString, int>{{"1,2", 0}}));
        QCOMPARE(edited.size(), 1);
    }

    // The chosen step of a multi-action shows and keeps its own page, not the key's.
    void pageGotoStepShowsItsOwnPage()
    {
        KXActionCanvasLabel cell(nullptr);
        // The outer action holds page 1 and the step page 2, so a shown "2" can come from the step
        // alone.
        FormTest::placeAction(cell, QStringLiteral("com.brenwick.kexora.multiactions.routine"),
                              QJsonObject{{"PageIndex", 1}});
        KXActionCanvasLabelTestAccess::setRecordField(
            cell, &ActionData::Actions,
            QJsonArray{QJsonObject{{"UUID", "com.brenwick.kexora.system.text"}, {"Settings", QJsonObject()}},
                       QJsonObject{{"UUID", "com.brenwick.kexora.page.goto"},
                                   {"Settings", QJsonObject{{"PageIndex", 2}}}}});
        // Index 1 is the second step, counted from 0. The record is told before fill(), which gets
        // the same index.
        cell.record().setMultiActionItemIndex(1);
        KXPageGotoForm form;
        form.fill(&cell, 1);
        QCOMPARE(form.pageSelect()->getItems(), (QStringList{"1", "2"}));
        QCOMPARE(form.pageSelect()->text(), QStringLiteral("2"));
    }

    void folderCountsItsActions_data()
    {
        QTest::addColumn<QString>("child");
        QTest::addColumn<int>("count");
        QTest::newRow("one action") << "FFFF2222-GG33-HH44-II55-JJJJJJ666666.kxProfile" << 1;
        // The action that leads back out of the folder is not counted, so a folder holding nothing
        // else has 0.
        QTest::newRow("only the way back") << "KKKK3333-LL44-MM55-NN66-OOOOOO777777.kxProfile" << 0;
        QTest::newRow("no folder") << "" << 0;
    }

    void folderCountsItsActions()
    {
        QFETCH(QString, child);
        QFETCH(int, count);
        KXActionCanvasLabel cell(nullptr);
        // Without a child the settings have no "ProfileUUID" key at all, rather than an empty one.
        FormTest::placeAction(cell, QStringLiteral("com.brenwick.kexora.profile.openchild"),
                              child.isEmpty() ? QJsonObject() : QJsonObject{{"ProfileUUID", child}});
        KXFolderForm form;
        form.fill(&cell, -1);
        // The expected text comes from the translation lookup, so the check is not tied to one
        // language; arg() then puts the count in place of "%1".
        QCOMPARE(form.countText(), LanguageUtilities::instance()
                                       ->getTranslation("ActionCount", QString::fromUtf8("%1 个项目"), QString())
                                       .arg(count));
        // The arrow enters the folder.
        QSignalSpy open(&cell.runner(), &KXCellRunner::doubleClickedFolderAction);
        QSignalSpy tips(&cell, &KXActionCanvasLabel::sigShowSelectActionTipsWidget);
        // The button is found by its object name. After a rename findChild() would return null and
        // this call would crash.
        form.findChild<QPushButton *>("folderOpen")->click();
        // This holds for the row without a folder too: the click is passed on whatever the count
        // is.
        QCOMPARE(open.size(), 1);
        QCOMPARE(tips.size(), 1);
    }
};

// The moc output is included below because a class with Q_OBJECT is declared in a source file, not
// in a header.
KX_TEST(TestFormProfile)
#include "tst_form_profile.moc"
