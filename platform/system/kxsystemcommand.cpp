#include "system/kxsystemcommand.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace KXSystemCommand {

QString find(const QString &program)
{
    return QStandardPaths::findExecutable(program);
}

Result run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    Result result;
    const QString path = find(program);
    if (path.isEmpty())
        return result;

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(path, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    return result;
}

} // namespace KXSystemCommand
