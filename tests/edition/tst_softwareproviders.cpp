#include "kxtestenv.h"

#include "common/utilities_account.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "edition/kxedition.h"
#include "edition/providers/customsoftwareinfofetcher.h"
#include "edition/providers/customsoftwareproviders.h"
#include "edition/providers/softwareproviderregistry.h"

#include <QSet>
#include <QSettings>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <typeinfo>

namespace {

// Keys the tests register themselves; everything else in the map was registered before main.
const QString testKeyPrefix = QStringLiteral("kxtest.");

const char *const commonSite = "https://plavud.test/";

// Every edition site gets an address of its own, so a provider that reads the wrong one shows.
void configureSites()
{
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    settings.setValue("PlavudSite/BaseUrl", "https://plavud.test");
    settings.setValue("PlavudSite/BaseUrl_DUSTUV", "https://dustuv.test/");
    settings.setValue("PlavudSite/BaseUrl_Stazuk", "https://stazuk.test/");
    settings.setValue("PlavudSite/BaseUrl_PLEMVET", "https://plemvet.test/");
    settings.setValue("PlavudSite/BaseUrl_Quoflit", "https://quoflit.test/");
    settings.setValue("PlavudSite/BaseUrl_ZETOL", "https://zetol.test/");
}

struct ProviderRow
{
    const char *key;
    const std::type_info *type;
    bool registered;
    const char *registerPath;
    const char *loginPath;
    const char *site;
    int width;
    int height;
    int btnStates;
};

#define KX_PROVIDER(Class) &typeid(Class), Class::registered
const char *const dustuvSite = "https://dustuv.test/";

// The providers the program registers before main, with the record each one gives.
const ProviderRow providerRows[] = {
    {"DUSTUV_zh_CN", KX_PROVIDER(DUSTUVProvider), "register_DUSTUV", "login_DUSTUV", dustuvSite, 1200, 800, 19},
    {"DUSTUV_ru", KX_PROVIDER(DUSTUVRProvider), "register_DUSTUV", "login_DUSTUV", dustuvSite, 1200, 800, 19},
    {"DUSTUV", KX_PROVIDER(DUSTUVEProvider), "register_DUSTUV", "login_DUSTUV", dustuvSite, 1200, 800, 19},
    {"Kvebrid", KX_PROVIDER(KvebridProvider), "register", "login", commonSite, 1120, 800, 31},
    {"Grivrom", KX_PROVIDER(GrivromProvider), "register", "login", commonSite, 1120, 800, 31},
    {"XogralHub", KX_PROVIDER(XogralHubProvider), "register", "login", commonSite, 1200, 800, 31},
    {"Dolvon", KX_PROVIDER(DolvonProvider), "register", "login", commonSite, 1200, 800, 31},
    {"Stazuk", KX_PROVIDER(StazukProvider), "register_stazuk", "login_stazuk", "https://stazuk.test/", 1120, 800, 31},
    {"Bopuv401", KX_PROVIDER(Bopuv401Provider), "register", "login", commonSite, 1120, 800, 31},
    {"TABAVDeck", KX_PROVIDER(TABAVDeckProvider), "register", "login", commonSite, 1200, 800, 31},
    {"Kvatbim", KX_PROVIDER(KvatbimProvider), "register", "login", commonSite, 1120, 800, 31},
    {"taryor", KX_PROVIDER(taryorProvider), "register", "login", commonSite, 1200, 800, 31},
    {"Q-Vreplal", KX_PROVIDER(QVreplalProvider), "register_qVreplal", "login_qVreplal", commonSite, 1120, 800, 17},
    {"XUDRAK", KX_PROVIDER(XUDRAKProvider), "register", "login", commonSite, 1466, 980, 31},
    {"Brenwick", KX_PROVIDER(BrenwickProvider), "register", "login", commonSite, 1200, 800, 31},
    {"BrenwickZODEK", KX_PROVIDER(BrenwickZODEKProvider), "register", "login", commonSite, 1120, 800, 31},
    {"PLEMVET", KX_PROVIDER(PLEMVETProvider), "register_PLEMVET", "login_PLEMVET", "https://plemvet.test/", 1200, 800,
     31},
    {"Jedred", KX_PROVIDER(JedredProvider), "register", "login", commonSite, 1120, 800, 31},
    {"Flogox", KX_PROVIDER(FlogoxProvider), "register", "login", commonSite, 1120, 800, 31},
    {"SKEGROV_DECK", KX_PROVIDER(SKEGROVDECKProvider), "register", "login", commonSite, 1200, 800, 31},
    {"JITEM-ONE", KX_PROVIDER(JITEMONEProvider), "register", "login", commonSite, 1200, 800, 19},
    {"VRIHO", KX_PROVIDER(VRIHOProvider), "register", "login", commonSite, 1120, 800, 31},
    {"Neplux", KX_PROVIDER(NepluxProvider), "register", "login", commonSite, 1120, 800, 31},
    {"Stetnov", KX_PROVIDER(StetnovProvider), "register", "login", commonSite, 1120, 800, 31},
    {"Sadriv", KX_PROVIDER(SadrivProvider), "register", "login", commonSite, 1200, 800, 31},
    {"Soxuk", KX_PROVIDER(SoxukProvider), "register", "login", commonSite, 1120, 800, 31},
    {"KexoraFlajok-81", KX_PROVIDER(KexoraFlajok_81Provider), "register", "login", commonSite, 1120, 800, 31},
    {"KEXORA_Kujim", KX_PROVIDER(KEXORA_KujimProvider), "register", "login", commonSite, 1120, 800, 31},
    {"Drequar_LOXAR", KX_PROVIDER(Drequar_LOXARProvider), "register", "login", commonSite, 1200, 800, 31},
    {"Quoflit", KX_PROVIDER(QuoflitProvider), "register_quoflit", "login_quoflit", "https://quoflit.test/", 1200, 800,
     31},
    {"DEZOR", KX_PROVIDER(DEZORProvider), "register", "login", commonSite, 1120, 800, 31},
    {"zikit", KX_PROVIDER(zikitProvider), "register", "login", commonSite, 1200, 800, 31},
    {"ZETOLXostol", KX_PROVIDER(ZETOLXostolProvider), "register_ZETOL", "login_ZETOL", "https://zetol.test/", 1200, 800,
     31},
    {"Krezi-Xonen814", KX_PROVIDER(Krezi_Xonen814Provider), "register", "login", commonSite, 1120, 800, 31},
    {"Krezi-Gelzal807", KX_PROVIDER(KreziProvider), "register_prikvid", "login_prikvid", commonSite, 1200, 800, 31},
    {"Krezi-VikhonVibim", KX_PROVIDER(KreziVikhonVibimProvider), "register_prikvid", "login_prikvid", commonSite, 1120,
     800, 31},
    {"GAQUO", KX_PROVIDER(GAQUOProvider), "register", "login", commonSite, 1120, 800, 31},
};

class SizedProvider : public ICustomSoftwareProvider
{
public:
    explicit SizedProvider(int width)
        : m_width(width)
    {
    }
    CustomSoftwareInfo getInfo() const override
    {
        CustomSoftwareInfo info;
        info.mainWindowSize = QSize(m_width, 1);
        return info;
    }

private:
    int m_width;
};

const CustomIconBtn allButtons[] = {IconBtnStore, IconBtnForum, IconBtnTutorials, IconBtnPlavud, IconBtnAccount};

} // namespace

