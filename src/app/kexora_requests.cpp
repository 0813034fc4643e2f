#include "app/kexora.h"

#include "app/kxapplication.h"
#include "app/heldstorerequests.h"
#include "app/kxdebugger.h"
#include "app/loghandler.h"
#include "account/kxpurchasedcontent.h"
#include "account/kxuser.h"
#include "app/startquestions.h"
#include "system/kxapplicationvisibility.h"
#include "catalogue/kxactiontreewidget.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_account.h"
#include "common/utilities_files.h"
#include "common/packagegate.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "canvas/kxactioncanvaswidget.h"
#include "device/keycappack.h"
#include "images/iconpackinstaller.h"
#include "images/kxiconlibrary.h"
#include "kxlibrary/zipmanager.h"
#include "profile/actiondata.h"
#include "profile/kxprofilemanager.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <memory>
#include <utility>

// Requests that reach the running instance from outside: a second start's arguments, a file
// the desktop opens with the program, a bundle the account downloaded, or an address of the
// program's own scheme. Packages are installed by their suffix; the store and sign-in events of
// an address's query go to the account; the window then comes to the front. A store address
// that asks for a product is also kept beside the data until the service answered it
// (HeldStoreRequests), so that the next start opens it when this run ends first.

namespace {

// Where the 7-Zip library of the device library would lie; ours needs none but keeps the name.
QString archiveLibraryPath()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/../Frameworks/7z.so"));
}

ZipManager *newUnpacker()
{
    auto *zip = new ZipManager(ZipManager::UnPackLibrary);
    zip->set7zipLibraryFilePath(archiveLibraryPath());
    return zip;
}

// The file endings the program opens and the kind of package each names, tested in this order
// on the argument in any case: the first that fits wins.
const struct
{
    const char *ending;
    Kexora::PackageKind kind;
} packageEndingTable[] = {
    {".kexoraprofile", Kexora::PackageKind::Profile},    {".kxprofile", Kexora::PackageKind::Profile},
    {".takivprofile", Kexora::PackageKind::Profile},     {".kxplugin", Kexora::PackageKind::Plugin},
    {".takivplugin", Kexora::PackageKind::Plugin},       {".kxicon", Kexora::PackageKind::IconPack},
    {".takivicon", Kexora::PackageKind::SisterIconPack}, {".kxaction", Kexora::PackageKind::ActionPackage},
    {".kxbundle", Kexora::PackageKind::Bundle},          {".kxcap", Kexora::PackageKind::KeycapPack},
};

// An argument that names a file: no switch, no address.
bool namesFile(const QString &given)
{
    return !given.isEmpty() && !given.startsWith(QLatin1Char('-')) && !given.contains(QLatin1String("://"));
}

// A request as it came, in the debug window and the log: without the value of a sign-in token,
// and a long one only in part, so that no sender can fill the log.
void logRequest(KXDebugger *debugger, const QString &request)
{
    constexpr qsizetype loggedCharacters = 512;
    const QString logged = KXLog::redactSecrets(request);
    if (debugger)
        debugger->onPrintLog(QStringLiteral("--------- requestType  ") + logged.left(loggedCharacters));
    if (logged.size() <= loggedCharacters)
        qInfo() << "Request of another instance:" << logged;
    else
        qInfo() << "Request of another instance:" << logged.left(loggedCharacters) << "... (" << logged.size()
                << "characters)";
}

// A file of an ending the program does not open, told with the endings it does open.
PackageGate::Refusal notOpened(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const QStringList endings = Kexora::packageEndings();
    LanguageUtilities *language = LanguageUtilities::instance();
    return PackageGate::refusal(language
                                    ->getTranslation(QStringLiteral("FileNotOpened"),
                                                     QStringLiteral("未打开“%1”：本程序只打开以 %2 结尾的文件。"))
                                    .arg(name, endings.join(language->getTranslation(QStringLiteral("ListSeparator"),
                                                                                     QStringLiteral("、")))),
                                QStringLiteral("the file \"%1\" is of no kind the application opens (it opens %2): %3")
                                    .arg(name, endings.join(QStringLiteral(", ")), path));
}

// The nested request of a bundle member; a JSON array, so the member's path stays whole.
QString memberRequest(const QString &path)
{
    return QString::fromUtf8(KXApplication::encodeRequest({QStringLiteral("exe"), path}));
}

} // namespace

