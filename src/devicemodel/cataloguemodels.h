#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Which device models the action list offers an action or a category on, and which controller
// tabs a model shows. Model keys are compared exactly (letter case and trailing blanks count).
namespace CatalogueModels {

// xustor338, nuvram142, tonfov62D and krezek7 lists joined in that order, duplicates kept.
const QStringList &allModels();

// The models a built-in action kind is offered on, from the kind's entry (common/actionkinds.h);
// nullopt for a UUID without an entry of its own, a kind the entry never offers, and a kind
// this desktop cannot run (such a row is never offered). editionKey decides the one
// edition-dependent offer.
std::optional<QStringList> offeredModels(const QString &actionUUID, const QString &editionKey);

// Whether the catalogue offers any kind of the built-in plugin folder on the model: a switch
// that turns the folder's actions on for a model means something only there.
bool offersPluginFolder(const QString &pluginFolder, const QString &modelKey, const QString &editionKey);

// The kinds the shipped default profiles place on keys beyond their offer: a model that ships
// default profiles is offered these too, so that its user can place them again.
bool isDefaultProfileKind(const QString &actionUUID);

// A copy of the list without every occurrence of the given keys.
QStringList without(const QStringList &list, const QStringList &keys);

// The twelve one-knob keypads and the four keyboards, as the action list knows them.
bool isMequal71Group(const QString &modelKey);
bool isYiflan8ProGroup(const QString &modelKey);

// The controller tabs of a model: the first group (A to E) that holds the key decides.
enum class TabGroup { None, KeypadOnly, KeypadAndInformation, KeypadAndKnob, SecondaryScreenOnly, Mequal71 };
TabGroup tabGroup(const QString &modelKey);

} // namespace CatalogueModels
