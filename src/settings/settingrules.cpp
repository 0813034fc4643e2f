#include "settings/settingrules.h"

#include "edition/devicedatasheet.h"
#include "settings/bootlogorules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace SettingRules {

const char *const ObsPluginTitle = "OBS Studio";
const char *const ObsPluginFileName = "com.brenwick.kexora.obsstudio.kxPlugin";

namespace {

QSet<QString> keys(std::initializer_list<const char *> list)
{
    QSet<QString> set;
    for (const char *key : list)
        set.insert(QString::fromUtf8(key));
    return set;
}

DeviceOriginType family(const QString &model)
{
    return DeviceDatasheet::getOriginType(model);
}

// ---- Language lists ----------------------------------------------------------------------------

struct LanguageTable
{
    QStringList entries;
    int replacement = -1; // -1: an index beyond the list is kept
    bool deviceRule = false;
};

// The entry that every list names English by.
QString englishEntry()
{
    return QStringLiteral("English");
}

QStringList generalList()
{
    return {QStringLiteral("中文"),      englishEntry(),
            QStringLiteral("Portugués"), QStringLiteral("Español"),
            QStringLiteral("Italiano"),  QStringLiteral("Deutsch"),
            QStringLiteral("Français"),  QStringLiteral("日本語")};
}

LanguageTable languageTable(const QString &editionId)
{
    static const QHash<QString, LanguageTable> tables = [] {
        const QString ru = QStringLiteral("Русский"), en = englishEntry(), ko = QStringLiteral("한국어");
        QHash<QString, LanguageTable> t;
        t.insert(QStringLiteral("DUSTUV"),
                 {{QStringLiteral("中文简体"), QStringLiteral("中文繁体"), en, QStringLiteral("Portugués"),
                   QStringLiteral("Español"), QStringLiteral("Italiano"), QStringLiteral("Deutsch"),
                   QStringLiteral("Français"), QStringLiteral("日本語"), ru},
                  -1,
                  false});
        t.insert(QStringLiteral("DUSTUV_ru"), {{ru}, 0, false});
        t.insert(QStringLiteral("DUSTUV_zh_CN"), {{QStringLiteral("中文"), QStringLiteral("繁体中文")}, 0, false});
        t.insert(QStringLiteral("Bralvi"), {{QStringLiteral("العربية"), en}, 0, false});
        t.insert(QStringLiteral("Neplux"), {{ru, en}, 0, false});
        t.insert(QStringLiteral("TABAVDeck"), {{QStringLiteral("Türkçe")}, 0, false});
        t.insert(QStringLiteral("Q-Vreplal"), {{ko, en}, 0, false});
        t.insert(QStringLiteral("SKEGROV_DECK"), {{ko, en}, 0, false});
        t.insert(QStringLiteral("BrenwickZODEK"), {{QStringLiteral("中文")}, 0, false});
        t.insert(QStringLiteral("DAZAT"), {{QStringLiteral("Polski"), en}, 0, false});
        t.insert(QStringLiteral("JITEM-ONE"),
                 {{en, QStringLiteral("Portugués"), QStringLiteral("Español"), QStringLiteral("Italiano"),
                   QStringLiteral("Français"), QStringLiteral("Deutsch")},
                  0,
                  false});
        t.insert(QStringLiteral("KvasalNuvram142TC"),
                 {{QStringLiteral("繁体中文"), en, QStringLiteral("日本語")}, 0, false});
        t.insert(QStringLiteral("VRIHO"), {{QStringLiteral("日本語"), en}, 0, false});
        t.insert(QStringLiteral("kexoraNuvram142"), {{QStringLiteral("中文"), en, QStringLiteral("日本語")}, 0, false});
        t.insert(QStringLiteral("zikit"),
                 {{en, QStringLiteral("Deutsch"), QStringLiteral("Français"), QStringLiteral("日本語"),
                   QStringLiteral("Italiano"), QStringLiteral("Español")},
                  -1,
                  false});
        t.insert(QStringLiteral("Quastim"), {generalList() << ko, -1, false});
        t.insert(QStringLiteral("BRIGAV"), {generalList() << ko, 8, false});
        t.insert(QStringLiteral("ZETOLXostol"), {generalList() << QStringLiteral("中文繁体") << ko, -1, false});
        t.insert(QStringLiteral("taryor"), {generalList() << ru, 1, true});
        t.insert(QStringLiteral("Brenwick"), {generalList() << ru << ko << QStringLiteral("繁体中文"), 1, true});
        t.insert(QStringLiteral("Sadriv"), {generalList() << ru << QStringLiteral("العربية"), 1, true});
        return t;
    }();
    const auto it = tables.constFind(editionId);
    return it == tables.constEnd() ? LanguageTable{generalList(), 1, true} : *it;
}

bool deviceRuleApplies(const LanguageTable &table, const QString &currentModel)
{
    return table.deviceRule && currentModel == QLatin1String("Yiflan8Pro");
}

// A dotted part as a number: missing or not a number counts as 0.
int versionPart(const QStringList &parts, int index)
{
    bool ok = false;
    const int value = parts.value(index).toInt(&ok, 10);
    return ok ? value : 0;
}

bool newerThan(const QString &version, const QString &threshold)
{
    if (version.isEmpty())
        return false;
    const QStringList a = version.split(QLatin1Char('.'));
    const QStringList b = threshold.split(QLatin1Char('.'));
    if (versionPart(a, 2) != versionPart(b, 2))
        return versionPart(a, 2) > versionPart(b, 2);
    return versionPart(a, 3) > versionPart(b, 3);
}

} // namespace

