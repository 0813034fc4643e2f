#include "common/utilities_files.h"

#include "common/networkclient.h"
#include "common/pendingwrites.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "system/platformlauncher.h"
#include "common/languageutilities.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <memory>

#include <sys/stat.h>

namespace Utilities {

namespace {

const QDir::Filters kFullListing = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
const QDir::SortFlags kByName = QDir::Name | QDir::IgnoreCase;

// Fire-and-forget work on a thread of its own that deletes itself when done.
template <typename Task>
void runDetached(Task task)
{
    QThread *thread = QThread::create(std::move(task));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void removeTree(const QString &path)
{
    QDir dir(path);
    const QFileInfo self(path);
    // Entries of a folder are removed through the folder, so it must be writable.
    if (!self.isWritable()) {
        QFile::setPermissions(path, self.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                        | QFileDevice::ExeOwner);
    }
    const QFileInfoList entries = dir.entryInfoList(kFullListing, kByName);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink()) {
            dir.remove(entry.fileName());
        } else if (entry.isDir()) {
            removeTree(entry.absoluteFilePath());
        } else {
            if (!entry.isWritable())
                QFile::setPermissions(entry.absoluteFilePath(), QFileDevice::WriteOwner);
            dir.remove(entry.fileName());
        }
    }
    QDir().rmdir(path);
}

bool copyTree(const QString &sourceFolder, const QString &targetFolder, bool overwrite)
{
    const QDir source(sourceFolder);
    if (!source.exists())
        return false;
    QDir target(targetFolder);
    if (!makeFoldersSafely(target.absolutePath()).ok)
        return false;

    bool ok = true;
    // The plain listing: no hidden entries.
    const QFileInfoList entries = source.entryInfoList();
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        const QString to = target.filePath(name);
        if (entry.isDir()) {
            if (!copyTree(entry.filePath(), to, overwrite))
                ok = false;
            continue;
        }
        const QFileInfo existing(to);
        if (existing.exists() || existing.isSymLink()) {
            if (!overwrite)
                continue; // kept as asked
            target.remove(name);
        }
        if (!copyFileSafely(entry.filePath(), to).ok)
            ok = false;
    }
    return ok;
}

// The path with the links of its parent folders resolved and its own name kept, so a link at
// the path stays a link; empty when the parent does not exist or the name is no real entry.
// A folder's resolved path, kept while its path still names the same folder (device and inode):
// resolving asks the system once per path component, and every key picture checks its paths
// against the same few folders. A folder replaced by a link to another one is resolved again.
QString resolvedFolder(const QString &path)
{
    struct stat status
    {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return QString();
    struct Kept
    {
        dev_t device;
        ino_t inode;
        QString resolved;
    };
    static QMutex mutex;
    static QHash<QString, Kept> kept;
    {
        QMutexLocker lock(&mutex);
        const auto found = kept.constFind(path);
        if (found != kept.constEnd() && found->device == status.st_dev && found->inode == status.st_ino)
            return found->resolved;
    }
    const QString resolved = QFileInfo(path).canonicalFilePath();
    QMutexLocker lock(&mutex);
    if (kept.size() > 512)
        kept.clear();
    kept.insert(path, Kept{status.st_dev, status.st_ino, resolved});
    return resolved;
}

QString resolvedParentPath(const QString &path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return QString();
    const QFileInfo info(QDir::cleanPath(path));
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    const QString parent = resolvedFolder(info.absolutePath());
    if (parent.isEmpty())
        return QString();
    return parent == QLatin1String("/") ? parent + name : parent + QLatin1Char('/') + name;
}

bool isInside(const QString &candidate, const QString &folder)
{
    const QString root = resolvedFolder(folder);
    if (root.isEmpty() || candidate.isEmpty())
        return false;
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return candidate.startsWith(prefix) && candidate.size() > prefix.size();
}

void logOpenFailure(const QStringList &arguments)
{
    qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
        QStringLiteral("openWebUrl: 启动 open 命令失败，参数："),
        QStringLiteral("openWebUrl: the open command failed to start, arguments:"))
                          << arguments;
}

