#pragma once

#include <QJsonObject>
#include <QString>

// What a profile must not take along when it is published: secrets (passwords, tokens, keys)
// and paths of the publisher's own machine. Both are emptied; everything else stays.
namespace ProfileScrubber {

// A settings key that holds a secret, by its name.
bool isSecretKey(const QString &key);
// A text that names a place on this machine: an absolute or home-relative path, a file address.
bool isLocalPath(const QString &text);
// The manifest without secrets, local paths and the device's serial number.
QJsonObject scrubbedManifest(const QJsonObject &manifest);
// Rewrites every manifest in the folder and its sub-folders; false when one could not be written.
bool scrubFolder(const QString &folder);

} // namespace ProfileScrubber
