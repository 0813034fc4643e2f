// Opens the store's web view, which needs a display: runs under xvfb.
#include "kxtestenv.h"

#include "apptestsupport.h"
#include "kxwebpagetest.h"

#include "account/kxdownloadbutton.h"
#include "account/kxdownloadprogresswidget.h"
#include "app/kxnotificationwidget.h"
#include "app/kxstartup.h"
#include "images/kxiconlibrary.h"
#include "app/kxtoolbarwidget.h"
#include "cefview/qcefconfig.h"
#include "cefview/qcefcontext.h"
#include "cefview/qtcefviewwidget.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "settings/kxsetting.h"
#include "store/kxstore.h"

#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <memory>

// The tool bars of the main window: every visible button opens its window.
class TestE2eToolbars : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    QCefContext *context = nullptr;

    // The text the store page shows as its connection state.
    QString pageStatus(KXStore *store)
    {
        auto *view = store->findChild<QtCefViewWidget *>("KXStoreWebView");
        if (!view)
            return QString();
        return KXWebPageTest::evaluate(view, QStringLiteral("document.getElementById('status').textContent"), 5000)
            .toString();
    }

private slots:
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
        QCefConfig config;
        KXStartup::fillChromiumConfig(config);
        context = new QCefContext(qApp, 0, nullptr, &config);
    }

    void cleanupTestCase()
    {
        AppTest::resetSeams();
        delete context;
    }

    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
        Kexora::testHooks().skipApplicationIconCache = true;
        window = std::make_unique<Kexora>();
        window->show();
    }

    void cleanup() { window.reset(); }

    void everyVisibleButtonOpensItsWindow()
    {
        KXToolbarWidget *left = window->toolbar();
        KXToolbarRightWidget *right = window->toolbarRight();
        QVERIFY(left && right);
        QCOMPARE(left->height(), 50);

        // Store: the window comes up and our page connects back to it.
        KXStore *store = window->storeWindow();
        QVERIFY(store && store->isHidden());
        QVERIFY(left->storeButton()->isVisibleTo(window.get()));
        left->storeButton()->click();
        QTRY_VERIFY(store->isVisible());
        QCOMPARE(store->section(), KXToolbarWidget::storePageFor(KXCoreConfiguration::getSoftwareUUID()));
        QTRY_COMPARE_WITH_TIMEOUT(pageStatus(store), QString("Connected"), 20000);
        store->hide();

        // Tutorials open the store on its tutorials page.
        if (left->tutorialsButton()->isVisibleTo(window.get())) {
            left->tutorialsButton()->click();
            QTRY_VERIFY(store->isVisible());
            QCOMPARE(store->section(), QString("tutorials"));
            store->hide();
        }

        // Setting.
        left->settingButton()->click();
        QTRY_VERIFY(window->settingsDialog()->isVisible());
        window->settingsDialog()->hide();

        // Forum and Plavud have no address here: hidden rather than dead.
        QVERIFY(!left->forumButton()->isVisibleTo(window.get()));
        QVERIFY(!right->plavudButton()->isVisibleTo(window.get()));

        // The download list.
        auto *list = window->findChild<KXDownloadProgressWidget *>();
        QVERIFY(list);
        if (right->downloadButton()->isVisibleTo(window.get())) {
            right->downloadButton()->click();
            QTRY_VERIFY(list->isVisible());
        }

        // The icon library.
        auto *library = left->findChild<QPushButton *>("iconLibraryOpener");
        QVERIFY(library && library->isVisibleTo(window.get()));
        library->click();
        QTRY_VERIFY(window->iconLibraryWindow() && window->iconLibraryWindow()->isVisible());
        window->iconLibraryWindow()->hide();

        // The bell opens the notification centre.
        KXNotificationWidget *centre = window->notificationCentre();
        QVERIFY(centre && centre->isHidden());
        right->notificationButton()->click();
        QTRY_VERIFY(centre->isVisible());
        QVERIFY(centre->isShown());

        // A window added later gets a working button of its own.
        int opened = 0;
        QPushButton *extra = left->addOpener("extraButton", "Extra", "Extra window", [&opened] { ++opened; });
        QVERIFY(extra->isVisibleTo(window.get()));
        extra->click();
        QCOMPARE(opened, 1);
    }

    // Two editions send their Tutorials button to a web page of their own; the store's
    // tutorials page stands in while that page is not configured.
    void tutorialsPages_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("settingKey");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened");
        QTest::newRow("edition site") << "DEZOR"
                                      << "EditionSupport/WebSite"
                                      << "https://dezor.example/"
                                      << "https://dezor.example";
        QTest::newRow("edition site not set") << "DEZOR" << QString() << QString() << QString();
        QTest::newRow("plavud video tutorials") << "Stazuk"
                                                << "PlavudSite/BaseUrl_Stazuk"
                                                << "https://plavud.example"
                                                << "https://plavud.example/VideoTutorial/";
        QTest::newRow("another edition's site is not used") << "Stazuk"
                                                            << "PlavudSite/BaseUrl"
                                                            << "https://plavud.example" << QString();
        QTest::newRow("store page elsewhere") << "Brenwick"
                                              << "EditionSupport/WebSite"
                                              << "https://dezor.example" << QString();
    }
    void tutorialsPages()
    {
        QFETCH(QString, edition);
        QFETCH(QString, settingKey);
        QFETCH(QString, address);
        QFETCH(QString, opened);
        if (!settingKey.isEmpty())
            QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat).setValue(settingKey, address);
        QCOMPARE(KXToolbarWidget::tutorialsAddress(edition), opened);
    }

    void visibilityRules()
    {
        // Edition rules without widgets.
        QCOMPARE(KXToolbarWidget::storePageFor("DEZOR"), QString("plugins"));
        QCOMPARE(KXToolbarWidget::storePageFor("Quastim"), QString("tutorials"));
        QCOMPARE(KXToolbarWidget::storePageFor("Brenwick"), QString("discover"));
        QCOMPARE(KXToolbarWidget::forumLanguage(0, "SKEGROV_DECK"), QString("ko"));
        QCOMPARE(KXToolbarWidget::forumLanguage(0, "Bralvi"), QString("ar"));
        QCOMPARE(KXToolbarWidget::forumLanguage(0, "JITEM-ONE"), QString("en"));
        QCOMPARE(KXToolbarWidget::forumLanguage(0, "Brenwick"), QString("zh"));
        QCOMPARE(KXToolbarWidget::forumLanguage(8, "Brenwick"), QString("en"));
        QCOMPARE(KXToolbarWidget::forumLanguage(7, "Brenwick"), QString("ja"));
        const auto zetol = KXToolbarWidget::initialVisibility("ZETOLXostol");
        QCOMPARE(zetol.storeHidden, std::optional<bool>(false));
        QCOMPARE(zetol.tutorialsHidden, std::optional<bool>(true));
        QVERIFY(!zetol.forumHidden);

        KXToolbarWidget *left = window->toolbar();
        // Brenwick follows the device: keyboards hide Store and Tutorials.
        left->updateStoreButtonHidden("Yiflan8Pro", "Brenwick");
        QVERIFY(left->storeButton()->isHidden());
        QVERIFY(left->tutorialsButton()->isHidden());
        left->updateStoreButtonHidden("UnknownDevice", "Brenwick");
        QVERIFY(!left->storeButton()->isHidden());
        QVERIFY(!left->tutorialsButton()->isHidden());
        // ZETOLXostol on its keyboard hides Store; tutorials stay hidden.
        left->updateStoreButtonHidden("ZETOLYiflan8Pro", "ZETOLXostol");
        QVERIFY(left->storeButton()->isHidden());
        QVERIFY(left->tutorialsButton()->isHidden());
        // An edition outside the rule keeps what it had.
        left->updateStoreButtonHidden("UnknownDevice", "DUSTUV");
        QVERIFY(left->storeButton()->isHidden());
    }
};

KX_TEST(TestE2eToolbars)
#include "tst_e2e_toolbars.moc"
