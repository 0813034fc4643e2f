#include "devicemodel/inputmodels.h"

#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"

#include <QStringView>

#include <algorithm>

namespace InputModels {

namespace {

template <qsizetype N>
bool among(const QStringView (&keys)[N], const QString &modelKey)
{
    return std::find(std::begin(keys), std::end(keys), QStringView(modelKey)) != std::end(keys);
}

const QStringView kKeyMapModels[] = {
    u"Kexora[Xustor338]", u"Gevrot-94", u"Kexora[Xustor338SV3]", u"YEGEMFadrix681",
    u"QuoflitBehox29", u"XogralGrakvot", u"PLEMVETXustor338SV3", u"Vevod99V3",
    u"Vroron65_Xustor338SV3", u"Vroron65E_Xustor338SV3", u"Vroron65R_Xustor338SV3",
    u"HEGAVNokviv198V3Device", u"Gelzal807V3Device", u"JITEM-ONEXustor338SV3", u"ZETOLXustor338SV3",
    u"Hurox75V3", u"Vavral471_1V3", u"Povok53Xustor338sV3", u"Xustor338V3", u"zikitXustor338V3",
    u"Bajem90Mini", u"KrohovXustor338V3", u"Povok53Vision02_Xustor338V3", u"Brukvo436V3",
    u"Kvegev534V25", u"ZETOLKvegev534", u"Kvegev534V25E", u"Kvegev534V3", u"Sidvar212",
    u"Xustor338V3E", u"ZETOLXustor338V3", u"GukvonXustor338V3", u"Bajem90", u"QuoflitVahem247",
    u"Bajem90E", u"Kvokve674", u"Vahem247", u"HEGAV-Xetrom30", u"Kexora[Xustor338V2]",
    u"Xustor338V25", u"PedruvQuobraPro", u"Sorzu9", u"Vavral471", u"Brukvo-436", u"Povok53Vision02",
    u"PrajanZakdol", u"Fezud317", u"Fezud317-Pro", u"Fezud317D", u"Tajen569",
    u"TRAFLAXXustor338-ARA", u"TRAFLAXXustor338_O", u"Kexora[Beprav205]"
};

const QStringView kOneShotLocationModels[] = {
    u"Kexora[Xustor338S]", u"Nokviv198", u"Xustor338S-R", u"Vavral471-1", u"Trobex-47",
    u"VRIHO-STREAM", u"PedruvQuobraProV2", u"Vremol-891", u"JITEM-ONE", u"Hurox75",
    u"Povok53Vision01", u"TRAFLAXXustor338S-ARA", u"HEGAV-Nokviv198", u"Xamon49", u"Xamon49E",
    u"Xamon49R", u"Vevod99", u"Yudon611", u"VUVREK_Mefux324", u"Kujim_Mefux324"
};

const QStringView kOneShotKrezek7Models[] = {
    u"Kvasal-Krezek7", u"Krezek7-R", u"Vubril233", u"JITEM-TWO", u"Kvasal-Krezek7E", u"Maqua67",
    u"Maqua67E", u"Maqua67R", u"Fijed83Krezek7", u"PedruvQuobraProKB"
};

const QStringView kKrezek7RouteModels[] = {
    u"Fujum583", u"Kvasal-Krezek7 ", u"QuoflitLojit835", u"Yiflan8Pro", u"Yiflan8ProUS",
    u"Yiflan8ProEU", u"ZETOLYiflan8Pro", u"Povok53S2", u"Trozol44Krezek7V25", u"ZETOLKrezek7",
    u"Grojen5", u"tabavKrezek7", u"PLEMVETKrezek7", u"VRIHODIALV25", u"Fovrom87",
    u"Kvasal-Krezek7E ", u"Holqui-744", u"Maqua67V25", u"Maqua67EV25", u"Maqua67RV25",
    u"JITEM-TWOV25", u"Fijed83Krezek7V25"
};

const QStringView kSingleEventModels[] = {
    u"Kexora[Xustor338]", u"HEGAV-Xetrom30", u"Sorzu9", u"Vavral471", u"Tajen569",
    u"Kexora[Beprav205]"
};

} // namespace

bool isKeyMapModel(const QString &modelKey)
{
    return among(kKeyMapModels, modelKey);
}

bool isOneShotLocationModel(const QString &modelKey)
{
    return among(kOneShotLocationModels, modelKey);
}

bool isOneShotKrezek7Model(const QString &modelKey)
{
    return among(kOneShotKrezek7Models, modelKey);
}

bool isKrezek7RouteModel(const QString &modelKey)
{
    return among(kKrezek7RouteModels, modelKey);
}

bool isSingleEventModel(const QString &modelKey)
{
    return among(kSingleEventModels, modelKey);
}

Route routeFor(const QString &modelKey)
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

bool isWholePressKeyModel(const QString &modelKey)
{
    return modelKey == QLatin1String("Fujum583");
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
