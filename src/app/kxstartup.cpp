#include "app/kxstartup.h"

#include "app/darklookstyle.h"

#include "cefview/qcefconfig.h"
#include "common/languageutilities.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "common/utilities_startup.h"
#include "controls/fontfamilyselectbutton.h"
#include "crash/qbreakpadhandler.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/kxedition.h"

#include <QApplication>
#include <QFontDatabase>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyleFactory>

#ifdef KX_HAVE_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

// The FreeType library Qt draws text with on the calling thread (exported by Qt's GUI library
// on platforms that draw with FreeType; weak, so that a Qt without it simply leaves it alone).
FT_Library qt_getFreetype() __attribute__((weak));
#endif

QPointer<QProcess> splashScreenProcess;

namespace KXStartup {

QString serverName()
{
    return QStringLiteral("@Velmora_Kexora_LocalServer_Name_");
}

QString runInBackgroundSwitch()
{
    return QStringLiteral("--RunInBackground");
}

bool hasRunInBackground(const QStringList &arguments)
{
    return arguments.contains(runInBackgroundSwitch(), Qt::CaseSensitive);
}

QString chromiumUserAgent()
{
    return QStringLiteral("Mozilla/5.0 (Windows NT 6.2; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                          "QCefView/1.1.0 Chrome/109.0.5414.120 Safari/537.36");
}

QString chromiumCachePath()
{
    return QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/WebCache"));
}

void fillChromiumConfig(QCefConfig &config)
{
    config.setUserAgent(chromiumUserAgent());
    config.setLogLevel(0);
    config.setBridgeObjectName(QStringLiteral("CallBridge"));
    // No remote-debugging port: nothing outside the process may drive its pages.
    config.setBackgroundColor(QColor(Qt::lightGray));
    config.setWindowlessRenderingEnabled(false);
    config.setStandaloneMessageLoop(true);
    config.setSandboxDisabled(false);
    config.setCommandLinePassthroughDisabled(false);
    // The web engine writes its cache by name: never into a folder behind a link leading out of
    // the data (it keeps its cache in memory then).
    const QString cache = chromiumCachePath();
    if (Utilities::mayWriteAt(cache) && Utilities::mayWriteAt(cache + QStringLiteral("/Storage")))
        config.setCachePath(cache);

    config.addCommandLineSwitch(QStringLiteral("allow-hidden-media-playback"));
    config.addCommandLineSwitch(QStringLiteral("disable-speech-api"));
    config.addCommandLineSwitch(QStringLiteral("enable-experimental-web-platform-features"));
    config.addCommandLineSwitchWithValue(QStringLiteral("autoplay-policy"), QStringLiteral("no-user-gesture-required"));
    config.addCommandLineSwitch(QStringLiteral("enable-media-stream"));
    config.addCommandLineSwitch(QStringLiteral("enable-usermedia-screen-capturing"));
    config.addCommandLineSwitch(QStringLiteral("enable-audio"));
    config.addCommandLineSwitchWithValue(QStringLiteral("screen-capture-audio-default-unchecked"),
                                         QStringLiteral("false"));
    config.addCommandLineSwitch(QStringLiteral("use-webgl2"));
    config.addCommandLineSwitch(QStringLiteral("enable-gpu"));
    config.addCommandLineSwitch(QStringLiteral("ignore-gpu-blocklist"));
    config.addCommandLineSwitch(QStringLiteral("enable-gpu-compositing"));
    config.addCommandLineSwitch(QStringLiteral("enable-gpu-rasterization"));
    config.addCommandLineSwitch(QStringLiteral("enable-zero-copy"));
    config.addCommandLineSwitch(QStringLiteral("disable-software-rasterizer"));
}

QStringList withheldChromiumSwitches()
{
    return {
        QStringLiteral("auto-accept-camera-and-microphone-capture"),
        QStringLiteral("auto-grant-captured-surface-control-prompt"),
        QStringLiteral("allow-file-access-from-files"),
        QStringLiteral("allow-http-screen-capture"),
        QStringLiteral("allow-insecure-localhost"),
        QStringLiteral("allow-outdated-plugins"),
        QStringLiteral("allow-running-insecure-content"),
        QStringLiteral("use-mock-keychain"),
        QStringLiteral("auto-select-desktop-capture-source"),
        QStringLiteral("use-angle"),
    };
}

QString splashProgramPath()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/SplashScreen"));
}

QStringList splashArguments(const QString &editionId, const QString &image, bool drawText, const QString &productName,
                            const QString &version, const QString &centreText)
{
    const bool withoutName = editionId.startsWith(QLatin1String("Krezi"), Qt::CaseSensitive);
    return {
        image,
        drawText ? QStringLiteral("1") : QStringLiteral("0"),
        withoutName ? QString() : productName,
        withoutName ? QString() : QStringLiteral("Version: ") + version,
        centreText,
        QString(),
    };
}

QStringList splashArguments()
{
    return splashArguments(KXCoreConfiguration::getSoftwareUUID(), splashImagePath(),
                           KXCoreConfiguration::getSplashDrawTextEnableFlags(), KXCoreConfiguration::getSoftwareName(),
                           Utilities::getSoftwareVersion(), KXCoreConfiguration::getSplashCentreText());
}

QString splashImagePath()
{
    const QString configured = KXCoreConfiguration::getSplashImage_Mac();
    if (configured.isEmpty())
        return configured;
    const QDir applicationDir(QCoreApplication::applicationDirPath());
    if (QFileInfo::exists(applicationDir.filePath(configured)))
        return configured;

    // The image travels inside the program; the splash program, being another process, gets a
    // file copy of it.
    const QString name = QFileInfo(configured).fileName();
    const QString editionConfiguration = KXEdition::configurationPathFor(KXEdition::editionKey());
    QStringList candidates;
    if (!editionConfiguration.isEmpty())
        candidates.append(QFileInfo(editionConfiguration).path() + QLatin1Char('/') + name);
    candidates.append(QStringLiteral(":/CoreConfiguration/") + name);
    for (const QString &resource : std::as_const(candidates)) {
        QFile source(resource);
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QDir().mkpath(folder);
        const QString target = QDir(folder).filePath(name);
        QFile copy(target);
        if (copy.size() != source.size() && copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
            copy.write(source.readAll());
        return QDir::toNativeSeparators(target);
    }
    return configured;
}

void startSplash(const QStringList &arguments)
{
    if (hasRunInBackground(arguments) || !splashScreenProcess)
        return;
    splashScreenProcess->setWorkingDirectory(QCoreApplication::applicationDirPath());
    // The splash ends with this process; it can tell only if it knows which process that is.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KEXORA_SPLASH_PARENT"), QString::number(QCoreApplication::applicationPid()));
    splashScreenProcess->setProcessEnvironment(environment);
    splashScreenProcess->start(splashProgramPath(), splashArguments(), QIODevice::ReadWrite);
    // The outcome does not matter: the start goes on without a splash.
    if (splashScreenProcess->waitForStarted(3000))
        QBreakpadHandler::instance()->setProcessToEndOnCrash(splashScreenProcess->processId());
}

void endSplash()
{
    if (!splashScreenProcess)
        return;
    QBreakpadHandler::instance()->setProcessToEndOnCrash(0);
    QProcess *process = splashScreenProcess.data();
    splashScreenProcess = nullptr;
    process->close();
    process->deleteLater();
}

int editionPauseMs(const QString &editionKey)
{
    if (editionKey == QLatin1String("Kvetrot_Fovker"))
        return 8000;
    if (editionKey == QLatin1String("Bopuv401_Play_Deck"))
        return 4000;
    return 0;
}

QStringList interfaceFontFamilies(const QString &language, const QString &cjkFamily)
{
    static const QStringList cjkLanguages{QStringLiteral("zh"), QStringLiteral("ja"), QStringLiteral("ko")};
    const QString script = language.section(QLatin1Char('_'), 0, 0);
    if (!cjkLanguages.contains(script)) {
        for (const QString &latin : {QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")}) {
            if (latin != cjkFamily && QFontDatabase::hasFamily(latin))
                return {latin, cjkFamily};
        }
    }
    return {cjkFamily};
}

static void drawCffFontsUndarkened()
{
#ifdef KX_HAVE_FREETYPE
    // Qt turns FreeType's stem darkening on for fonts with CFF outlines. The Chinese, Japanese
    // and Korean faces have them and the Latin ones do not, so those words came out a weight
    // heavier than the rest of the interface. Set before anything is drawn, on the interface's
    // thread.
    if (!qt_getFreetype)
        return;
    FT_Library library = qt_getFreetype();
    FT_Bool noDarkening = 1;
    if (library)
        FT_Property_Set(library, "cff", "no-stem-darkening", &noDarkening);
#endif
}

void initApplicationFont()
{
    drawCffFontsUndarkened();
    FontFamilySelectButton::initExternalFont();
    QFont font = QApplication::font();
    font.setFamilies(interfaceFontFamilies(LanguageUtilities::instance()->currentLanguage(),
                                           FontFamilySelectButton::getDefaultFontFamilyName()));
    font.setPixelSize(12);
    QApplication::setFont(font);
}

void applyDarkLook()
{
    // The style goes on first: setting one re-polishes every widget and takes its palette. It
    // wraps the style the program runs under (-style), so only the marks change. A style sheet
    // wraps the application's style in turn and owns it.
    QStyle *running = QApplication::style();
    QStyle *plain = running->inherits("QStyleSheetStyle")
                        ? running->findChild<QStyle *>(QString(), Qt::FindDirectChildrenOnly)
                        : running;
    if (plain && !qobject_cast<DarkLookStyle *>(plain)) {
        if (QStyle *base = QStyleFactory::create(plain->name()))
            QApplication::setStyle(new DarkLookStyle(base));
    }
    using namespace DarkLook;
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::PlaceholderText, muted);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, text);
    palette.setColor(QPalette::ToolTipBase, QColor(71, 71, 71));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Link, QColor(80, 160, 255));
    palette.setColor(QPalette::Light, QColor(90, 90, 90));
    palette.setColor(QPalette::Midlight, QColor(75, 75, 75));
    palette.setColor(QPalette::Mid, QColor(55, 55, 55));
    palette.setColor(QPalette::Dark, QColor(25, 25, 25));
    palette.setColor(QPalette::Shadow, QColor(15, 15, 15));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, muted);
    palette.setColor(QPalette::Disabled, QPalette::Button, window);
    QApplication::setPalette(palette);

    // Menus without a style of their own look like the shared menus; a menu or widget that sets
    // its own style sheet still decides for itself.
    QFile menus(QStringLiteral(":/qss/QMenu.qss"));
    QString sheet = menus.open(QIODevice::ReadOnly) ? QString::fromUtf8(menus.readAll()) : QString();
    sheet += QStringLiteral(
        "QToolTip { color: white; background-color: rgb(71, 71, 71); border: 1px solid rgb(122, 122, 122); }");
    // Set once: setting it again re-polishes every widget for nothing.
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (application && application->styleSheet() != sheet)
        application->setStyleSheet(sheet);
}

} // namespace KXStartup

