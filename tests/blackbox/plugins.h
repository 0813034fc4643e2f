#pragma once

#include "blackbox.h"

#include <QJsonObject>

namespace BlackBox {

// Installs the tests' Node plugin into the home with a behaviour of its own (see
// tests/plugins/support/fixtureplugin.cjs) and points the run at its shared code.
inline void installFixturePlugin(const Home &home, Run &run, const QJsonObject &behaviour)
{
    const QString folder = QStringLiteral("plugins/com.example.launchnode.kxPlugin/");
    const QString source = sourcePath(QStringLiteral("tests/plugins/installed/com.example.launchnode.kxPlugin/"));
    for (const QString &name : {QStringLiteral("manifest.json"), QStringLiteral("plugin.js")})
        home.write(folder + name, KXTest::readFile(source + name));
    home.write(folder + QStringLiteral("behaviour.json"), QJsonDocument(behaviour).toJson());
    run.environment().insert(QStringLiteral("KX_FIXTURE_PLUGIN"),
                             sourcePath(QStringLiteral("tests/plugins/support/fixtureplugin.cjs")));
}

// The id a plugin printed ("plugin <pid>", "child <pid>") into the program's log; 0 while none.
inline qint64 printedPid(const Run &run, const QString &what)
{
    const QRegularExpression line(QStringLiteral("\\[STDOUT\\]: %1 (\\d+)").arg(what));
    const QRegularExpressionMatch match = line.match(run.log());
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

inline qint64 waitForPrintedPid(const Run &run, const QString &what, int timeoutMs = 30000)
{
    qint64 pid = 0;
    (void)KXTest::waitFor([&] { return (pid = printedPid(run, what)) != 0; }, timeoutMs);
    return pid;
}

} // namespace BlackBox
