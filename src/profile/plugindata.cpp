/*
 * Turns a plugin's manifest.json into a PluginData record. fromPluginFolder reads the file through
 * readManifestFile, which refuses missing, oversized or malformed files with a reason, hands the
 * object to parsePluginManifest, and then adds the folder's name and parent path. Parsing does not
 * fail: an absent key keeps the field's default, and a value of the wrong type becomes an empty or
 * zero value. The remaining methods answer questions about a filled record.
 */
#include "profile/plugindata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace {

// Signals carry the record by value, also across threads.
[[maybe_unused]] const int pluginDataMetaTypeId = qRegisterMetaType<PluginData>("PluginData");

// Far above any real manifest; guards against reading a huge file by mistake.
constexpr qint64 maximumManifestBytes = 16 * 1024 * 1024;

// Absent and wrong are told apart: without the key the field keeps its default, but a value that
// is not a text, such as 5 or null, overwrites it with an empty text.
void readText(const QJsonObject &object, const char *key, QString &field)
{
    const auto it = object.constFind(QLatin1String(key));
    if (it != object.constEnd())
        field = it->toString();
}

// As with texts, a missing key keeps the default. A value that is not a boolean gives false, so
// the text "true" does not switch a flag on.
void readFlag(const QJsonObject &object, const char *key, bool &field)
{
    const auto it = object.constFind(QLatin1String(key));
    if (it != object.constEnd())
        field = it->toBool();
}

// Callers may pass a null pointer when they do not want the reason.
void setError(QString *errorString, const QString &text)
{
    if (errorString)
        *errorString = text;
}

} // namespace

// CodePathLin, Description, PluginName and PluginDirPath have no parameter and keep their
// defaults. Many neighbouring parameters are plain texts, so swapped arguments still compile; note
// that the Mac path comes before the Windows one.
PluginData::PluginData(const QList<ActionData> &actions, const QString &author, const QString &category,
                       const QString &categoryIcon, const QString &codePath, const QString &codePathMac,
                       const QString &codePathWin, const QString &icon, const QString &name,
                       const PluginProfileEntry &profiles, const QString &propertyInspectorPath,
                       const QSize &defaultWindowSize, const QString &url, const QString &version, int sdkVersion,
                       const QList<PluginOSRequirement> &os, const QString &softwareMinimumVersion,
                       const PluginApplicationsToMonitor &applicationsToMonitor, bool privateAPI)
    : Actions(actions)
    , Author(author)
    , Category(category)
    , CategoryIcon(categoryIcon)
    , CodePath(codePath)
    , CodePathMac(codePathMac)
    , CodePathWin(codePathWin)
    , Icon(icon)
    , Name(name)
    , Profiles(profiles)
    , PropertyInspectorPath(propertyInspectorPath)
    , DefaultWindowSize(defaultWindowSize)
    , URL(url)
    , Version(version)
    , SDKVersion(sdkVersion)
    , OS(os)
    , SoftwareMinimumVersion(softwareMinimumVersion)
    , ApplicationsToMonitor(applicationsToMonitor)
    , PrivateAPI(privateAPI)
{
}

