#include "app/loghandler.h"

#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRecursiveMutex>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

QString logFileName;
std::atomic<int> logFileIndex{1};

namespace {

QRecursiveMutex &logMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

// Name of the newest piece; empty while the run writes its first file. Guarded by logMutex().
QString currentPieceName;

// Messages of libraries that say nothing useful and would flood the log.
const char *const droppedMessages[] = {
    "libpng warning: iCCP: known incorrect sRGB profile",
    "libpng warning: profile matches sRGB but writing iCCP instead",
    "libpng warning: known incorrect sRGB profile",
    "Critical: WebSocket is already in CLOSING or CLOSED state.",
};

const char *levelWord(QtMsgType type)
{
    switch (type) {
    case QtInfoMsg: return "Info:";
    case QtWarningMsg: return "Warning:";
    case QtCriticalMsg: return "Critical:";
    case QtFatalMsg: return "Fatal:";
    case QtDebugMsg: break;
    }
    return nullptr;
}

const QRegularExpression &runFilePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^log-(\\d{4}-\\d{2}-\\d{2}-\\d{2}-\\d{2}-\\d{2})(-\\d+)?\\.txt$"));
    return pattern;
}

} // namespace

void outputMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    Q_UNUSED(context)
    QMutexLocker locker(&logMutex());
    // A message raised while a line is written (a warning of the file access itself) is
    // written too, but one raised while writing that one is not, so it cannot loop.
    static thread_local int depth = 0;
    if (depth > 1)
        return;
    ++depth;

    const QString line = KXLog::formatLine(type, message, QDateTime::currentDateTime());
    if (!line.isEmpty()) {
        // The log's own failures are not logged again through itself.
        const Utilities::QuietWrites quiet;
        const QString folder = KXLog::logFolder();
        QDir dir(folder);
        if (!QFileInfo(folder).exists()) {
            QDir().mkpath(QFileInfo(QDir::cleanPath(folder)).absolutePath());
            Utilities::makeFolderSafely(QDir::cleanPath(folder));
        }
        QString path = dir.filePath(currentPieceName.isEmpty() ? KXLog::firstFileName(logFileName) : currentPieceName);
        if (QFileInfo(path).size() >= KXLog::pieceSize) {
            const int index = logFileIndex.fetch_add(1);
            currentPieceName = KXLog::pieceFileName(logFileName, index);
            path = dir.filePath(currentPieceName);
            // The run keeps its first file and the newest pieces only.
            const int oldest = index - (KXLog::maxRunFiles - 1);
            if (oldest >= 1 && Utilities::mayWriteAt(path))
                QFile::remove(dir.filePath(KXLog::pieceFileName(logFileName, oldest)));
        }
        // Through the checked road like every writer into the data: a logs folder that is a link
        // leading out of it gets nothing. A file that cannot be opened loses this line; the next
        // message tries again.
        Utilities::WriteOutcome outcome;
        const int fd = Utilities::openFileSafely(path, O_WRONLY | O_APPEND | O_CREAT,
                                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner, &outcome);
        if (fd >= 0) {
            const QByteArray bytes = line.toUtf8();
            qsizetype done = 0;
            while (done < bytes.size()) {
                const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                done += n;
            }
            ::close(fd);
        } else if (outcome.refusedLink) {
            static bool said = false;
            if (!said)
                std::fprintf(stderr, "The log folder %s leads out of the application data: nothing is logged there\n",
                             qPrintable(folder));
            said = true;
        }
    }
    --depth;
}

