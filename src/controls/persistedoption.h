#pragma once

#include <QString>
#include <QVariant>

// Options that a control keeps in the settings file itself, opening the file for each access
// and keeping no copy.
namespace PersistedOption {

QVariant read(const QString &key, const QVariant &whenMissing);
void write(const QString &key, const QVariant &value);
// A stored flag: anything but 0, an empty text or false counts as true.
bool readFlag(const QString &key, bool whenMissing);

} // namespace PersistedOption
