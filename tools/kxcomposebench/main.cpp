// Composes every key picture of the model with the most cells and prints the time per key
// picture and per full refresh.
//   kxcomposebench [model key] [rounds]
#include "cell/kxactioncanvaslabel.h"
#include "devicemodel/replicalayout.h"
#include "edition/devicedatasheet.h"
#include "plugin/kxpluginmanager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

QString largestModel()
{
    QString best;
    qsizetype most = -1;
    for (const VpidEntry &entry : DeviceDatasheet::Vpid2UUID_Datasheet()) {
        const QString &model = entry.uuid;
        const qsizetype cells = ReplicaLayout::plan(model).cells.size();
        if (cells > most || (cells == most && model < best)) {
            most = cells;
            best = model;
        }
    }
    return best;
}

// A mix of what keys show: built-in art, a titled plugin picture, a kind drawn from settings.
ActionData actionFor(int index)
{
    ActionData record;
    record.ActionID = QStringLiteral("00000000-0000-0000-0000-%1").arg(index, 12, 10, QLatin1Char('0'));
    QJsonObject state{{"Title", QStringLiteral("键 %1").arg(index)}, {"ShowTitle", true}};
    switch (index % 3) {
    case 0:
        record.UUID = QStringLiteral("com.brenwick.kexora.system.multimedia");
        record.Settings = QJsonObject{{"actionIdx", index % 18}};
        state.insert("Image", QString());
        break;
    case 1:
        record.UUID = QStringLiteral("com.brenwick.kexora.system.hotkey");
        state.insert("Image", QStringLiteral("Images/btn_custom_trigger_hotkey"));
        break;
    default:
        record.UUID = QStringLiteral("com.brenwick.kexora.page.next");
        state.insert("Image", QString());
        break;
    }
    record.States = QJsonArray{state};
    return record;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString model = args.size() > 1 ? args.at(1) : largestModel();
    const int rounds = args.size() > 2 ? qMax(1, args.at(2).toInt()) : 20;

    KXPluginManager *plugins = KXPluginManager::instance();
    plugins->getPrivatePluginsData();
    KXActionCanvasLabel::PluginSystem system;
    system.findPluginPathByUUID = [plugins](const QString &uuid) { return plugins->findPluginPathByUUID(uuid); };
    system.findActionDataFromPluginByUUID = [plugins](const QString &uuid) {
        return plugins->findActionDataFromPluginByUUID(uuid);
    };
    KXActionCanvasLabel::setPluginSystem(system);

    KXDevice device;
    device.setCurrentDeviceUUID(model);
    const ReplicaLayout::Plan plan = ReplicaLayout::plan(model);
    std::vector<std::unique_ptr<KXActionCanvasLabel>> cells;
    for (const ReplicaLayout::PlannedCell &planned : plan.cells) {
        auto cell = std::make_unique<KXActionCanvasLabel>(&device);
        cell->setController(planned.controller);
        cell->setLocation(planned.location);
        cell->resize(planned.size);
        ActionData record = actionFor(int(cells.size()));
        cell->setActionData(record, false);
        cells.push_back(std::move(cell));
    }
    if (cells.empty()) {
        std::fprintf(stderr, "kxcomposebench: model %s has no cells\n", qPrintable(model));
        return 1;
    }

    // One warm-up refresh reads the pictures into the file system cache.
    for (auto &cell : cells)
        cell->getThisImage(true);
    QElapsedTimer clock;
    clock.start();
    qint64 pixels = 0;
    for (int round = 0; round < rounds; ++round) {
        for (auto &cell : cells)
            pixels += cell->getThisImage(true).sizeInBytes();
    }
    const double totalMs = clock.nsecsElapsed() / 1e6;
    const double perRefresh = totalMs / rounds;
    std::printf("model %s: %zu cells, %d refreshes\n", qPrintable(model), cells.size(), rounds);
    std::printf("per key picture: %.3f ms\n", perRefresh / double(cells.size()));
    std::printf("per full refresh: %.3f ms\n", perRefresh);
    std::printf("(%lld bytes composed)\n", static_cast<long long>(pixels));
    KXPluginManager::release();
    return 0;
}
