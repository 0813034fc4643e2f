#include "devicemodel/inputmodels.h"

#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/modelrows.h"

#include <QHash>
#include <QStringView>

namespace InputModels {

namespace {

// The route groups are flags of the model rows.
bool in(const QString &modelKey, KXModelTables::ModelGroup group)
{
    return KXModelTables::isInGroup(modelKey, group);
}

} // namespace

bool isKeyMapModel(const QString &modelKey)
{
    return in(modelKey, KXModelTables::KeyMap);
}

bool isOneShotLocationModel(const QString &modelKey)
{
    return in(modelKey, KXModelTables::OneShotLocation);
}

bool isOneShotKrezek7Model(const QString &modelKey)
{
    return in(modelKey, KXModelTables::OneShotKrezek7);
}

bool isKrezek7RouteModel(const QString &modelKey)
{
    return in(modelKey, KXModelTables::Krezek7Route);
}

bool isSingleEventModel(const QString &modelKey)
{
    return in(modelKey, KXModelTables::SingleEvent);
}

namespace {

Route workOutRoute(const QString &modelKey)
{
    if (isKeyMapModel(modelKey) || DeviceFamilies::isBajem90(modelKey))
        return Route::KeyMap;
    if (ModelGroups::isFeflev961Family(modelKey))
        return Route::Feflev961;
    if (isOneShotLocationModel(modelKey))
        return Route::OneShotLocation;
    if (isOneShotKrezek7Model(modelKey))
        return Route::OneShotKrezek7;
    if (isKrezek7RouteModel(modelKey))
        return Route::Krezek7;
    if (ModelGroups::isZatrek77PlainModel(modelKey))
        return Route::Zatrek77;
    if (DeviceFamilies::isZatrek77Pro(modelKey))
        return Route::TouchStrip;
    if (modelKey == QLatin1String("Drijom_52"))
        return Route::Drijom52;
    if (modelKey == QLatin1String("Vubril-233"))
        return Route::Vubril233;
    if (modelKey == QLatin1String("Kvasal-Vralo88"))
        return Route::Vralo88;
    if (ModelGroups::isNuvram142Family(modelKey))
        return Route::Nuvram142;
    if (ModelGroups::isMequal71Family(modelKey))
        return Route::Mequal71;
    return Route::Tonfov62;
}

} // namespace

Route routeFor(const QString &modelKey)
{
    // Asked on every input event, twice: a model's route never changes, so each thread keeps the
    // answers it worked out.
    static thread_local QHash<QString, Route> known;
    const auto found = known.constFind(modelKey);
    if (found != known.constEnd())
        return found.value();
    const Route route = workOutRoute(modelKey);
    known.insert(modelKey, route);
    return route;
}

bool isWholePressKeyModel(const QString &modelKey)
{
    return modelKey == QLatin1String("Fujum583");
}

bool takesKeyEventsWhole(const QString &modelKey)
{
    switch (routeFor(modelKey)) {
    case Route::OneShotLocation:
    case Route::OneShotKrezek7:
    case Route::Vubril233:
    case Route::Nuvram142: return true;
    case Route::KeyMap: return isSingleEventModel(modelKey);
    case Route::Krezek7: return isWholePressKeyModel(modelKey);
    default: return false;
    }
}

bool isBajem90ButtonModel(const QString &modelKey)
{
    return ModelGroups::isBajem90Family(modelKey) || modelKey == QLatin1String("Bajem90Mini");
}

const QList<Knob> &feflev961Knobs()
{
    static const QList<Knob> knobs{
        {18, 0, 0, 55, 160, 161, u"1旋钮 %1", u"1旋钮减", u"1旋钮加"},
        {16, 0, 0, 53, 80, 81, u"2旋钮 %1", u"2旋钮减", u"2旋钮加"},
        {17, 0, 0, 51, 144, 145, u"3旋钮 %1", u"3旋钮减", u"3旋钮加"},
    };
    return knobs;
}

const QList<Knob> &krezek7Knobs()
{
    static const QList<Knob> knobs{
        {7, 0, 0, 53, 80, 81, u"0x35旋钮被按下", u"0x50旋钮逆时针旋转", u"0x51旋钮顺时针旋转"},
        {8, 0, 0, 51, 144, 145, u"0x33旋钮被按下", u"0x90旋钮逆时针旋转", u"0x91旋钮顺时针旋转"},
        {9, 0, 0, 52, 96, 97, u"0x34旋钮被按下", u"0x60旋钮逆时针旋转", u"J10旋钮顺时针旋转"},
    };
    return knobs;
}

const QList<Knob> &drijom52Knobs()
{
    static const QList<Knob> knobs{
        {-1, 0, 2, 55, 160, 161, u"1旋钮被按下", u"1旋钮减", u"1旋钮加"},
        {-1, 3, 2, 53, 80, 81, u"2旋钮被按下", u"2旋钮减", u"2旋钮加"},
        {-1, 2, 2, 51, 144, 145, u"3旋钮被按下", u"3旋钮减", u"3旋钮加"},
        {-1, 1, 2, 54, 112, 113, u"4旋钮被按下", u"4旋钮减", u"4旋钮加"},
    };
    return knobs;
}

const QList<Knob> &vralo88Knobs()
{
    static const QList<Knob> knobs{
        {-1, 0, 2, 51, 144, 145, u"J5旋钮被按下", u"J5旋钮减", u"J5旋钮加"},
        {-1, 0, 1, 52, 96, 97, u"J6旋钮被按下", u"J6旋钮减", u"J6旋钮加"},
        {-1, 5, 2, 50, 128, 129, u"J7旋钮被按下", u"J7旋钮减", u"J7旋钮加"},
        {-1, 0, 0, 53, 80, 81, u"J8旋钮被按下", u"J8旋钮减", u"J8旋钮加"},
        {-1, 5, 0, 55, 160, 161, u"J9旋钮被按下", u"J9旋钮减", u"J9旋钮加"},
        {-1, 5, 1, 54, 112, 113, u"J10旋钮被按下", u"J10旋钮减", u"J10旋钮加"},
    };
    return knobs;
}

const QList<Knob> &stripKnobs()
{
    static const QList<Knob> knobs{
        {-1, 0, 2, 55, 160, 161, u"1旋钮被按下", u"1旋钮减", u"1旋钮加"},
        {-1, 1, 2, 53, 80, 81, u"2旋钮被按下", u"2旋钮减", u"2旋钮加"},
        {-1, 2, 2, 51, 144, 145, u"3旋钮被按下", u"3旋钮减", u"3旋钮加"},
        {-1, 3, 2, 54, 112, 113, u"4旋钮被按下", u"4旋钮减", u"4旋钮加"},
    };
    return knobs;
}

} // namespace InputModels
