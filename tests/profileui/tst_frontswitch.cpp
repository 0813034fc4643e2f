/*
 * Feeds invented front applications to the monitoring tool through a fake probe and checks which
 * profile the device ends up with. For each row init creates two extra profiles, hands over the
 * probe, opens the window and binds all three profiles through it; switching then plays the row's
 * applications one after another. The result is read from the device config, the profile manager
 * and the panel, which must agree after each step.
 */
#include "kxtestenv.h"

#include "../app/apptestsupport.h"
#include "profileuitesthelpers.h"

#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "system/kxapplicationvisibility.h"

#include <QTest>

#include <memory>

using namespace ProfileUiTest;

// Profiles bound to applications follow the application in front while the window is away
// (closed to the tray): the bound profile when its application comes to the front, the device's
// default profile when it leaves.
class TestFrontSwitch : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    // Borrowed: the tool owns the fake through the unique_ptr passed to setProbe. The pointer is
    // renewed by each init and must not be used after the tool has been released.
    FakeFrontWindowProbe *probe = nullptr;
    ProfileInformation bound;   // bound to "editorapp" and "viewerapp"
    ProfileInformation another; // bound to "mailapp"

    QString selected() const
    {
        QString name;
        QString path;
        Utilities::getDeviceConfig(model, name, path, serial);
        return name;
    }

    ProfileInformation make()
    {
        const ProfileData made = KXProfileManager::instance()->createProfile(model, serial);
        ProfileInformation entry(made.kxProfileName, made.kxProfilePath, model, made.name);
        entry.deviceSerialNumber = serial;
        return entry;
    }

    // Binds as the profile editor does: through the window, which tells the panel and the store.
    void bind(ProfileInformation &entry, const QStringList &applications)
    {
        // Names go into the slots from 0 upwards and later slots stay as they were; the last name
        // is also stored on its own. For {"", "mailapp"} slot 0 is empty, slot 1 is "mailapp" and
        // appIdentifier is "mailapp".
        for (int i = 0; i < applications.size(); ++i)
            entry.appIdentifierList[i] = applications.at(i);
        entry.appIdentifier = applications.last();
        // Called by name through the meta-object, so a renamed slot or a changed parameter type
        // shows up as a failure here at run time, not as a build error. Window and test share a
        // thread, so the slot has finished when this returns.
        QVERIFY(
            QMetaObject::invokeMethod(window.get(), "onProfileAppIdentifierChanged", Q_ARG(ProfileInformation, entry)));
    }

    void bringToFront(const QString &windowClass)
    {
        FrontApplication front;
        front.windowClass = windowClass;
        front.windowInstance = windowClass;
        // Derived from the class name, so an application that comes to the front a second time has
        // the same process id as before.
        front.processId = qHash(windowClass) + 1;
        probe->front = front;
        MonitorDisplayFrontApplicationTool::instance()->checkFrontApplication();
    }

private slots:
    void init()
    {
        // Drops any tool left from before, so that the fake is installed in a tool without earlier
        // state.
        MonitorDisplayFrontApplicationTool::release();
        QVERIFY(installPagesProfile());
        bound = make();
        another = make();
        auto fake = std::make_unique<FakeFrontWindowProbe>();
        probe = fake.get();
        MonitorDisplayFrontApplicationTool::instance()->setProbe(std::move(fake));
        AppTest::resetSeams();
        Kexora::testHooks().skipApplicationIconCache = true;
        Kexora::timing().firstEnumeration = 3600000;
        window = std::make_unique<Kexora>();
        window->show();
        QVERIFY(KXTest::waitForExposed(window.get()));
        QCOMPARE(selected(), mainId);
        // The three-page profile is the device's default profile.
        ProfileInformation fallback;
        // Binding needs the store's own entry for the main profile. If the list lacks it, fallback
        // keeps an empty name and the comparison below stops the test.
        for (const ProfileInformation &entry :
             KXProfileManager::instance()->getManifestProfileNameList().value(model)) {
            if (entry.kxProfileName == mainId)
                fallback = entry;
        }
        QCOMPARE(fallback.kxProfileName, mainId);
        // The default profile is bound with "*" in slot 0, whereas the other two leave that slot
        // empty and put their applications in the slots after it.
        bind(fallback, {"*"});
        bind(bound, {"", "editorapp", "viewerapp"});
        bind(another, {"", "mailapp"});
    }
    void cleanup()
    {
        // The hidden state is reached through static calls, not through the window, so it is
        // undone here to keep it from carrying over into the next row.
        if (KXApplicationVisibility::isHidden())
            KXApplicationVisibility::unhide();
        window.reset();
        MonitorDisplayFrontApplicationTool::release();
        AppTest::resetSeams();
    }

    void switching_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QStringList>("fronts");   // applications coming to the front, in turn
        QTest::addColumn<QStringList>("expected"); // the device's profile after each: "main", "bound", "another"

        QTest::newRow("bound application comes and goes")
            << true << QStringList{"editorapp", "terminal"} << QStringList{"bound", "main"};
        QTest::newRow("second binding of the same profile") << true << QStringList{"viewerapp"} << QStringList{"bound"};
        QTest::newRow("from one bound application to another")
            << true << QStringList{"editorapp", "mailapp", "editorapp"} << QStringList{"bound", "another", "bound"};
        QTest::newRow("unbound applications change nothing")
            << true << QStringList{"terminal", "browser"} << QStringList{"main", "main"};
        QTest::newRow("while the window is shown the user decides")
            << false << QStringList{"editorapp", "terminal"} << QStringList{"main", "main"};
    }
    void switching()
    {
        QFETCH(bool, hidden);
        QFETCH(QStringList, fronts);
        QFETCH(QStringList, expected);
        if (hidden)
            window->close();
        // Checked for both kinds of row: closing must have hidden the application, and a row that
        // leaves the window open must start out visible.
        QCOMPARE(KXApplicationVisibility::isHidden(), hidden);
        // The table uses words because Qt Test builds its rows before init runs, when the ids of
        // the created profiles do not exist yet.
        const QHash<QString, QString> ids{{"main", mainId},
                                          {"bound", bound.kxProfileName},
                                          {"another", another.kxProfileName}};
        // Each step starts from the profile that the step before left. In the third row
        // "editorapp", "mailapp", "editorapp" must give bound, another, bound, without passing
        // through the default profile as an expected result.
        for (int i = 0; i < fronts.size(); ++i) {
            bringToFront(fronts.at(i));
            QTRY_COMPARE(selected(), ids.value(expected.at(i)));
            // The shown device's view follows the choice.
            QCOMPARE(KXProfileManager::instance()->getCurrentMainKXProfileName(), ids.value(expected.at(i)));
            QCOMPARE(window->profilePanel()->entryOf(window->profilePanel()->getCurrentClickedButton()).kxProfileName,
                     ids.value(expected.at(i)));
        }
    }
};

KX_TEST(TestFrontSwitch)
#include "tst_frontswitch.moc"
