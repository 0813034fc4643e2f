#include "cell/kxactioncanvaslabel.h"

#include "profile/kxprofilemanager.h"

#include <QMutexLocker>

// ---- Item records ----------------------------------------------------------------------------------

QJsonArray KXActionCanvasLabel::getMultiActionData() const
{
    return record().actionData.Actions;
}

void KXActionCanvasLabel::setMultiActionData(const QJsonArray &items)
{
    record().actionData.Actions = items;
    record().storeAction();
}

QJsonObject KXActionCanvasLabel::getMultiActionItemData(int index) const
{
    if (index < 0 || index >= record().actionData.Actions.size())
        return QJsonObject();
    return record().actionData.Actions.at(index).toObject();
}

QJsonObject KXActionCanvasLabel::getMultiActionItemDelaysData(int index) const
{
    return getMultiActionItemData(index).value(QLatin1String("MultiActionDelays")).toObject();
}

void KXActionCanvasLabel::setMultiActionItemDelaysData(const QJsonObject &delays, int index)
{
    QJsonObject item = getMultiActionItemData(index);
    item.insert(QStringLiteral("MultiActionDelays"), delays);
    record().setMultiActionItemData(item, index);
}

QJsonObject KXActionCanvasLabel::getThisSettings() const
{
    return record().actionData.Settings;
}
