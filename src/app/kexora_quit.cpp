#include "app/kexora.h"
#include "app/startquestions.h"

#include "cell/builtinactionexecutor.h"
#include "common/downloader.h"
#include "account/kxuser.h"
#include "account/kxuserinfoanddeviceinfoupload.h"
#include "app/kxdebugger.h"
#include "app/kxsystemtrayicon.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cefview/qcefcontext.h"
#include "common/languageutilities.h"
#include "common/pendingwrites.h"
#include "common/uiprompts.h"
#include "common/utilities.h"
#include "device/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "images/kxiconlibrary.h"
#include "plugin/monitorpluginprogresstool.h"
#include "kxlibrary/monitorapplicationstool.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "profile/kxprofilemanager.h"
#include "system/kxapplicationvisibility.h"
#include "system/kxquitsignals.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QPointer>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

// Closing only hides the application; quitting closes the web views and sub-windows and leaves
// the event loop; the destructor releases everything and, when asked, starts the program again.

void Kexora::closeEvent(QCloseEvent *event)
{
    event->ignore();
    saveGeometryNow();
    KXApplicationVisibility::hide();
    // Every device goes back to its default profile, so that switching by front application
    // takes over while the window is away.
    for (const QString &modelKey : KXProfileManager::instance()->getManifestProfileNameList().keys())
        trySwitchingToDefaultScene(modelKey);
    // From now on the front-application monitor's reports switch profiles: the application is
    // hidden. The application in front now counts too.
    MonitorDisplayFrontApplicationTool::instance()->updateAppVisibleState(false);
}

void Kexora::exitKexora()
{
    if (!Utilities::getShowQueryExitApplicationDialogFlag()) {
        quitApp();
        return;
    }

    LanguageUtilities *language = LanguageUtilities::instance();
    const QString softwareName = KXCoreConfiguration::getSoftwareName();
    QString title;
    QString text;
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("taryor")) {
        title = language->getTranslation(QStringLiteral("Warning"), QStringLiteral("警告"));
        text = language
                   ->getTranslation(QStringLiteral("ExitAppInfo_1"),
                                    QStringLiteral("%1 将在退出软件后失去每个键的功能。"))
                   .arg(softwareName);
    } else {
        title = softwareName;
        text = language
                   ->getTranslation(QStringLiteral("ExitAppInfo"),
                                    QStringLiteral("确定要退出 %1？\r\n再次启动此应用之前，按下按键不会有任何反应。"))
                   .arg(softwareName);
    }

    bool askNoMore = false;
    const bool accepted = UiPrompts::showAskNoMoreDialog(
        title, text, language->getTranslation(QStringLiteral("Exit"), QStringLiteral("退出")),
        language->getTranslation(QStringLiteral("AskNoMore"), QStringLiteral("不再询问")),
        language->getTranslation(QStringLiteral("Cancel"), QStringLiteral("取消")), &askNoMore,
        QStringLiteral("KXExitDialog"), QStringLiteral("exit"));
    if (askNoMore)
        Utilities::setShowQueryExitApplicationDialogFlag(false);
    if (accepted)
        quitApp();
}

void Kexora::quitApp()
{
    if (!unsavedChangesLetQuit())
        return;
    qInfo("quitApp - begin");
    emit sigQuitting();
    // Nothing more is asked of a program that is leaving.
    if (m_startQuestions)
        m_startQuestions->stop();
    releasePreloadPage();
    closeSubWindows();
    releasePluginServer();
    exitEventLoop(0);
    qInfo("quitApp - end");
}

bool Kexora::unsavedChangesLetQuit()
{
    KXPendingWrites &pending = KXPendingWrites::instance();
    if (m_quitWithoutSaving || pending.flush())
        return true;
    const QStringList waiting = pending.waitingNames();
    if (m_unsavedQuestionOpen) {
        qWarning().noquote() << "Quit again while changes wait to be saved; quitting without:"
                             << waiting.join(QStringLiteral(", "));
        m_quitWithoutSaving = true;
        return true;
    }
    m_unsavedQuestionOpen = true;
    const Utilities::WriteOutcome failure = pending.lastFailure();
    LanguageUtilities *language = LanguageUtilities::instance();
    constexpr qsizetype shown = 12;
    QStringList lines = waiting.mid(0, shown);
    if (waiting.size() > shown)
        lines << language->getTranslation(QStringLiteral("UnsavedMore"), QStringLiteral("以及另外 %1 项"))
                     .arg(waiting.size() - shown);
    const QString reason = QDir::toNativeSeparators(failure.folder) + QStringLiteral(": ") + failure.reason;
    qWarning().noquote() << "Told the user at quit that changes could not be saved (" + reason + "):"
                         << waiting.join(QStringLiteral(", "));
    UiPrompts::Request question;
    question.kind = UiPrompts::Kind::Warning;
    question.parent = this;
    question.title = language->getTranslation(QStringLiteral("SaveFailedTitle"), QStringLiteral("更改未保存"));
    question.text = language
                        ->getTranslation(QStringLiteral("UnsavedAtQuit"),
                                         QStringLiteral(
                                             "以下更改无法保存（%1）：\n\n%2\n\n如果现在退出，这些更改将会丢失。"))
                        .arg(reason, lines.join(QLatin1Char('\n')));
    question.buttons = QMessageBox::Retry | QMessageBox::Discard | QMessageBox::Cancel;
    question.defaultButton = QMessageBox::Retry;
    // A dialog of the window may be open (the image cropper runs its own loop): the question
    // stands above it and is answered first.
    question.overEveryDialog = true;
    UiPrompts::messageLater(
        question,
        {{QMessageBox::Retry, language->getTranslation(QStringLiteral("Retry"), QStringLiteral("重试"))},
         {QMessageBox::Discard,
          language->getTranslation(QStringLiteral("QuitWithoutSaving"), QStringLiteral("不保存并退出"))},
         {QMessageBox::Cancel, language->getTranslation(QStringLiteral("Cancel"), QStringLiteral("取消"))}},
        [self = QPointer<Kexora>(this)](QMessageBox::StandardButton answer) {
            if (!self || !self->m_unsavedQuestionOpen)
                return;
            self->m_unsavedQuestionOpen = false;
            if (answer == QMessageBox::Discard) {
                qWarning() << "Quitting without the changes that could not be saved";
                self->m_quitWithoutSaving = true;
            } else if (answer != QMessageBox::Retry) {
                qInfo() << "The quit was called off: changes wait to be saved";
                KXQuitSignals::instance()->quitCalledOff();
                return;
            }
            self->quitApp();
        });
    return false;
}

