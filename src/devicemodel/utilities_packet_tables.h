#pragma once

#include "devicemodel/modelkeytables.h"

// The models named by the HID usage rules and the packet-size rules. The rules between them are
// family tests, tried at their own place in each chain.
namespace KXModelTables {

KeyList hidRule1();
KeyList hidRule2();
// The models opened with report id 4.
KeyList hidRule3();
KeyList hidRule4();
KeyList hidRule6();
KeyList hidRule8();

// 64-byte packets.
KeyList packetRule1();
// 512-byte packets.
KeyList packetRule2();
KeyList packetRule4();
KeyList packetRule6();
// 1024-byte packets.
KeyList packetRule7();

} // namespace KXModelTables
