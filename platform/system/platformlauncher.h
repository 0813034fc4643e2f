#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// Opening addresses, documents and applications with the desktop's own means. Applications are
// desktop entries (".desktop" files) or executable files; nothing is ever run through a shell,
// so no argument is interpreted. Every function may be called from any thread.
namespace PlatformLauncher {

// Hands an address to the desktop's opener (xdg-open from PATH; Qt's opener when there is
// none). False when it could not be handed over: no opener, or the opener ended with an error
// (it has no program for the address, the file is missing). An opener still busy after a few
// seconds (it waits for the program it started) counts as having handed it over. Blocks while
// it waits: call it off the interface thread.
bool openUrl(const QUrl &url);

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
