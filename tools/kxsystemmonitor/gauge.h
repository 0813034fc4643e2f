#pragma once

// The picture of a System Monitor key: a ring gauge with the figure's short name, drawn as SVG
// and handed to the application as a data URI.

#include "monitorreaders.h"

#include <string>

namespace KXMonitor {

std::string gaugeSvg(const std::string &label, const Reading &reading);
// "data:image/svg+xml;base64,..."
std::string svgDataUri(const std::string &svg);

} // namespace KXMonitor
