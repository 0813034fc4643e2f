/*
 * Finds the table rows around a temperature and blends their channel factors, leaving the result
 * in the three public scales.
 */
#include "common/imagecoloradjuster.h"

#include <cstddef>

// The 7000 K row lies below the 6500 K row in green and blue; that is how the table is tuned.
const std::array<ImageColorAdjuster::TemperatureRow, 12> ImageColorAdjuster::tempTable = {{
    {2000, 1.0, 0.32, 0.0},
    {3000, 1.0, 0.56, 0.15},
    {4000, 1.0, 0.72, 0.39},
    {5000, 1.0, 0.83, 0.60},
    {6000, 1.0, 0.91, 0.79},
    {6500, 1.0, 1.0, 1.0},
    {7000, 1.0, 0.96, 0.92},
    {8000, 0.94, 0.96, 1.0},
    {9000, 0.88, 0.92, 1.0},
    {10000, 0.83, 0.89, 1.0},
    {11000, 0.79, 0.86, 1.0},
    {12000, 0.76, 0.84, 1.0},
}};

void ImageColorAdjuster::calculateTempScales(int temperature)
{
    const TemperatureRow &first = tempTable.front();
    const TemperatureRow &last = tempTable.back();
    if (temperature <= first.temperature) {
        redScale = first.red;
        greenScale = first.green;
        blueScale = first.blue;
        return;
    }
    if (temperature >= last.temperature) {
        redScale = last.red;
        greenScale = last.green;
        blueScale = last.blue;
        return;
    }
    // Finds the last row at or below the temperature. The end cases have returned above, so a row
    // after it exists and the two temperatures differ.
    std::size_t lower = 0;
    while (lower + 1 < tempTable.size() && tempTable[lower + 1].temperature <= temperature)
        ++lower;
    const TemperatureRow &low = tempTable[lower];
    const TemperatureRow &high = tempTable[lower + 1];
    // The share of the way from low to high: 4500 lies halfway between 4000 and 5000, so t is 0.5,
    // green 0.775 and blue 0.495. Exactly on a row, t is 0 and that row's values come out.
    const double t = double(temperature - low.temperature) / double(high.temperature - low.temperature);
    redScale = t * (high.red - low.red) + low.red;
    greenScale = t * (high.green - low.green) + low.green;
    blueScale = t * (high.blue - low.blue) + low.blue;
}
