/*
 * Builds a key picture as SVG text: a dark background, a grey ring, a coloured arc over it for the
 * reading, and the label in the middle. gaugeSvg chooses the parts from the Reading's state, and
 * svgDataUri wraps the result for transport. The functions keep no state, so equal input gives
 * equal text.
 */
#include "gauge.h"

#include "wsclient.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace KXMonitor {

namespace {

constexpr double pi = 3.14159265358979323846;
// The centre and radius are in units of the 144 by 144 view box. arc repeats the radius as the
// literal 42 and the label repeats 72, so these must change together.
constexpr double centreX = 72.0;
constexpr double centreY = 62.0;
constexpr double radius = 42.0;
// The ring opens at the bottom, where the application draws the title: 270 degrees from the
// lower left round to the lower right.
constexpr double startDegrees = 135.0;
constexpr double sweepDegrees = 270.0;

// SVG's y axis points down, so growing angles run clockwise from the right: 135 degrees gives
// "42.30 91.70", at the lower left.
std::string point(double degrees)
{
    const double radians = degrees * pi / 180.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f", centreX + radius * std::cos(radians),
                  centreY + radius * std::sin(radians));
    return text;
}

std::string arc(double fromDegrees, double sweep, const char *colour)
{
    // Two points on a circle are joined by a short and a long arc, and this flag picks the long
    // one. Half load sweeps 135 degrees and needs 0; the full ring's 270 needs 1.
    const bool large = sweep > 180.0;
    return std::string("<path d=\"M ") + point(fromDegrees) + " A 42 42 0 " + (large ? "1" : "0") + " 1 "
           + point(fromDegrees + sweep) + "\" fill=\"none\" stroke=\"" + colour
           + "\" stroke-width=\"11\" stroke-linecap=\"round\"/>";
}

const char *colourOf(double fraction)
{
    if (fraction < 0.6)
        return "#3ccf6e";
    if (fraction < 0.85)
        return "#ffb020";
    return "#ff4f45";
}

std::string escaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

} // namespace

std::string gaugeSvg(const std::string &label, const Reading &reading)
{
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"144\" height=\"144\" viewBox=\"0 0 144 144\">"
                      "<rect width=\"144\" height=\"144\" fill=\"#15171c\"/>";
    svg += arc(startDegrees, sweepDegrees, "#2c3139");
    const char *labelColour = "#e8eaed";
    if (!reading.available) {
        labelColour = "#7c828c";
    } else if (reading.fraction >= 0.0) {
        // Quantised to whole percents, so that an unchanged figure gives the same picture.
        const double fraction = std::round(std::clamp(reading.fraction, 0.0, 1.0) * 100.0) / 100.0;
        // At zero the arc is left out, because its round caps would still show as a dot. A reading
        // of 0.004 rounds to zero as well.
        if (fraction > 0.0)
            svg += arc(startDegrees, std::max(1.0, sweepDegrees * fraction), colourOf(fraction));
    } else if (!reading.measuring) {
        // A figure with no natural scale: the whole ring in a quiet accent.
        svg += arc(startDegrees, sweepDegrees, "#2f6f8f");
    }
    const size_t length = label.size();
    // Longer labels get smaller type to fit inside the ring. y is the text's baseline, so a third
    // of the size is added to centre it: size 22 gives 62 + 7 = 69.
    const int fontSize = length <= 4 ? 22 : (length <= 8 ? 15 : 12);
    char text[256];
    std::snprintf(text, sizeof text,
                  "<text x=\"72\" y=\"%d\" font-family=\"sans-serif\" font-size=\"%d\" font-weight=\"bold\" "
                  "fill=\"%s\" text-anchor=\"middle\">",
                  int(centreY) + fontSize / 3, fontSize, labelColour);
    svg += text;
    // Appended outside the fixed buffer, since the label may have any length, and escaped so that
    // a '<' or '&' can't break the markup.
    svg += escaped(label);
    svg += "</text></svg>";
    return svg;
}

std::string svgDataUri(const std::string &svg)
{
    return "data:image/svg+xml;base64," + KXPluginClient::base64(svg);
}

} // namespace KXMonitor
