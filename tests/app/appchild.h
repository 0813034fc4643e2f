#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Child processes of the application tests. The test executable started again with
// KX_APP_CHILD set does not run tests: before main it becomes a small program of its own.
//   guard  - builds the application object and claims the instance name; prints "result <n>",
//            and while it serves, "connection" for each connection taken and "received <hex of
//            the bytes>" per message; ends when its standard input closes.
//   crash  - installs the crash handler on KX_CHILD_DUMPS (run description KX_CHILD_RUN) and
//            crashes the way KX_CHILD_CRASH says (segv, abort, fpe).
//   start  - needs the whole program, so it runs as the test "support_child" (startChild adds
//            the arguments): builds the main window in the data folders of the parent and dies
//            where KX_CHILD_DIE_AT says ("1" to "4": on entering that stage; "profile:<id>":
//            while that profile loads), the way KX_CHILD_DEATH says ("kill": SIGKILL, as kill -9,
//            a power loss or the out-of-memory killer leave it; "segv": a crash, reported by our
//            crash handler in the data folder's "dumps").
namespace KXAppChild {

QProcessEnvironment environment(const QString &mode);
// Starts the test executable as a child of the given mode.
void start(QProcess &process, const QString &mode, const QStringList &arguments = {},
           const QProcessEnvironment &environment = QProcessEnvironment());
// Waits until the child printed a line starting with the prefix; the rest of that line goes to
// `rest`. False when no such line came in time.
bool waitForLine(QProcess &process, const QString &prefix, int timeoutMs, QString *rest = nullptr);
// Starts a "start" child sharing this process's user folders.
void startChild(QProcess &process, const QString &dieAt, const QString &death);

} // namespace KXAppChild
