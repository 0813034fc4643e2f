#include "profile/kxprofilemanager.h"

#include "common/actionkindnames.h"
#include "common/pendingwrites.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "profile/utilities_profilelist.h"
#include "edition/kxcoreconfiguration.h"
#include "common/languageutilities.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonParseError>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString aSuffix = QStringLiteral(".A.bak");
const QString bSuffix = QStringLiteral(".B.bak");

// The file's bytes; false, with the store's log line, when it cannot be opened.
bool readBytes(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("无法打开文件："),
                                                                                    QStringLiteral(
                                                                                        "Could not open the file: "))
                                     + path;
        return false;
    }
    *bytes = file.readAll();
    return true;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    return KXProfileManager::writeFileAtomically(path, bytes);
}

// Empty files and empty JSON ("{}", "[]") hold nothing worth keeping.
bool holdsSomething(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    return error.error != QJsonParseError::NoError
           || !((document.isObject() && document.object().isEmpty())
                || (document.isArray() && document.array().isEmpty()));
}

// A manifest that is about to be replaced although it still holds something (a cut file, a
// hand edit with a typo) may be the user's only copy of recent work: it is set aside first.
void keepDamagedManifest(const QString &path, const QByteArray &bytes)
{
    if (!holdsSomething(bytes))
        return;
    const QString copy = Utilities::damagedCopyName(path);
    if (writeBytes(copy, bytes))
        qWarning().noquote() << QStringLiteral("Damaged manifest kept as") << copy;
}

// The legacy state keys of older versions, converted in place; true when one was found.
bool convertLegacyState(QJsonObject &state)
{
    bool converted = false;
    if (state.contains(QLatin1String("TitleShow"))) {
        // Older files hold a boolean or its text; either way the result is a boolean.
        const QJsonValue value = state.value(QLatin1String("TitleShow"));
        bool show = false;
        if (value.isBool()) {
            show = value.toBool();
        } else if (value.isString()) {
            const QString text = value.toString().trimmed();
            show = text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
        } else if (value.isDouble()) {
            show = value.toDouble() != 0;
        }
        state.insert(QLatin1String("ShowTitle"), show);
        state.remove(QLatin1String("TitleShow"));
        converted = true;
    }
    if (state.contains(QLatin1String("FFamily"))) {
        state.insert(QLatin1String("FontFamily"), state.value(QLatin1String("FFamily")).toString());
        state.remove(QLatin1String("FFamily"));
        converted = true;
    }
    if (state.contains(QLatin1String("FStyle"))) {
        state.insert(QLatin1String("FontStyle"), state.value(QLatin1String("FStyle")).toString());
        state.remove(QLatin1String("FStyle"));
        converted = true;
    }
    if (state.contains(QLatin1String("FSize"))) {
        const QJsonValue value = state.value(QLatin1String("FSize"));
        int size = 0;
        if (value.isString() && !value.toString().isEmpty()) {
            bool ok = false;
            size = value.toString().toInt(&ok, 10);
            if (!ok)
                size = 0;
        } else if (value.isDouble()) {
            size = int(value.toDouble());
        }
        state.insert(QLatin1String("FontSize"), size);
        state.remove(QLatin1String("FSize"));
        converted = true;
    }
    if (state.contains(QLatin1String("FUnderline"))) {
        const QJsonValue value = state.value(QLatin1String("FUnderline"));
        state.insert(QLatin1String("FontUnderline"), value.isBool() && value.toBool());
        state.remove(QLatin1String("FUnderline"));
        converted = true;
    }
    return converted;
}

// A text member of the manifest's top level that the damaged bytes still hold whole. Manifests
// are written indented by four blanks per level, so a top-level member is a line of its own with
// exactly four blanks before it; members of actions lie deeper.
QString salvagedMember(const QByteArray &damaged, const QString &key)
{
    const QRegularExpression line(
        QStringLiteral("^    \"%1\": (\"(?:[^\"\\\\]|\\\\.)*\"),?\\r?$").arg(QRegularExpression::escape(key)),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(damaged));
    if (!match.hasMatch())
        return QString();
    // The quoted text is read as JSON, escapes and all.
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + match.captured(1).toUtf8() + "]");
    return wrapped.isArray() ? wrapped.array().at(0).toString() : QString();
}

