#pragma once

#include <array>

// Turns a colour temperature in kelvin into scale factors for the red, green and blue channels.
class ImageColorAdjuster
{
public:
    struct TemperatureRow
    {
        int temperature;
        double red;
        double green;
        double blue;
    };
    // Rising temperatures; 6500 K is neutral.
    static const std::array<TemperatureRow, 12> tempTable;

    // Sets the three scales: the end rows below 2000 K and above 12000 K, a straight line between
    // the two rows around the temperature otherwise.
    void calculateTempScales(int temperature);

    double redScale = 1.0;
    double greenScale = 1.0;
    double blueScale = 1.0;
};
