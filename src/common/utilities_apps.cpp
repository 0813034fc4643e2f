#include "common/utilities_apps.h"

#include "system/desktopentry.h"
#include "common/languageutilities.h"

#include <QCollator>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QtDebug>

#include <algorithm>
#include <csignal>
#include <numeric>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

QMutex &listsMutex()
{
    static QMutex mutex;
    return mutex;
}

Utilities::InstalledApplications &publishedLists()
{
    static Utilities::InstalledApplications lists;
    return lists;
}

void launch(const QString &path)
{
    if (DesktopEntry::isDesktopFile(path)) {
        const DesktopEntry entry = DesktopEntry::fromFile(path);
        const QStringList command = entry.commandLine();
        if (command.isEmpty()) {
            qWarning().noquote() << "OpenApp: no command to start in" << path;
            return;
        }
        // No shell: the arguments reach the program as the entry wrote them.
        if (!QProcess::startDetached(command.first(), command.mid(1), entry.workingDirectory()))
            qCritical().noquote() << "OpenApp: failed to start" << command;
        return;
    }
    const QFileInfo info(path);
    if (info.isFile() && info.isExecutable()) {
        if (!QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath()))
            qCritical().noquote() << "OpenApp: failed to start" << path;
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
                                     QStringLiteral("无法打开文件Url："),
                                     QStringLiteral("Could not open the file URL: "))
                                     + path;
}

QString readLink(const QString &path)
{
    char buffer[4096];
    const QByteArray link = QFile::encodeName(path);
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return QString();
    return QFile::decodeName(QByteArray(buffer, int(length)));
}

// The program a script's first line names to run it, canonical; empty for anything else. Through
// "env" it is the program env finds.
QString scriptInterpreter(const QString &script)
{
    QFile file(script);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray first = file.readLine(512);
    if (!first.startsWith("#!"))
        return QString();
    QStringList words = QString::fromLocal8Bit(first.mid(2)).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    QString interpreter = words.takeFirst();
    if (QFileInfo(interpreter).fileName() == QLatin1String("env")) {
        while (!words.isEmpty()
               && (words.first().startsWith(QLatin1Char('-')) || words.first().contains(QLatin1Char('='))))
            words.removeFirst();
        interpreter = words.isEmpty() ? QString() : QStandardPaths::findExecutable(words.first());
    }
    return interpreter.isEmpty() ? QString() : QFileInfo(interpreter).canonicalFilePath();
}

// Whether the process runs the script: its first argument after the interpreter's options is
// the script, read from the process's own folder.
bool runsScript(const QString &procEntry, const QString &script)
{
    QFile file(procEntry + QStringLiteral("/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> arguments = file.readAll().split('\0');
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).startsWith('-'))
            continue;
        const QDir folder(readLink(procEntry + QStringLiteral("/cwd")));
        return QFileInfo(folder.absoluteFilePath(QFile::decodeName(arguments.at(i)))).canonicalFilePath() == script;
    }
    return false;
}

// What a path to close stands for: the program of a desktop entry, else the file itself.
QString programOf(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    return DesktopEntry::isDesktopFile(path) ? DesktopEntry::fromFile(path).executablePath() : info.canonicalFilePath();
}

void splitVersion(const QString &text, int parts[3], qint64 *build)
{
    const QStringList pieces = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int value = pieces.value(i).toInt(&ok, 10);
        parts[i] = ok ? value : 0;
    }
    bool ok = false;
    const qint64 value = pieces.value(3).toLongLong(&ok, 10);
    *build = ok ? value : 0;
}

} // namespace

namespace Utilities {

QStringList nameList()
{
    QMutexLocker lock(&listsMutex());
    return publishedLists().names;
}

QStringList pathList()
{
    QMutexLocker lock(&listsMutex());
    return publishedLists().paths;
}

QList<QImage> imageList()
{
    QMutexLocker lock(&listsMutex());
    return publishedLists().images;
}

InstalledApplications installedApplications()
{
    QMutexLocker lock(&listsMutex());
    return publishedLists();
}

void clearImageList()
{
    QMutexLocker lock(&listsMutex());
    publishedLists().images.clear();
}

void getApps()
{
    // Built without the lock (the icons take a while), published in one step.
    const QList<DesktopEntry> entries = DesktopEntry::shownApplications();
    QStringList names;
    QStringList paths;
    QList<QImage> images;
    QStringList themeIcons;
    for (const DesktopEntry &entry : entries) {
        names.append(entry.name());
        paths.append(entry.path());
        const QImage image = entry.iconImage(256);
        images.append(image);
        themeIcons.append(image.isNull() ? entry.themeIconName() : QString());
    }

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<int> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return collator.compare(names.at(a), names.at(b)) < 0; });

    InstalledApplications sorted;
    for (int index : order) {
        sorted.names.append(names.at(index));
        sorted.paths.append(paths.at(index));
        sorted.images.append(images.at(index));
        sorted.themeIcons.append(themeIcons.at(index));
    }

    QMutexLocker lock(&listsMutex());
    publishedLists() = std::move(sorted);
}

