#include "devicemodel/utilities_packet_tables.h"

#include "devicemodel/modelrows.h"

// Each model's HID report rule and packet-size rule are fields of its row.
namespace KXModelTables {

KeyList hidRule1()
{
    return hidModels(1);
}
KeyList hidRule2()
{
    return hidModels(2);
}
KeyList hidRule3()
{
    return hidModels(3);
}
KeyList hidRule4()
{
    return hidModels(4);
}
KeyList hidRule6()
{
    return hidModels(6);
}
KeyList hidRule8()
{
    return hidModels(8);
}
KeyList packetRule1()
{
    return packetModels(1);
}
KeyList packetRule2()
{
    return packetModels(2);
}
KeyList packetRule4()
{
    return packetModels(4);
}
KeyList packetRule6()
{
    return packetModels(6);
}
KeyList packetRule7()
{
    return packetModels(7);
}

} // namespace KXModelTables
