#include "device/deviceexecutionservices.h"

#include "cell/builtinactionexecutor.h"
#include "cell/executionservices.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxservices.h"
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

// The device layer's half of running key actions; stateless, so it stays provided.
class DevicePackets final : public DeviceCommandPackets, public ExecutionDeviceView
{
public:
    QByteArray keyPress(const QList<HardwareKey> &keys) const override
    {
        return DevicePacket::keyPressReport(packetKeys(keys));
    }
    QList<QByteArray> keyRelease(const QList<HardwareKey> &keys) const override
    {
        return DevicePacket::keyReleaseReports(packetKeys(keys));
    }
    QByteArray consumerKey(int usage) const override { return DevicePacket::consumerKeyReport(usage); }
    QByteArray keyboardSleep() const override { return DevicePacket::keyboardSleep(); }
    QByteArray lightingBrightness(int level) const override { return DevicePacket::lightingBrightness(level); }
    QByteArray lightingSpeed(int speed) const override { return DevicePacket::lightingSpeed(speed); }
    QByteArray lightingMode(int mode) const override { return DevicePacket::lightingMode(mode); }
    QByteArray keyboardSystem(bool windows) const override { return DevicePacket::keyboardSystem(windows); }

    bool isExecutionSuspended(KXDevice *device) const override
    {
        KXDeviceDisplayWidget *view = viewOf(device);
        return view && view->isDisabledFunction();
    }
    int *keyboardLight(KXDevice *device, int which) const override
    {
        KXDeviceDisplayWidget *view = viewOf(device);
        return view ? view->keyboardLightCopy(which) : nullptr;
    }
};

} // namespace

void DeviceExecutionServices::install()
{
    static DevicePackets packets;
    KXServices::provide<DeviceCommandPackets>(&packets);
    KXServices::provide<ExecutionDeviceView>(&packets);

    // The multi-action runs and the knobs run their built-in steps, hotkeys and item presses
    // through the same executor and readers as the keys.
    KXCellRunner::setMultiActionStepExecutor(
        [](KXActionCanvasLabel *cell, const QJsonObject &step, int, KXCellRunner::MultiActionPhase phase) {
            BuiltinActionExecutor::Context context;
            context.origin = BuiltinActionExecutor::Origin::Step;
            context.cell = cell;
            context.device = cell ? cell->record().getCurrentDevice() : nullptr;
            const BuiltinActionExecutor::Result result = BuiltinActionExecutor::run(
                step, phase == 0 ? BuiltinActionExecutor::Phase::Down : BuiltinActionExecutor::Phase::Up, context);
            if (result.outcome == BuiltinActionExecutor::Outcome::Failed)
                qWarning().noquote() << "Multi-action step not run:" << result.reason;
        });
    KXCellRunner::setKnobHotkeyKeys(
        [](KXActionCanvasLabel *cell, int set) { return cell->runner().getHotkeyActionValues(set); });
    KXCellRunner::setHardwareKeyDown(
        [](KXActionCanvasLabel *cell, const QList<KXActionCanvasLabel::HardwareKey> &keys) {
            cell->runner().sendKeyboardDownCommand(keys);
        });
    KXCellRunner::setItemActionRunner([](KXActionCanvasLabel *cell, const QString &uuid, int item) {
        cell->runner().performAction(true, true, 10, uuid, item);
    });
}

void DeviceExecutionServices::uninstall()
{
    KXCellRunner::setMultiActionStepExecutor({});
    KXCellRunner::setKnobHotkeyKeys({});
    KXCellRunner::setHardwareKeyDown({});
    KXCellRunner::setItemActionRunner({});
}
