#include "device/devicemoderules.h"

#include "device/devicepacket.h"
#include "edition/devicedatasheet.h"

#include <QDir>

namespace DeviceModeRules {

namespace {

// One keypad model and its keys. The display-mode keys and the skin keys do not always share
// their group name ("ZETOL" against "ZETOLMequal71").
struct KeypadKeys
{
    const char *model;
    const char *displayModeGroup;
    const char *checkboxGroup;
    const char *styleGroup;
};

// In the order in which the display-mode key is looked up.
const KeypadKeys keypadTable[] = {
    {"Leldox352", "Leldox352", "Leldox352", "Leldox352"},
    {"Hirvil61Mequal71V25", "Hirvil61", "Hirvil61", "Hirvil61"},
    {"Kvasal-Mequal71", "Mequal71", "Mequal71", "Mequal71"},
    {"Kevov-289", "Kevov289Mequal71", "Kevov289Mequal71", "Kevov289Mequal71"},
    {"dustuvMequal71", "dustuvMequal71", "dustuvMequal71", "dustuvMequal71"},
    {"Povok53S1", "Povok53S1", "Povok53S1", "Povok53S1"},
    {"Kvasal-Mequal71E", "Mequal71E", "Mequal71E", "Mequal71E"},
    {"dustuvMequal71R", "dustuvMequal71R", "dustuvMequal71R", "dustuvMequal71R"},
    {"dustuvMequal71E", "dustuvMequal71E", "dustuvMequal71E", "dustuvMequal71E"},
    {"JITEMNEO", "JITEMNEO", "JITEMNEO", "JITEMNEO"},
    {"Sokvol92", "Sokvol92", "Sokvol92", "Sokvol92"},
    {"ZETOLMequal71", "ZETOL", "ZETOL", "ZETOLMequal71"},
};

const KeypadKeys *findKeypad(const QString &modelKey)
{
    for (const KeypadKeys &row : keypadTable) {
        if (modelKey == QLatin1String(row.model))
            return &row;
    }
    return nullptr;
}

} // namespace

int commandCodeForMode(int modeNumber)
{
    switch (modeNumber) {
    case ModeGif: return 51;
    case ModeScreenSaver: return 49;
    case ModeKeys: return 50;
    default: return -1;
    }
}

int modeForCommandCode(int code)
{
    switch (code) {
    case 49: return ModeScreenSaver;
    case 50: return ModeKeys;
    case 51: return ModeGif;
    default: return ModeNone;
    }
}

const QSet<QString> &alwaysAnimationGatedModels()
{
    static const QSet<QString> models{QStringLiteral("FovkerLikye12"), QStringLiteral("Kepov373"),
                                      QStringLiteral("Bopuv401Device"), QStringLiteral("Jigat78PlayDeck")};
    return models;
}

bool isAnimationGated(const QString &modelKey, bool newFirmware)
{
    if (modelKey.isEmpty())
        return false;
    if (alwaysAnimationGatedModels().contains(modelKey))
        return true;
    return newFirmware
           && DeviceDatasheet::getCustomUUIDsForType(DeviceOriginType::Vipel107Family).contains(modelKey);
}

const QStringList &mequal71Models()
{
    static const QStringList models = [] {
        QStringList list;
        for (const KeypadKeys &row : keypadTable)
            list.append(QString::fromLatin1(row.model));
        return list;
    }();
    return models;
}

bool isMequal71Model(const QString &modelKey)
{
    return findKeypad(modelKey) != nullptr;
}

QString displayModeSettingsKey(const QString &modelKey)
{
    const KeypadKeys *row = findKeypad(modelKey);
    return row ? QString::fromLatin1(row->displayModeGroup) + QStringLiteral("/actionLocation") : QString();
}

int modeByteToSend(int requestedMode, int storedMode)
{
    return DevicePacket::displayModeByte(requestedMode <= 0 ? storedMode : requestedMode);
}

QString doNotAskAgainKey(const QString &modelKey)
{
    const KeypadKeys *row = findKeypad(modelKey);
    return row ? QString::fromLatin1(row->checkboxGroup) + QStringLiteral("/checkbox") : QString();
}

QString packSlotKey(const QString &modelKey, int slot)
{
    const KeypadKeys *row = findKeypad(modelKey);
    if (!row || slot < 0 || slot >= SlotCount)
        return QString();
    return QString::fromLatin1(row->styleGroup) + QStringLiteral("/diyStyle_%1").arg(slot);
}

int nextSlot(int slot)
{
    return slot >= SlotCount - 1 || slot < 0 ? 0 : slot + 1;
}

QString keycapPicturePath(int displayMode, int slot, const QString &userSkinFolder, bool userSkinExists)
{
    const int index = qMax(slot, 0);
    QString userFile;
    QString builtIn;
    if (displayMode == DisplayCalculatorCaps) {
        userFile = QStringLiteral("0.png");
        builtIn = QStringLiteral(":/images/Mequal71_caclu-ca/caclu%1.png");
    } else if (displayMode == DisplayDigitCaps) {
        userFile = QStringLiteral("0_0.png");
        builtIn = QStringLiteral(":/images/Mequal71_caclu-dig/caclu%1.png");
    } else {
        return QString();
    }
    if (userSkinExists && !userSkinFolder.isEmpty())
        return QDir::toNativeSeparators(userSkinFolder + QLatin1Char('/') + userFile);
    return builtIn.arg(index + 1);
}

} // namespace DeviceModeRules