QTemporaryDir &Kexora::workFolder()
{
    if (!m_temporaryDir || !m_temporaryDir->isValid()) {
        const QString appData = Utilities::getAppDataLocation();
        QDir().mkpath(appData);
        m_temporaryDir = std::make_unique<QTemporaryDir>(appData + QStringLiteral("/.kxwork-XXXXXX"));
    }
    return *m_temporaryDir;
}

Utilities::PackageKind Kexora::gateKind(PackageKind kind)
{
    switch (kind) {
    case PackageKind::Profile: return Utilities::PackageKind::Profile;
    case PackageKind::Plugin: return Utilities::PackageKind::Plugin;
    case PackageKind::IconPack:
    case PackageKind::SisterIconPack: return Utilities::PackageKind::IconPack;
    case PackageKind::ActionPackage: return Utilities::PackageKind::Action;
    case PackageKind::KeycapPack: return Utilities::PackageKind::KeycapPack;
    case PackageKind::Bundle:
    case PackageKind::None: break;
    }
    return Utilities::PackageKind::Bundle;
}

Kexora::PackageKind Kexora::packageKind(const QString &argument)
{
    for (const auto &row : packageEndingTable) {
        if (argument.endsWith(QLatin1String(row.ending), Qt::CaseInsensitive))
            return row.kind;
    }
    return PackageKind::None;
}

QStringList Kexora::packageEndings()
{
    QStringList endings;
    for (const auto &row : packageEndingTable)
        endings << QLatin1String(row.ending);
    return endings;
}

bool Kexora::carriesRequest(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return false;
    // A file of any ending is opened or told; an address is opened.
    const QString given = arguments.at(1);
    return given.contains(QLatin1String("://")) || namesFile(given);
}

QStringList Kexora::withoutRequest(const QStringList &arguments)
{
    QStringList rest = arguments;
    if (carriesRequest(rest))
        rest.removeAt(1);
    return rest;
}

void Kexora::restoreWindow(QString arguments)
{
    logRequest(kxDebugger, arguments);
    takeRequest({KXApplication::decodeRequest(arguments)});
}

void Kexora::installBoughtBundle(const QString &path)
{
    const QStringList elements{QStringLiteral("exe"), path};
    logRequest(kxDebugger, QString::fromUtf8(KXApplication::encodeRequest(elements)));
    takeRequest({elements, false, path});
}

void Kexora::takeRequest(const StartSettling::Held &held)
{
    // Only what a request carries waits. One that carries nothing only shows the window, at
    // once: a question that waits for its answer, hidden with the window, comes back with it.
    if (!carriesRequest(held.elements)) {
        showKexora();
        return;
    }
    // Met by a start still settling, it waits as the start's own request does: it would open
    // beside the start's work and under its questions.
    if (m_firstShowDone && !m_startSettling.settled) {
        qInfo() << "The request of another start waits until this start has settled";
        m_startSettling.requests.append(held);
        return;
    }
    openInLine(held);
}

void Kexora::openInLine(const StartSettling::Held &held)
{
    // Another start that hands over a file or an address while the window is closed to the tray
    // with a question waiting there is met by that question, not by nothing: the window comes
    // back with it, and what the request carries opens once it is answered.
    if (!held.own && held.ownedFile.isEmpty() && startQuestions()->holds()
        && (isHidden() || KXApplicationVisibility::isHidden()))
        showKexora();
    // Like every question of the start, only when nothing is being asked: after the ones in
    // line before it, and an address asks before it installs.
    startQuestions()->ask([this, held]() -> QWidget * {
        if (held.own)
            qInfo().noquote() << "Request of this start:" << KXLog::redactSecrets(held.elements.value(1));
        QWidget *shown = openRequest(held.elements);
        // Opened: a bundle lies copied in its staging folder by now.
        if (!held.ownedFile.isEmpty() && QFileInfo::exists(held.ownedFile) && !QFile::remove(held.ownedFile))
            qWarning().noquote() << "Could not remove the opened file" << held.ownedFile;
        return shown;
    });
}

