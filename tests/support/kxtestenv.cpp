/*
 * Keeps the list of test classes, handles files for the tests and captures log messages. Static
 * initialisers made by KX_TEST call add() before main() runs, and main() then walks registry().
 * MessageLog objects form a chain through m_outer, headed by currentLog(); one mutex guards the
 * chain and the collected lines, because handle() runs on whichever thread logs.
 */
#include "kxtestenv.h"

#include "common/pendingwrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QTest>

namespace KXTest {

std::vector<Entry> &registry()
{
    // A local static is constructed at the first call, so add() works from another file's static
    // initialiser in whatever order those run.
    static std::vector<Entry> entries;
    return entries;
}

bool add(const char *file, std::function<QObject *()> create)
{
    // Only the last suffix is cut: tst_a.b.cpp is registered as a.b.
    QString name = QFileInfo(QString::fromUtf8(file)).completeBaseName();
    if (name.startsWith(QLatin1String("tst_")))
        name = name.mid(4);
    registry().push_back({name, std::move(create)});
    return true;
}

QString homeDir()
{
    return qEnvironmentVariable("HOME");
}

void resetUserData()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The slash appended to this path below keeps /tmp/h from matching a sibling such as
    // /tmp/h2/data.
    const QString home = homeDir();
    // Only ever wipe below the isolated home.
    if (!data.isEmpty() && !home.isEmpty() && data.startsWith(home + QLatin1Char('/'))) {
        QDir(data).removeRecursively();
        // What waited to be written there goes with it.
        KXPendingWrites::instance().forget(data);
    }
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config.isEmpty() && config.startsWith(home + QLatin1Char('/'))) {
        QDir(config).removeRecursively();
        QDir().mkpath(config);
    }
}

QString fixture(const QString &relative)
{
    return QStringLiteral(KX_TEST_FIXTURES) + QLatin1Char('/') + relative;
}

void writeFile(const QString &path, const QByteArray &content, bool executable)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QVERIFY2(file.write(content) == content.size(), qPrintable(path));
    file.close();
    if (executable)
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser));
}

QByteArray readFile(const QString &path, const QByteArray &ifUnreadable)
{
    // An empty but readable file gives empty bytes, not ifUnreadable.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : ifUnreadable;
}

namespace {

// Messages come from any thread; the current log and its lines are guarded together.
QMutex &logMutex()
{
    static QMutex mutex;
    return mutex;
}

MessageLog *&currentLog()
{
    static MessageLog *log = nullptr;
    return log;
}

} // namespace

MessageLog::MessageLog(const QList<QtMsgType> &kinds)
    : m_kinds(kinds)
{
    // Held until m_previous is set, so a message from another thread waits in handle() instead of
    // meeting a half-linked log.
    QMutexLocker lock(&logMutex());
    m_outer = currentLog();
    currentLog() = this;
    m_previous = qInstallMessageHandler(&MessageLog::handle);
}

MessageLog::~MessageLog()
{
    // Logs must end in the reverse order of their creation, as each puts back the handler and head
    // it found.
    QMutexLocker lock(&logMutex());
    qInstallMessageHandler(m_previous);
    currentLog() = m_outer;
}

QStringList MessageLog::lines() const
{
    QMutexLocker lock(&logMutex());
    QStringList texts;
    for (const auto &line : m_lines)
        texts << line.second;
    return texts;
}

QStringList MessageLog::lines(QtMsgType kind) const
{
    QMutexLocker lock(&logMutex());
    QStringList texts;
    for (const auto &line : m_lines) {
        if (line.first == kind)
            texts << line.second;
    }
    return texts;
}

bool MessageLog::has(QtMsgType kind, const QString &start) const
{
    // lines() locks the mutex, which is not recursive, so has() must not hold it here.
    const QStringList texts = lines(kind);
    for (const QString &text : texts) {
        if (text.startsWith(start))
            return true;
    }
    return false;
}

void MessageLog::clear()
{
    QMutexLocker lock(&logMutex());
    m_lines.clear();
}

void MessageLog::handle(QtMsgType kind, const QMessageLogContext &context, const QString &text)
{
    QtMessageHandler previous = nullptr;
    {
        QMutexLocker lock(&logMutex());
        MessageLog *log = currentLog();
        if (log && log->m_kinds.contains(kind))
            log->m_lines.append({kind, text});
        // The handler that was there before the outermost log.
        for (; log; log = log->m_outer) {
            // With log B nested in A, B's m_previous is handle() itself, which would recurse if
            // called; A's is the real handler.
            if (log->m_previous != &MessageLog::handle)
                previous = log->m_previous;
        }
    }
    if (previous)
        previous(kind, context, text);
}

} // namespace KXTest
