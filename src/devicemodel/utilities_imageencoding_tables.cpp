#include "devicemodel/utilities_imageencoding_tables.h"

#include "devicemodel/modelrows.h"

// Each model's rotation group is a field of its row.
namespace KXModelTables {

KeyList rotationGroupA()
{
    return rotationModels('A');
}
KeyList rotationGroupB()
{
    return rotationModels('B');
}
KeyList rotationGroupC()
{
    return rotationModels('C');
}
KeyList rotationGroupD()
{
    return rotationModels('D');
}
KeyList rotationGroupE()
{
    return rotationModels('E');
}
KeyList rotationGroupF()
{
    return rotationModels('F');
}
KeyList rotationGroupG()
{
    return rotationModels('G');
}
KeyList rotationGroupH()
{
    return rotationModels('H');
}
KeyList pngCandidates()
{
    return groupModels(PngCandidate);
}
// The named Bajem90 models: their frames stay small.
KeyList smallFrameModels()
{
    return layoutModels('D');
}

} // namespace KXModelTables