void Kexora::holdBundlesLeftByTheLastRun()
{
    // The account's download is named so only once it is whole.
    QDir folder(KXPurchasedContent::bundlesFolder());
    const QFileInfoList left = folder.entryInfoList({QStringLiteral("*.kxbundle")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : left) {
        qInfo().noquote() << "A bundle the last run downloaded but did not open waits until this start has settled:"
                          << file.filePath();
        m_startSettling.requests.append({{QStringLiteral("exe"), file.filePath()}, false, file.filePath()});
    }
}

void Kexora::openStartRequest(const QStringList &arguments)
{
    holdBundlesLeftByTheLastRun();
    // Store requests the last run took but never saw answered: opened as a second start's are.
    for (const QString &address : HeldStoreRequests::leftByTheLastRun())
        m_startSettling.requests.append({{QStringLiteral("exe"), address}});
    if (carriesRequest(arguments)) {
        // A store address of this start outlives it as one handed over does (taken after the
        // last run's, so it is not among them).
        HeldStoreRequests::hold(arguments);
        // The start's arguments were logged as they came (runInBackground). Opened at once, the
        // request would meet a first start half done: a scene imported beside default scenes
        // still being made, before the keypad in front is known, and its questions under the
        // start's own.
        m_startSettling.requests.prepend({arguments, true});
        if (!m_startSettling.settled)
            qInfo() << "The request of this start waits until the start has settled";
    }
    if (!m_startSettling.requests.isEmpty())
        startMaySettle();
}

void Kexora::startMaySettle()
{
    // Looked at once the step that may have settled the start is over.
    if (!m_startSettling.settled || !m_startSettling.requests.isEmpty())
        QTimer::singleShot(0, this, &Kexora::openStartRequestOnceSettled);
}

void Kexora::startKeypadOpened(const QPointer<KXDevice> &device)
{
    StartSettling &start = m_startSettling;
    if (!start.settled && start.enumerating > 0 && device && device->isHidDeviceOpen()
        && !start.opened.contains(device))
        start.opened.append(device);
}

void Kexora::startKeypadReported(KXDevice *device)
{
    StartSettling &start = m_startSettling;
    if (start.settled)
        return;
    start.reported.append(QPointer<KXDevice>(device));
    startMaySettle();
}

void Kexora::openStartRequestOnceSettled()
{
    StartSettling &start = m_startSettling;
    if (!start.settled) {
        if (!start.usageQuestionQueued || !start.enumerated || start.enumerating > 0 || start.settingUp > 0)
            return;
        // A keypad that closed or went meanwhile is not waited for.
        for (const QPointer<KXDevice> &device : std::as_const(start.opened)) {
            if (device && device->isHidDeviceOpen() && !start.reported.contains(device))
                return;
        }
        start.settled = true;
        start.opened.clear();
        start.reported.clear();
        qInfo() << "The start has settled: requests open from now on, after its questions";
    }
    // In the order they came, after the questions the start put in line.
    const QList<StartSettling::Held> held = std::exchange(start.requests, {});
    for (const StartSettling::Held &request : held)
        openInLine(request);
}

QWidget *Kexora::openRequest(const QStringList &elements)
{
    if (!carriesRequest(elements)) {
        showKexora();
        return nullptr;
    }
    const QString given = elements.at(1);
    // An address loses its scheme; only what follows "://" names a package.
    const bool isAddress = given.contains(QLatin1String("://"));
    const QString argument = isAddress ? given.section(QStringLiteral("://"), 1, 1) : given;

    // Any web page can hand over an address: whatever package one names is installed only once
    // the user agreed to it by its name and folder. A file the user opens is installed as it is.
    const PackageKind kind = packageKind(argument);
    // A file the program does not open is told, not passed over in silence.
    if (kind == PackageKind::None && !isAddress && namesFile(argument)) {
        showKexora();
        return PackageGate::refuse(notOpened(argument));
    }
    // A package that is gone (removed since, or a wrong path) is told as one that cannot be
    // read is; a bundle that is not there leaves the window as it was.
    if (kind != PackageKind::None && !QFileInfo(argument).isFile()) {
        if (kind != PackageKind::Bundle)
            showKexora();
        return PackageGate::refuse(PackageGate::missing(argument, gateKind(kind)));
    }
    if (isAddress && kind != PackageKind::None) {
        if (handleAccountRequest(given) && kxDebugger)
            kxDebugger->onPrintLog(QStringLiteral("---------55555555555555"));
        // The window first, then the question above it.
        showKexora();
        const QPointer<Kexora> self(this);
        return PackageGate::askAboutAddress(argument, gateKind(kind),
                                            [self, kind, argument](bool install,
                                                                   const PackageGate::PluginFacts &agreed) {
                                                if (self && install)
                                                    self->installPackage(kind, argument, false, QString(), agreed);
                                            });
    }
    installPackage(kind, argument, isAddress, given);
    return nullptr;
}

void Kexora::installPackage(PackageKind kind, const QString &argument, bool isAddress, const QString &given,
                            const PackageGate::PluginFacts &agreed)
{
    switch (kind) {
    case PackageKind::Profile: KXProfileManager::instance()->importProfile(argument); break;
    case PackageKind::Plugin:
        // The path is taken as it is: file names are case-sensitive here.
        if (kxDebugger)
            kxDebugger->onPrintLog(argument);
        if (kxActionTreeWidget)
            kxActionTreeWidget->importThirdPartyPlugins(argument, agreed);
        break;
    case PackageKind::IconPack: installIconPackage(argument, QStringLiteral(".kxIconPack.zip")); break;
    case PackageKind::SisterIconPack: installIconPackage(argument, QStringLiteral(".takivICON.zip")); break;
    case PackageKind::ActionPackage: installActionPackage(argument); break;
    case PackageKind::KeycapPack: installKeycapPack(argument); break;
    case PackageKind::Bundle:
        // A bundle that is not there ends the request without showing the window.
        if (!installBundle(argument))
            return;
        break;
    case PackageKind::None: break;
    }

    // Only an address carries a query: a "?" in a file name is part of the name.
    if (isAddress && handleAccountRequest(given) && kxDebugger)
        kxDebugger->onPrintLog(QStringLiteral("---------55555555555555"));
    showKexora();
}

void Kexora::installIconPackage(const QString &path, const QString &zipSuffix)
{
    // The pack is copied first (a bundle's staging folder goes once its members are handed
    // over), then checked and installed by the icon library's installer, which refuses a broken
    // or hostile pack and leaves the installed packs as they were.
    if (!PackageGate::pass(PackageGate::checkArchive(path, Utilities::PackageKind::IconPack)))
        return;
    QTemporaryDir &work = workFolder();
    if (!work.isValid()) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("无法创建临时目录:"), QStringLiteral("Could not create a temporary folder:"))
                              << work.errorString();
        return;
    }
    auto copy = std::make_shared<QTemporaryDir>(work.path() + QStringLiteral("/pack-XXXXXX"));
    const QString zip = copy->path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() + zipSuffix;
    if (!copy->isValid() || !Utilities::copyFileToPath(path, zip, true)) {
        qWarning().noquote() << "Icon pack not copied:" << path;
        return;
    }
    auto *installer = new IconPackInstaller(this);
    connect(installer, &IconPackInstaller::installed, this, [this, installer, copy](const QString &name, bool) {
        qInfo().noquote() << "Icon pack installed:" << name;
        installer->deleteLater();
        // Listed and told as a pack from the store is: by the name the pack gives itself.
        const QString folder = KXIconLibrary::installedPacksFolder();
        loadIconPack(name, folder);
        QString shown =
            Utilities::getManifestJsonData(folder + QLatin1Char('/') + name).value(QLatin1String("Name")).toString();
        if (shown.isEmpty())
            shown = QFileInfo(name).completeBaseName();
        KXPurchasedContent::tellInstalled(m_kxUser.data(), name, shown);
    });
    connect(installer, &IconPackInstaller::refused, this,
            [installer, copy, path](const QString &, const QString &message) {
                PackageGate::refuse(PackageGate::refusal(
                    message, QStringLiteral("the icon pack \"%1\": %2").arg(QFileInfo(path).fileName(), message)));
                installer->deleteLater();
            });
    installer->install(zip, path);
}

