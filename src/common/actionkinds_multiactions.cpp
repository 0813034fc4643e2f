#include "common/actionkinds.h"

// Kinds that run other actions: routines, toggles, carousels and the knob's groups.

using namespace ActionKinds;

namespace {

QJsonObject routineDefaults(const QJsonObject &)
{
    return {{"enablingCycle", 0}, {"cycleNumber", 1}, {"cycleDelay", 100}, {"cycleMode", 0}};
}
QJsonObject noItem(const QJsonObject &) { return {{"Index", -1}}; }

Kind head(const char *name)
{
    return Kind(name, "multiactions").offeredOn(Offer::All).in(Category::Multiaction).editedBy(Form::Own);
}

} // namespace

KX_REGISTER_ACTION_KINDS(multiActionKinds, {
    head("multiactions.routine").runBy(Runner::Executor).startsWith(routineDefaults),
    head("multiactions.random").runBy(Runner::Executor),
    // The carousel keeps its record; its timer is prepared once it is placed.
    Kind("multiactions.LunBo", "multiactions").offeredOn(Offer::All).editedBy(Form::Own).runBy(Runner::Executor),
    head("multiactions.toggle").runBy(Runner::Executor).startsWith(noItem),
    head("multiactions.ActionWheel").runBy(Runner::Knob).startsWith(noItem),
    // Its three empty steps are made by the cell (they are steps, not settings).
    head("multiactions.ActionTrigger").runBy(Runner::Knob),
    Kind("system.KnobOperatingGroup", "system.KnobOperatingGroup").offeredOn(Offer::Krezek7).in(Category::Multiaction)
        .editedBy(Form::Own).runBy(Runner::Knob).startsWith(noItem),
    // A pause between steps; it lives only inside a routine.
    Kind("multiactions.delay", "multiactions").editedBy(Form::Own).runBy(Runner::MultiAction),
})
