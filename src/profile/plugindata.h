#pragma once

#include "profile/actiondata.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QSize>
#include <QString>
#include <QStringList>

// A profile that a plugin brings along ("Profiles" of its manifest, a single object).
struct PluginProfileEntry
{
    QString Name;
    QString DeviceType; // the device type the profile is meant for
    bool Readonly = false;
    bool DontAutoSwitchWhenInstalled = false; // installing it must not switch the device to it
};

// One element of the manifest's "OS" list.
struct PluginOSRequirement
{
    QString Platform; // "mac", "windows", "linux"
    QString MinimumVersion;
};

// The applications whose launch and termination the plugin server reports to the plugin: the
// application identifiers listed for each platform.
struct PluginApplicationsToMonitor
{
    QStringList mac;
    QStringList windows;
};

// One plugin's manifest ("manifest.json" in a folder ending ".kxPlugin") together with where the
// plugin lives. Every member is an implicitly shared Qt value, so copies for signals and lists
// are cheap.
class PluginData
{
public:
    // Every field at its default (SDK version 2, window size 500 by 560, the rest empty).
    PluginData() = default;
    // Member-wise: the manifest fields in order, without Description and the Linux code path;
    // those and the plugin's location start empty.
    explicit PluginData(const QList<ActionData> &actions, const QString &author = QString(),
                        const QString &category = QString(), const QString &categoryIcon = QString(),
                        const QString &codePath = QString(), const QString &codePathMac = QString(),
                        const QString &codePathWin = QString(), const QString &icon = QString(),
                        const QString &name = QString(), const PluginProfileEntry &profiles = PluginProfileEntry(),
                        const QString &propertyInspectorPath = QString(),
                        const QSize &defaultWindowSize = defaultWindowSizeValue(), const QString &url = QString(),
                        const QString &version = QString(), int sdkVersion = defaultSdkVersion,
                        const QList<PluginOSRequirement> &os = QList<PluginOSRequirement>(),
                        const QString &softwareMinimumVersion = QString(),
                        const PluginApplicationsToMonitor &applicationsToMonitor = PluginApplicationsToMonitor(),
                        bool privateAPI = false);

    PluginData(const PluginData &) = default;
    PluginData(PluginData &&) noexcept = default;
    PluginData &operator=(const PluginData &) = default;
    PluginData &operator=(PluginData &&) noexcept = default;
    ~PluginData() = default;

    static constexpr int defaultSdkVersion = 2;
    static QSize defaultWindowSizeValue() { return QSize(500, 560); }

    // Reads a manifest object. Never fails: a missing member keeps its default and a member of
    // the wrong JSON type gives the empty value of its field (see the .cpp for the few
    // members that behave otherwise).
    static PluginData parsePluginManifest(const QJsonObject &manifest);

    // The JSON object of a manifest file (a leading byte-order mark is allowed). An empty object
    // when the file is missing, not a plain file, too large, not JSON or not an object; the
    // reason then goes to errorString.
    static QJsonObject readManifestObject(const QString &manifestPath, QString *errorString = nullptr);
    // Reads "manifest.json" of the plugin folder and sets PluginName and PluginDirPath from the
    // folder's path. A missing or unreadable manifest gives an empty record (isEmpty()), with the
    // reason in errorString.
    static PluginData fromPluginFolder(const QString &pluginFolderPath, QString *errorString = nullptr);

    // True when no manifest member differs from its default: the record describes no plugin.
    // The plugin's location is not looked at.
    bool isEmpty() const;

    // The program to start on this platform: "CodePathLin" when the manifest names one, else
    // "CodePath"; relative to the plugin folder.
    QString codePathForThisPlatform() const;
    // PluginDirPath, "/" and PluginName.
    QString pluginFolderPath() const;

    QList<ActionData> Actions;
    QString Author;
    QString Category; // the catalogue category the actions are listed under
    QString CategoryIcon;
    QString CodePath;    // executable, ".js"/".mjs"/".cjs" script or ".html" page
    QString CodePathMac; // kept for manifests written for other platforms
    QString CodePathWin;
    QString Description;
    QString Icon;
    QString Name;
    PluginProfileEntry Profiles;
    QString PropertyInspectorPath; // plugin-wide page for actions that name none
    QSize DefaultWindowSize = defaultWindowSizeValue();
    QString URL;
    QString Version;
    int SDKVersion = defaultSdkVersion;
    QList<PluginOSRequirement> OS;
    QString SoftwareMinimumVersion;
    PluginApplicationsToMonitor ApplicationsToMonitor;
    bool PrivateAPI = false; // one of the application's own plugins
    QString PluginName;      // the plugin folder's name, e.g. "com.example.tool.kxPlugin"
    QString PluginDirPath;   // the folder that holds the plugin folder
    QString CodePathLin;     // the program on this platform, when the manifest names one
};

Q_DECLARE_METATYPE(PluginData)