// An address as the log may show it: a query or a user part may carry a sign-in token.
QString loggedAddress(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// Opens an address given with or without a scheme; logs when the desktop refuses it.
bool openWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.scheme().isEmpty()) {
        if (PlatformLauncher::openUrl(url))
            return true;
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("无法打开带有 scheme 的 Url："), QStringLiteral("Could not open the URL with a scheme:"))
                              << loggedAddress(url);
        return false;
    }
    const QUrl secure(QStringLiteral("https://") + address, QUrl::TolerantMode);
    if (PlatformLauncher::openUrl(secure))
        return true;
    if (PlatformLauncher::openUrl(QUrl(QStringLiteral("http://") + address, QUrl::TolerantMode)))
        return true;
    qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("无法打开网页Url："),
                                                                                QStringLiteral(
                                                                                    "Could not open the web URL:"))
                          << loggedAddress(secure);
    return false;
}

// Tells the outcome on the main thread while its context lives.
void report(const QPointer<QObject> &context, bool hadContext, const OpenOutcome &outcome, bool opened)
{
    if (!outcome || !QCoreApplication::instance())
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [context, hadContext, outcome, opened] {
            if (!hadContext || context)
                outcome(opened);
        },
        Qt::QueuedConnection);
}

// An address as the user reads it when it did not open: as the log shows it.
QString shownAddress(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    if (url.scheme().isEmpty())
        return loggedAddress(QUrl(QStringLiteral("https://") + address, QUrl::TolerantMode));
    return loggedAddress(url);
}

// For the callers that do not answer for an address themselves: the user hears that it did not
// open, over the window they work in.
OpenOutcome toldWhenNotOpened(const QString &address)
{
    return [shown = shownAddress(address)](bool opened) {
        if (opened)
            return;
        LanguageUtilities *language = LanguageUtilities::instance();
        UiPrompts::Request request;
        request.kind = UiPrompts::Kind::Warning;
        request.parent = QApplication::activeWindow();
        request.title = language->getTranslation(QStringLiteral("Tips"), QStringLiteral("提示"));
        request.text = language
                           ->getTranslation(QStringLiteral("OpenAddressFailed"),
                                            QStringLiteral("系统无法打开网址：\n%1"))
                           .arg(shown);
        request.buttons = QMessageBox::Ok;
        UiPrompts::messageLater(request, {}, nullptr);
    };
}

} // namespace

bool copyFileToPath(QString source, QString target, bool overwrite)
{
    source = QDir::toNativeSeparators(source);
    target = QDir::toNativeSeparators(target);
    if (source == target)
        return true;
    const QFileInfo from(source);
    if (!from.exists())
        return false;
    const QFileInfo to(target);
    // The same file under another spelling: removing the "target" would destroy the source.
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return true;
    if (to.exists() || to.isSymLink()) {
        if (!overwrite)
            return false;
        QFile::remove(target);
    }
    return copyFileSafely(source, target).ok;
}

bool copyDirectoryFiles(const QString &sourceFolder, const QString &targetFolder, bool overwrite)
{
    const QString source = QFileInfo(sourceFolder).canonicalFilePath();
    if (source.isEmpty() || !QFileInfo(source).isDir())
        return false;
    // Where the target will be once created, links in its existing part resolved.
    QString target = QFileInfo(targetFolder).absoluteFilePath();
    QString existing = target;
    QString rest;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        rest = QLatin1Char('/') + info.fileName() + rest;
        const QString up = info.absolutePath();
        if (up == existing)
            break;
        existing = up;
    }
    target = QFileInfo(existing).canonicalFilePath() + rest;
    if (target == source)
        return true; // onto itself: nothing to do, and nothing may be removed
    // Copying into its own sub-folder would never end.
    if (isInside(target, source))
        return false;
    return copyTree(sourceFolder, targetFolder, overwrite);
}

bool judgeDir(QDir dir)
{
    const QFileInfoList entries = dir.entryInfoList(kFullListing, kByName);
    if (entries.isEmpty())
        return false;
    return entries.first().isDir() || entries.first().isFile();
}

void deleteDir(const QString &folder)
{
    if (folder.isEmpty())
        return;
    KXPendingWrites::instance().forget(folder);
    const QFileInfo info(folder);
    if (info.isSymLink()) {
        QFile::remove(folder);
        return;
    }
    if (!info.isDir())
        return;
    removeTree(info.absoluteFilePath());
}

bool deleteFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    KXPendingWrites::instance().forget(path);
    const QFileInfo info(path);
    if (info.isSymLink() ? info.isDir() : !info.isFile())
        return false;
    return QFile::remove(path);
}

