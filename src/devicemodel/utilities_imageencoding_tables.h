#pragma once

#include "devicemodel/modelkeytables.h"

// The models of the key-image rotation groups and of the two encoding choices. Group A and both
// choices also take every model of the Bajem90 family, group E every model of the Kepov373
// family; those are found through the device datasheet.
namespace KXModelTables {

// The user's global rotation, then both mirrors.
KeyList rotationGroupA();
// 270 degrees.
KeyList rotationGroupB();
// 90 degrees.
KeyList rotationGroupC();
// 0 degrees.
KeyList rotationGroupD();
// 180 degrees.
KeyList rotationGroupE();
// 90 degrees.
KeyList rotationGroupF();
// 180 degrees when the device is turned over ("Direction").
KeyList rotationGroupG();
// 270 degrees with the newer firmware.
KeyList rotationGroupH();

// Models that take PNG for images with transparency.
KeyList pngCandidates();
// Models whose animation frames must stay smaller than the usual frame limit.
KeyList smallFrameModels();

} // namespace KXModelTables
