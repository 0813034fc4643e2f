#include "devicemodel/lightstripmodels.h"

#include "edition/devicedatasheet.h"

#include <QStringView>

namespace LightStripModels {

namespace {

struct StripRow
{
    QStringView key;
    int leds;
    bool brightnessById; // listed among the brightness row's USB ids
    bool followsSleep;   // has the "LED Sleep Follow" row
};

// In the order of the USB id lists.
const StripRow kRows[] = {
    {u"ZETOLKvegev534", 24, true, true}, {u"Kvegev534V3", 24, true, true},   {u"Kvegev534V25E", 24, true, true},
    {u"Sidvar212", 24, true, true},      {u"Vahem247", 6, true, true},       {u"QuoflitVahem247", 6, true, true},
    {u"ZETOLBajem90", 6, true, true},    {u"Bajem90", 6, true, true},        {u"Bajem90E", 6, true, true},
    {u"Kvokve674", 6, true, true},       {u"Bajem90Mini", 10, false, false},
};

UsbIds idsOf(const StripRow &row)
{
    const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(row.key.toString());
    return qMakePair(unsigned(ids.first), unsigned(ids.second));
}

} // namespace

QList<QPair<QString, int>> colourModels()
{
    QList<QPair<QString, int>> models;
    for (const StripRow &row : kRows)
        models.append(qMakePair(row.key.toString(), row.leds));
    return models;
}

QList<StripIds> colourIds()
{
    QList<StripIds> ids;
    for (const StripRow &row : kRows) {
        const UsbIds usb = idsOf(row);
        ids.append(StripIds{usb.first, usb.second, row.leds});
    }
    return ids;
}

QStringList brightnessModels()
{
    QStringList models;
    for (const StripRow &row : kRows)
        models.append(row.key.toString());
    return models;
}

QList<UsbIds> brightnessIds()
{
    QList<UsbIds> ids;
    for (const StripRow &row : kRows) {
        if (row.brightnessById)
            ids.append(idsOf(row));
    }
    return ids;
}

QStringList sleepFollowModels()
{
    QStringList models;
    for (const StripRow &row : kRows) {
        if (row.followsSleep)
            models.append(row.key.toString());
    }
    return models;
}

QList<UsbIds> sleepFollowIds()
{
    QList<UsbIds> ids;
    for (const StripRow &row : kRows) {
        if (row.followsSleep)
            ids.append(idsOf(row));
    }
    return ids;
}

} // namespace LightStripModels
