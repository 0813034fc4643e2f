#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs the small system programs the desktop controls go through (pactl, playerctl, ...) and
// waits for them a bounded time: a program that hangs is killed, so no caller ever hangs with it.
// Programs run directly, never through a shell, in the C locale so their output can be read.
namespace KXSystemCommand {

struct Result
{
    bool finished = false; // started and ended by itself within the time
    int exitCode = -1;
    QByteArray output; // standard output
    bool succeeded() const { return finished && exitCode == 0; }
};

// The program's path in PATH; empty when it is not installed.
QString find(const QString &program);

// Runs the program with the arguments and waits at most timeoutMs for it to end.
Result run(const QString &program, const QStringList &arguments, int timeoutMs);

} // namespace KXSystemCommand