// The key entries of "Actions" that the damaged bytes still hold whole. Each entry of the
// indented form starts on a line of its own eight blanks deep and ends with a closing brace at the
// same depth; an entry cut short before its end is left out. *all tells whether the bytes held
// every entry: "Actions" was read to its closing brace and each entry in it read.
QJsonObject salvagedActions(const QByteArray &damaged, bool *all)
{
    *all = false;
    QJsonObject actions;
    const QStringList lines = QString::fromUtf8(damaged).split(QLatin1Char('\n'));
    const QRegularExpression start(QStringLiteral("^        (\"(?:[^\"\\\\]|\\\\.)*\"): \\{(\\},?)?\\r?$"));
    const QRegularExpression end(QStringLiteral("^        \\},?\\r?$"));
    const QRegularExpression none(QStringLiteral("^    \"Actions\": \\{\\},?\\r?$"));
    bool inActions = false;
    bool lost = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (!inActions) {
            if (none.match(line).hasMatch()) {
                *all = true;
                break;
            }
            inActions = line.startsWith(QLatin1String("    \"Actions\": {"));
            continue;
        }
        if (line.startsWith(QLatin1String("    }"))) {
            *all = !lost;
            break;
        }
        const QRegularExpressionMatch match = start.match(line);
        if (!match.hasMatch()) {
            lost = true;
            continue;
        }
        QString text = QStringLiteral("{") + match.captured(1) + QStringLiteral(": {");
        qsizetype j = i + 1;
        bool whole = !match.captured(2).isEmpty();
        if (whole) {
            text += QLatin1Char('}');
        } else {
            for (; j < lines.size(); ++j) {
                if (end.match(lines.at(j)).hasMatch()) {
                    whole = true;
                    text += QLatin1Char('}');
                    break;
                }
                text += lines.at(j) + QLatin1Char('\n');
            }
        }
        if (!whole)
            break;
        const QJsonDocument entry = QJsonDocument::fromJson((text + QLatin1Char('}')).toUtf8());
        lost = lost || !entry.isObject();
        if (entry.isObject()) {
            const QJsonObject object = entry.object();
            for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
                if (it->isObject())
                    actions.insert(it.key(), it.value());
            }
        }
        i = j;
    }
    return actions;
}

// The keypad model written in the manifests below a profile folder (pages and key folders).
QString modelBelow(const QString &profileFolder)
{
    QDirIterator it(QDir(profileFolder).filePath(QStringLiteral("profiles")), {QStringLiteral("manifest.json")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString model =
            QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("DeviceUUID")).toString();
        if (!model.isEmpty())
            return model;
    }
    return QString();
}

// The rebuilt scenes waiting to be told: the window tells them once it shows, or as they come.
// A repair that could be written is not rebuilt again; one that could not leaves the damage for
// the next start, which tells it again.
struct RebuiltScenes
{
    QMutex lock;
    QList<KXProfileManager::RebuiltScene> waiting;
};

RebuiltScenes &rebuiltScenes()
{
    static RebuiltScenes scenes;
    return scenes;
}

} // namespace

QList<KXProfileManager::RebuiltScene> KXProfileManager::rebuiltScenesToTell()
{
    RebuiltScenes &scenes = rebuiltScenes();
    QMutexLocker locker(&scenes.lock);
    return scenes.waiting;
}

void KXProfileManager::rebuiltSceneTold(const QString &manifestPath)
{
    RebuiltScenes &scenes = rebuiltScenes();
    QMutexLocker locker(&scenes.lock);
    scenes.waiting.removeIf([&](const RebuiltScene &scene) { return scene.manifestPath == manifestPath; });
}

