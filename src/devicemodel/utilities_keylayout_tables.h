#pragma once

#include "devicemodel/modelkeytables.h"

// The model sets of the key layouts. Sets D and F also take every model of one family; those
// family members are found through the device datasheet, not listed here.
namespace KXModelTables {

KeyList layoutSetA();
// The models of set A with three knob cells beside the keys (locations 16 to 18).
KeyList layoutSetM();
KeyList layoutSetB();
KeyList layoutSetC();
// The named models of set D; the rest of the Bajem90 family belongs to it too.
KeyList layoutSetDNamed();
KeyList layoutSetE();
// The named models of set F; the rest of the Kepov373 family belongs to it too.
KeyList layoutSetFNamed();
KeyList layoutSetG();
KeyList layoutSetH();
KeyList layoutSetK();

} // namespace KXModelTables
