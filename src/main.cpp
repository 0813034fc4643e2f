#include "app/kxapplication.h"
#include "app/kxassembly.h"
#include "app/kxcrashupload.h"
#include "app/kxstartup.h"
#include "app/loghandler.h"
#include "cefview/qcefconfig.h"
#include "cefview/qcefcontext.h"
#include "common/languageutilities.h"
#include "common/utilities_json.h"
#include "common/utilities_language.h"
#include "common/utilities_settingsfile.h"
#include "common/utilities_startup.h"
#include "common/utilities_safewrite.h"
#include "crash/qbreakpadhandler.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/kxedition.h"
#include "system/kxquitsignals.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <memory>

#include "app/kexora.h"
using MainWindow = Kexora;

namespace {

// Runs that keep their log files; older runs' files are removed at start.
constexpr int keptLogRuns = 30;

} // namespace

int main(int argc, char *argv[])
{
    // The names decide where the application keeps its data.
    QCoreApplication::setOrganizationName(QStringLiteral("Brenwick"));
    QCoreApplication::setApplicationName(QStringLiteral("Kexora"));

    // Crash reports and the log, before anything else can fail.
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString dumps = QDir::toNativeSeparators(appData + QStringLiteral("/dumps"));
    // The crash handler writes its reports by name: never behind a link leading out of the data.
    if (Utilities::makeFoldersSafely(dumps).ok)
        QBreakpadHandler::instance()->setDumpPath(dumps);
    KXLog::beginRun(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss")));
    QBreakpadHandler::instance()->setRunDescription(logFileName);
    qInstallMessageHandler(outputMessage);

    // Web pages share one OpenGL context, made when the first page is needed: most runs show
    // none, and the OpenGL driver is then never loaded.
    QCefContext::deferGraphicsSharing();
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL);

    KXApplication app(argc, argv);
    // From here a SIGTERM, SIGINT or SIGHUP waits for the window to quit in order.
    KXQuitSignals::instance();
    // One instance per user: a second start hands its arguments over and ends here.
    const int guard = app.initLocalServer(KXStartup::serverName());
    if (guard != 0)
        return guard;
    // Before anything reads a setting: a damaged settings file is replaced by its last good copy.
    Utilities::checkKexoraConfigFile();
    // Profile choices of older versions name absolute paths; they follow the home from now on.
    Utilities::rewriteStoredProfilePaths();
    // Addresses of the program's scheme open this program (a second start hands them over).
    KXStartup::registerUrlScheme(QCoreApplication::applicationFilePath());

    QCefConfig cefConfig;
    KXStartup::fillChromiumConfig(cefConfig);
    QPointer<QCefContext> cefContext = new QCefContext(&app, argc, argv, &cefConfig);

    // Reports of earlier runs that crashed are looked at now, never inside a crashing process.
    QObject::connect(QBreakpadHandler::instance(), &QBreakpadHandler::sigDumpCallBack, QBreakpadHandler::instance(),
                     &KXCrashUpload::handleDumpCallBack, Qt::DirectConnection);
    // A report leaves the machine only when the user agreed (the question of the first start);
    // otherwise each is logged and kept in "dumps".
    KXAssembly::installCrashReportConsent();
    QBreakpadHandler::instance()->reportPendingDumps();
    KXLog::pruneOldRuns(KXLog::logFolder(), keptLogRuns);

    qInfo().noquote() << qVersion();
    qInfo().noquote() << Utilities::getSysInfo();
    qInfo().noquote() << QSysInfo::kernelVersion();
    qInfo().noquote() << QLocale::languageToString(QLocale::system().language());
    qInfo().noquote() << Utilities::getSoftwareVersion();

    const QString editionId = KXCoreConfiguration::getSoftwareUUID();
    LanguageUtilities::instance()->initLanguage(editionId);
    QObject::connect(&app, &QObject::destroyed, [] { delete LanguageUtilities::instance(); });
    LanguageUtilities::instance()->setLanguageString(Utilities::getLanguageString(editionId));
    // The interface font follows the language: set once the language is known.
    KXStartup::initApplicationFont();

    splashScreenProcess = new QProcess;
    QObject::connect(&app, &QObject::destroyed, splashScreenProcess.data(), [] { KXStartup::endSplash(); });
    KXStartup::startSplash(QCoreApplication::arguments());

    const int pause = KXStartup::editionPauseMs(KXEdition::builtEditionKey());
    if (pause > 0)
        QThread::msleep(pause);

    const std::unique_ptr<MainWindow> mainWindow = KXAssembly::buildMainWindow(&app, cefContext.data());
    MainWindow &window = *mainWindow;

    KXStartup::endSplash();
    const bool inBackground = KXStartup::hasRunInBackground(QCoreApplication::arguments());
    if (inBackground)
        window.setWindowOpacity(0.0);
    window.show();
    window.runInBackground(QCoreApplication::arguments());
    // A package or an address given to this start is opened as a second start's would be.
    window.openStartRequest(QCoreApplication::arguments());

    // KEXORA_QUIT_AFTER_MS lets scripts and tests check that the program starts and ends cleanly.
    bool ok = false;
    const int quitAfter = qEnvironmentVariableIntValue("KEXORA_QUIT_AFTER_MS", &ok);
    if (ok && quitAfter > 0)
        QTimer::singleShot(quitAfter, &app, &QCoreApplication::quit);

    qInfo() << "Run a.exec().";
    return app.exec();
}
