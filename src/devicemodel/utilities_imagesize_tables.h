#pragma once

#include "devicemodel/modelkeylist.h"

// The models named by the rules of the cell image sizes, one list per rule (rules 13 and 15 are
// family tests, rule 18 the default).
namespace ImageSizeTables {

const ModelKeyList &sizeRule1();
const ModelKeyList &sizeRule2();
const ModelKeyList &sizeRule3();
const ModelKeyList &sizeRule4();
const ModelKeyList &sizeRule5();
const ModelKeyList &sizeRule6();
const ModelKeyList &sizeRule7();
const ModelKeyList &sizeRule8();
const ModelKeyList &sizeRule9();
const ModelKeyList &sizeRule10();
const ModelKeyList &sizeRule11();
const ModelKeyList &sizeRule12();
const ModelKeyList &sizeRule14();
const ModelKeyList &sizeRule16();
const ModelKeyList &sizeRule17();

} // namespace ImageSizeTables
