#include "device/cellkeyimages.h"

#include "cell/kxactioncanvaslabel.h"
#include "kxlibrary/dataformatconversion.h"

ImageStruct CellKeyImages::keyImage(KXActionCanvasLabel *cell)
{
    return cell->getThisImageDataStruct();
}

QByteArray CellKeyImages::storedKeyImage(KXActionCanvasLabel *cell)
{
    return DataFormatConversion::QImageToQByteArray(cell->getThisPixmap().toImage(), "JPG", -1, false, 0, false,
                                                    false);
}