bool deleteFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    KXPendingWrites::instance().forget(path);
    const QFileInfo info(path);
    if (!info.isDir())
        return false;
    if (info.isSymLink())
        return QFile::remove(path);
    return QDir(path).removeRecursively();
}

bool deleteFileOrFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    // What waited to be written there goes with it.
    KXPendingWrites::instance().forget(path);
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        return QFile::remove(path);
    if (info.isDir())
        return QDir(path).removeRecursively();
    return false;
}

bool isPathInsideFolder(const QString &path, const QString &folder)
{
    return isInside(resolvedParentPath(path), folder);
}

bool someFolderHolds(const QString &path, const QStringList &folders,
                     const std::function<bool(const QString &folder)> &accept)
{
    const QString resolved = resolvedParentPath(path);
    if (resolved.isEmpty())
        return false;
    for (const QString &folder : folders) {
        if (!folder.isEmpty() && isInside(resolved, folder) && accept(folder))
            return true;
    }
    return false;
}

bool deleteStoredPath(const QString &path, const QString &allowedFolder)
{
    const QString folder = allowedFolder.isEmpty() ? getAppDataLocation() : allowedFolder;
    const QString resolved = resolvedParentPath(path);
    if (!isInside(resolved, folder)) {
        qWarning() << "deleteStoredPath: refused a path outside" << folder << ":" << path;
        return false;
    }
    return deleteFileOrFolder(resolved);
}

void sendHttpReqult(QString &address, qint32 methodCode)
{
    address = address.trimmed();
    const QString target = address;
    runDetached([target, methodCode] {
        // A server that never answers must not keep the thread forever.
        QNetworkRequest request = KXNetworkClient::request(QUrl(target, QUrl::TolerantMode), 30000);
        request.setRawHeader("Content-Type", "charset='utf-8'");
        request.setRawHeader("Content-Type", "application/json");
        std::unique_ptr<QNetworkReply> reply;
        switch (methodCode) {
        case 1: reply.reset(KXNetworkClient::post(request, QByteArray())); break;
        case 3: reply.reset(KXNetworkClient::put(request, QByteArray())); break;
        case 4: reply.reset(KXNetworkClient::deleteResource(request)); break;
        default: reply.reset(KXNetworkClient::get(request)); break;
        }
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        if (reply->error() != QNetworkReply::NoError) {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            qCritical("request protobufHttp found error ... code: %d %d\n%s", status, int(reply->error()),
                      qPrintable(reply->errorString()));
        }
        reply->readAll();
    });
}

void openWebUrl(const QString &address)
{
    openWebUrl(address, QString(), nullptr, OpenOutcome());
}

void openWebUrl(const QString &address, const QString &browserPath)
{
    openWebUrl(address, browserPath, nullptr, OpenOutcome());
}

void openWebUrl(const QString &address, const QString &browserPath, QObject *context, OpenOutcome outcome)
{
    // An address that is none never reaches the desktop: only its caller hears of it.
    const OpenOutcome given = outcome;
    if (!outcome)
        outcome = toldWhenNotOpened(address);
    const QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    if (browserPath.isEmpty()) {
        const QString trimmed = address.trimmed();
        runDetached(
            [trimmed, guard, hadContext, outcome] { report(guard, hadContext, outcome, openWebAddress(trimmed)); });
        return;
    }
    QString text = address.trimmed();
    if (!text.startsWith(QLatin1String("http://")) && !text.startsWith(QLatin1String("https://")))
        text.prepend(QLatin1String("https://"));
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid()) {
        report(guard, hadContext, given, false);
        return;
    }
    const QString encoded = url.toString(QUrl::FullyEncoded);
    runDetached([browserPath, url, encoded, guard, hadContext, outcome] {
        if (PlatformLauncher::isApplication(browserPath)) {
            const bool started = PlatformLauncher::startApplication(browserPath, {encoded});
            if (!started)
                logOpenFailure({browserPath, loggedAddress(url)});
            report(guard, hadContext, outcome, started);
            return;
        }
        qWarning().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("openWebUrl: 浏览器路径无效或非 .app 包："),
            QStringLiteral("openWebUrl: the browser path is not valid or not an application:"))
                             << browserPath;
        const bool opened = PlatformLauncher::openUrl(url);
        if (!opened)
            logOpenFailure({loggedAddress(url)});
        report(guard, hadContext, outcome, opened);
    });
}

