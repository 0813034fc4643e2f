#include "assembledwindow.h"
#include "signinsupport.h"

#include "kxservicestandin.h"

#include "account/kxuserbutton.h"
#include "app/kxtoolbarwidget.h"
#include "common/uiprompts.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "system/platformlauncher.h"

#include <QAction>
#include <QMenu>
#include <QMutex>
#include <QSettings>
#include <QUrlQuery>

// The account site in the window: while none is configured (the default) the account button's
// entries say so in words, instead of a line in the log only; once it is, the tool bar's Plavud
// button opens the home page of the user who signed in through the browser there.
class TestAccountSite : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void entriesSayTheSiteIsMissing_data()
    {
        QTest::addColumn<QString>("entryKey");
        QTest::newRow("login") << "Login";
        QTest::newRow("create an account") << "CreateAccount";
    }
    void entriesSayTheSiteIsMissing()
    {
        QFETCH(QString, entryKey);
        Assembled::Window window;
        KXUserButton *button = window->findChild<KXUserButton *>();
        QVERIFY(button);
        LanguageUtilities *language = LanguageUtilities::instance();
        QAction *entry = UiPrompts::findEntry(button->menu(), language->getTranslation(entryKey, QString()));
        QVERIFY(entry);

        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        entry->trigger();
        QTRY_COMPARE(script.asked().size(), 1);
        const UiPrompts::Request said = script.asked().first();
        QCOMPARE(said.text, language->getTranslation(QStringLiteral("AccountSiteNotConfigured"), QString()));
        QVERIFY(!said.text.contains(QLatin1Char('/')));
        QCOMPARE(said.parent ? said.parent->window() : nullptr, static_cast<QWidget *>(window.get()));
    }

    void thePlavudButtonOpensTheUsersHomePage_data()
    {
        QTest::addColumn<bool>("browserOpens");
        QTest::newRow("browser opens it") << true;
        QTest::newRow("browser refuses it") << false;
    }
    void thePlavudButtonOpensTheUsersHomePage()
    {
        QFETCH(bool, browserOpens);
        const QString token = QStringLiteral("Tq7&Zx9w=Mw4");
        KXServiceStandIn service;
        service.addAccount(token.toUtf8(), {{QStringLiteral("nickName"), QStringLiteral("Ines")},
                                            {QStringLiteral("id"), QStringLiteral("7")},
                                            {QStringLiteral("avatar"), QString()}});
        {
            // The common site, and the one of the editions with a site of their own.
            QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("AccountService/BaseUrl"), service.baseUrl());
            settings.setValue(QStringLiteral("PlavudSite/BaseUrl"), QStringLiteral("https://plavud.test/"));
            settings.setValue(QStringLiteral("PlavudSite/BaseUrl_") + KXCoreConfiguration::getSoftwareUUID(),
                              QStringLiteral("https://plavud.test/"));
        }
        Utilities::saveLanguage(2); // English
        // The browser is outside the program: the address it would open is kept. The sign-in
        // page always opens; the home page only when the browser takes it.
        QMutex mutex;
        QList<QUrl> opened;
        PlatformLauncher::setUrlOpenerForTesting([&](const QUrl &url) {
            QMutexLocker lock(&mutex);
            opened << url;
            return browserOpens || url.path() != QLatin1String("/home");
        });
        const auto openedNow = [&] {
            QMutexLocker lock(&mutex);
            return opened;
        };
        KXTest::MessageLog log({QtInfoMsg, QtWarningMsg, QtCriticalMsg});
        {
            Assembled::Window window;
            QVERIFY(Assembled::signInThroughTheBrowser(
                window, [&] { return openedNow().isEmpty() ? QUrl() : openedNow().last(); }, token));
            QTRY_VERIFY(KXUserButton::isLoginState);

            QPushButton *plavud = window->toolbarRight()->plavudButton();
            QVERIFY(plavud);
            QTRY_VERIFY(plavud->isVisible());
            QTest::mouseClick(plavud, Qt::LeftButton);
            QTRY_COMPARE(openedNow().size(), 2);
            const QUrl home = openedNow().last();
            QCOMPARE(home.host(), QStringLiteral("plavud.test"));
            QCOMPARE(home.path(), QStringLiteral("/home"));
            const QUrlQuery query(home);
            QCOMPARE(query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded), token);
            QCOMPARE(query.queryItemValue(QStringLiteral("lang")), QStringLiteral("en"));
            QCOMPARE(query.queryItemValue(QStringLiteral("software")), QStringLiteral("Kexora"));
            if (!browserOpens)
                QTRY_VERIFY(log.has(QtCriticalMsg, QStringLiteral("Could not open the URL with a scheme:")));
        }
        PlatformLauncher::setUrlOpenerForTesting(nullptr);
        // The address carries the sign-in token: no line of the log shows it.
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("Zx9w")), qPrintable(line));
    }
};

KX_TEST(TestAccountSite)
#include "tst_accountsite.moc"
