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
            connect(&cell->runner(), &KXCellRunner::sigKeyDownForPrivatePluginAction, inspector,
                    &I::sigKeyDownForPrivatePluginAction);
            connect(&cell->runner(), &KXCellRunner::sigKeyUpForPrivatePluginAction, inspector,
                    &I::sigKeyUpForPrivatePluginAction);
            connect(&cell->runner(), &KXCellRunner::sigWillAppearForPrivatePluginAction, inspector,
                    &I::sigWillAppearForPrivatePluginAction);
            connect(&cell->runner(), &KXCellRunner::sigWillDisappearForPrivatePluginAction, inspector,
                    &I::sigWillDisappearForPrivatePluginAction);
            connect(cell, &C::sigShowSelectActionTipsWidget, inspector, &I::showSelectActionTipsWidget);
            connect(cell, &C::sigShowAddActionTipsWidget, inspector, &I::showAddActionTipsWidget);
            connect(cell, &C::sigShowActionPropertyInspectorWidget, inspector, &I::showActionPropertyInspectorWidget);
            connect(cell, &C::tryToUpdateChoosingLabelPixmap, inspector,
                    &I::updatePropertyInspectorActionCanvasLabelPixmap);
            connect(inspector, &I::viewersCountsChanged, &cell->picture(), &KXCellPicture::setYouTubeViewersCounts);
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
            // A key that takes a new action becomes the only chosen key, in every view.
            if (KXActionCanvasWidget *canvas = window->actionCanvas())
                connect(cell, &C::sigClearActionCanvasLabelClickState, canvas,
                        &KXActionCanvasWidget::ClearActionCanvasLabelClickState_coercive);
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
        connect(&cell->runner(), &KXCellRunner::sigKeyDownForPrivatePluginAction, relays,
                &S::sigKeyDownForPrivatePluginAction);
        connect(&cell->runner(), &KXCellRunner::sigKeyUpForPrivatePluginAction, relays,
                &S::sigKeyUpForPrivatePluginAction);
        connect(&cell->runner(), &KXCellRunner::sigWillAppearForPrivatePluginAction, relays,
                &S::sigWillAppearForPrivatePluginAction);
        connect(&cell->runner(), &KXCellRunner::sigWillDisappearForPrivatePluginAction, relays,
                &S::sigWillDisappearForPrivatePluginAction);
        connect(&cell->runner(), &KXCellRunner::sigSendYouTubeChatMessage, relays, &S::sendYouTubeChatMessage);
        connect(&cell->runner(), &KXCellRunner::sigGetYouTubeViewersCounts, relays, &S::getYouTubeViewersCounts);
        connect(relays, &S::viewersCountsChanged, &cell->picture(), &KXCellPicture::setYouTubeViewersCounts);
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
    // Keys run their actions: device packets and the routine check belong to this build's
    // device views and settings controls.
    DeviceExecutionServices::install();
    KXAssembly::provideWindowServices(this);
}

void Kexora::uninstallViewServices()
{
    BuiltinActionExecutor::releaseAllHeldKeys();
    DeviceExecutionServices::uninstall();
}
