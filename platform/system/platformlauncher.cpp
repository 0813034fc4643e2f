#include "system/platformlauncher.h"

#include "system/desktopentry.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>

namespace PlatformLauncher {

namespace {

QMutex &openerMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<bool(const QUrl &)> &testOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

bool openUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    std::function<bool(const QUrl &)> replacement;
    {
        QMutexLocker lock(&openerMutex());
        replacement = testOpener();
    }
    if (replacement)
        return replacement(url);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        return QProcess::startDetached(opener, {url.toString(QUrl::FullyEncoded)});
    // Qt's own opener keeps state of its own: one caller at a time.
    QMutexLocker lock(&openerMutex());
    return QDesktopServices::openUrl(url);
}

bool isApplicationEntry(const QString &path)
{
    if (!DesktopEntry::isDesktopFile(path))
        return false;
    const DesktopEntry entry = DesktopEntry::fromFile(path);
    return entry.type() == QLatin1String("Application") && !entry.commandLineWithoutFieldCodes().isEmpty();
}

bool isApplication(const QString &path)
{
    return isApplicationEntry(path) || isExecutableFile(path);
}

bool startApplication(const QString &path, const QStringList &arguments)
{
    if (isApplicationEntry(path)) {
        const DesktopEntry entry = DesktopEntry::fromFile(path);
        QStringList command = entry.commandLineWithoutFieldCodes();
        QString program = command.takeFirst();
        if (!program.contains(QLatin1Char('/')))
            program = QStandardPaths::findExecutable(program);
        if (program.isEmpty())
            return false;
        const QString folder = entry.workingDirectory();
        return QProcess::startDetached(program, command + arguments,
                                       QFileInfo(folder).isDir() ? folder : QString());
    }
    if (isExecutableFile(path))
        return QProcess::startDetached(QFileInfo(path).absoluteFilePath(), arguments);
    return false;
}

void setUrlOpenerForTesting(std::function<bool(const QUrl &)> opener)
{
    QMutexLocker lock(&openerMutex());
    testOpener() = std::move(opener);
}

} // namespace PlatformLauncher