void Kexora::installActionPackage(const QString &path)
{
    QTemporaryDir &work = workFolder();
    if (!work.isValid()) {
        // Without the window's own folder there is nowhere safe to unpack to.
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("无法创建临时目录:"), QStringLiteral("Could not create a temporary folder:"))
                              << work.errorString();
        return;
    }
    if (!PackageGate::pass(PackageGate::checkArchive(path, Utilities::PackageKind::Action)))
        return;
    // Each package unpacks into a folder of its own, so two packages never mix.
    const QString folder = work.path() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString zip = folder + QStringLiteral(".kxaction.zip");
    if (!Utilities::copyFileToPath(path, zip, true)) {
        qWarning().noquote() << "Action package not copied:" << path;
        return;
    }
    ZipManager *unpacker = newUnpacker();
    unpacker->setUnpackLimits(Utilities::packageSizeLimit(Utilities::PackageKind::Action),
                              ZipManager::DefaultMaxEntries, Utilities::packageRatioLimit());
    connect(unpacker, &ZipManager::unPackageFinish, this,
            [this, unpacker](const QString &unpacked, const QString &name) {
                if (kxDebugger)
                    kxDebugger->onPrintLog(QStringLiteral("-----++++++- ") + unpacked + QStringLiteral("8888 ") + name);
                const QJsonObject manifest = Utilities::getManifestJsonData(unpacked);
                const ActionData action = Utilities::QJsonObjectToActionData(manifest);
                qDeleteAll(m_copyRecords);
                m_copyRecords.clear();
                MultiMyCopy(&m_copyRecords, action, unpacked);
                if (!manifest.isEmpty() && !action.Name.isEmpty())
                    emit sigActionPackageCopied(action.Name, action.Controller);
                unpacker->deleteLater();
            });
    connect(unpacker, &ZipManager::unPackageError, this,
            [unpacker, path](const QString &, const QString &, const QString &message) {
                PackageGate::refuse(PackageGate::damaged(path, Utilities::PackageKind::Action, message));
                unpacker->deleteLater();
            });
    unpacker->unPackage(zip, folder, QByteArray("utf-8"), QString(), true);
}

