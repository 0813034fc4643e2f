#include "app/kexora.h"

#include "app/kxassembly.h"

#include "inspector/forms/kxstreamingactions.h"

#include "cell/builtinactionexecutor.h"
#include "device/deviceexecutionservices.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "device/kxlightknolabel.h"
#include "inspector/kxpropertyinspectorwidget.h"

#include <QGuiApplication>
#include <QDropEvent>
#include <QPointer>

// The cells, light-knob labels and touch strip of every new device view reach the property
// inspector (which shows the settings of the clicked cell) and the window (which opens the
// multi-action editors on a double click). Every view is announced once, so every object is
// wired exactly once in its life.

void Kexora::wireActionCanvasLabels(const QList<KXActionCanvasLabel *> &cells, KXPropertyInspectorWidget *inspector,
                                    Kexora *window)
{
    using C = KXActionCanvasLabel;
    using I = KXPropertyInspectorWidget;
    for (C *cell : cells) {
        if (inspector) {
            connect(&cell->runner(), &KXCellRunner::sigKeyDownForPrivatePluginAction, inspector, &I::sigKeyDownForPrivatePluginAction);
            connect(&cell->runner(), &KXCellRunner::sigKeyUpForPrivatePluginAction, inspector, &I::sigKeyUpForPrivatePluginAction);
            connect(&cell->runner(), &KXCellRunner::sigWillAppearForPrivatePluginAction, inspector, &I::sigWillAppearForPrivatePluginAction);
            connect(&cell->runner(), &KXCellRunner::sigWillDisappearForPrivatePluginAction, inspector,
                    &I::sigWillDisappearForPrivatePluginAction);
            connect(cell, &C::sigShowSelectActionTipsWidget, inspector, &I::showSelectActionTipsWidget);
            connect(cell, &C::sigShowAddActionTipsWidget, inspector, &I::showAddActionTipsWidget);
            connect(cell, &C::sigShowActionPropertyInspectorWidget, inspector, &I::showActionPropertyInspectorWidget);
            connect(cell, &C::tryToUpdateChoosingLabelPixmap, inspector,
                    &I::updatePropertyInspectorActionCanvasLabelPixmap);
            connect(inspector, &I::viewersCountsChanged, cell, &C::setYouTubeViewersCounts);
        }
        if (window) {
            connect(cell, &C::doubleClickedMultiAction, window, &Kexora::showMultiActionConfigWidget);
            connect(cell, &C::doubleClickedKnobOperatingGroupAction, window,
                    &Kexora::showKnobOperatingGroupActionConfigWidget);
            connect(cell, &C::sigDoubleClickedMultiActionLunBo, window, &Kexora::showMultiActionConfigWidgetLunBo);
            connect(cell, &C::sigDoubleClickedMultiActionToggle, window, &Kexora::showMultiActionConfigWidgetToggle);
            connect(cell, &C::sigDoubleClickedMultiActionWheel, window, &Kexora::showMultiActionConfigWidgetnWheel);
            connect(cell, &C::sigDoubleClickedMultiActionTrigger, window, &Kexora::showMultiActionConfigWidgetTrigger);
            connect(cell, &C::sigShowActionPropertyInspectorWidget, window, &Kexora::onCellChosenForImages);
        }
    }
}

void Kexora::wireStreamingRelays(const QList<KXActionCanvasLabel *> &cells, KXStreamingActions *relays)
{
    if (!relays)
        return;
    using C = KXActionCanvasLabel;
    using S = KXStreamingActions;
    for (C *cell : cells) {
        connect(&cell->runner(), &KXCellRunner::sigKeyDownForPrivatePluginAction, relays, &S::sigKeyDownForPrivatePluginAction);
        connect(&cell->runner(), &KXCellRunner::sigKeyUpForPrivatePluginAction, relays, &S::sigKeyUpForPrivatePluginAction);
        connect(&cell->runner(), &KXCellRunner::sigWillAppearForPrivatePluginAction, relays, &S::sigWillAppearForPrivatePluginAction);
        connect(&cell->runner(), &KXCellRunner::sigWillDisappearForPrivatePluginAction, relays, &S::sigWillDisappearForPrivatePluginAction);
        connect(&cell->runner(), &KXCellRunner::sigSendYouTubeChatMessage, relays, &S::sendYouTubeChatMessage);
        connect(&cell->runner(), &KXCellRunner::sigGetYouTubeViewersCounts, relays, &S::getYouTubeViewersCounts);
        connect(relays, &S::viewersCountsChanged, cell, &C::setYouTubeViewersCounts);
    }
}

