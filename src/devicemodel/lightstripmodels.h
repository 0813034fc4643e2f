#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The models that carry a light strip and which of the strip's rows each takes. A model's USB
// ids are those of the data sheet; model keys are compared whole and exactly.
namespace LightStripModels {

// A USB vendor id and product id.
using UsbIds = QPair<unsigned, unsigned>;

struct StripIds
{
    unsigned vendorId = 0;
    unsigned productId = 0;
    int leds = 0;
};

// Colour: every strip model with the number of LEDs its strip has, by key and by USB ids.
QList<QPair<QString, int>> colourModels();
QList<StripIds> colourIds();

// Brightness: every strip model by key. By USB ids the list was never given the model whose
// ids came last, and callers that ask by ids keep to it.
QStringList brightnessModels();
QList<UsbIds> brightnessIds();

// "LED Sleep Follow": the strips that can follow the computer's sleep, by key and by USB ids.
QStringList sleepFollowModels();
QList<UsbIds> sleepFollowIds();

} // namespace LightStripModels
