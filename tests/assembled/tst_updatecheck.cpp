#include "settingssupport.h"

#include "kxservicestandin.h"

#include "common/utilities_paths.h"
#include "update/updater.h"

#include <QSettings>

// The application's update check from the settings dialog, against a local stand-in of the
// update service that does not answer at first: the window goes on working and the answer,
// once it comes, is shown.
class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void stalledServiceKeepsTheWindowAnswering()
    {
        KXServiceStandIn service;
        QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
            .setValue(Updater::serviceKey(), service.baseUrl());
        const QString documentPath = QUrl(Updater::informationAddress()).path();
        KXServiceStandIn::Reply never;
        never.hang = true;
        service.route("GET", documentPath, never);

        Assembled::Window window;
        // The start's quiet check asks first and hangs; the user's check, asked meanwhile,
        // is answered by it in the window.
        QTRY_COMPARE_WITH_TIMEOUT(service.requests("GET", documentPath).size(), 1, 20000);
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("General")));
        QTest::mouseClick(dialog->checkForUpdatesButton(), Qt::LeftButton);
        QCOMPARE(service.requests("GET", documentPath).size(), 1);
        Updater *updater = window->updater();
        QVERIFY(updater);
        QVERIFY(updater->isChecking());
        QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("Device")));
        QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("General")));
        QVERIFY(!updater->isVisible());

        service.releaseHanging();
        QTRY_VERIFY(updater->isVisible());
        QVERIFY(!updater->isChecking());
        QCOMPARE(updater->messageText(),
                 LanguageUtilities::instance()->getTranslation(QStringLiteral("UpdateCheckFailed"), QString()));
        updater->close();
    }
};

KX_TEST(TestUpdateCheck)
#include "tst_updatecheck.moc"