void Kexora::wireLightKnobs(const QList<KXLightKnoLabel *> &knobs, KXPropertyInspectorWidget *inspector)
{
    if (!inspector)
        return;
    for (KXLightKnoLabel *knob : knobs)
        connect(knob, &KXLightKnoLabel::sigShowLightSettingWidget, inspector,
                &KXPropertyInspectorWidget::showLightSettingWidget);
}

void Kexora::wireTouchbar(KXActionTouchBarWidget *touchbar, KXPropertyInspectorWidget *inspector)
{
    if (!touchbar || !inspector)
        return;
    using T = KXActionTouchBarWidget;
    using I = KXPropertyInspectorWidget;
    connect(touchbar, &T::sigTouchbarCurrentItemChanged, inspector, &I::showActionPropertyInspectorWidget);
    connect(touchbar, &T::sigTouchbarSettingShow, inspector, &I::showTouchbarSettingWidget);
    connect(touchbar, &T::sigShowAddActionTipsWidget, inspector, &I::showAddActionTipsWidget);
}

// Every cell, knob light and touch strip reaches the property inspector under the device view.
void Kexora::onConnectActionCanvasLabelSignal(QList<KXActionCanvasLabel *> actionCanvasLabelList)
{
    wireActionCanvasLabels(actionCanvasLabelList, m_propertyInspector, this);
    wireCellBackgroundWindows(actionCanvasLabelList);
    // The OBS and YouTube keys reach their panels through the streaming relays (the inspector
    // only declares those relays; it connects them to nothing, so no key event runs twice).
    wireStreamingRelays(actionCanvasLabelList, m_streamingActions);
}

void Kexora::onConnectActionLightKnobSignal(QList<KXLightKnoLabel *> lightKnobList)
{
    wireLightKnobs(lightKnobList, m_propertyInspector);
}

void Kexora::onConnectTouchbarWidgetSignal(KXActionTouchBarWidget *touchbar)
{
    wireTouchbar(touchbar, m_propertyInspector);
}

void Kexora::installViewServices()
{
    // The strip's items are key cells: they compose, press, run, copy and take drops as cells
    // do. An action dropped onto the strip becomes its new item through the cell's own adding.
    KXActionTouchBarWidget::ItemServices items = KXActionTouchBarWidget::itemServices();
    items.composedImage = [](KXActionCanvasLabel *item) { return item->picture().getThisImage(false); };
    items.setPressedLook = [](KXActionCanvasLabel *item, bool down) { item->runner().onKeyDown(down); };
    items.keyDown = [](KXActionCanvasLabel *item) { item->runner().performActionKeyDown(); };
    items.keyUp = [](KXActionCanvasLabel *item) { item->runner().performActionKeyUp(); };
    items.setPluginFilePath = [](KXActionCanvasLabel *item, const QString &folder) { item->setPluginFilePath(folder); };
    items.copyRecords = [](KXActionCanvasLabel *item, QList<QMimeData *> *records) { item->MultiMyCopy(records); };
    items.dropOnItem = [](KXActionCanvasLabel *item, QDropEvent *event) {
        if (item->addDraggedAction(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    };
    KXActionTouchBarWidget::setItemServices(items);

    // Keys run their actions: device packets and the routine check belong to this build's
    // device views and settings controls.
    DeviceExecutionServices::install();
    KXAssembly::provideWindowServices(this);
}

void Kexora::uninstallViewServices()
{
    BuiltinActionExecutor::releaseAllHeldKeys();
    DeviceExecutionServices::uninstall();
    KXActionTouchBarWidget::ItemServices items = KXActionTouchBarWidget::itemServices();
    items.composedImage = nullptr;
    items.setPressedLook = nullptr;
    items.keyDown = nullptr;
    items.keyUp = nullptr;
    items.setPluginFilePath = nullptr;
    items.copyRecords = nullptr;
    items.dropOnItem = nullptr;
    KXActionTouchBarWidget::setItemServices(items);
}
