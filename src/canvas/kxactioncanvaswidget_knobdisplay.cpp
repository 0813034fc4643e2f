#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "device/viewservices.h"
#include "common/actionkindnames.h"
#include "common/kxservices.h"

#include "canvas/knobvaluedisplay.h"
#include "device/kxdevicedisplaywidget.h"

// Knob actions that change a value show it on their knob cell: as a percentage text on most
// models, drawn by the cell itself on the knob-strip models. The canvas only sets the text and
// has the cells composed and sent again.

namespace {

bool isKnobCell(const KXCellRecord &record)
{
    return record.getController() == QLatin1String("Knob");
}

void redrawAndSend(KXActionCanvasLabel *cell)
{
    cell->redrawThisPixmap();
    cell->sendThisPixmap();
}

// The value text on every knob cell of the device running the action kind.
void showValueText(const QList<KXActionCanvasLabel *> &cells, const QString &actionUUID, int value)
{
    for (KXActionCanvasLabel *cell : cells) {
        if (!isKnobCell(cell->record()) || cell->record().getActionUUID() != actionUUID)
            continue;
        if (!KnobValueDisplay::isKnobStripModel(cell->record().getCurrentDeviceUUID()))
            cell->record().setTmpDisplayString(KnobValueDisplay::valueText(value));
        redrawAndSend(cell);
    }
}

// The knob-strip cells of the device that show one of the two kinds, directly or as the current
// item of a knob container, are composed again; every container cell is sent again.
void refreshStripValues(const QList<KXActionCanvasLabel *> &cells, const QString &first, const QString &second)
{
    for (KXActionCanvasLabel *cell : cells) {
        if (!isKnobCell(cell->record()))
            continue;
        const QString own = cell->record().getThisActionUUID();
        if (own == first || own == second)
            redrawAndSend(cell);
        if (KnobValueDisplay::isKnobItemContainer(cell->record().getActionUUID())) {
            const QJsonArray items = cell->record().getActionData().Actions;
            const int index = cell->record().getKnobOperatingGroupActionIndex();
            const QJsonObject item = index >= 0 && index < items.size() ? items.at(index).toObject() : QJsonObject();
            const QString itemUUID = item.value(QLatin1String("UUID")).toString();
            if (itemUUID == first || itemUUID == second)
                cell->redrawThisPixmap();
            cell->sendThisPixmap();
        }
    }
}

} // namespace

void KXActionCanvasWidget::onUpdateTmpDeviceBrightnessDisplay(KXDevice *device)
{
    if (!device)
        return;
    const int value = getCurrentDisplayWidget() ? device->getBrightness() : -1;
    // The device's own cells: its model key together with its serial number.
    showValueText(getDeviceActionCanvasLabel(device->getCurrentDeviceUUID(), device->serialNumber()),
                  QString(KnobValueDisplay::brightnessAction), value);
}

void KXActionCanvasWidget::onUpdateActionMicrophoneDisplay(KXDevice *device)
{
    if (!device)
        return;
    const int value = KXServices::get<MicrophoneLevel>().microphoneVolume();
    showValueText(getDeviceActionCanvasLabel(device->getCurrentDeviceUUID(), device->serialNumber()),
                  QString(KnobValueDisplay::microphoneAction), value);
}

void KXActionCanvasWidget::onUpdateKnobPressedDisplay(KXDevice *device)
{
    Q_UNUSED(device)
}

void KXActionCanvasWidget::onUpdateDeviceBrightnessDisplay()
{
    const QPointer<KXDeviceDisplayWidget> view = getCurrentDisplayWidget();
    if (!view)
        return;
    const QPointer<KXDevice> device = view->getCurrentDevice();
    const int value = device ? device->getBrightness() : -1;
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
        if (!isKnobCell(cell->record())
            || cell->record().getActionUUID() != QLatin1String(KnobValueDisplay::brightnessAction))
            continue;
        if (!KnobValueDisplay::isKnobStripModel(cell->record().getCurrentDeviceUUID()))
            cell->record().setTmpDisplayString(KnobValueDisplay::valueText(value));
        if (cell->record().getThisActionUUID() != ActionKinds::kKnobGroup)
            cell->redrawThisPixmap();
        cell->sendThisPixmap();
    }
}

void KXActionCanvasWidget::onUpdateActionProgressDisplay(KXDevice *device)
{
    if (!device || !KnobValueDisplay::isKnobStripModel(device->getCurrentDeviceUUID()))
        return;
    refreshStripValues(getDeviceActionCanvasLabel(device->getCurrentDeviceUUID(), device->serialNumber()),
                       QString(KnobValueDisplay::brightnessAction), QString(KnobValueDisplay::microphoneAction));
}

void KXActionCanvasWidget::updateVolumeProgressbar(int unused)
{
    Q_UNUSED(unused)
    for (KXDeviceDisplayWidget *view : deviceWidgetList)
        updateVolumeProgressbar2(view->getCurrentDevice());
}

void KXActionCanvasWidget::updateVolumeProgressbar2(KXDevice *device)
{
    if (!device || !KnobValueDisplay::isKnobStripModel(device->getCurrentDeviceUUID()))
        return;
    refreshStripValues(getDeviceActionCanvasLabel(device->getCurrentDeviceUUID(), device->serialNumber()),
                       QString(KnobValueDisplay::multimediaAction), QString(KnobValueDisplay::volumeAction));
}