bool openWebUrlFromPlugin(const QString &address)
{
    const QString trimmed = address.trimmed();
    const QUrl url(trimmed, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!scheme.isEmpty()
        && ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())) {
        // Only the scheme is logged: the rest of a plugin's address may carry anything.
        qWarning() << "openWebUrl: refused a plugin address with the scheme" << scheme;
        return false;
    }
    runDetached([trimmed] { report(nullptr, false, toldWhenNotOpened(trimmed), openWebAddress(trimmed)); });
    return true;
}

void openFile(const QString &path, bool runAsCommand, const QStringList &arguments, bool showState)
{
    Q_UNUSED(runAsCommand)
    Q_UNUSED(showState)
    if (!QFileInfo::exists(path))
        return;
    if (arguments.isEmpty()) {
        openFileUrl(path);
        return;
    }
    if (!PlatformLauncher::startApplication(path, arguments))
        logOpenFailure(QStringList{path} + arguments);
}

void openFileUrl(const QString &path)
{
    openFileUrl(path, nullptr, OpenOutcome());
}

void openFileUrl(const QString &path, QObject *context, OpenOutcome outcome)
{
    const QString text = QDir::toNativeSeparators(path.trimmed());
    const QUrl url = text.startsWith(QLatin1String("file:")) ? QUrl(text, QUrl::TolerantMode)
                                                             : QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
    const QString untrimmed = path;
    const QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    runDetached([text, url, untrimmed, guard, hadContext, outcome] {
        // Desktop entries stand for applications: opening one starts it.
        if (url.isLocalFile() && PlatformLauncher::isApplicationEntry(url.toLocalFile())) {
            if (PlatformLauncher::startApplication(url.toLocalFile(), {}))
                return report(guard, hadContext, outcome, true);
        } else if (PlatformLauncher::openUrl(url)) {
            return report(guard, hadContext, outcome, true);
        }
        const QUrl second = QUrl::fromLocalFile(QFileInfo(untrimmed).absoluteFilePath());
        if (second != url && PlatformLauncher::openUrl(second))
            return report(guard, hadContext, outcome, true);
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("无法打开文件Url："),
                                                                                    QStringLiteral(
                                                                                        "Could not open the file URL:"))
                              << text;
        report(guard, hadContext, outcome, false);
    });
}

QStringList splitCommandLineArguments(const QString &commandLine)
{
    QStringList args;
    QString current;
    bool quoted = false;
    QChar quote;
    for (const QChar c : commandLine) {
        if (quoted) {
            if (c == quote)
                quoted = false;
            else
                current.append(c);
        } else if (c == QLatin1Char(' ')) {
            if (!current.isEmpty())
                args.append(current);
            current.clear();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quoted = true;
            quote = c;
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        args.append(current);
    return args;
}

bool checkApplicationLaunchState(const QString &applicationPath)
{
    Q_UNUSED(applicationPath)
    return false;
}

void openExecutableFile(const QString &programPath, const QStringList &arguments)
{
    if (programPath.isEmpty()) {
        qCritical().noquote() << "openExecutableFile"
                              << LanguageUtilities::instance()->inInterfaceLanguage(
                                     QStringLiteral("要打开的文件路径不能为空的！"),
                                     QStringLiteral("The path of the file to open must not be empty!"));
        return;
    }
    auto *process = new QProcess;
    process->setWorkingDirectory(QFileInfo(programPath).canonicalPath());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QObject::destroyed, process, [process] { delete process; });
    process->start(programPath, arguments, QIODevice::ReadWrite);
    if (!process->waitForStarted(30000))
        delete process;
}

QStringList findLnkFiles(const QString &folder)
{
    QStringList programs;
    const QDir dir(folder);
    if (!dir.exists())
        return programs;
    const QFileInfoList files = dir.entryInfoList(QDir::Files, kByName);
    for (const QFileInfo &file : files) {
        if (!file.fileName().endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
            continue;
        const QString target = file.canonicalFilePath();
        if (target.endsWith(QLatin1String(".exe")) && !target.contains(QLatin1String("C:/WINDOWS/"))
            && !target.contains(QLatin1String("C:/Windows/")))
            programs.append(target);
    }
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, kByName);
    for (const QFileInfo &sub : folders)
        programs += findLnkFiles(sub.absoluteFilePath());
    return programs;
}

} // namespace Utilities