// ---- Language ------------------------------------------------------------------------------------

QStringList languageEntries(const QString &editionId, const QString &currentModel)
{
    const LanguageTable table = languageTable(editionId);
    if (deviceRuleApplies(table, currentModel))
        return {QStringLiteral("中文")};
    return table.entries;
}

int clampLanguageIndex(const QString &editionId, const QString &currentModel, int storedIndex)
{
    const LanguageTable table = languageTable(editionId);
    if (deviceRuleApplies(table, currentModel))
        return 0;
    if (storedIndex >= table.entries.size() && table.replacement >= 0)
        return table.replacement;
    return storedIndex;
}

QStringList refilledLanguageEntries(const QString &editionId, const QString &currentModel)
{
    if (editionId != QLatin1String("Q-Vreplal"))
        return {};
    const QStringList entries = languageTable(editionId).entries;
    if (currentModel == QLatin1String("Hirvil61Mequal71V25"))
        return entries;
    return entries.contains(englishEntry()) ? QStringList{englishEntry()} : QStringList();
}

int languageIndexOfEntry(const QString &editionId, const QString &currentModel, const QString &entry)
{
    return int(languageEntries(editionId, currentModel).indexOf(entry));
}

QString langNameToPathName(const QString &code)
{
    if (code == QLatin1String("en"))
        return QStringLiteral("en");
    if (code == QLatin1String("zh_CN"))
        return QStringLiteral("zh");
    return code;
}

int keyboardLayout(const QString &model, int languageIndex)
{
    if (model == QLatin1String("Yiflan8ProUS")) {
        if (languageIndex == 0 || languageIndex == 1)
            return 0;
        return languageIndex == 7 ? 1 : 2;
    }
    if (model == QLatin1String("Yiflan8ProEU"))
        return 2;
    return 0;
}

// ---- Rotation ------------------------------------------------------------------------------------

int rotateIndexForAngle(int angle)
{
    switch (angle) {
    case 90: return 1;
    case 180: return 2;
    case 270: return 3;
    default: return 0;
    }
}

int rotateAngleForIndex(int index)
{
    return index >= 1 && index <= 3 ? index * 90 : 0;
}

// ---- Screen-off time -----------------------------------------------------------------------------

bool isKeyboardFamily(const QString &model)
{
    return family(model) == DeviceOriginType::Yiflan8Family;
}

