#include "device/deviceexecutionservices.h"

#include "cell/builtinactionexecutor.h"
#include "cell/kxactioncanvaslabel.h"
#include "device/devicepacket.h"
#include "device/kxdevicedisplaywidget.h"

#include <QDebug>

namespace {

QList<DevicePacket::HardwareKey> packetKeys(const QList<BuiltinActionExecutor::HardwareKey> &keys)
{
    QList<DevicePacket::HardwareKey> result;
    result.reserve(keys.size());
    for (const auto &key : keys)
        result.append({key.first, key.second});
    return result;
}

KXDeviceDisplayWidget *viewOf(KXDevice *device)
{
    return device ? qobject_cast<KXDeviceDisplayWidget *>(device->parent()) : nullptr;
}

} // namespace

void DeviceExecutionServices::install()
{
    BuiltinActionExecutor::Services services = BuiltinActionExecutor::services();
    services.keyPressReport = [](const QList<BuiltinActionExecutor::HardwareKey> &keys) {
        return DevicePacket::keyPressReport(packetKeys(keys));
    };
    services.keyReleaseReports = [](const QList<BuiltinActionExecutor::HardwareKey> &keys) {
        return DevicePacket::keyReleaseReports(packetKeys(keys));
    };
    services.consumerKeyReport = [](int usage) { return DevicePacket::consumerKeyReport(usage); };
    services.keyboardSleep = [] { return DevicePacket::keyboardSleep(); };
    services.lightingBrightness = [](int level) { return DevicePacket::lightingBrightness(level); };
    services.lightingSpeed = [](int speed) { return DevicePacket::lightingSpeed(speed); };
    services.lightingMode = [](int mode) { return DevicePacket::lightingMode(mode); };
    services.keyboardSystem = [](bool windows) { return DevicePacket::keyboardSystem(windows); };
    services.isExecutionSuspended = [](KXDevice *device) {
        KXDeviceDisplayWidget *view = viewOf(device);
        return view && view->isDisabledFunction();
    };
    services.keyboardLight = [](KXDevice *device, int which) -> int * {
        KXDeviceDisplayWidget *view = viewOf(device);
        return view ? view->keyboardLightCopy(which) : nullptr;
    };
    services.startMultiAction = [](KXActionCanvasLabel *cell, int index) { cell->startPerformMultiAction(index); };
    services.stopMultiAction = [](KXActionCanvasLabel *cell) { return cell->stopMultiThreadControlList(); };
    BuiltinActionExecutor::setServices(services);

    // The multi-action runs and the knobs run their built-in steps, hotkeys and item presses
    // through the same executor and readers as the keys.
    KXActionCanvasLabel::setMultiActionStepExecutor(
        [](KXActionCanvasLabel *cell, const QJsonObject &step, int, KXActionCanvasLabel::MultiActionPhase phase) {
            BuiltinActionExecutor::Context context;
            context.origin = BuiltinActionExecutor::Origin::Step;
            context.cell = cell;
            context.device = cell ? cell->getCurrentDevice() : nullptr;
            const BuiltinActionExecutor::Result result = BuiltinActionExecutor::run(
                step, phase == 0 ? BuiltinActionExecutor::Phase::Down : BuiltinActionExecutor::Phase::Up, context);
            if (result.outcome == BuiltinActionExecutor::Outcome::Failed)
                qWarning().noquote() << "Multi-action step not run:" << result.reason;
        });
    KXActionCanvasLabel::setKnobHotkeyKeys(
        [](KXActionCanvasLabel *cell, int set) { return cell->getHotkeyActionValues(set); });
    KXActionCanvasLabel::setHardwareKeyDown(
        [](KXActionCanvasLabel *cell, const QList<KXActionCanvasLabel::HardwareKey> &keys) {
            cell->sendKeyboardDownCommand(keys);
        });
    KXActionCanvasLabel::setItemActionRunner([](KXActionCanvasLabel *cell, const QString &uuid, int item) {
        cell->performAction(true, true, 10, uuid, item);
    });
}

void DeviceExecutionServices::uninstall()
{
    KXActionCanvasLabel::setMultiActionStepExecutor({});
    KXActionCanvasLabel::setKnobHotkeyKeys({});
    KXActionCanvasLabel::setHardwareKeyDown({});
    KXActionCanvasLabel::setItemActionRunner({});
    BuiltinActionExecutor::Services services = BuiltinActionExecutor::services();
    services.keyPressReport = nullptr;
    services.keyReleaseReports = nullptr;
    services.consumerKeyReport = nullptr;
    services.keyboardSleep = nullptr;
    services.lightingBrightness = nullptr;
    services.lightingSpeed = nullptr;
    services.lightingMode = nullptr;
    services.keyboardSystem = nullptr;
    services.isExecutionSuspended = nullptr;
    services.keyboardLight = nullptr;
    services.startMultiAction = nullptr;
    services.stopMultiAction = nullptr;
    BuiltinActionExecutor::setServices(services);
}
