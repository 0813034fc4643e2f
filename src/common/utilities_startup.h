#pragma once

#include <QList>
#include <QString>

// Start-up state, version and skip records.
namespace Utilities {

// The running version, used wherever the application shows, compares or reports its version.
QString getSoftwareVersion();

// Version that last ran; empty when none is recorded.
QString getSoftwareVersionRecord();
// Records the running version; only the first call in a process writes.
void setSoftwareVersionRecord();
// True when the first `count` parts of the running and the recorded version differ, or when
// nothing usable (empty or all zeros) is recorded.
bool softwareVersionDifferent(unsigned char count);
// Whether the running version meets a minimum a package asks for ("3.10", "3.-1.5", ...;
// -1 leaves the parts from there on open); an empty minimum is met. The one test of a
// plugin's "Software.MinimumVersion", when it is installed and when it is loaded.
bool softwareVersionMeets(const QString &minimumVersion);
// The parts of a dotted version: a part that is no whole number counts as 0, "-1" stays.
QList<int> versionParts(const QString &version);
// Whether `have` is at least `need`, comparing their first n parts in order (missing parts count as 0).
bool versionAtLeast(const QList<int> &have, const QList<int> &need, int n);

// Stage the current start has reached (0 after a complete start) and the item being worked on.
void updateLoadingState(int stage);
int getLoadingState();
void updateLoadingErrorInfo(QString info);
QString getLoadingErrorInfo();
// Where the crash report of the current start would be written (without extension); empty when
// no crash handler runs. The next start tells a crash from a kill (or power loss) by it.
void updateLoadingCrashReport(const QString &path);
QString getLoadingCrashReport();
// The stage and item at which an earlier start ended without a crash report. A start that ends
// at the same place again is taken for one that crashed there. Stage 0 clears it.
void updateLoadingSuspect(int stage, const QString &info);
int getLoadingSuspectStage();
QString getLoadingSuspectInfo();

// Application version the user chose to skip; an empty version clears the choice.
void updateSkipThisVersion(QString version);
QString getisSkipThisVersion();
// Firmware version skipped for one device key (the model key the device reports).
void updateSkipDeviceUUIDFirmwareVersion(QString deviceKey, QString version);
QString getisSkipDeviceUUIDFirmwareVersion(QString deviceKey);

// Asks a process to end (termination signal). Returns 0 when the signal was delivered, 1
// otherwise, as the kill command would; ids below 1 never name a single process and are refused.
int killProcessByPID(int pid);

} // namespace Utilities
