// Composes and encodes the key pictures of a model the way the cells send them to the keypad and
// prints the time per key picture and per full refresh, beside a floor measured in the same run:
// a bare QPainter compose (a picture and a title) and encode of a picture of the same size and
// format.
// Two kinds of rounds for each model:
//   - real: every key gets a new title and a picture file never shown before every round, so
//     nothing the program keeps (decoded file, fitted picture, titled picture, encoded bytes) can
//     serve it. The key is placed as a page shows it and sent to a virtual keypad of the model;
//     the time runs from the change to the keypad taking the picture, so the writer thread's
//     wake-up and its encode are in it. Its floor reads and decodes the same file too and hands
//     the composed picture to a sleeping thread that encodes it. Each key and each floor key
//     comes after the same short pause, as a change comes to an idle thread.
//   - kept: the same unchanged keys composed again, each stage served from what was kept; its
//     floor has the picture decoded already.
//   kxcomposebench [--json] [--rounds N] [--models | model key ...]
// Without model keys: the model with the most cells and Xamon49E; --models takes the first model
// of every family.
#include "benchfigures.h"
#include "benchmodels.h"
#include "benchrun.h"
#include "cell/cellpluginsystem.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "common/kxservices.h"
#include "devicemodel/replicalayout.h"
#include "edition/devicedatasheet.h"
#include "common/utilities_paths.h"
#include "kxlibrary/kxmodelfacts.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/pluginneighbours.h"
#include "store/kxstorecachehandler.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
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
        record.UUID = ActionKinds::kMultimedia;
        record.Settings = QJsonObject{{"actionIdx", index % 18}};
        state.insert("Image", QString());
        break;
    case 1:
        record.UUID = ActionKinds::kHotkey;
        state.insert("Image", QStringLiteral("Images/btn_custom_trigger_hotkey"));
        break;
    default:
        record.UUID = ActionKinds::kPageNext;
        state.insert("Image", QString());
        break;
    }
    record.States = QJsonArray{state};
    return record;
}

// The picture of a key in a real round: a file of a name and with pixels no picture of this run
// had before, in the application's data folder (where a cell reads pictures from), so that
// nothing the program keeps can answer it.
QString writeRoundPicture(const QString &folder)
{
    static int written = 0;
    const int number = ++written;
    QImage picture(QSize(144, 144), QImage::Format_ARGB32);
    picture.fill(QColor::fromHsv(number % 360, 100 + number / 360 % 150, 200));
    {
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::white, 6));
        painter.drawEllipse(QRect(20 + number % 30, 20 + number / 30 % 30, 80, 80));
        painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(number));
    }
    const QString path = QStringLiteral("%1/picture-%2.png").arg(folder).arg(number);
    return picture.save(path) ? path : QString();
}

