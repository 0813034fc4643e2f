/*
 * Builds the settings keys of one keypad model from a constant table. Each function looks the
 * model up with findKeypad, and the key builders join the group name for that kind of setting to a
 * fixed suffix. Nothing is read from or written to the settings here; an unknown model gives an
 * empty key.
 */
#include "devicemodel/mequal71keypads.h"

#include "common/languageutilities.h"

#include <QUrl>

namespace Mequal71Keypads {

namespace {

struct KeypadKeys
{
    const char *model;
    const char *displayModeGroup;
    const char *checkboxGroup;
    const char *styleGroup;
    bool builtInStyles;
};

// In the order in which the display-mode key is looked up.
const KeypadKeys keypadTable[] = {
    {"Leldox352", "Leldox352", "Leldox352", "Leldox352", true},
    {"Hirvil61Mequal71V25", "Hirvil61", "Hirvil61", "Hirvil61", true},
    {"Kvasal-Mequal71", "Mequal71", "Mequal71", "Mequal71", true},
    {"Kevov-289", "Kevov289Mequal71", "Kevov289Mequal71", "Kevov289Mequal71", true},
    {"dustuvMequal71", "dustuvMequal71", "dustuvMequal71", "dustuvMequal71", true},
    {"Povok53S1", "Povok53S1", "Povok53S1", "Povok53S1", false},
    {"Kvasal-Mequal71E", "Mequal71E", "Mequal71E", "Mequal71E", true},
    {"dustuvMequal71R", "dustuvMequal71R", "dustuvMequal71R", "dustuvMequal71R", true},
    {"dustuvMequal71E", "dustuvMequal71E", "dustuvMequal71E", "dustuvMequal71E", true},
    {"JITEMNEO", "JITEMNEO", "JITEMNEO", "JITEMNEO", true},
    {"Sokvol92", "Sokvol92", "Sokvol92", "Sokvol92", true},
    {"ZETOLMequal71", "ZETOL", "ZETOL", "ZETOLMequal71", true},
};

// The result points into the static table, so it stays valid for the whole run; callers test it
// for null before using it.
const KeypadKeys *findKeypad(const QString &modelKey)
{
    // The loop variable must stay a reference: the address of a copy would dangle after the
    // return.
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

// "ZETOLMequal71" with slot 4 gives "ZETOLMequal71/diyStyle_4", though its display mode lies under
// "ZETOL"; slot 5 gives an empty key.
QString packSlotKey(const QString &modelKey, int slot)
{
    const KeypadKeys *row = findKeypad(modelKey);
    if (!row || slot < 0 || slot >= SlotCount)
        return QString();
    return QString::fromLatin1(row->styleGroup) + QStringLiteral("/diyStyle_%1").arg(slot);
}

// The slot is filled in before the encoded serial is joined on, so arg() cannot take a percent
// sign of the serial for a place marker. For "Kvasal-Mequal71", slot 2 and serial "A/1" the key is
// "Mequal71/uploaded_2_A%2F1".
QString uploadedStyleKey(const QString &modelKey, const QString &serial, int slot)
{
    const KeypadKeys *row = findKeypad(modelKey);
    if (!row || slot < 0 || slot >= SlotCount || serial.isEmpty())
        return QString();
    // Encoded, so that no serial makes a group of its own or leaves the model's group.
    return QString::fromLatin1(row->styleGroup) + QStringLiteral("/uploaded_%1_").arg(slot)
           + QString::fromLatin1(QUrl::toPercentEncoding(serial));
}

// False for an unknown model as well as for a keypad without styles.
bool hasBuiltInStyles(const QString &modelKey)
{
    const KeypadKeys *row = findKeypad(modelKey);
    return row && row->builtInStyles;
}

QString builtInStyleName(int slot)
{
    return LanguageUtilities::instance()
        ->getTranslation(QStringLiteral("KeycapStyleName"), QStringLiteral("样式 %1"))
        .arg(slot + 1);
}

} // namespace Mequal71Keypads
