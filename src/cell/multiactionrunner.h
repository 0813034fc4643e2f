#pragma once

#include "common/actionkindnames.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>

// The steps of a multi-action carried out one after another on a thread of their own. A run
// works on a copy of the steps taken when it starts and never reads its cell; whatever a step
// does reaches the world through the hooks.
namespace MultiAction {

using ActionKinds::kCarousel;
using ActionKinds::kDelay;
using ActionKinds::kRandom;
using ActionKinds::kRoutine;
using ActionKinds::kToggle;

// A step is pressed (Down), held for its "Delay1" and released (Up).
enum class Phase { Down, Up };

// The flags through which a run is told to stop: the pass flag ends the pass after the current
// step, the cycle flag ends the run before the next pass. A stop also wakes the run's waits.
class RunControl
{
public:
    void stop();
    bool passGoesOn() const { return pass.load(); }
    bool cycleGoesOn() const { return cycle.load(); }
    void startPass() { pass.store(cycle.load()); }
    void endPass() { pass.store(false); }
    // Waits ms milliseconds; returns early (false) when the run is stopped meanwhile.
    bool wait(int ms);

private:
    std::atomic<bool> pass{true};
    std::atomic<bool> cycle{true};
    QMutex mutex;
    QWaitCondition woken;
};

// What one run does, fixed when it starts.
struct Plan
{
    QString kind;     // the cell's own action kind
    QJsonArray steps; // a copy of the cell's "Actions"
    int index = -1;   // -1: the steps in order; 0 or more: that one step
    bool cycling = false;
    int cycles = 1;    // passes when cycling
    int pauseMs = 100; // between passes (and after the last)
};

// The cycle settings of a multi-action: "enablingCycle" 1 repeats the pass "cycleNumber" times
// (below 2: once) with "cycleDelay" ms between passes (below 1: 100).
Plan planFor(const QString &kind, const QJsonArray &steps, const QJsonObject &settings, int index);

// A toggle runs one step per press: the step numbered by "Index" (1-based; missing or below 2
// counts as 1) and the number the next press runs, wrapping after the last step. The step is -1
// when there are no steps or the number lies beyond them.
struct ToggleTurn
{
    int step = -1;
    int next = 1;
};
ToggleTurn toggleTurn(const QJsonObject &settings, int stepCount);

struct Hooks
{
    // One phase of a step (never a delay step); called on the run's thread.
    std::function<void(const QJsonObject &step, int position, Phase phase)> runStep;
};

// The body of a run's thread. Returns when the run has ended or was stopped.
void run(const Plan &plan, RunControl &control, const Hooks &hooks);

// A step's own delay, "Settings"."delay" in ms: a routine waits it before the step runs, and a
// delay step waits it as its whole run. A step without one, or with no whole number there, has
// kDefaultStepDelay: the step list and the delay form show that, and store it with the step.
inline constexpr int kDefaultStepDelay = 1000;
int stepDelay(const QJsonObject &step);
int delayOfSettings(const QJsonObject &settings);
// The step with its delay written into its settings when it has none yet.
QJsonObject withStepDelay(const QJsonObject &step);
// A step's "MultiActionDelays": its press-to-release time ("Delay1") and, in a run of every
// step, its wait before the next step ("Delay2"), in ms. The delay form shows these defaults
// for a step without them.
inline constexpr int kDefaultHoldDelay = 1;
inline constexpr int kDefaultGapDelay = 100;
int holdDelayOf(const QJsonObject &delays);
int gapDelayOf(const QJsonObject &delays);
int stepHoldDelay(const QJsonObject &step);
int stepGapDelay(const QJsonObject &step);

// Whether an action kind is one of the application's own (not a plugin's).
bool isBuiltinKind(const QString &uuid);

// Whether a key of this kind tells the steps of a plugin's kinds that they appear or disappear
// when that plugin comes or goes: every kind that holds other actions, except the carousel,
// which tells its steps only when all of them are told.
bool tellsStepsByKind(const QString &headUUID);

} // namespace MultiAction
