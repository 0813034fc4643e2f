#include "devicemodel/mequal71keypads.h"

namespace Mequal71Keypads {

namespace {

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

bool isKeypad(const QString &modelKey)
{
    return findKeypad(modelKey) != nullptr;
}

QString displayModeSettingsKey(const QString &modelKey)
{
    const KeypadKeys *row = findKeypad(modelKey);
    return row ? QString::fromLatin1(row->displayModeGroup) + QStringLiteral("/actionLocation") : QString();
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

} // namespace Mequal71Keypads
