#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// Opening addresses, documents and applications with the desktop's own means. Applications are
// desktop entries (".desktop" files) or executable files; nothing is ever run through a shell,
// so no argument is interpreted. Every function may be called from any thread.
namespace PlatformLauncher {

// Hands an address to the desktop's opener (xdg-open from PATH; Qt's opener when there is
// none). False when it could not be handed over.
bool openUrl(const QUrl &url);

// The keys of a desktop entry's "[Desktop Entry]" group with the string escapes (\s \n \t \r
// \\) decoded; empty when the file cannot be read or has no such group.
QMap<QString, QString> readDesktopEntry(const QString &path);

// The command line of a desktop entry's Exec key split into program and arguments by the
// entry quoting rules, with its field codes (%f %u %i ...) dropped and "%%" turned into "%".
QStringList desktopEntryCommand(const QString &path);

// A desktop entry of type Application with a command.
bool isApplicationEntry(const QString &path);
// What startApplication accepts: an application entry or an executable file.
bool isApplication(const QString &path);

// Starts an application detached with the given arguments appended: a desktop entry by its
// command (in its "Path" folder when it names one), an executable file directly. False when
// the path is no application or the program cannot be started.
bool startApplication(const QString &path, const QStringList &arguments);

// Test seam: while set, openUrl hands every address to this function instead. Not for the
// product.
void setUrlOpenerForTesting(std::function<bool(const QUrl &)> opener);

} // namespace PlatformLauncher