qint64 screenOffTimeForIndex(const QString &model, int index)
{
    if (isKeyboardFamily(model)) {
        static const qint64 three[] = {60000, 300000, 600000};
        return index >= 0 && index < 3 ? three[index] : 600000;
    }
    static const qint64 eight[] = {60000,   300000,  900000,         1800000,
                                   3600000, 7200000, ScreenOffNever, ScreenOffFollowSystem};
    return index >= 0 && index < 8 ? eight[index] : ScreenOffFollowSystem;
}

int screenOffIndexForTime(const QString &model, qint64 time)
{
    if (isKeyboardFamily(model))
        return time == 60000 ? 0 : time == 300000 ? 1 : 2;
    switch (time) {
    case 0: return 6;
    case 60000: return 0;
    case 300000: return 1;
    case 900000: return 2;
    case 1800000: return 3;
    case 3600000: return 4;
    case 7200000: return 5;
    default: return 7;
    }
}

// ---- Firmware ------------------------------------------------------------------------------------

int extractNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("([0-9]+)"));
    const QRegularExpressionMatch match = digits.match(text);
    if (!match.hasMatch())
        return -1;
    bool ok = false;
    const int value = match.captured(1).toInt(&ok, 10);
    return ok ? value : -1;
}

bool canUpdateFirmwareVersion(const QString &model, const QString &version)
{
    static const QHash<QString, QString> thresholds = [] {
        QHash<QString, QString> t;
        t.insert(QStringLiteral("Kvasal-Zatrek77"), QStringLiteral("V3.Xustor338Zatrek77.02.007"));
        t.insert(QStringLiteral("Kvasal-Zatrek77E"), QStringLiteral("V3.Xustor338Zatrek77E.02.007"));
        for (const char *key : {"Kvasal-Mequal71", "Kevov-289"})
            t.insert(QString::fromLatin1(key), QStringLiteral("V3.Mequal71.01.006"));
        t.insert(QStringLiteral("Kvasal-Mequal71E"), QStringLiteral("V3.Mequal71E.01.006"));
        for (const char *key : {"Yiflan8Pro", "Yiflan8ProUS", "Yiflan8ProEU", "ZETOLYiflan8Pro"})
            t.insert(QString::fromLatin1(key), QStringLiteral("V3.Yiflan8_PRO.00.005"));
        for (const char *key :
             {"Zatrek77Pro", "Zatrek77ProE", "ZETOLZatrek77Pro", "Golval80Pro", "XogralGrakvotGMax", "Golval80EPro"})
            t.insert(QString::fromLatin1(key), QStringLiteral("V4.Zatrek77 Pro.01.006"));
        return t;
    }();
    const auto it = thresholds.constFind(model);
    return it == thresholds.constEnd() || newerThan(version, *it);
}

bool showsFirmwareRow(const QString &model)
{
    static const QSet<QString> hidden = keys(
        {"HEGAV-Xetrom30", "Vubril-233", "Kexora[Beprav205]", "Kexora[Jubun170]", "KR-OQUA_HOME", "Kexora-Yapra758"});
    if (hidden.contains(model))
        return false;
    if (DeviceDatasheet::getDeviceVpidByUUID(model) != QPair<quint32, quint32>(0, 0))
        return true;
    const DeviceOriginType f = family(model);
    return f == DeviceOriginType::Bajem90Family || f == DeviceOriginType::Kepov373Family;
}

QString firmwareUpdateRefusal(bool hasDevice, const QString &toolName, bool onlineModel, bool versionOk)
{
    if (!hasDevice || toolName == QLatin1String("UnKnow"))
        return QStringLiteral("UnKnowDevice");
    if (!onlineModel)
        return QStringLiteral("NotOnlineDevice");
    if (!versionOk)
        return QStringLiteral("NotSupportDevice");
    return QString();
}

// ---- Boot logo -----------------------------------------------------------------------------------

