#pragma once

#include "kxcellservicesstandin.h"

#include "kxtestenv.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "profile/kxprofilemanager.h"
#include "kxlibrary/kxmodelfacts.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTest>
#include <QFile>
#include <QJsonDocument>
#include <QList>
#include <QMovie>
#include <QTimer>

// What the tests read of a cell's picture and change of its action, through public accessors.
struct KXActionCanvasLabelTestAccess
{
    static MotionFrameCache &cache(KXActionCanvasLabel &cell) { return cell.picture().motionFrameCache; }
    static int frameIndex(const KXActionCanvasLabel &cell) { return cell.picture().motionGraphFrameIndex; }
    static int countdown(const KXActionCanvasLabel &cell) { return cell.picture().motionGraphCountdown; }
    static QTimer *frameTimer(const KXActionCanvasLabel &cell) { return cell.picture().motionGraphTimer.data(); }
    static QMovie *movie(const KXActionCanvasLabel &cell) { return cell.picture().motionGraphMovie.data(); }
    static QImage frameImage(const KXActionCanvasLabel &cell) { return cell.picture().tmpMotionGraphImage; }
    static QList<QPointer<QThread>> holdLoops(const KXActionCanvasLabel &cell)
    {
        return cell.runner().holdLoopThreads();
    }
    // The hold loops of the cell that still run.
    static int runningHoldLoops(const KXActionCanvasLabel &cell)
    {
        int running = 0;
        for (const QPointer<QThread> &thread : cell.runner().holdLoopThreads())
            running += thread && thread->isRunning() ? 1 : 0;
        return running;
    }
    // One field of the action the cell holds, changed without storing it or telling anyone.
    template <typename Field, typename Value>
    static void setRecordField(KXCellRecord &record, Field ActionData::*field, const Value &value)
    {
        ActionData action = record.getActionData();
        action.*field = value;
        record.setActionData(action);
    }
    template <typename Field, typename Value>
    static void setRecordField(KXActionCanvasLabel &cell, Field ActionData::*field, const Value &value)
    {
        setRecordField(cell.record(), field, value);
    }
};

namespace CellTest {

inline const QString mainId = QStringLiteral("AAAA1111-BB22-CC33-DD44-EEEEEE555555.kxProfile");
inline const QString pageId = QStringLiteral("FFFF2222-GG33-HH44-II55-JJJJJJ666666.kxProfile");

inline QString mainFolder()
{
    return QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/') + mainId);
}

inline QString pageFolder()
{
    return QDir::toNativeSeparators(mainFolder() + QStringLiteral("/profiles/") + pageId);
}

// Copies the fixture profiles into the profile root and loads the main profile (with its pages)
// into the store.
inline bool installFixtureProfile()
{
    KXProfileManager::release();
    if (!Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("profiles")), Utilities::getKexoraProfilePath(),
                                       true))
        return false;
    return KXProfileManager::instance()->loadProfile(mainId).isValid();
}

inline QJsonObject manifestOnDisk(const QString &folder)
{
    return QJsonDocument::fromJson(KXTest::readFile(folder + QStringLiteral("/manifest.json"))).object();
}

inline QJsonObject storedAction(const QString &folder, const QString &coordinates)
{
    return manifestOnDisk(folder).value(QStringLiteral("Actions")).toObject().value(coordinates).toObject();
}

// A cell (or a record alone) showing the fixture's main page.
inline void showMainPage(KXCellRecord &record)
{
    record.setCurrentProfileName(mainId);
    record.setCurrentProfilePath(mainFolder());
    record.setCurrentMainProfileName(mainId);
    record.setCurrentMainProfilePath(mainFolder());
}
inline void showMainPage(KXActionCanvasLabel &cell)
{
    showMainPage(cell.record());
}

// A virtual keypad of a real model, opened through `device`. Empty when it cannot be opened.
inline std::shared_ptr<KXVirtualDevice> openVirtualPad(KXDevice &device,
                                                       const QString &model = QStringLiteral("Xustor338V3"))
{
    KXVirtualDevices::clear();
    QString error;
    std::shared_ptr<KXVirtualDevice> pad = KXVirtualDevices::add(model, QStringLiteral("CELL-SN"), &error, false);
    if (!pad) {
        qWarning() << "no virtual keypad:" << error;
        return pad;
    }
    const KXModelInfo info = KXModelFacts::info(model);
    device.setCurrentDeviceUUID(model);
    device.openHidDevice(info.vendorId, info.productId, pad->serialNumber(), info.usagePage, info.usage,
                         quint8(info.reportId));
    if (!device.isHidDeviceOpen()) {
        qWarning() << "virtual keypad did not open:" << device.lastError();
        pad.reset();
        return pad;
    }
    // Every open writes the brightness first; let it arrive so that counts start after it.
    if (!KXTest::waitFor([&pad] { return pad->recordCount() >= 1; }))
        qWarning("the brightness of the open did not arrive");
    return pad;
}

// A willDisappear event as the plugin system received it.
using Disappearance = ActionAddress;

// A plugin system that knows the given plugin folders and manifests and records every
// willDisappear event.
struct FakePlugins : PluginServerCells
{
    QHash<QString, QString> paths;         // action UUID -> plugin folder
    QHash<QString, QJsonObject> manifests; // action UUID -> manifest action object
    QStringList removed;                   // action UUIDs whose plugin counts as removed
    QList<Disappearance> disappeared;

    void install() { KXServices::provide<CellPluginSystem>(this); }

    ~FakePlugins() override
    {
        KXServices::withdraw<CellPluginSystem>(this);
        KXCellServicesStandIn::provideWhereMissing();
    }

    QString findPluginPathByUUID(const QString &uuid) override { return paths.value(uuid); }
    QJsonObject findActionDataFromPluginByUUID(const QString &uuid) override { return manifests.value(uuid); }
    bool isPluginRemoved(const QString &, const QString &uuid) override { return removed.contains(uuid); }
    void willDisappear(const ActionAddress &address) override { disappeared.append(address); }
};

} // namespace CellTest
