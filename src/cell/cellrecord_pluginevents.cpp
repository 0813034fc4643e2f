#include "cell/cellrecord.h"

#include "common/actionkindnames.h"

// The readers of the settings the cell's plugin events carry, and the inspector page they go to.

namespace {

using ActionKinds::kKnobGroup;
using ActionKinds::kRandom;
using ActionKinds::kRoutine;

} // namespace

QJsonObject KXCellRecord::getSettings() const
{
    return subjectSettings();
}

bool KXCellRecord::haveAction() const
{
    return !actionData.UUID.isEmpty();
}

bool KXCellRecord::isSupportGetWebIcon() const
{
    const QString &uuid = actionData.UUID;
    return !(uuid.isEmpty() || uuid == kRoutine || uuid == kRandom || uuid == kKnobGroup);
}

void KXCellRecord::setPluginFilePath(const QString &path)
{
    pluginFilePath = path;
}

// ---- The inspector ----------------------------------------------------------------------------------

void KXCellRecord::setPropertyInspectorContext(const QString &context)
{
    if (!propertyInspectorContext.isEmpty())
        emit propertyInspectorLeaving();
    propertyInspectorContext = context;
}

void KXCellRecord::clearPropertyInspectorContext()
{
    propertyInspectorContext.clear();
}

QString KXCellRecord::getPropertyInspectorContext() const
{
    return propertyInspectorContext;
}

// ---- Per-kind settings ------------------------------------------------------------------------------

int KXCellRecord::getMouseEventActionEventIndex() const
{
    return subjectSettings().value(QLatin1String("mouseEventIndex")).toInt(-1);
}

int KXCellRecord::getMouseEventActionButtonIndex() const
{
    return subjectSettings().value(QLatin1String("mouseButtonIndex")).toInt(-1);
}

int KXCellRecord::getMouseRadioButtonIndex() const
{
    return subjectSettings().value(QLatin1String("mouseRadioButtonIndex")).toInt(-1);
}

int KXCellRecord::getMouseEventActionXCoordinate() const
{
    return subjectSettings().value(QLatin1String("xCoordinate")).toInt(-1);
}

int KXCellRecord::getMouseEventActionYCoordinate() const
{
    return subjectSettings().value(QLatin1String("yCoordinate")).toInt(-1);
}

int KXCellRecord::getMouseEventActionDestXCoordinate() const
{
    return subjectSettings().value(QLatin1String("xCoordinateDest")).toInt(-1);
}

int KXCellRecord::getMouseEventActionDestYCoordinate() const
{
    return subjectSettings().value(QLatin1String("yCoordinateDest")).toInt(-1);
}

int KXCellRecord::getMouseEventActionAmountOfWheelMovement() const
{
    return subjectSettings().value(QLatin1String("amountOfWheelMovement")).toInt(0);
}
