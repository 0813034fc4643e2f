#pragma once

#include "devicemodel/modelkeylist.h"

// The model sets of the key layouts. Sets D and F also take every model of one family; those
// family members are found through the device datasheet, not listed here.
namespace KeyLayoutTables {

const ModelKeyList &setA();
// The models of set A with three knob cells beside the keys (locations 16 to 18).
const ModelKeyList &setM();
const ModelKeyList &setB();
const ModelKeyList &setC();
// The named models of set D; the rest of the Bajem90 family belongs to it too.
const ModelKeyList &setDNamed();
const ModelKeyList &setE();
// The named models of set F; the rest of the Kepov373 family belongs to it too.
const ModelKeyList &setFNamed();
const ModelKeyList &setG();
const ModelKeyList &setH();
const ModelKeyList &setK();

} // namespace KeyLayoutTables
