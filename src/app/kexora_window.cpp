#include "app/kexora.h"
#include "account/kxuser.h"
#include "app/startquestions.h"
#include "upload/kxuploaddialog.h"

#include "app/kxnotificationwidget.h"
#include "app/kxpropertyanimationtips.h"

#include "app/kxdebugger.h"
#include "images/kxiconlibrary.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "settings/kxsetting.h"
#include "update/updater.h"
#include "kxlibrary/monitorapplicationstool.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/monitorpluginprogresstool.h"
#include "kxlibrary/profileinformation.h"
#include "profile/kxprofilemanager.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_profileselection.h"
#include "system/kxapplicationvisibility.h"
#include "common/windowplacement.h"

#include <QEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>

// The window's own events, bringing it back, and the openers of its sub-windows.

void Kexora::saveGeometryNow()
{
    m_savedGeometry = geometry();
}

void Kexora::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates state = windowState();
        if (state == Qt::WindowMinimized || state == Qt::WindowMaximized) {
            // Minimising keeps whether the window was maximised before.
            if (state == Qt::WindowMaximized)
                m_wasMaximized = true;
            saveGeometryNow();
        } else if (state == Qt::WindowNoState) {
            m_wasMaximized = false;
        }
    }
    QWidget::changeEvent(event);
}

void Kexora::resizeEvent(QResizeEvent *event)
{
    m_wasMaximized = windowState() == Qt::WindowMaximized;
    saveGeometryNow();
    if (kxPropertyAnimationTips)
        kxPropertyAnimationTips->updateLocation(event->size());
    if (kxNotificationWidget)
        kxNotificationWidget->updateLocation(event->size());
    QWidget::resizeEvent(event);
}

void Kexora::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Control)
        m_multiSelect = false;
    QWidget::keyReleaseEvent(event);
}

void Kexora::showEvent(QShowEvent *event)
{

    if (!m_firstShowDone) {
        m_firstShowDone = true;
        saveGeometryNow();
        // Once the window has settled on the screen, the first start asks about usage reports.
        QTimer::singleShot(800, this, &Kexora::askForUsageReports);
        // Told once the show is over, like everything that may ask the user something.
        QTimer::singleShot(0, this, &Kexora::tellMcpServerFailure);
        // Secrets the store could not read: the sign-in, the AI tool server's token.
        QTimer::singleShot(0, this, &Kexora::tellLostSecrets);
        QTimer::singleShot(0, this, &Kexora::tellSecretsWaitForKeyring);
        // The plugin monitor's restart requests go to the manager; the monitor starts a little
        // after the window.
        MonitorPluginProgressTool *pluginMonitor = MonitorPluginProgressTool::instance();
        connect(pluginMonitor, &MonitorPluginProgressTool::sigPluginProgressNeedToRestart, this,
                [](const QString &uuid) {
                    if (KXPluginManager::isInstancePointerRelease())
                        return;
                    if (KXPluginManager *manager = KXPluginManager::existingInstance())
                        manager->restartPlugin(uuid);
                });
        QTimer::singleShot(timing().pluginMonitor, Qt::CoarseTimer, this, [] {
            if (KXPluginManager::isInstancePointerRelease())
                return;
            if (KXPluginManager *manager = KXPluginManager::existingInstance())
                manager->changeReststartPluginProgressLoadedState();
            MonitorPluginProgressTool::instance()->startThread();
        });
        MonitorDisplayFrontApplicationTool *front = MonitorDisplayFrontApplicationTool::instance();
        connect(front, &MonitorDisplayFrontApplicationTool::sigTargetApplicationDisplayFront, this,
                &Kexora::onTargetApplicationDisplayFront);
        connect(front, &MonitorDisplayFrontApplicationTool::sigSwitchToDefaultScene, this,
                [this](const QString &model) {
                    // Like the front-application switch, only while the application is hidden.
                    if (KXApplicationVisibility::isHidden())
                        trySwitchingToDefaultScene(model);
                });
        front->start();
        MonitorApplicationsTool::instance()->startThread();
        // On the next turn of the event loop, once this show is over: opening a keypad may ask
        // the user something, which must not happen inside the show event.
        QTimer::singleShot(timing().firstEnumeration, this, [this] { connectToDevices(); });
    }

    QTimer::singleShot(0, this, [this] {
        comeToFront();
        QTimer::singleShot(0, this, [this] {
            comeToFront();
            // What this start set aside after a crash, and the scenes rebuilt with lost keys,
            // are told once the window is up and in front, so the question shows above it.
            if (!m_setAside.isEmpty())
                offerToPutBack();
            tellRebuiltScenes();
        });
    });
    QWidget::showEvent(event);
}