ActionData realActionFor(int index, int round, const QString &picture)
{
    ActionData record;
    record.ActionID = QStringLiteral("00000000-0000-0000-0000-%1").arg(index, 12, 10, QLatin1Char('0'));
    record.UUID = ActionKinds::kHotkey;
    const QJsonObject state{{"Title", QStringLiteral("键 %1·%2").arg(index).arg(round)},
                            {"ShowTitle", true},
                            {"Image", picture}};
    record.States = QJsonArray{state};
    return record;
}

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A virtual keypad of the model opened through `device`, as the application opens one; null with
// the reason when the model cannot be opened.
std::shared_ptr<KXVirtualDevice> openKeypad(KXDevice &device, const QString &model, QString *why)
{
    static int opened = 0;
    const QString serial = QStringLiteral("CB%1").arg(++opened, 6, 10, QLatin1Char('0'));
    std::shared_ptr<KXVirtualDevice> pad = KXVirtualDevices::add(model, serial, why, false);
    if (!pad)
        return pad;
    // Only the newest records are looked at.
    pad->setLogLimits(256, 64 * 1024 * 1024);
    const KXModelInfo info = KXModelFacts::info(model);
    device.openHidDevice(info.vendorId, info.productId, pad->serialNumber(), info.usagePage, info.usage,
                         quint8(info.reportId));
    if (!device.isHidDeviceOpen()) {
        *why = device.lastError();
        KXVirtualDevices::remove(pad->serialNumber());
        return nullptr;
    }
    // Every open writes the brightness first.
    QElapsedTimer clock;
    clock.start();
    while (pad->recordCount() < 1 && clock.elapsed() < 3000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return pad;
}

// When the keypad took a picture of the key at `location` after its record number `after`, on the
// steady clock; -1 when none came within the limit. The keypad's own arrival time is the figure,
// so the look does not spin on the writer's lock.
qint64 pictureWrittenNs(const KXVirtualDevice &pad, quint64 after, int location, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (pad.recordCount() > after) {
            for (const KXVirtualLogEntry &entry : pad.log()) {
                const bool picture = entry.record.kind == ImageStruct::KeyImage
                                     || entry.record.kind == ImageStruct::AreaKeyImage;
                if (entry.sequence > after && picture && entry.record.index == location)
                    return entry.steadyNs;
            }
        }
        if (clock.elapsed() > limitMs)
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

using BenchFigures::Figures;
using BenchFigures::FloorKey;
using BenchFigures::Measure;

std::vector<Measure> benchModel(const QString &model, int rounds, bool *ok)
{
    *ok = false;
    KXDevice device;
    device.setCurrentDeviceUUID(model);
    const ReplicaLayout::Plan plan = ReplicaLayout::plan(model);
    std::vector<std::unique_ptr<KXActionCanvasLabel>> cells;
    for (const ReplicaLayout::PlannedCell &planned : plan.cells) {
        auto cell = std::make_unique<KXActionCanvasLabel>(&device);
        cell->record().setController(planned.controller);
        cell->record().setLocation(planned.location);
        cell->resize(planned.size);
        ActionData record = actionFor(int(cells.size()));
        cell->setActionData(record, false);
        cells.push_back(std::move(cell));
    }
    if (cells.empty()) {
        std::fprintf(stderr, "kxcomposebench: model %s has no cells\n", qPrintable(model));
        return {};
    }

    // One warm-up refresh reads the pictures into the file system cache, and the floor's keys
    // take each cell's composed size, format and encoding.
    std::vector<FloorKey> floorKeys;
    for (auto &cell : cells) {
        const QImage composed = cell->picture().getThisImage(true);
        floorKeys.push_back(BenchFigures::floorKeyOf(composed, cell->picture().getThisImageDataStruct().data,
                                                     QStringLiteral("键 %1").arg(floorKeys.size())));
    }

    std::vector<Measure> measures;
    // Real rounds: the pictures of a round are written before it starts, so the time is the
    // cell's and the writer's: reading, fitting, titling, handing over and encoding anew. Keys are
    // timed one at a time, each sent once the keypad took the one before, so the writer thread
    // sleeps when each picture is queued, as it does between a user's changes.
    QString why;
    const std::shared_ptr<KXVirtualDevice> pad = openKeypad(device, model, &why);
    if (!pad) {
        std::fprintf(stderr, "kxcomposebench: no virtual keypad %s: %s\n", qPrintable(model), qPrintable(why));
        return {};
    }
    // The keys whose pictures reach the keypad (a model's strip or knob cells may show theirs on
    // the window alone).
    std::vector<size_t> timed;
    for (size_t i = 0; i < cells.size(); ++i) {
        const quint64 after = pad->recordCount();
        cells.at(i)->picture().sendThisPixmap();
        if (pictureWrittenNs(*pad, after, cells.at(i)->record().getLocation(), 2000) >= 0)
            timed.push_back(i);
    }
    if (timed.empty()) {
        std::fprintf(stderr, "kxcomposebench: no key picture of %s reached the keypad\n", qPrintable(model));
        return {};
    }
    const QString folder = Utilities::getAppDataLocation() + QStringLiteral("/bench-pictures");
    QDir().mkpath(folder);
    {
        std::vector<double> keyMs, refreshMs, floorKeyMs, floorRefreshMs;
        qint64 bytes = 0;
        BenchFigures::FloorWriter floorWriter;
        bool lost = false;
        // The pause between two changes: the interface thread sleeps, as between a user's changes.
        const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
        // A page's change to its pictures on the keypad: as the view places a record and sends it.
        const auto place = [&](size_t i, int round, const QString &picture) {
            ActionData record = realActionFor(int(i), round, picture);
            cells.at(i)->setActionData(record, false);
            cells.at(i)->sendThisPixmap();
        };
        for (int round = 0; round < rounds && !lost; ++round) {
            std::vector<QString> pictures;
            for (size_t i = 0; i < cells.size(); ++i)
                pictures.push_back(writeRoundPicture(folder));
            // Key by key, each change and its floor after the same pause, as changes come to a
            // thread that was idle: both pay its wake-up, and the wake-up of the thread that
            // encodes the picture.
            std::vector<QString> again;
            const auto floorOf = [&](size_t i, int picture) {
                FloorKey key = floorKeys.at(i);
                key.title = QStringLiteral("键 %1·%2").arg(i).arg(picture);
                key.source = QImage(picture < rounds ? pictures.at(i) : again.at(i));
                floorWriter.hand(BenchFigures::floorCanvas(key), key.encoding);
            };
            for (size_t i : timed) {
                pause();
                const quint64 after = pad->recordCount();
                const qint64 start = steadyNs();
                place(i, round, pictures.at(i));
                const qint64 written = pictureWrittenNs(*pad, after, cells.at(i)->record().getLocation(), 5000);
                if (written < 0) {
                    lost = true;
                    break;
                }
                keyMs.push_back(double(written - start) / 1e6);
                pause();
                const qint64 floorStart = steadyNs();
                floorOf(i, round);
                floorKeyMs.push_back(double(floorWriter.waitDone(&bytes) - floorStart) / 1e6);
            }
            // The whole page at once, with pictures no key showed yet, and its floor.
            for (size_t i = 0; i < cells.size(); ++i)
                again.push_back(writeRoundPicture(folder));
            pause();
            const quint64 after = pad->recordCount();
            const qint64 start = steadyNs();
            for (size_t i = 0; i < cells.size(); ++i)
                place(i, rounds + round, again.at(i));
            qint64 last = start;
            for (size_t i : timed) {
                const qint64 written = pictureWrittenNs(*pad, after, cells.at(i)->record().getLocation(), 10000);
                if (written < 0) {
                    lost = true;
                    break;
                }
                last = std::max(last, written);
            }
            refreshMs.push_back(double(last - start) / 1e6);
            pause();
            const qint64 floorStart = steadyNs();
            for (size_t i : timed)
                floorOf(i, rounds + round);
            floorRefreshMs.push_back(double(floorWriter.waitDone(&bytes) - floorStart) / 1e6);
            for (const QString &picture : pictures)
                QFile::remove(picture);
            for (const QString &picture : again)
                QFile::remove(picture);
        }
        if (lost || bytes == 0) {
            std::fprintf(stderr, "kxcomposebench: a key picture of %s never reached the keypad\n", qPrintable(model));
            return {};
        }
        Measure key;
        key.name =
            QStringLiteral("real key picture %1 (%2 of %3 cells)").arg(model).arg(timed.size()).arg(cells.size());
        key.value = BenchFigures::of(keyMs);
        key.floorMs = BenchFigures::of(floorKeyMs).median;
        Measure refresh;
        refresh.name = QStringLiteral("real full refresh %1").arg(model);
        refresh.value = BenchFigures::of(refreshMs);
        refresh.floorMs = BenchFigures::of(floorRefreshMs).median;
        measures.push_back(key);
        measures.push_back(refresh);
    }

    // Kept rounds: the keys of the last real round, unchanged, composed again.
    for (auto &cell : cells)
        cell->picture().getThisImageDataStruct();
    {
        std::vector<double> keyMs, refreshMs, floorKeyMs, floorRefreshMs;
        qint64 bytes = 0;
        QElapsedTimer clock;
        for (int round = 0; round < rounds; ++round) {
            double refresh = 0;
            for (auto &cell : cells) {
                clock.start();
                bytes += cell->picture().getThisImageDataStruct().data.size();
                const double ms = double(clock.nsecsElapsed()) / 1e6;
                keyMs.push_back(ms);
                refresh += ms;
            }
            refreshMs.push_back(refresh);
            double floorRefresh = 0;
            for (const FloorKey &key : floorKeys) {
                clock.start();
                bytes += BenchFigures::floorCompose(key).size();
                const double ms = double(clock.nsecsElapsed()) / 1e6;
                floorKeyMs.push_back(ms);
                floorRefresh += ms;
            }
            floorRefreshMs.push_back(floorRefresh);
        }
        if (bytes == 0)
            return {};
        Measure key;
        key.name = QStringLiteral("kept key picture %1 (%2 cells)").arg(model).arg(cells.size());
        key.value = BenchFigures::of(keyMs);
        key.floorMs = BenchFigures::of(floorKeyMs).median;
        Measure refresh;
        refresh.name = QStringLiteral("kept full refresh %1").arg(model);
        refresh.value = BenchFigures::of(refreshMs);
        refresh.floorMs = BenchFigures::of(floorRefreshMs).median;
        measures.push_back(key);
        measures.push_back(refresh);
    }
    device.closeHidDevice();
    *ok = true;
    return measures;
}

} // namespace

const char kUsage[] = "usage: kxcomposebench [--json] [--rounds N] [--models | model key ...]\n"
                      "Composes and encodes key pictures as the cells send them to a virtual keypad and prints the\n"
                      "time per key picture and per full refresh beside a floor measured in the same run.\n"
                      "  --json       one JSON object per measure\n"
                      "  --rounds N   rounds per model (20)\n"
                      "  --models     the first model of every family; without it and without model keys, the\n"
                      "               model with the most cells and Xamon49E\n";

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    bool json = false;
    int rounds = 20;
    bool everyFamily = false;
    QStringList models;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--json")) {
            json = true;
        } else if (argument == QLatin1String("--models")) {
            everyFamily = true;
        } else if (argument == QLatin1String("--rounds")) {
            if (i + 1 >= argc || !BenchRun::readCount(QString::fromLocal8Bit(argv[++i]), 1, &rounds)) {
                std::fprintf(stderr, "kxcomposebench: --rounds takes a whole number of at least 1\n%s", kUsage);
                return 2;
            }
        } else if (!argument.startsWith(QLatin1Char('-'))) {
            models.append(argument);
        } else {
            std::fprintf(stderr, "kxcomposebench: unknown option %s\n%s", qPrintable(argument), kUsage);
            return 2;
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchRun::takeSignals();
    const BenchRun::Home home(QStringLiteral("kxcomposebench"));
    if (!home.isValid()) {
        std::fprintf(stderr, "kxcomposebench: cannot make a home in %s\n", qPrintable(QDir::tempPath()));
        return 1;
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    if (everyFamily) {
        // Every family's first model that has keys with pictures.
        models = BenchModels::firstOfEachFamily(
            [](const VpidEntry &entry) { return !ReplicaLayout::plan(entry.uuid).cells.isEmpty(); });
    } else if (models.isEmpty()) {
        models = {largestModel(), QStringLiteral("Xamon49E")};
    }

    KXPluginManager *plugins = KXPluginManager::instance();
    plugins->getPrivatePluginsData();
    // The cells find the built-in plugins' folders and manifests, and ask whether a plugin is
    // removed, as in the program.
    class ManagerPlugins final : public PluginServerCells
    {
    public:
        explicit ManagerPlugins(KXPluginManager *manager)
            : m_manager(manager)
        {
        }
        QString findPluginPathByUUID(const QString &uuid) override { return m_manager->findPluginPathByUUID(uuid); }
        QJsonObject findActionDataFromPluginByUUID(const QString &uuid) override
        {
            return m_manager->findActionDataFromPluginByUUID(uuid);
        }
        bool isPluginRemoved(const QString &modelKey, const QString &uuid) override
        {
            return !uuid.isEmpty() && KXPluginManager::isPluginRemoved(modelKey, uuid);
        }

    private:
        KXPluginManager *m_manager;
    } system(plugins);
    KXServices::provide<CellPluginSystem>(&system);
    // What the store installed, as the program reads it.
    class StoreRecords final : public PluginStoreRecords
    {
    public:
        QStringList getDeviceArrayByPluginName(const QString &pluginName) const override
        {
            return KXStoreCacheHandler::getDeviceArrayByPluginName(pluginName);
        }
        QString recordsFile() const override { return KXStoreCacheHandler::storeCacheFilePath(); }
    } store;
    KXServices::provide<PluginStoreRecords>(&store);

    std::vector<Measure> measures;
    for (const QString &model : std::as_const(models)) {
        bool ok = false;
        const std::vector<Measure> figures = benchModel(model, rounds, &ok);
        if (!ok) {
            std::fprintf(stderr, "kxcomposebench: nothing composed for %s\n", qPrintable(model));
            return 1;
        }
        measures.insert(measures.end(), figures.begin(), figures.end());
    }

    BenchFigures::printHeader(json);
    for (const Measure &measure : measures)
        BenchFigures::print(measure, json);
    KXPluginManager::release();
    return 0;
}
