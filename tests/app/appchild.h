#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Child processes of the application tests. The test executable started again with
// KX_APP_CHILD set does not run tests: before main it becomes a small program of its own.
//   guard  - builds the application object and claims the instance name; prints "result <n>",
//            and while it serves, "received <hex of the bytes>" per message; ends when its
//            standard input closes.
//   crash  - installs the crash handler on KX_CHILD_DUMPS (run description KX_CHILD_RUN) and
//            crashes the way KX_CHILD_CRASH says (segv, abort, fpe).
namespace KXAppChild {

QProcessEnvironment environment(const QString &mode);
// Starts the test executable as a child of the given mode.
void start(QProcess &process, const QString &mode, const QStringList &arguments = {},
           const QProcessEnvironment &environment = QProcessEnvironment());
// Waits until the child printed a line starting with the prefix; the rest of that line goes to
// `rest`. False when no such line came in time.
bool waitForLine(QProcess &process, const QString &prefix, int timeoutMs, QString *rest = nullptr);

} // namespace KXAppChild
