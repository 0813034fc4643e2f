#include "multiaction/multiactionsteps.h"

#include "cell/cellrecord.h"
#include "common/actionkinds.h"
#include "devicemodel/modelgroups.h"

#include <QHash>
#include <QUrl>

#include <climits>

namespace MultiActionSteps {

int kindIndex(const QString &uuid)
{
    if (uuid == kRoutine || uuid == kRandom)
        return 0;
    if (uuid == kKnobGroup)
        return 1;
    if (uuid == kCarousel)
        return 2;
    if (uuid == kToggle)
        return 3;
    if (uuid == kWheel)
        return 4;
    if (uuid == kTrigger)
        return 5;
    return -1;
}

QJsonObject defaultStepSettings(const QString &uuid)
{
    const ActionKinds::Kind *kind = ActionKinds::find(uuid);
    if (!kind || kind->uuid != uuid || !kind->stepDefaults)
        return QJsonObject();
    return kind->stepDefaults(KXCellRecord::emptyHotkeyEntry());
}

QString knobHotkeyPicture(const QString &modelKey)
{
    if (ModelGroups::isZatrek77ProModel(modelKey))
        return QStringLiteral("Images/Zatrek77pro_Knob_btn_custom_trigger_hotkey");
    if (ModelGroups::isZatrek77PlainModel(modelKey))
        return QStringLiteral("Images/Zatrek77_Knob_btn_custom_trigger_hotkey");
    return QString();
}

int droppedRowIndex(int source, int target, int offset, int rowCount, int rowHeight)
{
    if (rowCount < 2 || source < 0 || source >= rowCount)
        return -1;
    const int half = rowHeight / 2;
    int index = -1;
    if (target < 0 || target >= rowCount) {
        index = rowCount - 1;
    } else if (target == source) {
        return -1;
    } else if (source < target) {
        // Moving down: the rows between close up, so "after the target" is the target's index.
        if (offset > half)
            index = target;
        else if (target == source + 1)
            return -1;
        else
            index = target - 1;
    } else if (target == 0) {
        index = offset < half ? 0 : 1;
    } else if (source - target == 1) {
        if (offset >= half)
            return -1;
        index = target;
    } else if (offset == 0) {
        index = target - 1;
    } else {
        index = offset <= half ? target : target + 1;
    }
    return index == source ? -1 : index;
}

QJsonArray movedStep(const QJsonArray &steps, int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= steps.size() || to >= steps.size())
        return steps;
    QJsonArray out = steps;
    const QJsonValue step = out.takeAt(from);
    out.insert(to, step);
    return out;
}

bool keepsIndexInRange(const QString &uuid)
{
    return ActionKinds::indexNamesStep(uuid);
}

int indexAfterAdd(const QString &uuid, int index)
{
    if (uuid == kToggle)
        return index < 2 ? 1 : index;
    if (uuid == kWheel || uuid == kKnobGroup)
        return index < 0 ? 0 : index;
    return index;
}

int indexAfterDelete(int index, int removedRow)
{
    if (index >= removedRow)
        return qMax(0, index - 1);
    return index;
}

int raisedDelay(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    const int base = ok ? qMax(0, value) : 0;
    return base > INT_MAX - 500 ? INT_MAX : base + 500;
}

int loweredDelay(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 500)
        return 0;
    return value - 500;
}

QString droppedFilePath(const QString &text)
{
    const QString first = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("file:///")))
        return QString();
    const QUrl url = QUrl::fromEncoded(first.toUtf8(), QUrl::TolerantMode);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace MultiActionSteps
