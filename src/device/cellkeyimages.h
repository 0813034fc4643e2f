#pragma once

#include "device/viewservices.h"

// The key images as the cells compose them: the record the cell encodes for its device, and for
// the device memory its picture as a JPEG at the writer's default quality.
class CellKeyImages : public KeyImageSource
{
public:
    ImageStruct keyImage(KXActionCanvasLabel *cell) override;
    QByteArray storedKeyImage(KXActionCanvasLabel *cell) override;
};