QStringList KXProfileManager::intactPageFolders(const QString &profileFolder)
{
    const QDir profiles(QDir(profileFolder).filePath(QStringLiteral("profiles")));
    QList<std::pair<qint64, QString>> pages;
    for (const QFileInfo &entry : profiles.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!entry.fileName().endsWith(QLatin1String(".kxProfile")) || !isValidProfileId(entry.fileName()))
            continue;
        QByteArray bytes;
        QFile file(QDir(entry.absoluteFilePath()).filePath(QStringLiteral("manifest.json")));
        if (!file.open(QIODevice::ReadOnly) || !isUsableManifest(bytes = file.readAll()))
            continue;
        // A key's folder carries the key that leads back to its parent; a page does not.
        bool folder = false;
        const QJsonObject actions = QJsonDocument::fromJson(bytes).object().value(QLatin1String("Actions")).toObject();
        for (auto it = actions.constBegin(); it != actions.constEnd() && !folder; ++it)
            folder = it->toObject().value(QLatin1String("UUID")).toString() == ActionKinds::kProfileBackToParent;
        if (folder)
            continue;
        const QDateTime born = entry.birthTime().isValid() ? entry.birthTime() : entry.lastModified();
        pages.append({born.toMSecsSinceEpoch(), entry.fileName()});
    }
    std::stable_sort(pages.begin(), pages.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList names;
    for (const auto &page : std::as_const(pages))
        names << page.second;
    return names;
}

bool KXProfileManager::isLostProfile(const QString &profileFolder)
{
    const QString manifest = QDir(profileFolder).filePath(QStringLiteral("manifest.json"));
    if (QFileInfo::exists(manifest + aSuffix) || QFileInfo::exists(manifest + bSuffix))
        return true;
    if (!intactPageFolders(profileFolder).isEmpty())
        return true;
    return !Utilities::findDisplayProfileModel(KXCoreConfiguration::getSoftwareUUID(),
                                               QFileInfo(profileFolder).fileName())
                .isEmpty();
}

bool KXProfileManager::findListedProfile(const QString &kxProfileName, ProfileInformation *found)
{
    QMutexLocker locker(&profileListMutex);
    for (const QList<ProfileInformation> &list : std::as_const(deviceUUIDManifestProfileNameList)) {
        for (const ProfileInformation &entry : list) {
            if (entry.kxProfileName == kxProfileName) {
                *found = entry;
                return true;
            }
        }
    }
    return false;
}