void Kexora::releasePreloadPage()
{
    m_preloadWanted = false;
    if (!m_preloadView)
        return;
    QWebEngineView *view = m_preloadView.data();
    m_preloadView = nullptr;
    view->disconnect();
    if (QWebEnginePage *page = view->page()) {
        page->disconnect();
        page->triggerAction(QWebEnginePage::Stop);
    }
    view->close();
    delete view;
}

void Kexora::restartApp()
{
    m_restartRequested = true;
    quitApp();
}

void Kexora::onRestartApplication()
{
    m_restartRequested = true;
    quitApp();
}

void Kexora::onResetApplicationData()
{
    // The data folder is emptied by the next start, so a reset always restarts, and nothing
    // that waits to be saved is worth keeping.
    m_quitWithoutSaving = true;
    Utilities::updateResetDataState(true);
    m_restartRequested = true;
    quitApp();
}

void Kexora::exitEventLoop(int code)
{
    if (testHooks().exitEventLoop)
        testHooks().exitEventLoop(code);
    else
        QCoreApplication::exit(code);
}

void Kexora::connectSystemSignal()
{
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::commitDataRequest, this, &Kexora::onCommitDataRequest);
    QCoreApplication *application = QCoreApplication::instance();
    connect(
        application, &QCoreApplication::aboutToQuit, application, [] { qInfo("About to quit."); },
        Qt::DirectConnection);
    // A logout, a service manager or Ctrl+C ends the program the way the tray's Exit does, so
    // that work under way is wound up and every plugin ends with it.
    KXQuitSignals *quitSignals = KXQuitSignals::instance();
    auto quitOnSignal = [this](int number) {
        qInfo().noquote() << "Quitting on signal" << number;
        quitApp();
    };
    connect(quitSignals, &KXQuitSignals::quitRequested, this, quitOnSignal);
    if (const int early = quitSignals->received())
        QTimer::singleShot(0, this, [quitOnSignal, early] { quitOnSignal(early); });
}

void Kexora::onCommitDataRequest()
{
    // Logout or shutdown: the devices are put into their locked-screen state and the
    // application quits without asking.
    qInfo("Commit data request.");
    if (actionCanvasWidget)
        actionCanvasWidget->onLockScreen();
    quitApp();
}

Kexora::~Kexora()
{
    qInfo("~Kexora");
    qDeleteAll(m_copyRecords);
    m_copyRecords.clear();
    // No view may outlive the engine context.
    releasePreloadPage();
    if (m_cefContext) {
        m_cefContext->deleteLater();
        m_cefContext = nullptr;
    }

    unsubscribeSystemEvents();

    MonitorDisplayFrontApplicationTool::release();
    MonitorApplicationsTool::release();
    MonitorPluginProgressTool::release();

    stopBackupWorker();

    // The account's downloads end before the account, a child of the window, goes.
    if (m_kxUser)
        m_kxUser->cancelAllDownloads();
    // Downloads run on threads of their own: each ends before the objects it reports to go.
    Downloader::cancelAllInBackground(2000);
    // The run's end is reported (with consent) now that the window is gone from the screen.
    KXUserInfoAndDeviceInfoUpload::instance()->uploadSoftwareQuit();
    // Keys held by actions go up while the devices can still take their release reports.
    BuiltinActionExecutor::releaseAllHeldKeys();
    releaseUpload();
    // The icon library is a window of its own, made on demand: it goes with the window.
    delete m_iconLibrary.data();
    // Every device connection closes before the services the devices use are released.
    if (actionCanvasWidget) {
        actionCanvasWidget->closeAllDeviceConnected();
        for (KXDeviceDisplayWidget *view : actionCanvasWidget->getDeviceWidgetList())
            view->stopBackgroundSender();
    }
    uninstallViewServices();
    // Services, in this order: the plugin server and manager, then the profile store.
    releasePluginServer();
    releasePluginManager();
    uninstallPluginServices();
    KXProfileManager::release();

    delete m_systemTrayIcon;
    m_systemTrayIcon = nullptr;

    if (kxDebugger) {
        kxDebugger->disconnect();
        kxDebugger->close();
        delete kxDebugger;
        kxDebugger = nullptr;
    }

    qInfo() << "Need to restart app:" << m_restartRequested;
    if (!m_restartRequested)
        return;

    // The new process gets the same arguments; the program path is not one of them, nor a
    // package or an address this start opened, which the new one would open again.
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList arguments = withoutRequest(QCoreApplication::arguments()).mid(1);
    const QString folder = QCoreApplication::applicationDirPath();
    if (testHooks().startDetached)
        testHooks().startDetached(program, arguments, folder);
    else
        QProcess::startDetached(program, arguments, folder);
}
