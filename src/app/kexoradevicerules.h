#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// The main window's decisions about devices, kept free of widgets and devices so that they can
// be checked on their own: which enumerated HID interfaces are connected, the sales-region rule
// of two editions, the texts the window shows for a device and the commands of its reactions to
// a connected device (the model groups they branch on are ModelGroups').
namespace KexoraDeviceRules {

// One record of the device library's enumeration; a missing number reads as 0, a missing
// serial number as empty.
struct EnumeratedInterface
{
    int vid = 0;
    int pid = 0;
    QString serialNumber;
    int usagePage = 0;
    int usage = 0;
};
EnumeratedInterface fromRecord(const QJsonObject &record);

enum class InterfaceKind {
    Skipped,     // not the interface the application talks to
    Standard,    // usage 1 on the vendor page 0xFFA0 or the page 0x8C
    Xustor338V1, // 0483:5750, whatever its usage page
};
InterfaceKind classifyInterface(const EnumeratedInterface &interface);

// Whether these USB ids are those of a keypad model the running edition supports (a light-strip
// controller is none).
bool isSupportedModel(int vid, int pid);

// Whether a device of these USB ids is connected: a model the edition supports or a light-strip
// controller.
bool isConnectedDevice(int vid, int pid);
// The interfaces of one enumeration that go on to the connection, in list order: kept by
// classifyInterface and of a device isConnectedDevice takes.
QList<EnumeratedInterface> interfacesToConnect(const QList<QJsonObject> &records);

// The sales-region rule. Active in the editions "Brenwick" and "DUSTUV" only.
struct RegionPrompt
{
    bool prompt = false;
    QString message;              // the formatted message (not translated)
    QString buttonText;           // "Switch to %1" filled
    int targetLanguageIndex = -1; // the language index the switch button stores
};
bool isRegionRuleEdition(const QString &editionId);
// Membership of a (vendor, product) pair in the three region sets (built once per process).
bool isInMainlandChinaSet(int vid, int pid);
bool isInRussiaSet(int vid, int pid);
bool isInInternationalSet(int vid, int pid);
// `languageCode` is the current language ("en", "ru", "zh_CN", ...); `traditionalScript` tells
// whether the system locale writes Chinese in the traditional script. The wording and the
// language offered come from the same set: the first set that holds the pair and asks.
RegionPrompt regionRule(const QString &editionId, int vid, int pid, const QString &languageCode,
                        bool traditionalScript);

// The text of a device in the profile panel and the switcher: its shown name
// (KXCoreConfiguration::getDeviceShownName), which KXCoreConfiguration::getDeviceByShownName
// turns back into the model key.
QString displayText(const QString &modelKey, const QString &serialNumber);

// The window title: the software name, the version for the edition "VRIHO", then the status.
QString windowTitle(const QString &softwareName, const QString &editionId, const QString &version,
                    const QString &status);

// The orientation commands (first byte, second byte) for a Vipel107 screen model with the stored
// orientation (absent reads as 0).
QList<QPair<quint8, quint8>> groupADirectionCommands(bool stored, int direction);
// The same for the two Tonfov62 controllers; `storeLeft` tells that "Direction" = 0 is stored as well.
QList<QPair<quint8, quint8>> groupCDirectionCommands(bool stored, int direction, bool *storeLeft);

// The keyboard information request sent to a keyboard: "CRT" 00 00 "INFO", not padded.
QByteArray keyboardInfoPacket();

// A network test device's knob turn: direction 1 turns increasing, -1 decreasing; any other
// direction is no turn (false).
bool dialRotationType(int direction, int *knobActionType);

} // namespace KexoraDeviceRules