QJsonObject KXProfileManager::rebuildManifest(const QString &manifestPath, const QByteArray &damaged)
{
    const QFileInfo folder(QFileInfo(manifestPath).absolutePath());
    if (!isInsideProfileRoot(folder.absoluteFilePath()))
        return QJsonObject();
    const QString id = folder.fileName();
    const bool mainProfile = QDir(folder.absolutePath()) == QDir(Utilities::getKexoraProfilePath());

    QString name = salvagedMember(damaged, QStringLiteral("Name"));
    QString device = salvagedMember(damaged, QStringLiteral("DeviceUUID"));
    QString serial = salvagedMember(damaged, QStringLiteral("DeviceSerialNumber"));
    QString model = salvagedMember(damaged, QStringLiteral("DeviceModel"));
    QString version = salvagedMember(damaged, QStringLiteral("Version"));

    // The lists of this run know the profile best; the record beside the profiles knows what
    // the last runs listed.
    ProfileInformation listed;
    if (mainProfile && (findListedProfile(id, &listed) || recordedProfile(id, &listed))) {
        if (!listed.name.isEmpty())
            name = listed.name;
        if (!listed.deviceUUID.isEmpty())
            device = listed.deviceUUID;
        if (!listed.deviceSerialNumber.isEmpty())
            serial = listed.deviceSerialNumber;
    }
    if (device.isEmpty() && mainProfile)
        device = Utilities::findDisplayProfileModel(KXCoreConfiguration::getSoftwareUUID(), id);
    // The pages that are still whole belong to the same keypad and are linked again.
    const QStringList pages = mainProfile ? intactPageFolders(folder.absoluteFilePath()) : QStringList();
    for (const QString &page : pages) {
        if (!device.isEmpty())
            break;
        QFile file(folder.absoluteFilePath() + QStringLiteral("/profiles/") + page + QStringLiteral("/manifest.json"));
        if (file.open(QIODevice::ReadOnly))
            device = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("DeviceUUID")).toString();
    }
    if (device.isEmpty() && mainProfile)
        device = modelBelow(folder.absoluteFilePath());
    // A page, or a key's folder, belongs to the scene of its main profile and to its device.
    QJsonObject main;
    if (!mainProfile) {
        QFile file(QFileInfo(folder.absolutePath()).absolutePath() + QStringLiteral("/manifest.json"));
        if (file.open(QIODevice::ReadOnly))
            main = QJsonDocument::fromJson(file.readAll()).object();
    }
    if (device.isEmpty() && !mainProfile)
        device = main.value(QLatin1String("DeviceUUID")).toString();
    if (serial.isEmpty() && mainProfile && !device.isEmpty()) {
        // The one displayed keypad of that model; with several, the first of them to connect
        // claims the profile.
        QStringList serials;
        for (const auto &pair : KXCoreConfiguration::getDeviceUUIDandSerialNumber()) {
            if (pair.first == device && !pair.second.isEmpty())
                serials.append(pair.second);
        }
        if (serials.size() == 1)
            serial = serials.first();
    }
    if (name.isEmpty() && mainProfile)
        name = getNewManifestProfileName(device);

    // The model written with the profile names its keypad once it is known again.
    if (model.isEmpty())
        model = device.isEmpty() ? QStringLiteral("Quagir16") : device;
    bool allKeys = false;
    const QJsonObject actions = salvagedActions(damaged, &allKeys);
    QJsonObject rebuilt{
        {QStringLiteral("Actions"), actions},
        {QStringLiteral("DeviceModel"), model},
        {QStringLiteral("DeviceUUID"), device},
        {QStringLiteral("Name"), name},
        {QStringLiteral("Version"), version.isEmpty() ? QStringLiteral("1.0") : version},
    };
    if (mainProfile)
        rebuilt.insert(QStringLiteral("DeviceSerialNumber"), serial);
    if (!pages.isEmpty()) {
        QJsonArray list{id};
        for (const QString &page : pages)
            list.append(page);
        rebuilt.insert(QStringLiteral("Pages"),
                       QJsonObject{{QStringLiteral("Current"), id}, {QStringLiteral("Pages"), list}});
    }
    qWarning().noquote() << QStringLiteral("Manifest rebuilt after it was lost:") << manifestPath
                         << QStringLiteral("name") << name << QStringLiteral("device") << device
                         << QStringLiteral("pages") << pages.size() + 1 << QStringLiteral("keys") << actions.size();
    if (!allKeys) {
        RebuiltScene scene{manifestPath, name, device, serial, int(actions.size()), holdsSomething(damaged)};
        if (!mainProfile) {
            scene.scene = main.value(QLatin1String("Name")).toString();
            scene.serialNumber = main.value(QLatin1String("DeviceSerialNumber")).toString();
        }
        {
            RebuiltScenes &scenes = rebuiltScenes();
            QMutexLocker locker(&scenes.lock);
            scenes.waiting.removeIf([&](const RebuiltScene &other) { return other.manifestPath == manifestPath; });
            scenes.waiting.append(scene);
        }
        emit sigSceneRebuilt();
    }
    return rebuilt;
}

bool KXProfileManager::isUsableManifest(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError && document.isObject() && !document.object().isEmpty();
}

