#include "app/kexora.h"

#include "inspector/forms/kxstreamingactions.h"

#include "cell/builtinactionexecutor.h"
#include "controls/hotkeychecker.h"
#include "device/deviceexecutionservices.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "device/kxlightknolabel.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "profileui/kxpages.h"

#include <QGuiApplication>
#include <QDropEvent>
#include <QMetaMethod>
#include <QMetaObject>
#include <QPointer>

// The cells, light-knob labels and touch strip of every new device view reach the property
// inspector (which shows the settings of the clicked cell) and the window (which opens the
// multi-action editors on a double click). Every view is announced once, so every object is
// wired exactly once in its life.
//
// The connections go by signature, and a connection is made only when both of its ends exist.

namespace {

enum class End { Cell, Inspector, Window };

struct Row {
    End sender;
    const char *signal;     // normalised signature
    End receiver;
    const char *method;     // slot or signal, normalised signature
};

// In the order the rows are connected for each cell.
const Row cellRows[] = {
    {End::Cell, "sigKeyDownForPrivatePluginAction(QString,QJsonObject,bool)", End::Inspector,
     "sigKeyDownForPrivatePluginAction(QString,QJsonObject,bool)"},
    {End::Cell, "sigKeyUpForPrivatePluginAction(QString,QJsonObject,bool)", End::Inspector,
     "sigKeyUpForPrivatePluginAction(QString,QJsonObject,bool)"},
    {End::Cell, "sigWillAppearForPrivatePluginAction(QString,QString,QJsonObject)", End::Inspector,
     "sigWillAppearForPrivatePluginAction(QString,QString,QJsonObject)"},
    {End::Cell, "sigWillDisappearForPrivatePluginAction(QString,QString)", End::Inspector,
     "sigWillDisappearForPrivatePluginAction(QString,QString)"},
    {End::Cell, "sigShowSelectActionTipsWidget()", End::Inspector, "showSelectActionTipsWidget()"},
    {End::Cell, "sigShowAddActionTipsWidget()", End::Inspector, "showAddActionTipsWidget()"},
    {End::Cell, "sigShowActionPropertyInspectorWidget(KXActionCanvasLabel*)", End::Inspector,
     "showActionPropertyInspectorWidget(KXActionCanvasLabel*)"},
    {End::Cell, "tryToUpdateChoosingLabelPixmap(KXActionCanvasLabel*)", End::Inspector,
     "updatePropertyInspectorActionCanvasLabelPixmap(KXActionCanvasLabel*)"},
    {End::Cell, "sigSendYouTubeChatMessage(QString)", End::Inspector, "sendYouTubeChatMessage(QString)"},
    {End::Cell, "sigGetYouTubeViewersCounts()", End::Inspector, "getYouTubeViewersCounts()"},
    {End::Inspector, "viewersCountsChanged(QString)", End::Cell, "setYouTubeViewersCounts(QString)"},
    {End::Cell, "doubleClickedMultiAction(KXActionCanvasLabel*)", End::Window,
     "showMultiActionConfigWidget(KXActionCanvasLabel*)"},
    {End::Cell, "doubleClickedKnobOperatingGroupAction(KXActionCanvasLabel*)", End::Window,
     "showKnobOperatingGroupActionConfigWidget(KXActionCanvasLabel*)"},
    {End::Cell, "sigDoubleClickedMultiActionLunBo(KXActionCanvasLabel*)", End::Window,
     "showMultiActionConfigWidgetLunBo(KXActionCanvasLabel*)"},
    {End::Cell, "sigDoubleClickedMultiActionToggle(KXActionCanvasLabel*)", End::Window,
     "showMultiActionConfigWidgetToggle(KXActionCanvasLabel*)"},
    {End::Cell, "sigDoubleClickedMultiActionWheel(KXActionCanvasLabel*)", End::Window,
     "showMultiActionConfigWidgetnWheel(KXActionCanvasLabel*)"},
    {End::Cell, "sigDoubleClickedMultiActionTrigger(KXActionCanvasLabel*)", End::Window,
     "showMultiActionConfigWidgetTrigger(KXActionCanvasLabel*)"},
    {End::Cell, "sigShowActionPropertyInspectorWidget(KXActionCanvasLabel*)", End::Window,
     "onCellChosenForImages(KXActionCanvasLabel*)"},
};

const Row knobRows[] = {
    {End::Cell, "sigShowLightSettingWidget(KXLightKnoLabel*)", End::Inspector,
     "showLightSettingWidget(KXLightKnoLabel*)"},
};

const Row touchbarRows[] = {
    {End::Cell, "sigTouchbarCurrentItemChanged(KXActionCanvasLabel*)", End::Inspector,
     "showActionPropertyInspectorWidget(KXActionCanvasLabel*)"},
    {End::Cell, "sigTouchbarSettingShow(KXActionCanvasLabel*)", End::Inspector,
     "showTouchbarSettingWidget(KXActionCanvasLabel*)"},
    {End::Cell, "sigShowAddActionTipsWidget()", End::Inspector, "showAddActionTipsWidget()"},
};

// Connects sender's signal to receiver's slot or signal when both exist; true when connected.
bool connectIfOffered(QObject *sender, const char *signal, QObject *receiver, const char *method)
{
    if (!sender || !receiver)
        return false;
    const QMetaObject *senderMeta = sender->metaObject();
    const int signalIndex = senderMeta->indexOfSignal(signal);
    if (signalIndex < 0)
        return false;
    const QMetaObject *receiverMeta = receiver->metaObject();
    const int methodIndex = receiverMeta->indexOfMethod(method);
    if (methodIndex < 0)
        return false;
    const QMetaMethod receiverMethod = receiverMeta->method(methodIndex);
    if (receiverMethod.methodType() != QMetaMethod::Slot && receiverMethod.methodType() != QMetaMethod::Signal)
        return false;
    return bool(QObject::connect(sender, senderMeta->method(signalIndex), receiver, receiverMethod));
}

template<size_t N>
int wireRows(const Row (&rows)[N], QObject *object, QObject *inspector, QObject *window)
{
    auto endObject = [&](End end) -> QObject * {
        switch (end) {
        case End::Cell:
            return object;
        case End::Inspector:
            return inspector;
        case End::Window:
            return window;
        }
        return nullptr;
    };
    int made = 0;
    for (const Row &row : rows) {
        if (connectIfOffered(endObject(row.sender), row.signal, endObject(row.receiver), row.method))
            ++made;
    }
    return made;
}

} // namespace

