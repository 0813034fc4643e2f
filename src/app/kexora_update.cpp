#include "app/kexora.h"

#include "app/windowneighbours.h"
#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "kxlibrary/kxdevice.h"
#include "settings/kxsetting.h"
#include "device/kxdevicedisplaywidget.h"
#include "update/inspectionreport.h"
#include "update/kxconnecthelptipswidget.h"
#include "update/kxupdatecheckversion.h"
#include "update/updater.h"
#include "update/updaterfirmware.h"

#include <QCoreApplication>

#include <QDebug>
#include <QPointer>
#include <QTimer>

Updater *Kexora::ensureUpdater()
{
    if (!m_updater) {
        m_updater = new Updater(this);
        m_updater->setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
        m_updater->hide();
        // The desktop has the package: the application makes way for its installer.
        connect(m_updater, &Updater::sigStartInstallNewVersion, this, &Kexora::quitApp);
    }
    return m_updater;
}

Updater *Kexora::updater() const
{
    return m_updater.data();
}

void Kexora::checkForUpdates()
{
    ensureUpdater()->checkForUpdates(false, 1);
}

QString Kexora::writeConnectionReport()
{
    const InspectionReport::Written report = InspectionReport::writeReport(
        [] { return KXDevice::getAllConnectedDevices(); });
    // The box is named after the report, not after the menu entry that asked for it.
    const QString title = LanguageUtilities::instance()->getTranslation(QStringLiteral("ConnectionReport"),
                                                                        QStringLiteral("键盘连接检测报告"));
    if (report.ok)
        UiPrompts::information(this, title, InspectionReport::outcomeText(report));
    else
        UiPrompts::warning(this, title, InspectionReport::outcomeText(report));
    return report.path;
}

void Kexora::wireConnectionHelp()
{
    // The settings dialog's update and firmware buttons, and its copy of the detection switch.
    if (KXSetting *dialog = m_kxSetting) {
        connect(dialog, &KXSetting::sigCheckForUpdates, this, &Kexora::checkForUpdates);
        auto *launcher = new kxUpdateCheckVersion(this);
        connect(dialog, &KXSetting::sigFirmwareUpdateRequested, launcher, &kxUpdateCheckVersion::checkVersion);
        // A program started in the application's place: it makes way as for a new version.
        connect(launcher, &kxUpdateCheckVersion::sigQuitRequested, this, &Kexora::quitApp);
        connect(launcher, &kxUpdateCheckVersion::sigCheckFinished, dialog, [dialog](const QString &outcome) {
            qInfo() << "Firmware check:" << outcome;
            dialog->firmwareCheckFinished();
        });
        // A connected keypad's firmware offer, once the dialog found its firmware updatable.
        connect(dialog, &KXSetting::sigCheckFirmwareInBackground, this,
                [](const QString &model, const QString &version) {
                    KXServices::get<BackgroundFirmwareCheck>().check(model, version);
                });
    }
}

namespace {

// One firmware window with its tool launcher serves every keypad of the run; it belongs to the
// main window, on which it opens.
class FirmwareOffer final : public BackgroundFirmwareCheck
{
public:
    void setMainWindow(QWidget *window) { m_mainWindow = window; }

    void check(const QString &modelKey, const QString &firmwareVersion) override
    {
        if (m_window && m_window->parentWidget() != m_mainWindow && !m_window->isChecking())
            delete m_window.data();
        if (!m_window) {
            UpdaterFirmware *window = new UpdaterFirmware(m_mainWindow.data());
            window->hide();
            auto *launcher = new kxUpdateCheckVersion(window);
            QObject::connect(window, &UpdaterFirmware::sigStartTheFirmwareUpgrade, launcher,
                             &kxUpdateCheckVersion::runUpgradeFirmware);
            // Never left behind the application, whoever owns it.
            QObject::connect(QCoreApplication::instance(), &QObject::destroyed, window, [window] { delete window; });
            m_window = window;
        }
        m_window->checkForUpdates(true, 1, modelKey, firmwareVersion);
    }

private:
    QPointer<QWidget> m_mainWindow;
    QPointer<UpdaterFirmware> m_window;
};

FirmwareOffer &firmwareOffer()
{
    static FirmwareOffer offer;
    return offer;
}

} // namespace

void Kexora::installUpdateServices()
{
    KXServices::provide<BackgroundFirmwareCheck>(&firmwareOffer());
}

void Kexora::placeFirmwareOfferOn(Kexora *window)
{
    // Only where its window opens: the check stays with whoever provides it.
    firmwareOffer().setMainWindow(window);
}
