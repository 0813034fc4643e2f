#include "devicemodel/utilities_keylayout_tables.h"

#include "devicemodel/modelrows.h"

// Each model's layout set is a field of its row.
namespace KXModelTables {

KeyList layoutSetA()
{
    return layoutModels('A');
}
KeyList layoutSetM()
{
    return groupModels(KnobCells);
}
KeyList layoutSetB()
{
    return layoutModels('B');
}
KeyList layoutSetC()
{
    return layoutModels('C');
}
KeyList layoutSetDNamed()
{
    return layoutModels('D');
}
KeyList layoutSetE()
{
    return layoutModels('E');
}
KeyList layoutSetFNamed()
{
    return layoutModels('F');
}
KeyList layoutSetG()
{
    return layoutModels('G');
}
KeyList layoutSetH()
{
    return layoutModels('H');
}
KeyList layoutSetK()
{
    return layoutModels('K');
}

} // namespace KXModelTables