QSize bootLogoResolution(const QString &model)
{
    // The size the upload asks for. A keyboard's key logo is kept the other way round here: its
    // button names the height first, which turns it back.
    const QSize size = BootLogoRules::resolution(model, family(model) == DeviceOriginType::Bajem90Family);
    if (!size.isValid())
        return QSize();
    return isKeyLogoKeyboard(model) ? size.transposed() : size;
}

bool isKeyLogoKeyboard(const QString &model)
{
    static const QSet<QString> set = keys(
        {"Vubril233", "Yiflan8Pro", "Yiflan8ProUS", "Yiflan8ProEU", "ZETOLYiflan8Pro"});
    return set.contains(model);
}

bool isOsKeyboard(const QString &model)
{
    static const QSet<QString> set = keys({"Yiflan8Pro", "Yiflan8ProUS", "ZETOLYiflan8Pro", "Yiflan8ProEU"});
    return set.contains(model);
}

bool isFirmwareGatedLogoModel(const QString &model)
{
    static const QSet<QString> set = keys({"Kvasal-Mequal71", "Kevov-289", "dustuvMequal71", "Povok53S1", "Sokvol92",
                                           "Kvasal-Mequal71E", "dustuvMequal71R", "dustuvMequal71E", "ZETOLMequal71",
                                           "JITEMNEO", "Leldox352", "Hirvil61Mequal71V25"});
    return set.contains(model);
}

bool firmwareAllowsLogo(const QString &firmware)
{
    const QStringList parts = firmware.split(QLatin1Char('.'));
    if (parts.size() < 4)
        return false;
    return extractNumber(parts.at(2)) > 2 || extractNumber(parts.at(3)) > 11;
}

// ---- Model rows ----------------------------------------------------------------------------------

bool isPluginTabModel(const QString &model)
{
    static const QSet<QString> set = keys({"Kexora[Tonfov62D]", "KexoraTonfov62DCHDevice", "Vipel107V3", "Vipel107V3-E",
                                           "Vipel107Pro", "Vipel107Pro-E", "ZETOLVipel107V3", "GukvonVipel107V3",
                                           "DAQUO\u2013Horxek32", "Jobram72E", "FovkerLikye12", "Kepov373", "Vifek590",
                                           "Jorlom-74"});
    return set.contains(model);
}

bool isTouchModel(const QString &model)
{
    static const QSet<QString> set = keys(
        {"Kvasal-Zatrek77", "QuoflitJekron66",  "XogralGrakvotG",      "zikitZatrek77",
         "Povok53S3",       "Zatrek77Pro",      "XogralGrakvotGMax",   "Zatrek77ProE",
         "Fetriv730",       "ZETOLZatrek77Pro", "Golval80Pro",         "Golval80EPro",
         "ZETOLZatrek77",   "JITEMPRO",         "Zatrek77V25",         "Golval80EV25",
         "Golval80V25",     "Golval80RV25",     "Makvur36Zatrek77V25", "Tazom828Zatrek77V25",
         "Trojar254Device", "Gahix-268",        "Kvasal-Zatrek77E"});
    return set.contains(model);
}

bool isLightStripModel(const QString &model)
{
    static const QSet<QString> set = keys(
        {"Zatrek77Pro", "XogralGrakvotGMax", "Zatrek77ProE", "ZETOLZatrek77Pro", "Golval80Pro", "Golval80EPro"});
    return set.contains(model);
}

bool isBrightnessWordingModel(const QString &model)
{
    return isLightStripModel(model) || model == QLatin1String("Fetriv730");
}

bool isLightingCommandModel(const QString &model)
{
    return isBrightnessWordingModel(model);
}

bool isToggleSwitchModel(const QString &model)
{
    static const QSet<QString> set = keys({"Bajem90E", "Kvokve674", "Vahem247", "QuoflitVahem247", "Bajem90"});
    return set.contains(model) || family(model) == DeviceOriginType::Bajem90Family;
}

bool isSensitivityModel(const QString &model)
{
    static const QSet<QString> set = keys({"Feflev961", "Givram562E", "ZETOLGivram562"});
    return set.contains(model);
}