// Works on the object alone and touches no files, so PluginName and PluginDirPath stay unset here;
// fromPluginFolder fills them.
PluginData PluginData::parsePluginManifest(const QJsonObject &manifest)
{
    const QJsonObject &m = manifest;
    PluginData data;

    // Every element becomes an action; one that is not an object gives an all-default action.
    if (m.contains(QLatin1String("Actions"))) {
        const QJsonArray actions = m.value(QLatin1String("Actions")).toArray();
        data.Actions.reserve(actions.size());
        for (const QJsonValue &action : actions)
            data.Actions.append(ActionData(action.toObject()));
    }

    readText(m, "Author", data.Author);
    readText(m, "Category", data.Category);
    readText(m, "CategoryIcon", data.CategoryIcon);
    readText(m, "CodePath", data.CodePath);
    readText(m, "CodePathMac", data.CodePathMac);
    readText(m, "CodePathWin", data.CodePathWin);
    readText(m, "CodePathLin", data.CodePathLin);
    readText(m, "Description", data.Description);
    readText(m, "Icon", data.Icon);
    readText(m, "Name", data.Name);

    // A single object; an array or any other value gives an empty entry.
    if (m.contains(QLatin1String("Profiles"))) {
        const QJsonObject profiles = m.value(QLatin1String("Profiles")).toObject();
        readText(profiles, "Name", data.Profiles.Name);
        readText(profiles, "DeviceType", data.Profiles.DeviceType);
        readFlag(profiles, "Readonly", data.Profiles.Readonly);
        readFlag(profiles, "DontAutoSwitchWhenInstalled", data.Profiles.DontAutoSwitchWhenInstalled);
    }

    readText(m, "PropertyInspectorPath", data.PropertyInspectorPath);

    // Only a pair is a size; anything else keeps the default. An element that is not a whole
    // number counts as 0.
    if (m.contains(QLatin1String("DefaultWindowSize"))) {
        // For example, [640, 480] gives 640 by 480, [640, "480"] gives 640 by 0, and [640] keeps
        // the default.
        const QJsonArray size = m.value(QLatin1String("DefaultWindowSize")).toArray();
        if (size.size() == 2)
            data.DefaultWindowSize = QSize(size.at(0).toInt(0), size.at(1).toInt(0));
    }

    readText(m, "URL", data.URL);
    readText(m, "Version", data.Version);

    // Anything but a whole number, a numeric text included, gives 0.
    if (m.contains(QLatin1String("SDKVersion")))
        data.SDKVersion = m.value(QLatin1String("SDKVersion")).toInt(0);

    if (m.contains(QLatin1String("OS"))) {
        const QJsonArray os = m.value(QLatin1String("OS")).toArray();
        // An element that is not an object still adds a requirement, with both texts at their
        // defaults.
        for (const QJsonValue &entry : os) {
            const QJsonObject requirement = entry.toObject();
            PluginOSRequirement item;
            readText(requirement, "Platform", item.Platform);
            readText(requirement, "MinimumVersion", item.MinimumVersion);
            data.OS.append(item);
        }
    }

    if (m.contains(QLatin1String("Software"))) {
        // The nested object is flattened: only its MinimumVersion is kept, as
        // SoftwareMinimumVersion.
        const QJsonObject software = m.value(QLatin1String("Software")).toObject();
        readText(software, "MinimumVersion", data.SoftwareMinimumVersion);
    }

    // Every element is kept, so positions match the manifest; a non-text one is an empty text.
    if (m.contains(QLatin1String("ApplicationsToMonitor"))) {
        const QJsonObject apps = m.value(QLatin1String("ApplicationsToMonitor")).toObject();
        // Appends to the list it is given; a missing key leaves that list as it was, and a value
        // that is not an array adds nothing.
        auto readList = [&apps](const char *key, QStringList &list) {
            const auto it = apps.constFind(QLatin1String(key));
            if (it == apps.constEnd())
                return;
            const QJsonArray values = it->toArray();
            for (const QJsonValue &value : values)
                list.append(value.toString());
        };
        readList("mac", data.ApplicationsToMonitor.mac);
        readList("windows", data.ApplicationsToMonitor.windows);
    }

    readFlag(m, "PrivateAPI", data.PrivateAPI);
    return data;
}

