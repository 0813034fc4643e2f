#pragma once

#include <QString>

// The selected main profile of each physical device, kept in the settings file under a settings
// group of the device: the model's group name, the serial number and "DeviceConfig".
namespace Utilities {

// Reads the name and the folder path of the device's selected profile (empty texts when none is
// stored). False, with both outputs untouched, for a model that has no group name.
// The folder path is stored relative to the application data and comes back absolute; an
// absolute path of an older version that names a profile folder elsewhere (the home's old place)
// comes back as that profile's folder here.
bool getDeviceConfig(const QString &model, QString &profileName, QString &profilePath, QString serialNumber);

// Stores a selection. For the current device's model, an empty serial number or the marker
// "KexoraProfileTest" (a profile every device of the model may use) files it under the current
// device's serial number. False, writing nothing, for a model that has no group name.
bool saveDeviceConfig(const QString &model, const QString &profileName, const QString &profilePath,
                      QString serialNumber, QString profileMarker);

// Rewrites the absolute folder paths older versions stored into the relative form, at start;
// the number rewritten comes back.
int rewriteStoredProfilePaths();

} // namespace Utilities