bool Kexora::installBundle(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    if (!PackageGate::pass(PackageGate::checkArchive(path, Utilities::PackageKind::Bundle)))
        return true;
    // A staging folder per bundle: a second bundle never removes the first one's files. It
    // lies in the window's work folder, so that a run that is killed leaves nothing for good.
    auto staging = std::make_shared<QTemporaryDir>(workFolder().path() + QStringLiteral("/bundle-XXXXXX"));
    if (!staging->isValid()) {
        qWarning().noquote() << "Bundle not unpacked, no staging folder:" << staging->errorString();
        return true;
    }
    const QString copy = staging->path() + QStringLiteral("/bundle.kxbundle");
    if (!Utilities::copyFileToPath(path, copy, true)) {
        qWarning().noquote() << "Bundle not copied:" << path;
        return true;
    }
    ZipManager *unpacker = newUnpacker();
    unpacker->setUnpackLimits(Utilities::packageSizeLimit(Utilities::PackageKind::Bundle),
                              ZipManager::DefaultMaxEntries, Utilities::packageRatioLimit());
    connect(unpacker, &ZipManager::unPackageFinish, this, [this, unpacker, staging, path] {
        const QString root = staging->path();
        // Icon packs first, then profiles, then plugins: a profile may use the icons, and
        // plugins ask the user, which is best done last.
        const struct
        {
            const char *folder;
            QStringList filters;
        } members[] = {
            {"icons", {QStringLiteral("*.kxicon")}},
            {"profiles", {QStringLiteral("*.kxprofile"), QStringLiteral("*.kexoraProfile")}},
            {"plugins", {QStringLiteral("*.kxplugin")}},
        };
        int handed = 0;
        for (const auto &member : members) {
            QDir dir(root + QLatin1Char('/') + QLatin1String(member.folder));
            if (!dir.exists())
                continue;
            dir.setNameFilters(member.filters);
            dir.setFilter(QDir::Files);
            // Part of the request being opened: each member goes its road at once.
            for (const QFileInfo &file : dir.entryInfoList()) {
                ++handed;
                const QString request = memberRequest(file.absoluteFilePath());
                logRequest(kxDebugger, request);
                openRequest(KXApplication::decodeRequest(request));
            }
        }
        unpacker->deleteLater();
        // A bundle that unpacked but carries nothing in the places members are taken from is
        // refused like any other package, so the user learns why nothing came of it.
        if (handed == 0) {
            const QString name = QFileInfo(path).fileName();
            PackageGate::refuse(PackageGate::refusal(
                LanguageUtilities::instance()
                    ->getTranslation(QStringLiteral("BundleHoldsNothing"),
                                     QStringLiteral("%1“%2”中没有可安装的内容：“icons”文件夹中没有图标包（.kxicon），"
                                                    "“profiles”中没有场景包（.kxprofile、.kexoraProfile），"
                                                    "“plugins”中没有插件包（.kxplugin）。未安装任何内容。"))
                    .arg(Utilities::packageKindName(Utilities::PackageKind::Bundle), name),
                QStringLiteral("the package \"%1\" holds nothing to install: no icons/*.kxicon, "
                               "profiles/*.kxprofile, profiles/*.kexoraProfile or plugins/*.kxplugin")
                    .arg(name)));
        }
        // The staging folder goes with the last reference to it.
    });
    connect(unpacker, &ZipManager::unPackageError, this,
            [unpacker, staging, path](const QString &, const QString &, const QString &message) {
                PackageGate::refuse(PackageGate::damaged(path, Utilities::PackageKind::Bundle, message));
                unpacker->deleteLater();
            });
    unpacker->unPackage(copy, staging->path(), QByteArray("utf-8"), QString(), false);
    return true;
}