QImage themeIconImage(const QString &name)
{
    return DesktopEntry::themeIconImage(name, 256);
}

QStringList getMacExecutablefiles()
{
    QStringList paths;
    const QList<DesktopEntry> entries = DesktopEntry::shownApplications();
    for (const DesktopEntry &entry : entries)
        paths.append(entry.path());
    return paths;
}

QStringList maclistApplications(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return QStringList();
    QStringList paths;
    const QList<DesktopEntry> entries = DesktopEntry::shownApplications({folder});
    for (const DesktopEntry &entry : entries)
        paths.append(entry.path());
    return paths;
}

QImage getAppsImage(QString path)
{
    if (DesktopEntry::isDesktopFile(path))
        return DesktopEntry::fromFile(path).iconImage(256);
    return DesktopEntry::fileIconImage(path, 256);
}

void OpenApp(QString path)
{
    QThread *worker = QThread::create([path] { launch(path.trimmed()); });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start(QThread::InheritPriority);
}

QList<qint64> runningCopies(const QString &path)
{
    const QString target = programOf(path);
    if (target.isEmpty())
        return {};
    const QString interpreter = scriptInterpreter(target);

    // Only processes running exactly this program, owned by us, and never ourselves: a process
    // that merely mentions the path (an editor, a shell) is left alone.
    QList<qint64> copies;
    const uid_t ownUser = ::geteuid();
    const pid_t ownPid = ::getpid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : entries) {
        bool ok = false;
        const int pid = name.toInt(&ok, 10);
        if (!ok || pid <= 0 || pid == ownPid)
            continue;
        const QString procEntry = QStringLiteral("/proc/") + name;
        struct stat status
        {};
        if (::stat(QFile::encodeName(procEntry).constData(), &status) != 0 || status.st_uid != ownUser)
            continue;
        const QString exe = readLink(procEntry + QStringLiteral("/exe"));
        if (exe == target || (!interpreter.isEmpty() && exe == interpreter && runsScript(procEntry, target)))
            copies.append(pid);
    }
    return copies;
}

void closeApplication(QString path, bool force)
{
    for (const qint64 pid : runningCopies(path))
        ::kill(pid_t(pid), force ? SIGKILL : SIGTERM);
}

QString getMatchingFileName(QString path)
{
    if (path == QLatin1String("/"))
        return path;
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    const QString base = info.completeBaseName();
    const QString gif = base + QStringLiteral(".gif");
    const QString mbg = base + QStringLiteral(".mbg");
    // Compared by hand rather than with name filters: a base name may hold wildcard characters.
    const QStringList files = folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        if (file.compare(gif, Qt::CaseInsensitive) == 0 || file.compare(mbg, Qt::CaseInsensitive) == 0)
            return QDir::toNativeSeparators(folder.absolutePath() + QLatin1Char('/') + file);
    }
    return path;
}

bool haveNewVersion(QString current, QString candidate)
{
    if (current.isEmpty() || candidate.isEmpty())
        return false;
    int currentParts[3];
    int candidateParts[3];
    qint64 currentBuild = 0;
    qint64 candidateBuild = 0;
    splitVersion(current, currentParts, &currentBuild);
    splitVersion(candidate, candidateParts, &candidateBuild);
    for (int i = 0; i < 3; ++i) {
        if (candidateParts[i] != currentParts[i])
            return candidateParts[i] > currentParts[i];
    }
    return candidateBuild > currentBuild;
}

QPixmap resizeAndCenterPixmap(const QPixmap &pixmap, const QSize &size)
{
    QPixmap canvas(size);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap((size.width() - pixmap.width()) / 2, (size.height() - pixmap.height()) / 2, pixmap);
    painter.end();
    return canvas;
}

} // namespace Utilities
