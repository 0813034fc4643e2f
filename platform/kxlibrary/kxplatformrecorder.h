#pragma once

#include <QString>
#include <QStringList>

// The one test switch of the input-simulation and system-control classes. While recording is on,
// SimulatedKeyboardEvent, SimulatedMouseEvent, QuartzMouse, TouchBarControl, VolumeController,
// WinClipboard and Hook reach nothing outside the process: each call is written to one log, in
// the order the calls happened on any thread, as "Class::operation(arguments)", for example
// "SimulatedKeyboardEvent::implementSimulateKeyboardInput(55,56,40,false)". VolumeController then
// answers from a small sound state of its own, which its setters change. Not for the product.
namespace KXPlatformRecorder {

// Switches recording on with an empty log, the sound state below (50 %, 50 %, not muted) and
// every system function of TouchBarControl available.
void start();
// Switches recording off; the real backends act again.
void stop();
bool isRecording();

QStringList calls();
// When each call of calls() came, in the same order: milliseconds since start() on a steady
// clock, so that tests can see the pauses between calls.
QList<qint64> callTimes();
void clear();

// The fake sound state VolumeController reports while recording; -1 stands for a machine
// without a sound server.
void setLoudspeakerVolume(int percent);
void setMicrophoneVolume(int percent);
void setMicrophoneMute(bool muted);
int loudspeakerVolume();
int microphoneVolume();
bool isMicrophoneMute();

// Whether TouchBarControl says this pretend desktop can run a system function, named as its
// operation ("dispatchCenter"). While recording every one can, unless a test says otherwise:
// the answer must not hang on the desktop the tests happen to run on.
void setSystemFunctionAvailable(const QString &operation, bool available);
bool isSystemFunctionAvailable(const QString &operation);

// Used by the classes themselves: adds one call to the log.
void record(const QString &call);

} // namespace KXPlatformRecorder
