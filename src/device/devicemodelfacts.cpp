#include "device/devicemodelfacts.h"

#include "device/touchstripgeometry.h"
#include "devicemodel/inputmodels.h"
#include "devicemodel/replicalayout.h"
#include "devicemodel/utilities_keylayout.h"
#include "devicemodel/utilities_packet.h"
#include "edition/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxmodelfacts.h"

#include <algorithm>

namespace DeviceModelFacts {

namespace {

// What keeps the window from ever connecting a keypad that reports these ids: it names a
// keypad by its ids alone, and only models this build supports.
QString connectionRefusal(const QString &modelKey, quint32 vendorId, quint32 productId)
{
    const auto hex = [](quint32 id) { return QStringLiteral("0x%1").arg(id, 4, 16, QLatin1Char('0')); };
    const QString ids = hex(vendorId) + QLatin1Char(':') + hex(productId);
    if (vendorId > 0xFFFF || productId > 0xFFFF)
        return QStringLiteral("its ids %1 are wider than USB ids, so no keypad reports them").arg(ids);
    const QString named = DeviceDatasheet::getDeviceUUIDByVpid(vendorId, productId);
    if (named.isEmpty())
        return QStringLiteral("this build (edition %1) does not support it")
            .arg(KXCoreConfiguration::getSoftwareUUID());
    if (named != modelKey)
        return QStringLiteral("its USB ids %1 stand for \"%2\" in this build").arg(ids, named);
    return QString();
}

// The model's knobs left to right (a column top to bottom), as its input route reads them.
QList<int> knobPressCodes(const QString &modelKey)
{
    using InputModels::Route;
    const QList<InputModels::Knob> *knobs = nullptr;
    switch (InputModels::routeFor(modelKey)) {
    case Route::Feflev961: knobs = &InputModels::feflev961Knobs(); break;
    case Route::OneShotKrezek7:
    case Route::Krezek7: knobs = &InputModels::krezek7Knobs(); break;
    case Route::Zatrek77:
    case Route::TouchStrip: knobs = &InputModels::stripKnobs(); break;
    case Route::Drijom52: knobs = &InputModels::drijom52Knobs(); break;
    case Route::Vralo88: knobs = &InputModels::vralo88Knobs(); break;
    case Route::Mequal71: return {35};
    default: return {};
    }
    QList<InputModels::Knob> ordered = *knobs;
    std::stable_sort(ordered.begin(), ordered.end(), [](const InputModels::Knob &a, const InputModels::Knob &b) {
        if (a.location >= 0 || b.location >= 0)
            return a.location < b.location;
        return a.column != b.column ? a.column < b.column : a.row < b.row;
    });
    QList<int> codes;
    for (const InputModels::Knob &knob : ordered)
        codes.append(knob.pressCode);
    return codes;
}

// The locations of the cells the model's replica shows, ascending: the keys a user can point at.
QList<int> keyLocations(const QString &modelKey)
{
    QList<int> locations;
    for (const ReplicaLayout::PlannedCell &cell : ReplicaLayout::plan(modelKey).cells) {
        if (cell.location >= 0 && !locations.contains(cell.location))
            locations.append(cell.location);
    }
    std::sort(locations.begin(), locations.end());
    return locations;
}

} // namespace

void install()
{
    KXModelFacts::setInfoProvider([](const QString &modelKey) {
        KXModelInfo info;
        const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(modelKey);
        if (ids.first == 0 && ids.second == 0)
            return info;
        info.known = true;
        info.vendorId = int(ids.first);
        info.productId = int(ids.second);
        info.refusal = connectionRefusal(modelKey, ids.first, ids.second);
        info.knobPressCodes = knobPressCodes(modelKey);
        info.keyLocations = keyLocations(modelKey);
        const InputModels::Route route = InputModels::routeFor(modelKey);
        if (route == InputModels::Route::Zatrek77 || route == InputModels::Route::TouchStrip) {
            info.stripWidth = TouchStripGeometry::DeviceImageWidth;
            info.stripKeyCodes = true;
        }
        const Utilities::HidUsage hid = Utilities::hidUsageOf(modelKey);
        info.usagePage = hid.usagePage;
        info.usage = hid.usage;
        info.reportId = hid.reportId;
        int packetSize = 0;
        int packetSizeWithReportId = 0;
        if (Utilities::getDevicePacketSize(modelKey, packetSize, packetSizeWithReportId))
            info.packetSize = packetSize;
        // The keypads whose every key event runs a whole press send one event per press.
        info.reportsPressOnly = InputModels::isOneShotLocationModel(modelKey)
                                || InputModels::isOneShotKrezek7Model(modelKey)
                                || InputModels::isSingleEventModel(modelKey);
        return info;
    });
    KXModelFacts::setKeyMapProvider(
        [](const QString &modelKey, int keyCode) { return Utilities::mapToSoftwareLocation(modelKey, keyCode); });
}

} // namespace DeviceModelFacts

namespace {
// kexora_core is an object library, so this runs in the application and in every test program.
const bool installedAtStart = (DeviceModelFacts::install(), true);
} // namespace
