/*
 * Checks how the website form shows a stored address, browser and request setting, and which of
 * its changes are saved, remembered as last edited or followed by an icon request. initTestCase()
 * adds a browser entry that the form can find among the installed ones, and init() installs the
 * fixture profile for each test. Filling may correct a browser that is gone but asks for no icon.
 * Typing stores the address and asks for the icon of its host, while a browser choice is stored
 * without touching the last edited record.
 */
#include "kxtestenv.h"

#include "inspformstesthelpers.h"

#include "inspector/forms/kxwebsiteform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

// The website form: address, browser and background request, and the icon asked for a typed
// address.
class TestFormWebsite : public QObject
{
    Q_OBJECT

    static QString website() { return QStringLiteral("com.brenwick.kexora.system.website"); }
    // The full path of the desktop file is both where the entry is written and the value the form
    // stores for this browser.
    static QString browserEntry()
    {
        return qEnvironmentVariable("XDG_DATA_HOME") + "/applications/kexora-test-browser.desktop";
    }

private slots:
    // Runs once, ahead of the first init(), so the entry is in place before any form looks for
    // browsers.
    void initTestCase()
    {
        // A browser of our own among the installed ones (the list is kept once found).
        KXTest::writeFile(browserEntry(), "[Desktop Entry]\nType=Application\nName=Test Browser\nExec=true %u\n"
                                          "Categories=Network;WebBrowser;\nMimeType=x-scheme-handler/https;\n");
    }

    void init()
    {
        KXTest::resetUserData();
        QVERIFY(CellTest::installFixtureProfile());
    }
    void cleanup() { KXProfileManager::release(); }

    void fillShowsTheStoredSettings_data()
    {
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<bool>("requestTicked");
        QTest::addColumn<bool>("testBrowserChosen");
        QTest::addColumn<QJsonObject>("storedAfterFill");

        // With no "openInBrowser" key the request box is unticked: an absent key counts as opening
        // in the browser.
        QTest::newRow("new action: nothing written") << QJsonObject() << false << false << QJsonObject();
        // "{browser}" is replaced with the real path by substitute() in the test, in the settings
        // and in the expected result alike.
        QTest::newRow("installed browser stays")
            << QJsonObject{{"path", "https://example.org"}, {"browser", "{browser}"}} << false << true
            << QJsonObject{{"path", "https://example.org"}, {"browser", "{browser}"}};
        // The key stays and its value becomes empty, which is how the default browser is stored.
        QTest::newRow("removed browser gives way to the default")
            << QJsonObject{{"path", "x"}, {"browser", "/gone.desktop"}} << false << false
            << QJsonObject{{"path", "x"}, {"browser", ""}};
        QTest::newRow("background request") << QJsonObject{{"openInBrowser", false}, {"browser", ""}} << true << false
                                            << QJsonObject{{"openInBrowser", false}, {"browser", ""}};
    }

    void fillShowsTheStoredSettings()
    {
        QFETCH(QJsonObject, settings);
        QFETCH(bool, requestTicked);
        QFETCH(bool, testBrowserChosen);
        QFETCH(QJsonObject, storedAfterFill);
        // The object is taken by value, so the change is made on a copy, and rows without
        // "{browser}" come back as they were.
        auto substitute = [](QJsonObject object) {
            if (object.value("browser") == "{browser}")
                object.insert("browser", browserEntry());
            return object;
        };
        settings = substitute(settings);
        storedAfterFill = substitute(storedAfterFill);

        KXActionCanvasLabel cell(nullptr);
        FormTest::placeAction(cell, website(), settings);
        KXWebsiteForm form;
        QSignalSpy icons(&form, &KXWebsiteForm::webIconWanted);
        form.fill(&cell, -1);
        QCOMPARE(form.addressField()->text(), settings.value("path").toString());
        QCOMPARE(form.requestBox()->isChecked(), requestTicked);
        // The box is hidden in every row, also where it is ticked; its state still follows the
        // stored setting.
        QVERIFY(form.requestBox()->isHidden());
        QCOMPARE(form.browserList()->itemData(0).toString(), QString());
        // Compares a yes or no instead of the path, so the rows with false accept whichever other
        // entry is current.
        QCOMPARE(form.browserList()->currentData().toString() == browserEntry(), testBrowserChosen);
        QCOMPARE(cell.record().getSettings(), storedAfterFill);
        QVERIFY(icons.isEmpty());
        // Even the row in which filling replaces the browser must not count as an edit by the
        // user.
        QVERIFY(FormTest::lastEdited().isEmpty());
    }

    void typedAddressIsStoredAndItsIconAsked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("iconOf");
        QTest::newRow("full address") << "https://www.example.org/a/b?c=1"
                                      << "www.example.org";
        QTest::newRow("bare host") << "example.org"
                                   << "example.org";
    }

    void typedAddressIsStoredAndItsIconAsked()
    {
        QFETCH(QString, typed);
        QFETCH(QString, iconOf);
        KXActionCanvasLabel cell(nullptr);
        FormTest::placeAction(cell, website(), QJsonObject{{"browser", ""}});
        KXWebsiteForm form;
        form.fill(&cell, -1);
        // Created after fill(), so it records requests caused by typing.
        QSignalSpy icons(&form, &KXWebsiteForm::webIconWanted);
        QTest::keyClicks(form.addressField(), typed);
        const QJsonObject expected{{"browser", ""}, {"path", typed}};
        QCOMPARE(cell.record().getSettings(), expected);
        QCOMPARE(FormTest::storedSettings(), expected);
        // Each key press changes the address, so there may be a request for a half-typed host. The
        // last one must be for the complete host.
        QCOMPARE(icons.last().first().toString(), iconOf);
        QCOMPARE(FormTest::lastEdited(), (QMap<QString, QJsonObject>{{"1,2", expected}}));
    }

    void choosingABrowserStoresItsEntry()
    {
        KXActionCanvasLabel cell(nullptr);
        FormTest::placeAction(cell, website(), QJsonObject{{"path", "https://example.org"}});
        KXWebsiteForm form;
        form.fill(&cell, -1);
        const int index = form.browserList()->findData(browserEntry());
        // findData() gives -1 when the entry is not listed, and 0 is the default browser, so a
        // value above 0 rules out both.
        QVERIFY(index > 0);
        form.browserList()->setCurrentIndex(index);
        QCOMPARE(cell.record().getSettings().value("browser").toString(), browserEntry());
        // Going back to the first entry stores an empty "browser" and does not remove the key.
        form.browserList()->setCurrentIndex(0);
        QCOMPARE(FormTest::storedSettings(), (QJsonObject{{"path", "https://example.org"}, {"browser", ""}}));
        // The browser choice keeps the last edited record as it was.
        QVERIFY(FormTest::lastEdited().isEmpty());

        // The request box stores the opposite of opening in the browser.
        form.requestBox()->setChecked(true);
        // Compared as a JSON value and not through toBool(), which would give false for an absent
        // key as well.
        QCOMPARE(cell.record().getSettings().value("openInBrowser"), QJsonValue(false));
    }
};

KX_TEST(TestFormWebsite)
#include "tst_form_website.moc"