void KXProfileManager::restoreBackup2(QString manifestPath)
{
    if (manifestPath.isEmpty())
        return;
    const QString path = QDir::toNativeSeparators(manifestPath);
    QByteArray current;
    readBytes(path, &current);
    if (isUsableManifest(current))
        return;

    const QString aPath = path + aSuffix;
    const QString bPath = path + bSuffix;
    const QFileInfo aInfo(aPath);
    const QFileInfo bInfo(bPath);
    const bool hasA = aInfo.isFile();
    const bool hasB = bInfo.isFile();
    if (!hasA && !hasB)
        return;
    // The newer generation first (".B.bak" on equal times); a lone ".B.bak" serves as well.
    QString candidate = hasA ? aPath : bPath;
    QString other = hasA ? bPath : aPath;
    if (hasA && hasB && bInfo.lastModified() >= aInfo.lastModified()) {
        candidate = bPath;
        other = aPath;
    }

    QByteArray candidateBytes;
    readBytes(candidate, &candidateBytes);
    if (isUsableManifest(candidateBytes)) {
        keepDamagedManifest(path, current);
        writeBytes(path, candidateBytes);
        return;
    }
    // The newer copy is bad as well: the older one restores the manifest and replaces the bad
    // copy, but only when it is good itself; otherwise everything stays as it is.
    if (!QFileInfo(other).isFile())
        return;
    QByteArray otherBytes;
    readBytes(other, &otherBytes);
    if (!isUsableManifest(otherBytes))
        return;
    keepDamagedManifest(path, current);
    if (writeBytes(path, otherBytes))
        writeBytes(candidate, otherBytes);
}

QJsonDocument KXProfileManager::readProfile(const QString &manifestPath)
{
    const QString path = QDir::toNativeSeparators(manifestPath);
    // A change that waits to be written is what the profile holds now.
    QByteArray waiting;
    if (KXPendingWrites::instance().waitingContent(path, &waiting)) {
        QJsonObject object = QJsonDocument::fromJson(waiting).object();
        if (!object.value(QLatin1String("Actions")).isObject())
            object.insert(QLatin1String("Actions"), QJsonObject());
        return QJsonDocument(object);
    }
    restoreBackup2(path);

    // Reading never makes a file: a folder that is being removed must not get its manifest back.
    const bool exists = QFileInfo(path).isFile();
    QByteArray bytes;
    if (exists) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    QJsonObject object = document.isObject() ? document.object() : QJsonObject();

    bool changed = false;
    // Lost with no backup: what can be known again goes into the first write.
    if (exists && !isUsableManifest(bytes)) {
        const QJsonObject rebuilt = rebuildManifest(path, bytes);
        if (!rebuilt.isEmpty()) {
            object = rebuilt;
            changed = true;
        }
    }
    if (!object.value(QLatin1String("Actions")).isObject()) {
        object.insert(QLatin1String("Actions"), QJsonObject());
        changed = true;
    }

    QJsonObject actions = object.value(QLatin1String("Actions")).toObject();
    bool converted = false;
    const QStringList keys = actions.keys();
    for (const QString &key : keys) {
        QJsonObject entry = actions.value(key).toObject();
        const QJsonArray states = entry.value(QLatin1String("States")).toArray();
        if (states.isEmpty())
            continue;
        QJsonArray newStates;
        bool entryConverted = false;
        for (const QJsonValue &value : states) {
            QJsonObject state = value.toObject();
            entryConverted = convertLegacyState(state) || entryConverted;
            newStates.append(state);
        }
        if (entryConverted) {
            entry.insert(QLatin1String("States"), newStates);
            actions.insert(key, entry);
            converted = true;
        }
    }
    if (converted) {
        object.insert(QLatin1String("Actions"), actions);
        changed = true;
    }

    if (changed && exists) {
        if (!isUsableManifest(bytes))
            keepDamagedManifest(path, bytes);
        saveProfile(path, object);
    }
    return QJsonDocument(object);
}
