#pragma once

#include <QString>

// Where the application keeps its settings file. The library does not know the application's
// folders; the application hands over a function that names the file, and library parts that
// read settings (the network keypad server) ask here. Empty while none is set: defaults apply.
namespace KXSettingsLocation {

using Locator = QString (*)();

void setConfigFileLocator(Locator locator);
QString configFile();

} // namespace KXSettingsLocation
