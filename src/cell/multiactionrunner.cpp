/*
 * Runs the steps of a multi-action in order, with waits that another thread can cut short. planFor
 * turns stored settings into a Plan, and run repeats runPass over it, which hands each step to
 * runOneStep and so to the runStep hook. run blocks its calling thread for all holds, gaps and
 * pauses, so RunControl::stop has to come from another thread or from within a hook. The small
 * delay readers keep the defaults in one place.
 */
#include "cell/multiactionrunner.h"

#include "common/actionkinds.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

namespace MultiAction {

void RunControl::stop()
{
    // The flags change under the mutex so that wait() cannot test cycle, miss this wake-up and
    // then sleep its full time.
    QMutexLocker locker(&mutex);
    pass.store(false);
    cycle.store(false);
    woken.wakeAll();
}

// Returns true when the run may go on and false once it was stopped. A time of 0 or less does not
// sleep but still reports a stop.
bool RunControl::wait(int ms)
{
    if (ms <= 0)
        return cycle.load();
    QMutexLocker locker(&mutex);
    if (!cycle.load())
        return false;
    // Spurious wake-ups restart the wait for what is left of it.
    QDeadlineTimer deadline(ms);
    while (cycle.load() && !deadline.hasExpired())
        woken.wait(&mutex, deadline);
    return cycle.load();
}

Plan planFor(const QString &kind, const QJsonArray &steps, const QJsonObject &settings, int index)
{
    Plan plan;
    plan.kind = kind;
    plan.steps = steps;
    plan.index = index;
    // Only the number 1 turns cycling on; a missing value or one of another type reads as 0. Cycle
    // counts below 2 mean one pass, and a pause below 1 becomes 100 ms.
    plan.cycling = settings.value(QLatin1String("enablingCycle")).toInt(0) == 1;
    const int cycles = settings.value(QLatin1String("cycleNumber")).toInt(0);
    plan.cycles = cycles < 2 ? 1 : cycles;
    const int pause = settings.value(QLatin1String("cycleDelay")).toInt(0);
    plan.pauseMs = pause < 1 ? 100 : pause;
    return plan;
}

// The stored Index counts from 1, the returned step from 0. With 3 steps, Index 3 gives step 2 and
// next 1; Index 5, past the end, gives step -1 and next 1. Nothing is stored here: the caller has
// to keep next.
ToggleTurn toggleTurn(const QJsonObject &settings, int stepCount)
{
    ToggleTurn turn;
    if (stepCount <= 0)
        return turn;
    int n = settings.value(QLatin1String("Index")).toInt(1);
    if (n < 2)
        n = 1;
    turn.step = n <= stepCount ? n - 1 : -1;
    turn.next = n + 1 > stepCount ? 1 : n + 1;
    return turn;
}

int delayOfSettings(const QJsonObject &settings)
{
    // The default stands in only for a missing or non-numeric value; a stored 0 stays 0.
    return settings.value(QLatin1String("delay")).toInt(kDefaultStepDelay);
}

int stepDelay(const QJsonObject &step)
{
    return delayOfSettings(step.value(QLatin1String("Settings")).toObject());
}

QJsonObject withStepDelay(const QJsonObject &step)
{
    QJsonObject settings = step.value(QLatin1String("Settings")).toObject();
    if (settings.contains(QLatin1String("delay")))
        return step;
    settings.insert(QStringLiteral("delay"), kDefaultStepDelay);
    // JSON objects are values, so the changed settings must be put back into a copy of the step.
    QJsonObject out = step;
    out.insert(QStringLiteral("Settings"), settings);
    return out;
}

int holdDelayOf(const QJsonObject &delays)
{
    return delays.value(QLatin1String("Delay1")).toInt(kDefaultHoldDelay);
}

int gapDelayOf(const QJsonObject &delays)
{
    return delays.value(QLatin1String("Delay2")).toInt(kDefaultGapDelay);
}

int stepHoldDelay(const QJsonObject &step)
{
    return holdDelayOf(step.value(QLatin1String("MultiActionDelays")).toObject());
}

int stepGapDelay(const QJsonObject &step)
{
    return gapDelayOf(step.value(QLatin1String("MultiActionDelays")).toObject());
}

bool isBuiltinKind(const QString &uuid)
{
    // The closing dot keeps a longer name with the same beginning from matching.
    return uuid.startsWith(QLatin1String("com.brenwick.kexora."))
           || uuid.startsWith(QLatin1String("com.velmora.kexora."));
}

bool tellsStepsByKind(const QString &headUUID)
{
    return ActionKinds::holdsOtherActions(headUUID) && headUUID != kCarousel;
}

namespace {

// One step: a delay step only waits; any other is pressed, held and released. A stop cuts the
// hold short, but a pressed step is always released.
void runOneStep(const QJsonObject &step, int position, RunControl &control, const Hooks &hooks)
{
    const QString uuid = step.value(QLatin1String("UUID")).toString();
    if (uuid.isEmpty())
        return;
    if (uuid == kDelay) {
        control.wait(stepDelay(step));
        return;
    }
    if (hooks.runStep)
        hooks.runStep(step, position, Phase::Down);
    // The result is ignored on purpose: after a stop the Up call must still follow the Down.
    control.wait(stepHoldDelay(step));
    if (hooks.runStep)
        hooks.runStep(step, position, Phase::Up);
}

void runPass(const Plan &plan, RunControl &control, const Hooks &hooks)
{
    control.startPass();
    // An index of 0 or more runs one step; a negative one runs the list.
    const bool single = plan.index >= 0;
    const bool routine = plan.kind == kRoutine;
    for (int position = 0; control.passGoesOn(); ++position) {
        if (position >= plan.steps.size()) {
            control.endPass();
            break;
        }
        int chosen = position;
        // An index past the end leaves chosen at position 0, the first step.
        if (single && plan.index < plan.steps.size())
            chosen = plan.index;
        const QJsonObject step = plan.steps.at(chosen).toObject();
        // A delay step waits its own time once; other steps of a routine may wait before they run.
        if (routine && step.value(QLatin1String("UUID")).toString() != kDelay) {
            // A routine step with delay 200, hold 50 and gap 100 waits 200, goes down, waits 50,
            // goes up, and waits 100 if another step follows.
            const int lead = stepDelay(step);
            if (lead > 0 && !control.wait(lead))
                break;
        }
        runOneStep(step, chosen, control, hooks);
        if (single)
            break;
        // The wait the step's form shows before the next step; none after the last one.
        if (step.value(QLatin1String("UUID")).toString() != kDelay && position + 1 < plan.steps.size()) {
            const int gap = stepGapDelay(step);
            if (gap > 0 && !control.wait(gap))
                break;
        }
    }
}

} // namespace

void run(const Plan &plan, RunControl &control, const Hooks &hooks)
{
    int passes = 0;
    while (control.cycleGoesOn()) {
        runPass(plan, control, hooks);
        if (!plan.cycling)
            break;
        // The pause follows the last pass too: 3 cycles make three passes and three pauses. A stop
        // ends it early, and the loop condition then ends the run.
        control.wait(plan.pauseMs);
        if (++passes >= plan.cycles)
            break;
    }
}

} // namespace MultiAction
