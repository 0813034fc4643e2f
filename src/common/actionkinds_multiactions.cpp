#include "common/actionkinds.h"

// Kinds that run other actions: routines, toggles, carousels and the knob's groups.

using namespace ActionKinds;

namespace {

QJsonObject routineDefaults(const QJsonObject &)
{
    return {{"enablingCycle", 0}, {"cycleNumber", 1}, {"cycleDelay", 100}, {"cycleMode", 0}};
}
QJsonObject noItem(const QJsonObject &)
{
    return {{"Index", -1}};
}

Kind head(const char *uuid)
{
    return Kind(uuid, "multiactions")
        .offeredOn(Offer::All)
        .in(Category::Multiaction)
        .editedBy(Form::Own)
        .holdsOtherActions();
}

} // namespace

KX_REGISTER_ACTION_KINDS(multiActionKinds,
                         {
                             head(kRoutine.latin1()).runBy(Runner::Executor).startsWith(routineDefaults),
                             head(kRandom.latin1()).runBy(Runner::Executor),
                             // The carousel keeps its record; its timer is prepared once it is placed.
                             Kind(kCarousel.latin1(), "multiactions")
                                 .offeredOn(Offer::All)
                                 .editedBy(Form::Own)
                                 .runBy(Runner::Executor)
                                 .holdsOtherActions(),
                             head(kToggle.latin1()).runBy(Runner::Executor).startsWith(noItem).indexNamesItsStep(),
                             head(kWheel.latin1()).runBy(Runner::Knob).startsWith(noItem).indexNamesItsStep(),
                             // Its three empty steps are made by the cell (they are steps, not settings).
                             head(kTrigger.latin1()).runBy(Runner::Knob),
                             Kind(kKnobGroup.latin1(), "system.KnobOperatingGroup")
                                 .offeredOn(Offer::Krezek7)
                                 .in(Category::Multiaction)
                                 .editedBy(Form::Own)
                                 .runBy(Runner::Knob)
                                 .startsWith(noItem)
                                 .holdsOtherActions()
                                 .indexNamesItsStep(),
                             // A pause between steps; it lives only inside a routine.
                             Kind(kDelay.latin1(), "multiactions").editedBy(Form::Own).runBy(Runner::MultiAction),
                         })
