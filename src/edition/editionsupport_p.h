#pragma once

#include <QSet>
#include <QString>

// What the edition's supported-device set tells the rest of the edition folder.
namespace KXEditionSupport {

// The display names the running edition's set names itself, without those it shares with
// partner sets; empty when the edition has no set.
QSet<QString> ownDeviceNames();

} // namespace KXEditionSupport
