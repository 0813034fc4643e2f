#include "devicemodel/utilities_imagesize_tables.h"

#include "devicemodel/modelrows.h"

// Each model's image-size rule is a field of its row.
namespace KXModelTables {

KeyList sizeRule1()
{
    return imageSizeModels(1);
}
KeyList sizeRule2()
{
    return imageSizeModels(2);
}
KeyList sizeRule3()
{
    return imageSizeModels(3);
}
KeyList sizeRule4()
{
    return imageSizeModels(4);
}
KeyList sizeRule5()
{
    return imageSizeModels(5);
}
KeyList sizeRule6()
{
    return imageSizeModels(6);
}
KeyList sizeRule7()
{
    return imageSizeModels(7);
}
KeyList sizeRule8()
{
    return imageSizeModels(8);
}
KeyList sizeRule9()
{
    return imageSizeModels(9);
}
KeyList sizeRule10()
{
    return imageSizeModels(10);
}
KeyList sizeRule11()
{
    return imageSizeModels(11);
}
KeyList sizeRule12()
{
    return imageSizeModels(12);
}
KeyList sizeRule14()
{
    return imageSizeModels(14);
}
KeyList sizeRule16()
{
    return imageSizeModels(16);
}
KeyList sizeRule17()
{
    return imageSizeModels(17);
}

} // namespace KXModelTables