namespace {

// The object of a manifest file, or false with the reason.
bool readManifestFile(const QString &manifestPath, QJsonObject &object, QString &error)
{
    // The checks go from cheap to costly, and each failure sets its own reason. The object is
    // assigned only after the last check, so on failure the caller's object is unchanged.
    const QFileInfo info(manifestPath);
    if (!info.exists()) {
        error = QStringLiteral("No manifest at %1").arg(manifestPath);
        return false;
    }
    // Not a plain file (a folder, a device, a pipe) or far too large: never read it.
    if (!info.isFile() || info.size() > maximumManifestBytes) {
        error = QStringLiteral("Not a manifest file: %1").arg(manifestPath);
        return false;
    }
    QFile file(manifestPath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read %1: %2").arg(manifestPath, file.errorString());
        return false;
    }
    // Asks for one byte more than allowed: a file that grew after the size check, or reports a
    // smaller size than it delivers, yields 16777217 bytes and is refused instead of being cut off
    // and parsed.
    QByteArray bytes = file.read(maximumManifestBytes + 1);
    if (bytes.size() > maximumManifestBytes) {
        error = QStringLiteral("Not a manifest file: %1").arg(manifestPath);
        return false;
    }
    // Editors on some systems start UTF-8 files with a byte-order mark.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // The offset counts from after a removed byte-order mark, so with a mark offset 10 is byte
        // 13 of the file.
        error = QStringLiteral("Invalid manifest %1 at offset %2: %3")
                    .arg(manifestPath)
                    .arg(parseError.offset)
                    .arg(parseError.errorString());
        return false;
    }
    if (!document.isObject()) {
        error = QStringLiteral("Manifest %1 is not a JSON object").arg(manifestPath);
        return false;
    }
    object = document.object();
    return true;
}

} // namespace

// An empty object can mean a failure or a manifest that is just {}; only the error text tells them
// apart.
QJsonObject PluginData::readManifestObject(const QString &manifestPath, QString *errorString)
{
    QJsonObject object;
    QString error;
    readManifestFile(manifestPath, object, error);
    // Also set on success, to an empty text, so a message left from an earlier call does not
    // survive.
    setError(errorString, error);
    return object;
}

// On failure the record is a default one and the reason is in errorString.
PluginData PluginData::fromPluginFolder(const QString &pluginFolderPath, QString *errorString)
{
    QJsonObject manifest;
    QString error;
    const bool read = readManifestFile(QDir(pluginFolderPath).filePath(QStringLiteral("manifest.json")), manifest,
                                       error);
    setError(errorString, error);
    if (!read)
        return PluginData();

    PluginData data = parsePluginManifest(manifest);
    // Cleaning drops a trailing slash, without which the name would come out empty:
    // "/plugins/clock/" gives the name "clock" and the parent "/plugins".
    const QFileInfo folder(QDir::cleanPath(pluginFolderPath));
    data.PluginName = folder.fileName();
    data.PluginDirPath = folder.path();
    return data;
}

// True when the fields read from the manifest all have their default values. PluginName and
// PluginDirPath are not looked at, so a folder whose manifest is {} counts as empty too. A field
// added to the parser needs its comparison here, or a record holding only that field would pass as
// empty.
bool PluginData::isEmpty() const
{
    return Actions.isEmpty() && Author.isEmpty() && Category.isEmpty() && CategoryIcon.isEmpty() && CodePath.isEmpty()
           && CodePathMac.isEmpty() && CodePathWin.isEmpty() && CodePathLin.isEmpty() && Description.isEmpty()
           && Icon.isEmpty() && Name.isEmpty() && Profiles.Name.isEmpty() && Profiles.DeviceType.isEmpty()
           && !Profiles.Readonly && !Profiles.DontAutoSwitchWhenInstalled && PropertyInspectorPath.isEmpty()
           && DefaultWindowSize == defaultWindowSizeValue() && URL.isEmpty() && Version.isEmpty()
           && SDKVersion == defaultSdkVersion && OS.isEmpty() && SoftwareMinimumVersion.isEmpty()
           && ApplicationsToMonitor.mac.isEmpty() && ApplicationsToMonitor.windows.isEmpty() && !PrivateAPI;
}

// The Linux path comes first and the general CodePath is the fallback; the Mac and Windows paths
// are not consulted. The result is empty when both are.
QString PluginData::codePathForThisPlatform() const
{
    return CodePathLin.isEmpty() ? CodePath : CodePathLin;
}

// Joins again what fromPluginFolder split. A record made by parsePluginManifest alone has neither
// part set, so it gives no usable folder.
QString PluginData::pluginFolderPath() const
{
    return PluginDirPath + QLatin1Char('/') + PluginName;
}
