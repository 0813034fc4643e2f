#pragma once

#include <QString>

// The model groups that decide much of a key cell's behaviour. Every test compares the whole model
// key exactly: letter case and trailing blanks count ("Kvasal-Krezek7 " is a key of its own), and
// an empty key (the cell's device is gone) belongs to no group.
namespace CellModelGroups {

bool isFeflev961Family(const QString &modelKey);
// Also every model whose device family is 10.
bool isBajem90Family(const QString &modelKey);
bool isMequal71Family(const QString &modelKey);
bool isYiflan8ProFamily(const QString &modelKey);
bool isZatrek77Family(const QString &modelKey);
bool isKrezek7Family(const QString &modelKey);
bool isKvegev534Family(const QString &modelKey);

} // namespace CellModelGroups
