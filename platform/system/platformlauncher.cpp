#include "system/platformlauncher.h"

#include <QDesktopServices>
#include <QFile>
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

QString decodeStringEscapes(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            out.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': out.append(QLatin1Char(' ')); break;
        case 'n': out.append(QLatin1Char('\n')); break;
        case 't': out.append(QLatin1Char('\t')); break;
        case 'r': out.append(QLatin1Char('\r')); break;
        case '\\': out.append(QLatin1Char('\\')); break;
        default:
            // Not a string escape: left for the command-line rules (\" \` \$ inside quotes).
            out.append(QLatin1Char('\\'));
            out.append(next);
        }
    }
    return out;
}

// Splits an Exec value: blanks separate arguments outside double quotes; inside them a
// backslash takes the next character literally.
QStringList splitExec(const QString &exec)
{
    QStringList args;
    QString current;
    bool inQuotes = false;
    bool hasArgument = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                current.append(exec.at(++i));
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                current.append(c);
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            inQuotes = true;
            hasArgument = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (hasArgument)
                args.append(current);
            current.clear();
            hasArgument = false;
        } else {
            current.append(c);
            hasArgument = true;
        }
    }
    if (hasArgument)
        args.append(current);
    return args;
}

// Removes field codes from one argument; an argument that was nothing but field codes goes.
bool dropFieldCodes(QString &arg)
{
    static const QString codes = QStringLiteral("fFuUickdDnNvm");
    QString out;
    bool hadCode = false;
    for (int i = 0; i < arg.size(); ++i) {
        if (arg.at(i) == QLatin1Char('%') && i + 1 < arg.size()) {
            const QChar next = arg.at(i + 1);
            if (next == QLatin1Char('%')) {
                out.append(QLatin1Char('%'));
                ++i;
                continue;
            }
            if (codes.contains(next)) {
                hadCode = true;
                ++i;
                continue;
            }
        }
        out.append(arg.at(i));
    }
    arg = out;
    return !(hadCode && out.isEmpty());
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

QMap<QString, QString> readDesktopEntry(const QString &path)
{
    QMap<QString, QString> entry;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entry;
    bool inGroup = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = (line == QLatin1String("[Desktop Entry]"));
            continue;
        }
        if (!inGroup)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // The first value of a key counts.
        if (!entry.contains(key))
            entry.insert(key, decodeStringEscapes(line.mid(eq + 1).trimmed()));
    }
    return entry;
}

QStringList desktopEntryCommand(const QString &path)
{
    QStringList command;
    const QStringList parts = splitExec(readDesktopEntry(path).value(QStringLiteral("Exec")));
    for (QString part : parts) {
        if (dropFieldCodes(part))
            command.append(part);
    }
    return command;
}

bool isApplicationEntry(const QString &path)
{
    if (!path.endsWith(QLatin1String(".desktop")) || !QFileInfo(path).isFile())
        return false;
    const QMap<QString, QString> entry = readDesktopEntry(path);
    return entry.value(QStringLiteral("Type")) == QLatin1String("Application")
        && !desktopEntryCommand(path).isEmpty();
}

bool isApplication(const QString &path)
{
    return isApplicationEntry(path) || isExecutableFile(path);
}

bool startApplication(const QString &path, const QStringList &arguments)
{
    if (isApplicationEntry(path)) {
        QStringList command = desktopEntryCommand(path);
        QString program = command.takeFirst();
        if (!program.contains(QLatin1Char('/')))
            program = QStandardPaths::findExecutable(program);
        if (program.isEmpty())
            return false;
        const QString folder = readDesktopEntry(path).value(QStringLiteral("Path"));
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
