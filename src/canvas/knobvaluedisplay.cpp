#include "canvas/knobvaluedisplay.h"

#include "cell/cellimagecompose.h"
#include "common/actionkindnames.h"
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
    return actionUUID == QLatin1String(ActionKinds::kKnobGroup)
        || actionUUID == QLatin1String(ActionKinds::kToggle)
        || actionUUID == QLatin1String(ActionKinds::kWheel);
}

} // namespace KnobValueDisplay