void Kexora::installKeycapPack(const QString &path)
{
    const Utilities::PackageKind kind = Utilities::PackageKind::KeycapPack;
    if (!PackageGate::pass(PackageGate::checkArchive(path, kind)))
        return;
    // Unpacked beside the installed packs, so that putting it in place is a rename; the staging
    // folder's name never looks like a pack's, and it goes with the last reference to it.
    const QString packs = KeycapPack::keycapFolder();
    // Never through a link leading out of the data.
    if (!Utilities::makeFoldersSafely(packs).ok || !Utilities::mayWriteAt(packs + QStringLiteral("/.unpack"))) {
        PackageGate::refuse(
            PackageGate::refusal(LanguageUtilities::instance()
                                     ->getTranslation(QStringLiteral("PackageNotPlaced"),
                                                      QStringLiteral("“%1”无法放到位，已保留已安装的版本。"))
                                     .arg(QFileInfo(path).fileName()),
                                 QStringLiteral("the key-cap packs folder %1 cannot be written").arg(packs)));
        return;
    }
    auto staging = std::make_shared<QTemporaryDir>(packs + QStringLiteral("/.unpack-XXXXXX"));
    const QString copy = staging->path() + QStringLiteral("/pack.zip");
    if (!staging->isValid() || !Utilities::copyFileToPath(path, copy, true)) {
        qWarning().noquote() << "Key-cap pack not copied:" << path;
        return;
    }
    ZipManager *unpacker = newUnpacker();
    unpacker->setUnpackLimits(Utilities::packageSizeLimit(kind), ZipManager::DefaultMaxEntries,
                              Utilities::packageRatioLimit());
    auto items = std::make_shared<QStringList>();
    connect(unpacker, &ZipManager::unPackageItems, this,
            [items](const QString &, const QStringList &names) { *items = names; });
    connect(unpacker, &ZipManager::unPackageFinish, this,
            [this, unpacker, staging, items, path, packs, kind](const QString &unpacked, const QString &) {
                unpacker->deleteLater();
                const QString item = items->size() == 1 ? items->first() : QString();
                const QString installed = KeycapPack::installedFolderName(item);
                const QFileInfo staged(unpacked + QLatin1Char('/') + item);
                const QString name = QFileInfo(path).fileName();
                if (installed.isEmpty() || !staged.isDir() || staged.isSymLink()) {
                    PackageGate::refuse(PackageGate::refusal(
                        LanguageUtilities::instance()
                            ->getTranslation(QStringLiteral("KeycapPackHoldsNoPack"),
                                             QStringLiteral("键帽包“%1”中没有键帽文件夹，未安装任何内容。"))
                            .arg(name),
                        QStringLiteral("the package \"%1\" holds no key-cap pack folder").arg(name)));
                    return;
                }
                if (!PackageGate::replaceFolder(staged.filePath(), packs + QLatin1Char('/') + installed, kind))
                    return;
                qInfo().noquote() << "Key-cap pack installed:" << installed;
                if (actionCanvasWidget)
                    emit actionCanvasWidget->sigAddKeyPadPack(KeycapPack::announcedName(installed),
                                                              QFileInfo(path).completeBaseName());
            });
    connect(unpacker, &ZipManager::unPackageError, this,
            [unpacker, staging, path, kind](const QString &, const QString &, const QString &message) {
                PackageGate::refuse(PackageGate::damaged(path, kind, message));
                unpacker->deleteLater();
            });
    unpacker->unPackage(copy, staging->path() + QStringLiteral("/unpacked"), QByteArray("utf-8"), QString(), true);
}