QString KXStartup::urlScheme()
{
    return QStringLiteral("kexora");
}

QString KXStartup::registerUrlScheme(const QString &program)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    const QString path = folder + QStringLiteral("/kexora-handler.desktop");
    // The program's path is quoted as desktop entries want it: inside double quotes, with
    // backslash, quote, dollar and backquote escaped.
    QString quoted = program;
    for (const char *special : {"\\", "\"", "$", "`"})
        quoted.replace(QLatin1String(special), QLatin1String("\\") + QLatin1String(special));
    quoted.replace(QLatin1String("%"), QLatin1String("%%"));
    const QByteArray entry = QStringLiteral("[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Kexora\n"
                                            "Comment=Opens Kexora addresses and packages\n"
                                            "Exec=\"%1\" %u\n"
                                            "NoDisplay=true\n"
                                            "Terminal=false\n"
                                            "MimeType=x-scheme-handler/%2;\n")
                                 .arg(quoted, urlScheme())
                                 .toUtf8();
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == entry)
        return path;
    existing.close();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(entry) != entry.size() || !file.commit())
        return QString();
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!xdgMime.isEmpty())
        QProcess::startDetached(xdgMime, {QStringLiteral("default"), QStringLiteral("kexora-handler.desktop"),
                                          QStringLiteral("x-scheme-handler/") + urlScheme()});
    return path;
}
