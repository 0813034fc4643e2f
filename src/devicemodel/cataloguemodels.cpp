/*
 * Decides which models an action is offered on and which controller tabs a model shows, by
 * combining the fixed key lists of the tables file with the action kinds and the device datasheet.
 * offeredModels turns a kind's offer into a list of model keys, mostly by taking allModels and
 * removing exceptions through without; offersPluginFolder asks it about the kinds of a folder.
 * tabGroup works apart from the offers and takes the first list that matches, so the order of its
 * tests is part of the result.
 */
#include "devicemodel/cataloguemodels.h"

#include "common/actionkinds.h"

#include "devicemodel/cataloguemodels_tables.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/modelrows.h"
#include "devicemodel/utilities_capabilities.h"
#include "edition/devicedatasheet.h"

#include <QHash>

namespace CatalogueModels {

namespace {

using ActionKinds::Offer;

const QStringList &mequal71Keys()
{
    // The group test and tabGroup read this same list, so a key added to it changes both answers.
    return mequal71TabModels();
}

} // namespace

bool isDefaultProfileKind(const QString &actionUUID)
{
    const ActionKinds::Kind *kind = ActionKinds::find(actionUUID);
    // The lookup can return a family stem for a UUID below it; the equality test keeps such a UUID
    // from inheriting the stem's flag.
    return kind && kind->uuid == actionUUID && kind->withDefaultProfiles;
}

const QStringList &allModels()
{
    // jubun170Models is not joined in, so an "all models" offer does not take its keys from there.
    static const QStringList list = xustor338Models() + nuvram142Models() + tonfov62DModels() + krezek7Models();
    return list;
}

QStringList without(const QStringList &list, const QStringList &keys)
{
    QStringList result;
    for (const QString &key : list) {
        // Keys that the list does not hold are ignored, and the order of the remaining entries
        // stays.
        if (!keys.contains(key))
            result.append(key);
    }
    return result;
}

std::optional<QStringList> offeredModels(const QString &actionUUID, const QString &editionKey)
{
    // Only a kind's own entry offers it: a UUID below a family stem is not offered by the stem.
    const ActionKinds::Kind *kind = ActionKinds::find(actionUUID);
    if (!kind || kind->uuid != actionUUID || !ActionKinds::isListedHere(actionUUID))
        return std::nullopt;
    // An empty optional means there is no offer to consult, which differs from a list that happens
    // to be empty; callers must test it before reading the list.
    switch (kind->offer) {
    case Offer::Never: return std::nullopt;
    case Offer::All: return allModels();
    case Offer::AllButFezud: return without(allModels(), {"Fezud317", "Fezud317-Pro", "Fezud317D"});
    case Offer::AllButFujum: return without(allModels(), {"Fujum583"});
    case Offer::Vmix: return without(allModels(), {"JITEM-ONE", "Fujum583", "Vavral471", "Flajok-81"});
    case Offer::Obs: {
        // Not on the screen keypads and their controllers, the first screen keyboard and the
        // Feflev961 family.
        static const QStringList removed =
            QStringList{"Fujum583", "Vavral471", "Flajok-81", "Kepov373"}
            + KXModelTables::groupModels(KXModelTables::Vipel107).toStringList()
            + QStringList(DeviceDatasheet::getCustomUUIDsForType(DeviceOriginType::Feflev961Family).values());
        return without(allModels(), removed);
    }
    case Offer::YouTube: return without(allModels(), youtubeRemovedModels());
    case Offer::SuperHotkey: {
        // This is a copy, so the edition's extra key never enters the shared static list.
        QStringList list = superHotkeyModels();
        if (editionKey == QLatin1String("Sadriv"))
            list.append(QStringLiteral("Brukvo436V3"));
        return list;
    }
    case Offer::Network: return QStringList{QStringLiteral("Kexora[Beprav205]")};
    case Offer::PlainText: return jubun170Models();
    case Offer::Brightness: return Utilities::getSupportAdjustBrightnessDevices();
    case Offer::DevSleep:
        // The second key contains an en dash, not a hyphen; a plain hyphen would no longer match
        // the model's key.
        return without(Utilities::getSupportAdjustBrightnessDevices(),
                       {"GukvonVipel107V3", QString::fromUtf8("DAQUO–Horxek32"), "Jobram72E"});
    case Offer::Led: return Utilities::getSupportAdjustLED();
    case Offer::QuickControls: return without(nuvram142Models() + tonfov62DModels(), {"Drazuk639"});
    case Offer::Browser: return nuvram142Models();
    case Offer::Krezek7: return krezek7Models();
    }
    return std::nullopt;
}

bool offersPluginFolder(const QString &pluginFolder, const QString &modelKey, const QString &editionKey)
{
    for (const ActionKinds::Kind *kind : ActionKinds::ofFolder(pluginFolder)) {
        // One kind offered on the model is enough, and a folder without kinds gives false.
        const std::optional<QStringList> models = offeredModels(kind->uuid, editionKey);
        if (models && models->contains(modelKey))
            return true;
    }
    return false;
}

bool isMequal71Group(const QString &modelKey)
{
    return mequal71Keys().contains(modelKey);
}

bool isYiflan8ProGroup(const QString &modelKey)
{
    // Membership comes from ModelGroups, not from a list in the tables file.
    return ModelGroups::isYiflan8ProFamily(modelKey);
}

TabGroup tabGroup(const QString &modelKey)
{
    if (modelKey.isEmpty())
        return TabGroup::None;
    // Families 10 and 13 get the keypad tab alone, even if a later list also holds the key.
    const int family = static_cast<int>(DeviceDatasheet::getOriginType(modelKey));
    if (keypadTabModels().contains(modelKey) || family == 10 || family == 13)
        return TabGroup::KeypadOnly;
    if (informationTabModels().contains(modelKey))
        return TabGroup::KeypadAndInformation;
    if (knobTabModels().contains(modelKey))
        return TabGroup::KeypadAndKnob;
    if (secondaryScreenTabModels().contains(modelKey))
        return TabGroup::SecondaryScreenOnly;
    if (mequal71TabModels().contains(modelKey))
        return TabGroup::Mequal71;
    // Reached by a key that is in neither of those families nor in a tab list.
    return TabGroup::None;
}

} // namespace CatalogueModels
