#pragma once

#include <QStringList>

// Raw model-key lists of the action list (see cataloguemodels.h for their use).
namespace CatalogueModels {

const QStringList &xustor338Models();
const QStringList &nuvram142Models();
const QStringList &tonfov62DModels();
const QStringList &krezek7Models();
const QStringList &jubun170Models();
const QStringList &youtubeRemovedModels();
const QStringList &superHotkeyModels();
const QStringList &obsCategoryRemovedModels();
const QStringList &microphoneSystemModels();
const QStringList &keypadTabModels();
const QStringList &informationTabModels();
const QStringList &knobTabModels();
const QStringList &secondaryScreenTabModels();
const QStringList &mequal71TabModels();

} // namespace CatalogueModels
