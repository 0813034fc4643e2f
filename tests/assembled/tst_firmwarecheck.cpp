#include "settingssupport.h"

#include "kxservicestandin.h"

#include "common/serviceaddress.h"
#include "common/uiprompts.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "controls/loadingbox.h"
#include "edition/kxcoreconfiguration.h"
#include "update/kxupdatecheckversion.h"
#include "update/updaterfirmware.h"

#include <QJsonDocument>
#include <QSettings>

#include <memory>

namespace {

QString translated(const QString &key)
{
    return LanguageUtilities::instance()->getTranslation(key, QString());
}

// The firmware window the application shows for a keypad's offer, when there is one.
UpdaterFirmware *firmwareWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<UpdaterFirmware *>(widget))
            return window;
    }
    return nullptr;
}

} // namespace

// The firmware checks against a local stand-in of the firmware service: the one the update
// button of the Device tab starts, and the silent one of every keypad that connects. Neither
// holds the window up while the service is slow.
class TestFirmwareCheck : public QObject
{
    Q_OBJECT

    std::unique_ptr<KXServiceStandIn> service;

    void configureService()
    {
        QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
            .setValue(kxUpdateCheckVersion::serviceKey(), service->baseUrl());
    }
    QString documentPath() const
    {
        return QUrl(KXCoreConfiguration::getFirmwareInformationUrl(kxUpdateCheckVersion::serviceKey())).path();
    }
    void offer(const QString &model, const QString &version)
    {
        const QJsonObject document{{"CurrentVersion", QJsonObject{{KXCoreConfiguration::GetDevNameFromUpdateTool(model),
                                                                   QJsonObject{{"Version", version}}}}}};
        service->route("GET", documentPath(), KXServiceStandIn::Reply::with(200, QJsonDocument(document).toJson()));
    }
    void stall()
    {
        KXServiceStandIn::Reply never;
        never.hang = true;
        service->route("GET", documentPath(), never);
    }

private slots:
    void init()
    {
        Assembled::prepare();
        service = std::make_unique<KXServiceStandIn>();
    }
    void cleanup()
    {
        if (UpdaterFirmware *window = firmwareWindow()) {
            QTRY_VERIFY(!window->isChecking());
            window->close();
        }
        service.reset();
    }

