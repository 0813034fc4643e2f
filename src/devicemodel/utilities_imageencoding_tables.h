#pragma once

#include "devicemodel/modelkeylist.h"

// The models of the key-image rotation groups and of the two encoding choices. Group A and both
// choices also take every model of the Bajem90 family, group E every model of the Kepov373
// family; those are found through the device datasheet.
namespace ImageEncodingTables {

// The user's global rotation, then both mirrors.
const ModelKeyList &rotationGroupA();
// 270 degrees.
const ModelKeyList &rotationGroupB();
// 90 degrees.
const ModelKeyList &rotationGroupC();
// 0 degrees.
const ModelKeyList &rotationGroupD();
// 180 degrees.
const ModelKeyList &rotationGroupE();
// 90 degrees.
const ModelKeyList &rotationGroupF();
// 180 degrees when the device is turned over ("Direction").
const ModelKeyList &rotationGroupG();
// 270 degrees with the newer firmware.
const ModelKeyList &rotationGroupH();

// Models that take PNG for images with transparency.
const ModelKeyList &pngCandidates();
// Models whose animation frames must stay smaller than the usual frame limit.
const ModelKeyList &smallFrameModels();

} // namespace ImageEncodingTables
