#include "cell/kxactioncanvaslabel.h"

#include "profile/kxprofilemanager.h"

#include <QMutexLocker>

// ---- Item records ----------------------------------------------------------------------------------

QJsonArray KXActionCanvasLabel::getMultiActionData() const
{
    return actionData.Actions;
}

void KXActionCanvasLabel::setMultiActionData(const QJsonArray &items)
{
    actionData.Actions = items;
    storeAction();
}

QJsonObject KXActionCanvasLabel::getMultiActionItemData(int index) const
{
    if (index < 0 || index >= actionData.Actions.size())
        return QJsonObject();
    return actionData.Actions.at(index).toObject();
}

QJsonObject KXActionCanvasLabel::getMultiActionItemDelaysData(int index) const
{
    return getMultiActionItemData(index).value(QLatin1String("MultiActionDelays")).toObject();
}

void KXActionCanvasLabel::setMultiActionItemDelaysData(const QJsonObject &delays, int index)
{
    QJsonObject item = getMultiActionItemData(index);
    item.insert(QStringLiteral("MultiActionDelays"), delays);
    setMultiActionItemData(item, index);
}

QJsonObject KXActionCanvasLabel::getThisSettings() const
{
    return actionData.Settings;
}
