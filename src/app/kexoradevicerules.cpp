#include "app/kexoradevicerules.h"

#include "devicemodel/utilities_supporteddevices.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/registry/customsupportdevices.h"
#include "common/utilities_language.h"

#include <QMultiHash>
#include <QSet>
#include <QStringList>

namespace KexoraDeviceRules {

namespace {

constexpr int vendorPage = 0xFFA0;
constexpr int consumerPage = 0x8C;
constexpr int xustorV1Vendor = 0x0483;
constexpr int xustorV1Product = 0x5750;

using PairSet = QSet<QPair<int, int>>;

PairSet pairsOf(CustomSupportDevicesBase &set)
{
    set.init();
    PairSet pairs;
    const QMultiHash<int, int> &map = set.deviceSupportedMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        pairs.insert({it.key(), it.value()});
    return pairs;
}

struct RegionSets
{
    PairSet mainlandChina;
    PairSet russia;
    PairSet international;
};

// Filled once, on first use, and never changed afterwards (a function-local static is
// initialised once even when two threads arrive together).
const RegionSets &regionSets()
{
    static const RegionSets sets = [] {
        RegionSets result;
        DustuvZCustomSupportDevices china;
        DustuvRCustomSupportDevices russia;
        DustuvECustomSupportDevices international;
        const PairSet chinaPairs = pairsOf(china);
        const PairSet russiaPairs = pairsOf(russia);
        const PairSet internationalPairs = pairsOf(international);

        result.mainlandChina = {{0x6602, 0x1000}, {0x6603, 0x1002}, {0x6603, 0x1005}, {0x6603, 0x1011},
                                {0x6602, 0x1001}, {0x5548, 0x1008}, {0x5548, 0x6676}, {0x5548, 0x1009},
                                {0x5548, 0x1012}, {0x6603, 0x1016}, {0x5548, 0x1028}};
        result.mainlandChina.unite(chinaPairs);
        result.russia = russiaPairs;
        for (const auto &pair : internationalPairs) {
            if (!russiaPairs.contains(pair) && !chinaPairs.contains(pair))
                result.international.insert(pair);
        }
        // Sold everywhere, whatever the support sets say.
        const QPair<int, int> everywhere{0x5548, 0x6672};
        result.mainlandChina.remove(everywhere);
        result.russia.remove(everywhere);
        result.international.remove(everywhere);
        return result;
    }();
    return sets;
}

const QString messageTemplate = QStringLiteral(
    "This device is %1 version\uFF08Sales in %2 only)\nPlease switch the language to %3.\n"
    "For further questions, please contact your dealer.");
const QString buttonTemplate = QStringLiteral("Switch to %1");

} // namespace

EnumeratedInterface fromRecord(const QJsonObject &record)
{
    EnumeratedInterface interface;
    interface.vid = record.value(QLatin1String("VID")).toInt();
    interface.pid = record.value(QLatin1String("PID")).toInt();
    interface.serialNumber = record.value(QLatin1String("SerialNumber")).toString();
    interface.usagePage = record.value(QLatin1String("UsagePage")).toInt();
    interface.usage = record.value(QLatin1String("Usage")).toInt();
    return interface;
}

InterfaceKind classifyInterface(const EnumeratedInterface &interface)
{
    if (interface.usage == 1 && (interface.usagePage == vendorPage || interface.usagePage == consumerPage))
        return InterfaceKind::Standard;
    if (interface.vid == xustorV1Vendor && interface.pid == xustorV1Product)
        return InterfaceKind::Xustor338V1;
    return InterfaceKind::Skipped;
}

bool isSupportedModel(int vid, int pid)
{
    const QString modelKey = KXCoreConfiguration::getDeviceByVidPid(vid, pid);
    return KXCoreConfiguration::isSupportThisDevice(KXCoreConfiguration::getDeviceInfoName(modelKey));
}

bool isConnectedDevice(int vid, int pid)
{
    return isSupportedModel(vid, pid) || Utilities::isLampControlDevice(vid, pid);
}

QList<EnumeratedInterface> interfacesToConnect(const QList<QJsonObject> &records)
{
    QList<EnumeratedInterface> kept;
    for (const QJsonObject &record : records) {
        const EnumeratedInterface interface = fromRecord(record);
        if (classifyInterface(interface) != InterfaceKind::Skipped && isConnectedDevice(interface.vid, interface.pid))
            kept.append(interface);
    }
    return kept;
}

bool isRegionRuleEdition(const QString &editionId)
{
    return editionId == QLatin1String("Brenwick") || editionId == QLatin1String("DUSTUV");
}

bool isInMainlandChinaSet(int vid, int pid)
{
    return regionSets().mainlandChina.contains({vid, pid});
}

bool isInRussiaSet(int vid, int pid)
{
    return regionSets().russia.contains({vid, pid});
}

bool isInInternationalSet(int vid, int pid)
{
    return regionSets().international.contains({vid, pid});
}

RegionPrompt regionRule(const QString &editionId, int vid, int pid, const QString &languageCode, bool traditionalScript)
{
    // The sets are built whatever the edition, as the first connection of every run does.
    const RegionSets &sets = regionSets();
    RegionPrompt result;
    if (!isRegionRuleEdition(editionId))
        return result;

    const QPair<int, int> pair{vid, pid};
    auto ask = [&](const QString &kind, const QString &region, const QString &language, const QString &button,
                   int target) {
        result.prompt = true;
        result.message = messageTemplate.arg(kind, region, language);
        result.buttonText = buttonTemplate.arg(button);
        result.targetLanguageIndex = target;
    };

    if (sets.international.contains(pair)
        && (languageCode == QLatin1String("zh_HK") || languageCode == QLatin1String("ru"))) {
        ask(QStringLiteral("not Russian/Chinese"), QStringLiteral("Russia/China"),
            QStringLiteral("English or other language supported"), QStringLiteral("English"),
            Utilities::getEnglishCode(editionId));
        return result;
    }
    if (sets.russia.contains(pair) && languageCode != QLatin1String("ru")) {
        ask(QStringLiteral("Russian"), QStringLiteral("Russia"), QStringLiteral("Russian"), QStringLiteral("Russian"),
            Utilities::getRussianCode(editionId));
        return result;
    }
    if (sets.mainlandChina.contains(pair) && languageCode != QLatin1String("zh_CN")
        && languageCode != QLatin1String("zh_HK")) {
        ask(QStringLiteral("Chinese"), QStringLiteral("mainland China"),
            QStringLiteral("Simplified/Traditional Chinese"), QStringLiteral("Chinese"),
            traditionalScript ? Utilities::getTraditionalChinesesCode(editionId)
                              : Utilities::getSimplifiedChineseCode(editionId));
    }
    return result;
}

QString displayText(const QString &modelKey, const QString &serialNumber)
{
    return KXCoreConfiguration::getDeviceShownName(modelKey, serialNumber);
}

QString windowTitle(const QString &softwareName, const QString &editionId, const QString &version,
                    const QString &status)
{
    QString title = softwareName;
    if (editionId == QLatin1String("VRIHO"))
        title += QStringLiteral(" - V") + version;
    return title + QStringLiteral(" - ") + status;
}

QList<QPair<quint8, quint8>> groupADirectionCommands(bool stored, int direction)
{
    const int value = stored ? direction : 0;
    return {{0, quint8(1 - value)}};
}

QList<QPair<quint8, quint8>> groupCDirectionCommands(bool stored, int direction, bool *storeLeft)
{
    if (storeLeft)
        *storeLeft = !stored;
    if (!stored || direction == 0)
        return {{0, 1}};
    if (direction == 1)
        return {{0, 1}, {0, 0}};
    return {};
}

QByteArray keyboardInfoPacket()
{
    return QByteArray("CRT\0\0INFO", 9);
}

bool dialRotationType(int direction, int *knobActionType)
{
    if (direction != 1 && direction != -1)
        return false;
    *knobActionType = direction == 1 ? 1 : 2;
    return true;
}

} // namespace KexoraDeviceRules