int Kexora::wireActionCanvasLabels(const QList<KXActionCanvasLabel *> &cells, QObject *inspector,
                                   QObject *window)
{
    int made = 0;
    for (KXActionCanvasLabel *cell : cells)
        made += wireRows(cellRows, cell, inspector, window);
    return made;
}

int Kexora::wireLightKnobs(const QList<KXLightKnoLabel *> &knobs, QObject *inspector)
{
    int made = 0;
    for (KXLightKnoLabel *knob : knobs)
        made += wireRows(knobRows, knob, inspector, nullptr);
    return made;
}

int Kexora::wireTouchbar(KXActionTouchBarWidget *touchbar, QObject *inspector)
{
    if (!touchbar)
        return 0;
    return wireRows(touchbarRows, touchbar, inspector, nullptr);
}

// Every cell, knob light and touch strip reaches the property inspector under the device view.
void Kexora::onConnectActionCanvasLabelSignal(QList<KXActionCanvasLabel *> actionCanvasLabelList)
{
    wireActionCanvasLabels(actionCanvasLabelList, m_propertyInspector, this);
    wireCellBackgroundWindows(actionCanvasLabelList);
    // The OBS and YouTube keys reach their panels through the streaming relays (the panel only
    // declares those relays; it connects them to nothing, so no key event runs twice).
    wireActionCanvasLabels(actionCanvasLabelList, m_streamingActions, nullptr);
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
    // Every device view gets a page bar; the keypad's page keys and the strip's page buttons
    // move through the pages with it.
    KXDeviceDisplayWidget::Services view = KXDeviceDisplayWidget::services();
    view.createPageBar = [](KXDeviceDisplayWidget *deviceView) -> PageBar * { return new KXPages(deviceView); };
    KXDeviceDisplayWidget::setServices(view);

    // Clicking keys with Control held selects several of them.
    KXDeviceDisplayWidget::AnimationServices animations = KXDeviceDisplayWidget::animationServices();
    animations.commandKeyHeld = [] {
        return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    };
    KXDeviceDisplayWidget::setAnimationServices(animations);

    // Touches of a full screen and the report prefixes of the web pages belong to the canvas.
    const QPointer<KXActionCanvasWidget> canvas = actionCanvasWidget;
    KXDeviceDisplayWidget::ReportServices reports = KXDeviceDisplayWidget::reportServices();
    reports.fullScreenKeyDown = [canvas](KXDeviceDisplayWidget *, const QPoint &point, bool left) {
        if (canvas)
            canvas->AcKeyDown(point, left);
    };
    reports.webCommands = [canvas](KXDeviceDisplayWidget *) {
        QStringList prefixes;
        if (canvas) {
            for (const QByteArray &prefix : canvas->getWebCommand())
                prefixes.append(QString::fromUtf8(prefix));
        }
        return prefixes;
    };
    KXDeviceDisplayWidget::setReportServices(reports);

    // An action dropped onto the strip becomes its new item through the cell's own adding.
    KXActionTouchBarWidget::ItemServices items = KXActionTouchBarWidget::itemServices();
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
    BuiltinActionExecutor::Services execution = BuiltinActionExecutor::services();
    const QPointer<Kexora> window = this;
    execution.multiActionSafe = [window](KXActionCanvasLabel *cell) {
        if (HotKeyChecker::safe(cell))
            return true;
        HotKeyChecker::showRoutineIncompleteWarning(window);
        return false;
    };
    BuiltinActionExecutor::setServices(execution);
}

void Kexora::uninstallViewServices()
{
    BuiltinActionExecutor::releaseAllHeldKeys();
    DeviceExecutionServices::uninstall();
    BuiltinActionExecutor::Services execution = BuiltinActionExecutor::services();
    execution.multiActionSafe = nullptr;
    BuiltinActionExecutor::setServices(execution);
    KXDeviceDisplayWidget::Services view = KXDeviceDisplayWidget::services();
    view.createPageBar = nullptr;
    KXDeviceDisplayWidget::setServices(view);
    KXDeviceDisplayWidget::AnimationServices animations = KXDeviceDisplayWidget::animationServices();
    animations.commandKeyHeld = nullptr;
    KXDeviceDisplayWidget::setAnimationServices(animations);
    KXDeviceDisplayWidget::ReportServices reports = KXDeviceDisplayWidget::reportServices();
    reports.fullScreenKeyDown = nullptr;
    reports.webCommands = nullptr;
    KXDeviceDisplayWidget::setReportServices(reports);
    KXActionTouchBarWidget::ItemServices items = KXActionTouchBarWidget::itemServices();
    items.dropOnItem = nullptr;
    KXActionTouchBarWidget::setItemServices(items);
}
