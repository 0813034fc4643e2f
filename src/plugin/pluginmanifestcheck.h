#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// What makes a plugin manifest usable here, and which of its code files runs on this platform.
// Pure rules: no file is read, but for the look-up of a code file in its folder.
namespace PluginManifestCheck {

// A manifest member that is not as it must be. An empty field means nothing is wrong.
struct Problem
{
    QString field; // "Actions", "Actions[2].UUID", "CodePath", ...
    QString reason;
    bool isEmpty() const { return field.isEmpty(); }
};

// The members a plugin cannot do without or that have the wrong JSON type: an empty manifest,
// "Actions" that is not a list of objects each with a non-empty text "UUID", text members
// holding something else, "PrivateAPI" that is not a flag, "OS" not a list of objects,
// "Software" and "ApplicationsToMonitor" not objects, "SDKVersion" not a number.
Problem checkManifest(const QJsonObject &manifest);

enum class CodeKind { None, WebPage, Script, Program };

// The kind of a code file by its suffix: ".html"/".htm" a web page, ".js"/".mjs"/".cjs" a
// script, anything else a program.
CodeKind codeKind(const QString &codePath);

// The code this platform runs: "CodePathLin" when the manifest names one, else "CodePath".
// Web pages and scripts run anywhere; a program only when "CodePathLin" names it, so that
// macOS bundles and Windows programs are never started here. A path that is absolute or leaves
// the plugin folder ("..") is refused.
struct CodeChoice
{
    QString relativePath; // relative to the plugin folder; empty when refused
    CodeKind kind = CodeKind::None;
    Problem refusal; // why nothing runs here
};
CodeChoice chooseCode(const QJsonObject &manifest);
// The same for the plugin in a folder: when nothing exists at the named path, the same path
// with ".html", ".js", ".mjs" or ".cjs" appended is taken, the first that exists. A code file
// that, links followed, lies outside the folder is refused.
CodeChoice chooseCode(const QJsonObject &manifest, const QString &folderPath);

// The applications whose launch and end the plugin wants to hear of: "ApplicationsToMonitor"
// "linux" when the manifest names that list, else its "mac" list (identifiers other platforms
// use mean nothing here, but a plugin may name a program that exists on both). An element that
// is not text gives empty text.
QStringList applicationsToMonitor(const QJsonObject &manifest);

} // namespace PluginManifestCheck
