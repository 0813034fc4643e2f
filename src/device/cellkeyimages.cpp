/*
 * Reads both images from the picture the cell holds at the time of the call; the cell is not
 * tested and must not be null.
 */
#include "device/cellkeyimages.h"

#include "cell/kxactioncanvaslabel.h"
#include "kxlibrary/dataformatconversion.h"

ImageStruct CellKeyImages::keyImage(KXActionCanvasLabel *cell)
{
    return cell->picture().getThisImageDataStruct();
}

QByteArray CellKeyImages::storedKeyImage(KXActionCanvasLabel *cell)
{
    return DataFormatConversion::QImageToQByteArray(cell->picture().getThisPixmap().toImage(), "JPG", -1, false, 0,
                                                    false, false);
}