// ---- OBS Studio switch ---------------------------------------------------------------------------

namespace {

int findObsEntry(const QJsonArray &plugins)
{
    for (int i = 0; i < plugins.size(); ++i) {
        const QJsonObject entry = plugins.at(i).toObject();
        if (entry.value(QLatin1String("title")).toString() == QLatin1String(ObsPluginTitle)
            || entry.value(QLatin1String("fileName")).toString() == QLatin1String(ObsPluginFileName))
            return i;
    }
    return -1;
}

} // namespace

QJsonDocument switchObsPlugin(const QJsonDocument &storeCache, const QString &model, bool enabled)
{
    QJsonObject root = storeCache.object();
    QJsonArray plugins = root.value(QLatin1String("plugins")).toArray();
    const int index = findObsEntry(plugins);
    if (enabled) {
        if (index < 0) {
            QJsonObject entry;
            entry.insert(QStringLiteral("title"), QLatin1String(ObsPluginTitle));
            entry.insert(QStringLiteral("fileName"), QLatin1String(ObsPluginFileName));
            entry.insert(QStringLiteral("localFile"), QString());
            entry.insert(QStringLiteral("serverFile"), QString());
            entry.insert(QStringLiteral("device"), QJsonArray{model});
            plugins.insert(0, entry);
        } else {
            QJsonObject entry = plugins.at(index).toObject();
            QJsonArray devices = entry.value(QLatin1String("device")).toArray();
            if (!devices.contains(model))
                devices.append(model);
            entry.insert(QStringLiteral("device"), devices);
            plugins.replace(index, entry);
        }
    } else if (index >= 0) {
        QJsonObject entry = plugins.at(index).toObject();
        QJsonArray devices = entry.value(QLatin1String("device")).toArray();
        for (int i = 0; i < devices.size(); ++i) {
            if (devices.at(i).toString() == model) {
                devices.removeAt(i);
                break;
            }
        }
        if (devices.isEmpty()) {
            plugins.removeAt(index);
        } else {
            entry.insert(QStringLiteral("device"), devices);
            plugins.replace(index, entry);
        }
    }
    root.insert(QStringLiteral("plugins"), plugins);
    return QJsonDocument(root);
}

bool isObsPluginEnabled(const QJsonDocument &storeCache, const QString &model)
{
    const QJsonArray plugins = storeCache.object().value(QLatin1String("plugins")).toArray();
    const int index = findObsEntry(plugins);
    return index >= 0 && plugins.at(index).toObject().value(QLatin1String("device")).toArray().contains(model);
}

// ---- Reset ---------------------------------------------------------------------------------------

QStringList deviceProfileFolders(const QString &profilesFolder, const QString &model, const QString &serial)
{
    QStringList found;
    const QDir folder(profilesFolder);
    if (!folder.exists())
        return found;
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(entry.absoluteFilePath() + QStringLiteral("/manifest.json"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            continue;
        const QJsonObject manifest = document.object();
        if (!manifest.contains(QLatin1String("DeviceUUID")))
            continue;
        if (manifest.value(QLatin1String("DeviceUUID")).toString() == model
            && manifest.value(QLatin1String("DeviceSerialNumber")).toString() == serial)
            found << QDir::toNativeSeparators(entry.absoluteFilePath());
    }
    return found;
}

// ---- Plugin import -------------------------------------------------------------------------------

QString importedPluginName(const QString &path, bool *isArchive)
{
    if (isArchive)
        *isArchive = false;
    if (path.endsWith(QLatin1String(".kxPlugin.zip"))) {
        if (isArchive)
            *isArchive = true;
        return QFileInfo(path).completeBaseName();
    }
    for (const char *suffix : {".kxPlugin", ".kxPlugin/", ".takivPlugin", ".takivPlugin/"}) {
        if (path.endsWith(QLatin1String(suffix)))
            return QDir(path).dirName();
    }
    return QString();
}

} // namespace SettingRules