StartQuestions *Kexora::startQuestions()
{
    if (!m_startQuestions)
        m_startQuestions = new StartQuestions(this);
    return m_startQuestions;
}

void Kexora::onTargetApplicationDisplayFront(const ProfileInformation &profileInformation)
{
    // While the window is visible the user chooses profiles; only a hidden application follows
    // the front application.
    if (profileInformation.kxProfileName.isEmpty() || profileInformation.kxProfilePath.isEmpty())
        return;
    if (!KXApplicationVisibility::isHidden()) {
        qInfo().noquote() << "The program in front is bound to the scene" << profileInformation.name
                          << "- the window is open, the keypad keeps its scene";
        return;
    }
    qInfo().noquote() << "The program in front is bound to the scene" << profileInformation.name << "of"
                      << profileInformation.deviceUUID << profileInformation.deviceSerialNumber << "- showing it";
    if (!kxDeviceProfileManageWidget)
        return;
    const QString modelKey = profileInformation.deviceUUID;
    const QString serialNumber = profileInformation.deviceSerialNumber;
    if (modelKey == Utilities::getCurrentDevice()
        && KXProfileManager::instance()->getCurrentMainKXProfileName() != profileInformation.kxProfileName)
        kxDeviceProfileManageWidget->onSwitchProfile(modelKey, profileInformation.kxProfileName, serialNumber);
    QString name;
    QString path;
    Utilities::getDeviceConfig(modelKey, name, path, serialNumber);
    if (name != profileInformation.kxProfileName)
        kxDeviceProfileManageWidget->onSwitchProfile(modelKey, profileInformation.kxProfileName, serialNumber);
}

void Kexora::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
}

void Kexora::showKexora()
{
    if (isMinimized()) {
        if (m_wasMaximized)
            showMaximized();
        else
            showNormal();
        return;
    }
    if (isHidden())
        WindowPlacement::showAt(this, m_savedGeometry);
    else
        show();
    KXApplicationVisibility::unhide();
    MonitorDisplayFrontApplicationTool::instance()->updateAppVisibleState(true);
    QTimer::singleShot(0, this, &Kexora::comeToFront);
}

void Kexora::comeToFront()
{
    activateWindow();
    raise();
    // A question that waits for its answer stays in front of the window, also where no window
    // manager keeps it there: covered, it would hold up what waits for it unseen.
    startQuestions()->bringToFront();
}

void Kexora::closeSubWindows()
{
    if (m_uploadDialog)
        m_uploadDialog->close();
    if (m_propertyInspector) {
        m_propertyInspector->showSelectActionTipsWidget();
        m_propertyInspector->closePluginInstallerWindows();
    }
    if (m_iconLibrary)
        m_iconLibrary->close();
    // The update window belongs with the settings dialog, which opened it.
    if (m_updater)
        m_updater->close();
    if (m_kxSetting)
        m_kxSetting->close();
    closeStoreWindow();
}

KXDebugger *Kexora::debugger()
{
    if (!kxDebugger)
        kxDebugger = new KXDebugger;
    return kxDebugger;
}

void Kexora::printToDebugger(const QString &line)
{
    if (kxDebugger)
        kxDebugger->onPrintLog(line);
}

void Kexora::showDebuggerWindow(QWidget *over)
{
    debugger();
    if (!kxDebugger->isVisible())
        WindowPlacement::centreOn(kxDebugger, over ? over : this);
    // Out of the task bar first: a minimised window takes no activation.
    kxDebugger->setWindowState(kxDebugger->windowState() & ~Qt::WindowMinimized);
    kxDebugger->show();
    kxDebugger->raise();
    kxDebugger->activateWindow();
}
