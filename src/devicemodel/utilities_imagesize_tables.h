#pragma once

#include "devicemodel/modelkeytables.h"

// The models named by the rules of the cell image sizes, one list per rule (rules 13 and 15 are
// family tests, rule 18 the default).
namespace KXModelTables {

KeyList sizeRule1();
KeyList sizeRule2();
KeyList sizeRule3();
KeyList sizeRule4();
KeyList sizeRule5();
KeyList sizeRule6();
KeyList sizeRule7();
KeyList sizeRule8();
KeyList sizeRule9();
KeyList sizeRule10();
KeyList sizeRule11();
KeyList sizeRule12();
KeyList sizeRule14();
KeyList sizeRule16();
KeyList sizeRule17();

} // namespace KXModelTables
