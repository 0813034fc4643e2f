#pragma once

// A device view whose cells the test lays out itself (the replica layout is not involved), and
// virtual keypads of real models to open it on.

#include "kxpadarrival.h"
#include "kxqueuedspy.h"
#include "kxtestenv.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/kxradiobutton.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "device/touchstripgestures.h"
#include "devicemodel/utilities_packet.h"
#include "edition/devicedatasheet.h"
#include "kxlibrary/kxdevicetransport.h"
#include "profile/kxprofilemanager.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <type_traits>

namespace DeviceViewTest {

class TestView : public KXDeviceDisplayWidget
{
public:
    using KXDeviceDisplayWidget::KXDeviceDisplayWidget;

    // A key cell at a hardware location, appended to the view's cells as the layout would.
    KXActionCanvasLabel *addCell(int location, const QString &controller = QStringLiteral("Keypad"))
    {
        auto *cell = new KXActionCanvasLabel(kxCurrentDevice.data(), this);
        cell->record().setLocation(location);
        cell->record().setController(controller);
        cell->record().setSerialNumber(serialNumber);
        cell->resetActionData(false);
        gridCells.append(cell);
        return cell;
    }
    // The touch strip as the layout of a strip model gives it, its gestures timed for tests.
    KXActionTouchBarWidget *addTouchStrip(int longPressMs = 150, int releaseMs = 30)
    {
        touchBarWidget = new KXActionTouchBarWidget(kxCurrentDevice.data(), this);
        touchBarWidget->setDeviceUUID(modelKey);
        touchBarWidget->getGestureDecoder()->setTiming(longPressMs, releaseMs);
        return touchBarWidget.data();
    }
    // Items on the strip, loaded as the strip loads them: from the "touchbar" record of a main
    // profile (made up here and held only in the profile store's cache).
    QList<KXActionCanvasLabel *> setStripItems(const QJsonArray &items)
    {
        KXActionTouchBarWidget *strip = touchBarWidget ? touchBarWidget.data() : addTouchStrip();
        ProfileData profile;
        profile.kxProfileName = QStringLiteral("STRIP000-0000-0000-0000-000000000000.kxProfile");
        profile.kxProfilePath = QStringLiteral("/nowhere/") + profile.kxProfileName;
        QJsonObject row{{QStringLiteral("UUID"), QStringLiteral("touchbar")}, {QStringLiteral("Actions"), items}};
        profile.manifest = QJsonDocument(
            QJsonObject{{QStringLiteral("Actions"), QJsonObject{{QStringLiteral("touchbar"), row}}}});
        KXProfileManager::instance()->addTemporaryProfileData(profile);
        strip->setCurrentMainProfileName(profile.kxProfileName);
        strip->setCurrentMainProfilePath(profile.kxProfilePath);
        strip->updateData();
        return strip->getListLable();
    }
    QList<KXActionCanvasLabel *> cells() const { return gridCells; }
    // What a new layout does before it lays the cells out again.
    void clearCells() { gridCells.clear(); }
    KXActionCanvasLabel *cellAt(int column, int row) const
    {
        for (KXActionCanvasLabel *cell : gridCells) {
            if (cell->record().getColumn() == column && cell->record().getRow() == row
                && cell->record().getLocation() != 100)
                return cell;
        }
        return nullptr;
    }
    bool backgroundThreadRunning() const { return backgroundThread != nullptr; }
    // The frame sender of the screen models has sent its last frame and waits for the next,
    // with none queued and no key held.
    bool frameSenderWaiting()
    {
        QMutexLocker lock(&frameQueueMutex);
        return KXDeviceDisplayWidget::frameSenderWaiting && frameQueue.isEmpty() && keysReleased;
    }
    int queuedFrames()
    {
        QMutexLocker lock(&frameQueueMutex);
        return int(frameQueue.size());
    }
    int windowsLayout() const { return isWindowsLayout; }
    QList<int> keyboardValues() const { return {ledBrightness, ledMode, ledSpeed, skinStyle}; }
    bool modeEchoFlag() const { return modeEcho; }
    void setModeEchoFlag(bool echo) { modeEcho = echo; }
    // The mode radio buttons of the replica (screen saver, keys, GIF; null where it has none).
    QList<QRadioButton *> modeButtons() const { return {screensaverModeButton, keystrokeModeButton, gifModeButton}; }
    QList<QWidget *> modePages() const { return {screensaverPanel, keyPanel, gifPanel}; }
    void setPluginBackgroundApplied(bool applied) { pluginBackgroundApplied = applied; }
    bool pluginBackground() const { return pluginBackgroundApplied; }
    int retryCount() const { return interactiveBackgroundRetryCount; }
};

// Opens the view on its virtual keypad with the ids and HID usage of the model, as the canvas
// does on connection.
inline QPointer<KXDevice> openOnPad(KXDeviceDisplayWidget &view, const QString &modelKey, const QString &serial)
{
    const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(modelKey);
    const Utilities::HidUsage hid = Utilities::hidUsageOf(modelKey);
    return view.openDevice(qint32(ids.first), qint32(ids.second), serial, hid.usagePage, hid.usage,
                           quint8(hid.reportId));
}

// The "CRT" command packets the pad received, in order; the background pictures (their
// headers and image bytes, which travel as command records too) are left out.
inline QList<QByteArray> commandPackets(const KXVirtualDevice &pad)
{
    QList<QByteArray> packets;
    for (const KXVirtualLogEntry &entry : pad.log()) {
        const QByteArray &data = entry.record.data;
        if (entry.record.kind == ImageStruct::CommandPacket && data.startsWith(QByteArray("CRT\0\0", 5))
            && data.mid(5, 5) != "BGPIC")
            packets.append(data);
    }
    return packets;
}

// The background pictures (BGPIC headers) the pad received.
inline int backgroundPictureCount(const KXVirtualDevice &pad)
{
    int count = 0;
    for (const KXVirtualLogEntry &entry : pad.log()) {
        if (entry.record.kind == ImageStruct::CommandPacket && entry.record.data.mid(5, 5) == "BGPIC")
            ++count;
    }
    return count;
}

// How many library operations of a kind (clear, commit, screen off, ...) the pad received.
inline int operationCount(const KXVirtualDevice &pad, KXDeviceOperation::Code code)
{
    int count = 0;
    for (const KXVirtualLogEntry &entry : pad.log()) {
        if (KXDeviceOperation::isOperation(entry.record, code))
            ++count;
    }
    return count;
}

// The notes of every record the pad received, in order.
inline QStringList notes(const KXVirtualDevice &pad)
{
    QStringList list;
    for (const KXVirtualLogEntry &entry : pad.log())
        list.append(entry.note);
    return list;
}

using KXTest::QueuedSpy;

} // namespace DeviceViewTest