class TestSoftwareProviders : public QObject
{
    Q_OBJECT
private slots:
    void init() { KXTest::resetUserData(); }

    void everyProviderIsRegisteredBeforeMain()
    {
        QSet<QString> expected;
        for (const ProviderRow &row : providerRows)
            expected.insert(QString::fromLatin1(row.key));
        QSet<QString> registered;
        const auto &map = SoftwareProviderRegistry::getMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!it.key().startsWith(testKeyPrefix))
                registered.insert(it.key());
        }
        QCOMPARE(registered, expected);
        QCOMPARE(expected.size(), 37);
    }

    void providerRecords_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(providerRows)); ++i)
            QTest::newRow(providerRows[i].key) << i;
    }
    void providerRecords()
    {
        QFETCH(int, row);
        const ProviderRow &expected = providerRows[row];
        configureSites();
        QVERIFY(expected.registered);

        const QSharedPointer<ICustomSoftwareProvider> provider = SoftwareProviderRegistry::getProvider(
            QString::fromLatin1(expected.key));
        QVERIFY(provider);
        QVERIFY(typeid(*provider) == *expected.type);

        const CustomSoftwareInfo info = CustomSoftwareInfoFetcher::getInfo(QString::fromLatin1(expected.key));
        QCOMPARE(info.registerPath, QString::fromLatin1(expected.registerPath));
        QCOMPARE(info.loginPath, QString::fromLatin1(expected.loginPath));
        QCOMPARE(info.siteUrl, QString::fromLatin1(expected.site));
        QCOMPARE(info.mainWindowSize, QSize(expected.width, expected.height));
        QCOMPARE(CustomSoftwareInfoFetcher::buildMainWindowSize(QString::fromLatin1(expected.key)),
                 QSize(expected.width, expected.height));
        QCOMPARE(int(info.iconBtnInfo.btnStates), expected.btnStates);
        for (CustomIconBtn button : allButtons)
            QCOMPARE(info.iconBtnInfo.getBtnState(button), (expected.btnStates & button) != 0);
    }

    void idsWithoutProviderGetTheCommonRecord_data()
    {
        QTest::addColumn<QString>("editionId");
        QTest::newRow("Krezi-Quotrem") << "Krezi-Quotrem";
        QTest::newRow("Kvotot") << "Kvotot";
        QTest::newRow("empty") << "";
        QTest::newRow("letter case differs") << "xudrak";
        QTest::newRow("trailing blank") << "XUDRAK ";
    }
    void idsWithoutProviderGetTheCommonRecord()
    {
        QFETCH(QString, editionId);
        configureSites();
        QVERIFY(!SoftwareProviderRegistry::getProvider(editionId));
        const CustomSoftwareInfo info = CustomSoftwareInfoFetcher::getInfo(editionId);
        QCOMPARE(info.registerPath, QStringLiteral("register"));
        QCOMPARE(info.loginPath, QStringLiteral("login"));
        QCOMPARE(info.siteUrl, QString::fromLatin1(commonSite));
        QCOMPARE(CustomSoftwareInfoFetcher::buildMainWindowSize(editionId), QSize(1120, 800));
        QCOMPARE(int(info.iconBtnInfo.btnStates), 31);
    }

    void everyLookupMakesANewProvider()
    {
        const auto first = SoftwareProviderRegistry::getProvider(QStringLiteral("XUDRAK"));
        const auto second = SoftwareProviderRegistry::getProvider(QStringLiteral("XUDRAK"));
        QVERIFY(first && second);
        QVERIFY(first.data() != second.data());
    }

    void laterRegistrationReplacesTheFactory()
    {
        const QString key = testKeyPrefix + QStringLiteral("replace");
        SoftwareProviderRegistry::registerProvider(key, [] { return QSharedPointer<SizedProvider>::create(10); });
        QCOMPARE(CustomSoftwareInfoFetcher::buildMainWindowSize(key), QSize(10, 1));
        SoftwareProviderRegistry::registerProvider(key, [] { return QSharedPointer<SizedProvider>::create(20); });
        QCOMPARE(CustomSoftwareInfoFetcher::buildMainWindowSize(key), QSize(20, 1));
    }

    void setBtnState_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("expected");
        QTest::newRow("mask 0 on") << 19 << 0 << true << 19;
        QTest::newRow("mask 0 off") << 19 << 0 << false << 19;
        QTest::newRow("clear 12") << 31 << 12 << false << 19;
        QTest::newRow("clear 14") << 31 << 14 << false << 17;
        QTest::newRow("set 4 again") << 19 << 4 << true << 23;
        QTest::newRow("high bits ignored, on") << 0 << 0x101 << true << 1;
        QTest::newRow("high bits ignored, off") << 31 << 0x7F00 << false << 31;
        QTest::newRow("all bits of -1 off") << 31 << -1 << false << 0;
    }
    void setBtnState()
    {
        QFETCH(int, start);
        QFETCH(int, mask);
        QFETCH(bool, on);
        QFETCH(int, expected);
        CustomIconBtnInfo info;
        info.btnStates = quint8(start);
        info.setBtnState(mask, on);
        QCOMPARE(int(info.btnStates), expected);
    }

    void pageUrls_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("editionId");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        const QString tail = QStringLiteral("?software=Kexora&client=DUSTUV&redirect_uri=true&lang=");
        QTest::newRow("register, zh_CN") << "register"
                                         << "DUSTUV"
                                         << "zh_CN"
                                         << "https://dustuv.test/register_DUSTUV" + tail + "zh";
        QTest::newRow("login, ko") << "login"
                                   << "Q-Vreplal"
                                   << "ko"
                                   << "https://plavud.test/login_qVreplal" + tail + "ko";
        QTest::newRow("Register is sign-in, de") << "Register"
                                                 << "Krezi-Quotrem"
                                                 << "de"
                                                 << "https://plavud.test/login" + tail + "en";
        QTest::newRow("empty kind, zh_HK") << ""
                                           << "Stazuk"
                                           << "zh_HK"
                                           << "https://stazuk.test/login_stazuk" + tail + "en";
        QTest::newRow("register, en") << "register"
                                      << "Krezi-VikhonVibim"
                                      << "en"
                                      << "https://plavud.test/register_prikvid" + tail + "en";
        QTest::newRow("hostile language") << "register"
                                          << "XUDRAK"
                                          << "zh_CN&lang=ru"
                                          << "https://plavud.test/register" + tail + "en";
    }
    void pageUrls()
    {
        QFETCH(QString, kind);
        QFETCH(QString, editionId);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        configureSites();
        QCOMPARE(CustomSoftwareInfoFetcher::buildPlavudUrl(kind, editionId, language), expected);
    }

    void homeUrls_data()
    {
        QTest::addColumn<QString>("editionId");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("expected");
        QTest::newRow("DUSTUV, zh_CN")
            << "DUSTUV"
            << "zh_CN"
            << "tok-123_x.y~z"
            << "https://dustuv.test/home?software=Kexora&client=DUSTUV&lang=zh&token=tok-123_x.y~z";
        QTest::newRow("site of the given id")
            << "Stazuk"
            << "ko"
            << "t"
            << "https://stazuk.test/home?software=Kexora&client=DUSTUV&lang=ko&token=t";
        QTest::newRow("empty token") << "Kvotot"
                                     << "fr"
                                     << ""
                                     << "https://plavud.test/home?software=Kexora&client=DUSTUV&lang=en&token=";
        QTest::newRow("hostile token") << "XUDRAK"
                                       << "en" << QString::fromUtf8("a&b=c#d e/+?%é")
                                       << "https://plavud.test/home?software=Kexora&client=DUSTUV&lang=en"
                                          "&token=a%26b%3Dc%23d%20e%2F%2B%3F%25%C3%A9";
    }
    void homeUrls()
    {
        QFETCH(QString, editionId);
        QFETCH(QString, language);
        QFETCH(QString, token);
        QFETCH(QString, expected);
        configureSites();
        QCOMPARE(CustomSoftwareInfoFetcher::buildPlavudHomeUrl(editionId, language, token), expected);
    }

    // The stored language and token reach the addresses. The home page speaks the running
    // edition's language (DUSTUV: index 0 is zh_CN) even for another id, while the sign-in page
    // speaks the language of the id it is given (Q-Vreplal: index 0 is ko).
    void addressesUseTheStoredLanguageAndToken()
    {
        configureSites();
        Utilities::saveLanguage(0);
        QVERIFY(Utilities::saveUserToken(QStringLiteral("t&k=1")));
        QCOMPARE(CustomSoftwareInfoFetcher::buildPlavudHomeUrl(QStringLiteral("Q-Vreplal")),
                 QStringLiteral("https://plavud.test/home?software=Kexora&client=DUSTUV&lang=zh&token=t%26k%3D1"));
        QCOMPARE(CustomSoftwareInfoFetcher::buildPlavudUrl(QStringLiteral("register"), QStringLiteral("Q-Vreplal")),
                 QStringLiteral("https://plavud.test/register_qVreplal?software=Kexora&client=DUSTUV"
                                "&redirect_uri=true&lang=ko"));

        // Nothing is kept between calls: a new choice shows in the next address.
        Utilities::saveLanguage(2);
        QVERIFY(Utilities::saveUserToken(QString()));
        QCOMPARE(CustomSoftwareInfoFetcher::buildPlavudHomeUrl(QStringLiteral("DUSTUV")),
                 QStringLiteral("https://dustuv.test/home?software=Kexora&client=DUSTUV&lang=en&token="));
    }

    // A client code and a token full of URL syntax come back unchanged from the query, and add
    // no parameter and no fragment.
    void hostileValuesStayInsideTheirParameter()
    {
        configureSites();
        KXEdition::EditionKeyOverride edition(QStringLiteral("Kvotot_Link"));
        const QString client = QStringLiteral("kv&lang=ru#top /x?y=%41+");
        const QString token = QStringLiteral("a&token=b#c%zz+ d");

        const QUrl home(CustomSoftwareInfoFetcher::buildPlavudHomeUrl(QStringLiteral("Kvotot"), QStringLiteral("ko"),
                                                                      token),
                        QUrl::StrictMode);
        QVERIFY(home.isValid());
        QVERIFY(!home.hasFragment());
        QCOMPARE(home.path(), QStringLiteral("/home"));
        const QUrlQuery homeQuery(home);
        QCOMPARE(homeQuery.queryItems(QUrl::FullyDecoded),
                 (QList<QPair<QString, QString>>{
                     {"software", "Kexora"}, {"client", client}, {"lang", "ko"}, {"token", token}}));

        const QUrl page(CustomSoftwareInfoFetcher::buildPlavudUrl(QStringLiteral("login"), QStringLiteral("Kvotot"),
                                                                  QStringLiteral("zh_CN")),
                        QUrl::StrictMode);
        QVERIFY(page.isValid());
        QVERIFY(!page.hasFragment());
        QCOMPARE(page.path(), QStringLiteral("/login"));
        QCOMPARE(QUrlQuery(page).queryItems(QUrl::FullyDecoded),
                 (QList<QPair<QString, QString>>{
                     {"software", "Kexora"}, {"client", client}, {"redirect_uri", "true"}, {"lang", "zh"}}));
    }

    void siteAddressComesFromTheSettings_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks and slashes") << "  https://plavud.test/base///  "
                                            << "https://plavud.test/base/";
        QTest::newRow("not configured") << ""
                                        << "";
        QTest::newRow("only blanks") << "   "
                                     << "";
    }
    void siteAddressComesFromTheSettings()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        {
            QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
            settings.setValue("PlavudSite/BaseUrl", stored);
        }
        QCOMPARE(CustomSoftwareInfoFetcher::getInfo(QStringLiteral("XUDRAK")).siteUrl, expected);
        const QString page = CustomSoftwareInfoFetcher::buildPlavudUrl(QStringLiteral("login"),
                                                                       QStringLiteral("XUDRAK"), QStringLiteral("en"));
        const QString home = CustomSoftwareInfoFetcher::buildPlavudHomeUrl(QStringLiteral("XUDRAK"),
                                                                           QStringLiteral("en"),
                                                                           QStringLiteral("secret"));
        if (expected.isEmpty()) {
            QCOMPARE(page, QString());
            QCOMPARE(home, QString());
        } else {
            QVERIFY(page.startsWith(expected + QStringLiteral("login?")));
            QVERIFY(home.startsWith(expected + QStringLiteral("home?")));
        }
    }

    // An edition with a site of its own does not fall back to the common site: the token must
    // not go to a site the edition does not use.
    void editionSiteDoesNotFallBackToTheCommonSite()
    {
        {
            QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
            settings.setValue("PlavudSite/BaseUrl", "https://plavud.test/");
        }
        QCOMPARE(CustomSoftwareInfoFetcher::buildPlavudHomeUrl(QStringLiteral("DUSTUV"), QStringLiteral("en"),
                                                               QStringLiteral("secret")),
                 QString());
        QCOMPARE(CustomSoftwareInfoFetcher::buildPlavudUrl(QStringLiteral("register"), QStringLiteral("DUSTUV"),
                                                           QStringLiteral("en")),
                 QString());
        QVERIFY(!CustomSoftwareInfoFetcher::buildPlavudUrl(QStringLiteral("register"), QStringLiteral("XUDRAK"),
                                                           QStringLiteral("en"))
                     .isEmpty());
    }
};

KX_TEST(TestSoftwareProviders)
#include "tst_softwareproviders.moc"
