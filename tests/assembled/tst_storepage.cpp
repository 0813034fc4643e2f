// The store window's page in its web view against a stand-in store service: runs under xvfb (web engine).
#include "assembledwindow.h"

#include "kxservicestandin.h"
#include "kxwebpagetest.h"

#include "app/kxtoolbarwidget.h"
#include "cefview/qtcefviewwidget.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "store/kxstore.h"

#include <QDir>
#include <QPushButton>
#include <QSettings>

// A user whose store service is set up opens the store from the toolbar: the page lists what the
// service offers. The page may reach that one service and no other address.
class TestStorePage : public QObject
{
    Q_OBJECT

    // The window hands the engine back (deletes it) when it quits.
    QPointer<QCefContext> context;

    // Runs the code in the store's page as it is now (the window makes its view anew when it
    // loads the store again, for instance when a keypad connects).
    static QVariant run(KXStore *store, const QString &code)
    {
        auto *view = store->findChild<QtCefViewWidget *>(QStringLiteral("KXStoreWebView"));
        return view ? KXWebPageTest::evaluate(view, code) : QVariant();
    }

private slots:
    void initTestCase() { context = KXWebPageTest::startWebEngine(); }
    void cleanupTestCase() { delete context.data(); }

    void theStoreListsWhatTheServiceOffers()
    {
        Assembled::prepare();
        KXServiceStandIn service;
        service.route("GET", QStringLiteral("/store/items.json"),
                      KXServiceStandIn::Reply::with(200, R"([{"kind":"plugins","title":"Weather Keys","url":"/files/com.example.weather.kxPlugin.zip"},
                                                             {"kind":"icons","title":"Neon Icons","url":"/files/neon.kxicon"}])"));
        KXServiceStandIn elsewhere;
        elsewhere.route("GET", QStringLiteral("/probe"), KXServiceStandIn::Reply::with(200, "{}"));
        {
            QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
            settings.setValue(KXStore::storeServiceKey(), service.baseUrl());
        }
        Assembled::addKeypads(QStringLiteral("Xamon49E:STO00001"));
        Assembled::Window window(context);
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("STO00001")));
        QPushButton *storeButton = window->toolbar()->storeButton();
        QVERIFY(storeButton);
        QTRY_VERIFY(storeButton->isVisible());
        storeButton->click();
        KXStore *store = window->storeWindow();
        QVERIFY(store);

        // The offered items are listed, each with its install button; no notice of a silent service.
        QTRY_COMPARE_WITH_TIMEOUT(run(store, QStringLiteral("document.querySelectorAll('#items li button').length")).toInt(), 2,
                                  30000);
        const QString titles = run(store, QStringLiteral("document.getElementById('items').textContent")).toString();
        QVERIFY2(titles.contains(QStringLiteral("Weather Keys")) && titles.contains(QStringLiteral("Neon Icons")),
                 qPrintable(titles));
        QCOMPARE(service.requests("GET", QStringLiteral("/store/items.json")).size(), 1);

        // Any other address stays out of reach of the page.
        run(store, QStringLiteral("window.probe = 'waiting'; fetch('%1').then(() => window.probe = 'reached')"
                                 ".catch(() => window.probe = 'blocked')")
                      .arg(elsewhere.url(QStringLiteral("/probe"))));
        QTRY_COMPARE_WITH_TIMEOUT(run(store, QStringLiteral("window.probe")).toString(), QStringLiteral("blocked"), 15000);
        QVERIFY(elsewhere.requests().isEmpty());

        // An install from the page goes through the package gate: a damaged package is refused,
        // named in the window, and nothing of it is installed.
        KXServiceStandIn::File damaged;
        damaged.content = QByteArray("this is no archive at all");
        service.serveFile(QStringLiteral("/files/com.example.weather.kxPlugin.zip"), damaged);
        const QStringList pluginsBefore = QDir(Utilities::getKexoraPluginsPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        run(store, QStringLiteral("document.querySelectorAll('#items li button')[0].click()"));
        auto refusal = [&] {
            for (const UiPrompts::Request &request : prompts.asked()) {
                if (request.kind == UiPrompts::Kind::Warning && request.text.contains(QStringLiteral("weather")))
                    return request.text;
            }
            return QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!refusal().isEmpty(), 30000);
        QVERIFY(!service.requests("GET", QStringLiteral("/files/com.example.weather.kxPlugin.zip")).isEmpty());
        QCOMPARE(QDir(Utilities::getKexoraPluginsPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), pluginsBefore);

        // A file that is no archive at all is refused too, not recorded as installed.
        KXServiceStandIn::File loose;
        loose.content = QByteArray("a loose file");
        service.serveFile(QStringLiteral("/files/neon.kxicon"), loose);
        UiPrompts::Script iconPrompts;
        iconPrompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        // The page lists its items anew after the failed install: the click waits for the list.
        auto iconAsked = [&] {
            for (const UiPrompts::Request &request : prompts.asked() + iconPrompts.asked()) {
                if (request.kind == UiPrompts::Kind::Question && request.text.contains(QStringLiteral("Neon Icons")))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (!iconAsked())
                    run(store, QStringLiteral("var b = document.querySelectorAll('#items li button'); if (b.length == 2) b[1].click();"));
                return iconAsked();
            }(),
            30000);
        auto looseRefusal = [&] {
            for (const UiPrompts::Request &request : prompts.asked() + iconPrompts.asked()) {
                if (request.kind == UiPrompts::Kind::Warning && request.text.contains(QStringLiteral("neon.kxicon")))
                    return true;
            }
            return false;
        };
        auto askedTexts = [&] {
            QStringList texts;
            for (const UiPrompts::Request &request : prompts.asked() + iconPrompts.asked())
                texts << QString::number(int(request.kind)) + QLatin1Char(':') + request.text;
            return texts.join(QLatin1Char('|'));
        };
        QTRY_VERIFY2_WITH_TIMEOUT(looseRefusal(), qPrintable(askedTexts()), 30000);
        QVERIFY(!QFileInfo::exists(Utilities::getKexoraIconsPath() + QStringLiteral("/neon")));
    }
};

KX_TEST(TestStorePage)
#include "tst_storepage.moc"
