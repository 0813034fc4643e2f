#pragma once

#include "devicemodel/modelkeylist.h"

// The models named by the HID usage rules and the packet-size rules. The rules between them are
// family tests, tried at their own place in each chain.
namespace PacketTables {

const ModelKeyList &hidRule1();
const ModelKeyList &hidRule2();
// The models opened with report id 4.
const ModelKeyList &hidRule3();
const ModelKeyList &hidRule4();
const ModelKeyList &hidRule6();
const ModelKeyList &hidRule8();

// 64-byte packets.
const ModelKeyList &packetRule1();
// 512-byte packets.
const ModelKeyList &packetRule2();
const ModelKeyList &packetRule4();
const ModelKeyList &packetRule6();
// 1024-byte packets.
const ModelKeyList &packetRule7();

} // namespace PacketTables
