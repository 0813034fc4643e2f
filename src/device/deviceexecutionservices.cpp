/*
 * Answers what the cell layer asks for while running key actions, through interfaces registered
 * with KXServices. One object builds command packets and looks up a device's view; the other runs
 * steps, hotkeys, key reports and items through the built-in executor or the cell's runner.
 * install registers both and sets the second one's installed flag. uninstall clears that flag but
 * leaves the registrations, so each request to the second object tests the flag when it arrives.
 */
#include "device/deviceexecutionservices.h"

#include "cell/builtinactionexecutor.h"
#include "cell/cellrunservices.h"
#include "cell/executionservices.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxservices.h"
#include "device/devicepacket.h"
#include "device/kxdevicedisplaywidget.h"

#include <QDebug>

#include <atomic>

namespace {

// The executor and the packet builder are each addressed with their own key type, so the pairs are
// copied over one by one in the same order.
QList<DevicePacket::HardwareKey> packetKeys(const QList<BuiltinActionExecutor::HardwareKey> &keys)
{
    QList<DevicePacket::HardwareKey> result;
    result.reserve(keys.size());
    for (const auto &key : keys)
        result.append({key.first, key.second});
    return result;
}

// The view is found as the device's QObject parent; a null device, no parent or a parent of
// another class all give null, which callers have to test.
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
        // A device without a view counts as not suspended.
        return view && view->isDisabledFunction();
    }
    int *keyboardLight(KXDevice *device, int which) const override
    {
        KXDeviceDisplayWidget *view = viewOf(device);
        return view ? view->keyboardLightCopy(which) : nullptr;
    }
};

// The multi-action runs and the knobs run their built-in steps, hotkeys and item presses through
// the same executor and readers as the keys, while the window's canvas is there; before and after
// it, built-in steps and knob hotkeys do nothing and an item press is asked for through its cell.
class CellRunning final : public MultiActionStepExecutor,
                          public KnobHotkeyKeys,
                          public HardwareKeyReports,
                          public ItemActionRunner
{
public:
    // Being atomic, it can be read and switched from different threads; clearing it stops later
    // requests, not a step already past its test.
    std::atomic<bool> installed{false};

    void runMultiActionStep(KXActionCanvasLabel *cell, const QJsonObject &step, int, int phase) override
    {
        if (!installed)
            return;
        BuiltinActionExecutor::Context context;
        context.origin = BuiltinActionExecutor::Origin::Step;
        context.cell = cell;
        // A step without a cell runs with a null device.
        context.device = cell ? cell->record().getCurrentDevice() : nullptr;
        // Phase 0 is the press; every other value is taken as the release.
        const BuiltinActionExecutor::Result result = BuiltinActionExecutor::run(
            step, phase == 0 ? BuiltinActionExecutor::Phase::Down : BuiltinActionExecutor::Phase::Up, context);
        if (result.outcome == BuiltinActionExecutor::Outcome::Failed)
            qWarning().noquote() << "Multi-action step not run:" << result.reason;
    }
    QList<unsigned short> knobHotkeyKeys(KXActionCanvasLabel *cell, int set) override
    {
        return installed ? cell->runner().getHotkeyActionValues(set) : QList<unsigned short>();
    }
    void hardwareKeyDown(KXActionCanvasLabel *cell, const QList<HardwareKey> &keys) override
    {
        if (installed)
            cell->runner().sendKeyboardDownCommand(keys);
    }
    void runItemAction(KXActionCanvasLabel *cell, const QString &uuid, int item) override
    {
        // Both branches pass the same arguments, so a change to one belongs in the other as well.
        if (installed)
            cell->runner().performAction(true, true, 10, uuid, item);
        else
            emit cell->runner().sigExecPerformAction(true, true, 10, uuid, item);
    }
};

CellRunning &cellRunning()
{
    // One object for the whole run: the flag that install and uninstall switch is the one the
    // registered services read.
    static CellRunning running;
    return running;
}

} // namespace

void DeviceExecutionServices::provideCellRunning()
{
    // Leaves installed as it is, so a first call from outside install registers the services while
    // steps stay off.
    CellRunning &running = cellRunning();
    KXServices::provide<MultiActionStepExecutor>(&running);
    KXServices::provide<KnobHotkeyKeys>(&running);
    KXServices::provide<HardwareKeyReports>(&running);
    KXServices::provide<ItemActionRunner>(&running);
}

void DeviceExecutionServices::install()
{
    // Static because KXServices is handed a bare address, which must stay valid after this
    // function returns.
    static DevicePackets packets;
    KXServices::provide<DeviceCommandPackets>(&packets);
    KXServices::provide<ExecutionDeviceView>(&packets);

    provideCellRunning();
    cellRunning().installed = true;
}

void DeviceExecutionServices::uninstall()
{
    cellRunning().installed = false;
}
