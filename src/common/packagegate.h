#pragma once

#include "common/utilities_packagelimits.h"

#include <QJsonObject>
#include <QString>

#include <functional>

class QWidget;

// The one gate every package passes on its way in, whatever brought it: a file opened with the
// program, an address of its scheme, a drop, the Plugins tab, the store or purchased content.
// It holds the checks a package must pass before anything installed is touched (its kind's size
// limits, a damaged archive, the application version a plugin asks for), the question asked
// about whatever an address names, the one place a refusal is shown in the window, and the
// replacement of an installed folder (a running plugin stopped first, with any restart of it
// still waiting, and started again after). The roads only unpack and place; they check nothing
// of their own. GUI thread only.
namespace PackageGate {

// Why a package is not installed: in the user's language, naming the package and the reason,
// and the same in English for the log. Empty: it may pass.
struct Refusal
{
    QString said;
    QString logged;
    bool isEmpty() const { return said.isEmpty(); }
};

// Before anything is copied or unpacked: the size limits of its kind, measured from the
// archive's directory.
Refusal checkArchive(const QString &packagePath, Utilities::PackageKind kind);
// An archive that could not be unpacked (damaged, or with entries pointing outside it); `detail`
// is the unpacker's own reason, for the log.
Refusal damaged(const QString &packagePath, Utilities::PackageKind kind, const QString &detail);
// A package that is not there when its turn comes: removed since it was handed over, or a path
// that names no file.
Refusal missing(const QString &packagePath, Utilities::PackageKind kind);
// A plugin's manifest, unpacked but not yet in place: the application version it asks for
// ("Software.MinimumVersion"), by the same test the plugin list applies at load.
Refusal checkPlugin(const QJsonObject &manifest, const QString &packagePath);
// A scene package the scene store did not take: its manifest unusable, or nothing of a scene in
// it; `reason` says why, in English (it is logged as it is and quoted in the window).
Refusal sceneNotImported(const QString &packagePath, const QString &reason);
// Any other reason a road found (the package holds nothing of its kind, its manifest is
// unusable, ...), said as given.
Refusal refusal(const QString &said, const QString &logged);

// A plugin folder's name: it ends in ".kxPlugin" or ".takivPlugin".
bool isPluginFolderName(const QString &name);
// The one plugin folder among the top-level names of a package (listed in its archive or found
// once unpacked), leaving out the folder of file attributes some packers add; empty when there
// is no plugin folder or more than one thing beside it.
QString pluginFolderAmong(QStringList names);

// What a plugin package says of itself, read from its archive before anything is unpacked: its
// one plugin folder and that folder's manifest. Empty when the archive cannot be read or holds
// no single plugin folder with a readable manifest.
struct PluginFacts
{
    QString folder;
    QString name;
    QString version;
    QString minimumVersion;
    bool isEmpty() const { return folder.isEmpty(); }
    // The same plugin as `other`: its folder, name and version.
    bool sameAs(const PluginFacts &other) const;
};
PluginFacts readPlugin(const QString &packagePath);
// The same facts of an unpacked plugin folder's manifest.
PluginFacts pluginFacts(const QString &folder, const QJsonObject &manifest);

// The window refusals and questions are shown above (none: they stand alone). Provided once
// (KXServices) by the window's side.
class Window
{
public:
    virtual ~Window() = default;
    virtual QWidget *window() = 0;
};
// Logs the refusal and tells it in the window, without waiting for an answer. Every road
// shows its refusals here. Returns the box on screen (null when there was nothing to say or a
// test's responder answered it at once).
QWidget *refuse(const Refusal &refusal);
// Checks and, when refused, says so: the common form for the checks above.
bool pass(const Refusal &refusal);

// Whatever an address names is installed only once the user agreed to it in a question that
// names the package, its kind and its folder; `answered` learns the answer. For a plugin the
// question names the plugin itself (name, version and folder, read from its manifest), so
// that the installation it starts needs no second question: `answered` learns the plugin the
// user agreed to (empty for other kinds, or when the manifest could not be read). Returns the
// question on screen (null when a test's responder answered it at once).
QWidget *askAboutAddress(const QString &packagePath, Utilities::PackageKind kind,
                         std::function<void(bool install, const PluginFacts &agreed)> answered);

// Who runs plugins: stops the plugin of an installed folder, with any restart of it still
// waiting, before the folder is replaced. The road that placed the new folder announces it
// afterwards, which lists and starts the new plugin. Provided once (KXServices) by the side
// that knows the running plugin manager; without a manager it stops nothing.
class PluginHost
{
public:
    virtual ~PluginHost() = default;
    virtual void stopPlugin(const QString &folderName, const QString &parentFolder) = 0;
};

// Puts a staged folder in the place of `installed` by renames; the previous copy stays whole
// when anything fails and goes once the new one is in place. The running plugin of a plugin
// folder is stopped first. Refused (and said) when it could not be done.
bool replaceFolder(const QString &staged, const QString &installed, Utilities::PackageKind kind);

} // namespace PackageGate