namespace KXLog {

QString logFolder()
{
    return QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/logs/"));
}

QString firstFileName(const QString &run)
{
    return QStringLiteral("log-%1.txt").arg(run);
}

QString pieceFileName(const QString &run, int index)
{
    return QStringLiteral("log-%1-%2.txt").arg(run).arg(index);
}

void beginRun(const QString &run)
{
    QMutexLocker locker(&logMutex());
    logFileName = run;
    logFileIndex = 1;
    currentPieceName.clear();
}

QString formatLine(QtMsgType type, const QString &message, const QDateTime &time)
{
    const char *level = levelWord(type);
    if (!level)
        return QString();
    for (const char *dropped : droppedMessages) {
        if (message == QLatin1String(dropped))
            return QString();
    }
    // The text goes in last and whole, so placeholders such as %1 in it stay as they are.
    return QLatin1Char('[') + time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + QStringLiteral("] ")
           + QLatin1String(level) + QLatin1Char(' ') + redactSecrets(message) + QStringLiteral("\r\n");
}

QString redactSecrets(const QString &text)
{
    // A value is what touches "=" ("token=abc"), or quoted text after it; after ":" it may follow
    // spaces, as in a header or JSON (quotes may come escaped, as in quoted text). Nothing is
    // taken from beyond an empty value or the line.
    static const QRegularExpression named(QStringLiteral(
                                              "\\b(\\w*(?:token|password|passwd|pwd|secret))\\b"
                                              "((?:\\\\?\")?[ \\t]*(?:=(?:[ \\t]*\\\\?\")?|:[ \\t]*(?:\\\\?\")?))"
                                              "([^\\s&;\"',}\\\\]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression authorization(
        QStringLiteral("\\b(authorization\"?[ \\t]*[=:][ \\t]*\"?)(?:(bearer|basic)[ \\t]+)?([^\\s\"',}]+)"),
        QRegularExpression::CaseInsensitiveOption);
    if (!text.contains(QLatin1String("oken"), Qt::CaseInsensitive)
        && !text.contains(QLatin1String("pass"), Qt::CaseInsensitive)
        && !text.contains(QLatin1String("pwd"), Qt::CaseInsensitive)
        && !text.contains(QLatin1String("secret"), Qt::CaseInsensitive)
        && !text.contains(QLatin1String("authorization"), Qt::CaseInsensitive))
        return text;
    QString result;
    qsizetype from = 0;
    QRegularExpressionMatchIterator matches = authorization.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // A scheme without credentials has nothing to mask.
        if (match.captured(2).isEmpty()
            && (match.captured(3).compare(QLatin1String("bearer"), Qt::CaseInsensitive) == 0
                || match.captured(3).compare(QLatin1String("basic"), Qt::CaseInsensitive) == 0))
            continue;
        result += text.mid(from, match.capturedStart() - from) + match.captured(1);
        if (!match.captured(2).isEmpty())
            result += match.captured(2) + QLatin1Char(' ');
        result += QLatin1String("***");
        from = match.capturedEnd();
    }
    result += text.mid(from);
    result.replace(named, QStringLiteral("\\1\\2***"));
    return result;
}

QStringList runFiles(const QString &folder, const QString &run)
{
    QStringList files;
    const QDir dir(folder);
    const QString first = dir.filePath(firstFileName(run));
    if (!QFile::exists(first))
        return files;
    files.append(first);
    QMap<int, QString> pieces;
    const QString prefix = QStringLiteral("log-%1-").arg(run);
    const QStringList names = dir.entryList({prefix + QStringLiteral("*.txt")}, QDir::Files);
    for (const QString &name : names) {
        bool ok = false;
        const int index = name.mid(prefix.size(), name.size() - prefix.size() - 4).toInt(&ok);
        if (ok && index >= 1 && name == pieceFileName(run, index))
            pieces.insert(index, dir.filePath(name));
    }
    files.append(pieces.values());
    return files;
}

int pruneOldRuns(const QString &folder, int keepRuns)
{
    const QDir dir(folder);
    // A logs folder that leads out of the data holds someone else's files.
    if (!Utilities::mayWriteAt(dir.filePath(QStringLiteral("log.txt"))))
        return 0;
    QMap<QString, QStringList> runs; // sorted by start time, oldest first
    const QStringList names = dir.entryList(QDir::Files);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = runFilePattern().match(name);
        if (match.hasMatch())
            runs[match.captured(1)].append(name);
    }
    int removed = 0;
    qsizetype toDrop = runs.size() - qMax(0, keepRuns);
    for (auto it = runs.cbegin(); it != runs.cend() && toDrop > 0; ++it, --toDrop) {
        if (it.key() == logFileName)
            continue;
        for (const QString &name : it.value()) {
            if (QFile::remove(dir.filePath(name)))
                ++removed;
        }
    }
    return removed;
}

} // namespace KXLog
