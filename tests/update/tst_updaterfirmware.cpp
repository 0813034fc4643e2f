#include "kxtestenv.h"
#include "kxservicestandin.h"

#include "common/languageutilities.h"
#include "common/serviceaddress.h"
#include "common/utilities_paths.h"
#include "common/utilities_startup.h"
#include "edition/kxcoreconfiguration.h"
#include "update/kxupdatecheckversion.h"
#include "update/updaterfirmware.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

// The firmware offer of a connected keypad against a stand-in of the firmware service.
class TestUpdaterFirmware : public QObject
{
    Q_OBJECT

    std::unique_ptr<KXServiceStandIn> service;
    const QString model = QStringLiteral("Bajem90E");

    void serve(const QString &version)
    {
        const QString devName = KXCoreConfiguration::GetDevNameFromUpdateTool(model);
        const QJsonObject document{{"CurrentVersion", QJsonObject{{devName, QJsonObject{{"Version", version}}}}}};
        const QString path =
            QUrl(KXCoreConfiguration::getFirmwareInformationUrl(kxUpdateCheckVersion::serviceKey())).path();
        service->route("GET", path, KXServiceStandIn::Reply::with(200, QJsonDocument(document).toJson()));
    }

private slots:
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
    }
    void init()
    {
        KXTest::resetUserData();
        service = std::make_unique<KXServiceStandIn>();
        QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
            .setValue(kxUpdateCheckVersion::serviceKey(), service->baseUrl());
    }
    void cleanup() { service.reset(); }

    void offerSkipAndStart()
    {
        serve("1.0.3.0");
        UpdaterFirmware window;
        QSignalSpy started(&window, &UpdaterFirmware::sigStartTheFirmwareUpgrade);
        QVERIFY(window.checkForUpdates(true, 1, model, "1.0.2.5"));
        QTRY_VERIFY(!window.isChecking());
        QVERIFY(window.isVisible());
        QVERIFY(window.messageText().endsWith(QStringLiteral(": 1.0.3.0")));
        window.startButton()->click();
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.first().first().toString(), KXCoreConfiguration::GetDevNameFromUpdateTool(model));

        window.skipBox()->setChecked(true);
        QCOMPARE(Utilities::getisSkipDeviceUUIDFirmwareVersion(model), QStringLiteral("1.0.3.0"));
        window.close();
        // The skipped version is not offered again; another one is.
        QVERIFY(window.checkForUpdates(true, 1, model, "1.0.2.5"));
        QTRY_VERIFY(!window.isChecking());
        QVERIFY(!window.isVisible());
        serve("1.0.4.0");
        QVERIFY(window.checkForUpdates(true, 1, model, "1.0.2.5"));
        QTRY_VERIFY(!window.isChecking());
        QVERIFY(window.isVisible());
        window.skipBox()->setChecked(false);
        QCOMPARE(Utilities::getisSkipDeviceUUIDFirmwareVersion(model), QString());
    }

    void onlyNewerThirdOrFourthParts()
    {
        serve("2.0.2.5");
        UpdaterFirmware window;
        QVERIFY(window.checkForUpdates(true, 1, model, "1.0.2.5"));
        QTRY_VERIFY(!window.isChecking());
        QCOMPARE(service->requests().size(), 1);
        QVERIFY(!window.isVisible());
    }

    void otherModelsAskNothing()
    {
        serve("9.9.9.9");
        UpdaterFirmware window;
        QVERIFY(!window.checkForUpdates(true, 1, "Xamon49E", "1.0.0.0"));
        QVERIFY(service->requests().isEmpty());
    }
};

KX_TEST(TestUpdaterFirmware)
#include "tst_updaterfirmware.moc"
