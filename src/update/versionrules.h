#pragma once

#include <QString>

// How version texts of the application and of keypad firmware are compared. Versions are dot-
// separated; parts that are not numbers count as 0, missing parts too.
namespace VersionRules {

// The application's own version, the one every offer is compared with.
QString currentApplicationVersion();

// `version` is newer than `current` over all four parts.
bool needToUpdate(const QString &version, const QString &current);
// Newer over the first two parts only.
bool needToUpdate2(const QString &version, const QString &current);
// a is newer than b, counting only a difference within the first `parts` parts.
bool needToUpdate3(const QString &a, const QString &b, int parts);
// Firmware: a is newer than b judged by the third part, then the fourth.
bool needToUpdateFirmware(const QString &a, const QString &b);

// The number that leads a part ("12abc" -> 12, none -> 0) and what follows it.
int parseField(const QString &part, QString *suffix = nullptr);
// -1, 0 or 1 as a is older than, equal to or newer than b; a leading "V" or "v" is ignored and
// parts are compared by number, then by suffix.
int compareVersion(const QString &a, const QString &b);

} // namespace VersionRules
