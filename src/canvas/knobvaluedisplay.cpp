/*
 * Forwards each knob display question to the model, cell drawing or action code that holds the
 * answer, so no list or format is repeated here.
 */
#include "canvas/knobvaluedisplay.h"

#include "cell/cellimagecompose.h"
#include "common/actionkinds.h"
#include "devicemodel/modelgroups.h"

namespace KnobValueDisplay {

bool isKnobStripModel(const QString &modelKey)
{
    return ModelGroups::isZatrek77Family(modelKey);
}

QString valueText(int value)
{
    return CellImageCompose::knobValueText(value);
}

bool isKnobItemContainer(const QString &actionUUID)
{
    return ActionKinds::indexNamesStep(actionUUID);
}

} // namespace KnobValueDisplay