    // The update button tells what the service said, with a busy box while it waits.
    void updateButtonTellsTheOutcome_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("told");
        // What the user is told: a text by its key, or a text as it stands.
        QTest::newRow("latest") << true << 200 << "1.0.2.5"
                                << "FirmwareIsLatestVersion";
        QTest::newRow("newer") << true << 200 << "1.0.3.0"
                               << "LocalVersion<1.0.2.5>->ServerVersion<1.0.3.0>";
        QTest::newRow("unreachable") << true << 503 << ""
                                     << "UpdateCheckFailed";
        QTest::newRow("not configured") << false << 200 << ""
                                        << "UpdateNotConfigured";
    }
    void updateButtonTellsTheOutcome()
    {
        QFETCH(bool, configured);
        QFETCH(int, status);
        QFETCH(QString, offered);
        QFETCH(QString, told);
        const QString model = QStringLiteral("Bajem90E");
        if (configured)
            configureService();
        if (status == 200)
            offer(model, offered);
        else
            service->route("GET", documentPath(), KXServiceStandIn::Reply::with(status, "{}"));
        const auto pads = Assembled::addKeypads(model + QStringLiteral(":FWB00001"));
        pads.first()->setFirmwareVersion(QStringLiteral("1.0.2.5"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(model, QStringLiteral("FWB00001")));
        // The keypad's own silent check may offer the newer firmware first: not now.
        if (configured) {
            QTRY_VERIFY(firmwareWindow() && !firmwareWindow()->isChecking());
            firmwareWindow()->close();
        }
        KXSetting *dialog = SettingsDialog::openDeviceTab(window);
        QVERIFY(dialog);
        QPushButton *button = dialog->updateFirmwareButton();
        QTRY_VERIFY(button->isVisible());

        UiPrompts::Script user;
        user.then(UiPrompts::Answer::press(QMessageBox::Cancel));
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(user.asked().size(), 1);
        const QString text = translated(told);
        // A service without an address is named, and where addresses are set.
        QCOMPARE(user.asked().first().text, !configured      ? KXServiceAddress::notSetUpText(text)
                                            : text.isEmpty() ? told
                                                             : text);
        QVERIFY(button->isEnabled());
        QVERIFY(!dialog->firmwareCheckBusyBox());
    }

    // A service that does not answer leaves the window working: the click returns, the busy box
    // turns, other controls answer; the answer, when it comes, is told.
    void stalledServiceKeepsTheWindowAnswering()
    {
        const QString model = QStringLiteral("Bajem90E");
        configureService();
        stall();
        Assembled::addKeypads(model + QStringLiteral(":FWS00001"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(model, QStringLiteral("FWS00001")));
        KXSetting *dialog = SettingsDialog::openDeviceTab(window);
        QVERIFY(dialog);
        QPushButton *button = dialog->updateFirmwareButton();
        QTRY_VERIFY(button->isVisible());
        // The connection's own silent check is waiting too.
        QTRY_COMPARE(service->requests("GET", documentPath()).size(), 1);

        UiPrompts::Script user;
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(service->requests("GET", documentPath()).size(), 2);
        QPointer<LoadingBox> busy = dialog->firmwareCheckBusyBox();
        QVERIFY(busy);
        QVERIFY(busy->isVisible());
        QVERIFY(busy->isSpinning());
        QVERIFY(!button->isEnabled());
        QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("General")));
        QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("Device")));
        QVERIFY(user.asked().isEmpty());

        service->releaseHanging();
        QTRY_COMPARE(user.asked().size(), 1);
        QCOMPARE(user.asked().first().text, translated(QStringLiteral("UpdateCheckFailed")));
        QTRY_VERIFY(!busy);
        QVERIFY(button->isEnabled());
    }

    // While the silent check of a connecting keypad waits, the keypad is taken in: the window
    // says it is connected and the dialog follows it, with the check still waiting.
    void stalledServiceDoesNotHoldAConnectingKeypad()
    {
        const QString model = QStringLiteral("Bajem90E");
        configureService();
        stall();
        Assembled::addKeypads(model + QStringLiteral(":FWC00001"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(model, QStringLiteral("FWC00001")));
        QTRY_COMPARE(service->requests("GET", documentPath()).size(), 1);
        QTRY_VERIFY(window->windowTitle().endsWith(translated(QStringLiteral("DeviceConnected"))));
        KXSetting *dialog = KXSetting::GetInstance();
        QTRY_VERIFY(dialog->currentDevice());
        QCOMPARE(dialog->serialNumberLabel()->text(), QStringLiteral("FWC00001"));
        QCOMPARE(service->requests("GET", documentPath()).size(), 1);
        QVERIFY(firmwareWindow() && firmwareWindow()->isChecking());
        service->releaseHanging();
        QTRY_VERIFY(!firmwareWindow()->isChecking());
        QVERIFY(!firmwareWindow()->isVisible());
    }

    // The silent check compares the keypad's firmware (not its hardware version) and asks only
    // for firmware the update tool can update.
    void connectingKeypadIsOfferedNewerFirmware_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("shown");
        // Chinese chosen, as where the keypad is sold, so that connecting it asks nothing else.
        QTest::addColumn<bool>("chinese");
        QTest::newRow("same firmware") << "Bajem90E"
                                       << "1.0.2.5"
                                       << "1.0.2.5" << true << false << false;
        QTest::newRow("newer firmware") << "Bajem90E"
                                        << "1.0.2.5"
                                        << "1.0.2.6" << true << true << false;
        QTest::newRow("below the tool's minimum") << "Zatrek77Pro"
                                                  << "V4.Zatrek77 Pro.01.005"
                                                  << "V4.Zatrek77 Pro.01.009" << false << false << true;
        QTest::newRow("above the tool's minimum") << "Zatrek77Pro"
                                                  << "V4.Zatrek77 Pro.01.007"
                                                  << "V4.Zatrek77 Pro.01.009" << true << true << true;
    }
    void connectingKeypadIsOfferedNewerFirmware()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        QFETCH(QString, offered);
        QFETCH(bool, asked);
        QFETCH(bool, shown);
        QFETCH(bool, chinese);
        if (chinese)
            Utilities::saveLanguage(Utilities::getSimplifiedChineseCode(KXCoreConfiguration::getSoftwareUUID()));
        configureService();
        offer(model, offered);
        const auto pads = Assembled::addKeypads(model + QStringLiteral(":FWO00001"));
        pads.first()->setFirmwareVersion(firmware);
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(model, QStringLiteral("FWO00001")));
        QTRY_VERIFY(KXSetting::GetInstance()->currentDevice());
        if (asked) {
            QTRY_COMPARE(service->requests("GET", documentPath()).size(), 1);
            QVERIFY(firmwareWindow());
            QTRY_VERIFY(!firmwareWindow()->isChecking());
        } else {
            QVERIFY(KXTest::passDelay(300));
            QVERIFY(service->requests("GET", documentPath()).isEmpty());
        }
        UpdaterFirmware *offerWindow = firmwareWindow();
        QCOMPARE(offerWindow && offerWindow->isVisible(), shown);
        if (shown)
            QCOMPARE(offerWindow->offeredVersion(), offered);
    }
};

KX_TEST(TestFirmwareCheck)
#include "tst_firmwarecheck.moc"
