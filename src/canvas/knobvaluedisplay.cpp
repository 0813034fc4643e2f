#include "canvas/knobvaluedisplay.h"

#include "cell/cellimagecompose.h"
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
    return actionUUID == QLatin1String(knobOperatingGroup)
        || actionUUID == QLatin1String("com.brenwick.kexora.multiactions.toggle")
        || actionUUID == QLatin1String("com.brenwick.kexora.multiactions.ActionWheel");
}

} // namespace KnobValueDisplay
