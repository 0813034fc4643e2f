#include "devicemodel/modelgroups.h"

#include "devicemodel/devicefamilies.h"
#include "devicemodel/mequal71keypads.h"
#include "devicemodel/modelkeytables.h"
#include "devicemodel/utilities_keylayout_tables.h"

#include <QPair>
#include <QSet>
#include <QStringView>

#include <algorithm>

namespace ModelGroups {

namespace {

template <qsizetype N>
bool among(const QStringView (&keys)[N], const QString &modelKey)
{
    return std::find(std::begin(keys), std::end(keys), QStringView(modelKey)) != std::end(keys);
}

// ---- Member lists, each written once ------------------------------------------------------------
const QStringView kFezud317Family[] = {u"Fezud317", u"Fezud317D", u"Fezud317-Pro"};

// The first 18 Zatrek77 models, the Mequal71 knob models and the Krezek7 models (two keys end in
// a blank and are keys of their own).
const QStringView kKnobVolumeCycleModels[] = {
    u"Kvasal-Mequal71", u"Kevov-289", u"dustuvMequal71", u"Povok53S1", u"Sokvol92", u"Leldox352",
    u"JITEMNEO", u"Hirvil61Mequal71V25", u"Kvasal-Mequal71E", u"dustuvMequal71R", u"dustuvMequal71E",
    u"ZETOLMequal71", u"Kvasal-Zatrek77", u"QuoflitJekron66", u"XogralGrakvotG", u"zikitZatrek77",
    u"Zatrek77Pro", u"XogralGrakvotGMax", u"Zatrek77ProE", u"Fetriv730", u"ZETOLZatrek77Pro",
    u"Golval80Pro", u"Golval80EPro", u"Povok53S3", u"ZETOLZatrek77", u"JITEMPRO", u"Zatrek77V25",
    u"Golval80EV25", u"Golval80V25", u"Golval80RV25", u"Kvasal-Krezek7 ", u"Povok53S2", u"ZETOLKrezek7",
    u"Maqua67V25", u"Maqua67EV25", u"Maqua67RV25", u"Trozol44Krezek7V25", u"Grojen5", u"tabavKrezek7",
    u"PLEMVETKrezek7", u"VRIHODIALV25", u"Fovrom87", u"Kvasal-Krezek7E ", u"Holqui-744",
};

using KXModelTables::kBajem90Models;
using KXModelTables::kVipel107Models;

// The Zatrek77 models but the knob-light ones; "Povok53S3" has no knob images.
const QStringView kZatrek77KnobImageModels[] = {
    u"Kvasal-Zatrek77", u"QuoflitJekron66", u"XogralGrakvotG", u"zikitZatrek77", u"ZETOLZatrek77",
    u"JITEMPRO", u"Zatrek77V25", u"Tazom828Zatrek77V25", u"Golval80EV25", u"Golval80V25",
    u"Golval80RV25", u"Makvur36Zatrek77V25", u"Trojar254Device", u"Gahix-268", u"Kvasal-Zatrek77E",
};

// Two members end in a blank; without it they are other keys.
const QStringView kKrezek7Family[] = {
    u"Kvasal-Krezek7", u"QuoflitLojit835", u"Kvasal-Krezek7E", u"Kvasal-Krezek7E ", u"Kvasal-Krezek7 ",
    u"Povok53S2", u"ZETOLKrezek7", u"Maqua67V25", u"Maqua67EV25", u"Maqua67RV25",
    u"Trozol44Krezek7V25", u"Grojen5", u"tabavKrezek7", u"PLEMVETKrezek7", u"Fovrom87",
};

const QStringView kKrezek7SceneModels[] = {
    u"Krezek7-R", u"VRIHODIALV25", u"Holqui-744", u"Fijed83Krezek7", u"Fijed83Krezek7V25", u"JITEM-TWOV25",
    u"JITEM-TWO", u"Maqua67", u"Maqua67E", u"Maqua67R", u"PedruvQuobraProKB",
};

const QStringView kSorzu9Family[] = {u"Sorzu9", u"Vavral471"};

const QStringView kTonfov62Controllers[] = {u"Kexora[Tonfov62D]", u"KexoraTonfov62DCHDevice"};

// Later three-mode models with the page switch shown, and those with it hidden.
const QStringView kVifek590Models[] = {u"Vifek590", u"Jorlom-74"};
const QStringView kVikel22Models[] = {u"Kexora[Vikel22D]", u"Drazuk639"};

// Besides these, every model of the five-by-three grid, the Zatrek77, Krezek7 and screen-mode
// groups, the small-key models and families 10 and 13.
const QStringView kAlwaysCommitOthers[] = {
    u"Bajem90Mini", u"Drijom_52", u"Fujum583", u"Kvasal-Vralo88", u"Tajen569", u"Vubril-233",
};

const QStringView kThemeModels[] = {u"Kexora[Jubun170]", u"KR-OQUA_HOME"};

const QStringView kNoClearModels[] = {u"Kexora[Xustor338]", u"HEGAV-Xetrom30", u"Kexora[Beprav205]"};

const QStringView kSmallKeys16To18Models[] = {
    u"Kvasal-Mequal71", u"Kevov-289", u"dustuvMequal71", u"Povok53S1", u"Kexora[Xustor338SV3]",
    u"YEGEMFadrix681", u"Gevrot-94", u"QuoflitBehox29", u"XogralGrakvot", u"Vevod99V3",
    u"PLEMVETXustor338SV3", u"Feflev961", u"Givram562E", u"ZETOLGivram562", u"Vroron65_Xustor338SV3",
    u"Vroron65E_Xustor338SV3", u"Vroron65R_Xustor338SV3", u"HEGAVNokviv198V3Device", u"Gelzal807V3Device",
    u"JITEM-ONEXustor338SV3", u"ZETOLXustor338SV3", u"Hurox75V3", u"Vavral471_1V3", u"Povok53Xustor338sV3",
    u"Sokvol92", u"Leldox352", u"JITEMNEO", u"Hirvil61Mequal71V25", u"ZETOLMequal71", u"dustuvMequal71E",
    u"dustuvMequal71R", u"Kvasal-Mequal71E",
};

const QStringView kZatrek77PngModels[] = {
    u"Kvasal-Zatrek77", u"QuoflitJekron66", u"XogralGrakvotG", u"zikitZatrek77", u"Povok53S3",
    u"JITEMPRO", u"Trojar254Device", u"Gahix-268", u"Kvasal-Zatrek77E",
};

// "Kvasal-Krezek7 " ends in a blank.
const QStringView kPageKeyModels[] = {
    u"Kvasal-Zatrek77", u"QuoflitJekron66", u"XogralGrakvotG", u"zikitZatrek77", u"Zatrek77Pro",
    u"XogralGrakvotGMax", u"Zatrek77ProE", u"Fetriv730", u"ZETOLZatrek77Pro", u"Golval80Pro",
    u"Golval80EPro", u"Povok53S3", u"ZETOLZatrek77", u"Zatrek77V25", u"JITEMPRO",
    u"Tazom828Zatrek77V25", u"Golval80EV25", u"Golval80V25", u"Golval80RV25", u"Makvur36Zatrek77V25",
    u"Kvasal-Krezek7", u"QuoflitLojit835", u"Krezek7-R", u"Vubril233", u"Yiflan8Pro", u"Yiflan8ProUS",
    u"Yiflan8ProEU", u"ZETOLYiflan8Pro", u"Kvasal-Krezek7 ", u"Povok53S2", u"ZETOLKrezek7",
    u"Trozol44Krezek7V25", u"Grojen5", u"tabavKrezek7", u"PLEMVETKrezek7", u"VRIHODIALV25", u"Fovrom87",
    u"Holqui-744", u"Fijed83Krezek7", u"Fijed83Krezek7V25", u"JITEM-TWO", u"JITEM-TWOV25",
    u"Kvasal-Krezek7E", u"Maqua67", u"Maqua67E", u"Maqua67R", u"Maqua67V25", u"Maqua67EV25",
    u"Maqua67RV25", u"PedruvQuobraProKB",
};

// The older firmware first.
const QStringView kTwoFirmwareModels[] = {u"JITEM-TWO", u"JITEM-TWOV25"};

const QLatin1String kLikye12("FovkerLikye12");

} // namespace

bool isFeflev961Family(const QString &modelKey)
{
    return DeviceFamilies::isFeflev961(modelKey);
}

bool isBajem90Family(const QString &modelKey)
{
    return DeviceFamilies::isBajem90(modelKey);
}

bool isBajem90Model(const QString &modelKey)
{
    return among(kBajem90Models, modelKey);
}

bool isMequal71Family(const QString &modelKey)
{
    return Mequal71Keypads::isKeypad(modelKey);
}

bool isYiflan8ProFamily(const QString &modelKey)
{
    return DeviceFamilies::isYiflan8(modelKey);
}

bool isZatrek77Family(const QString &modelKey)
{
    return isZatrek77ProModel(modelKey) || isZatrek77PlainModel(modelKey);
}

bool isKrezek7Family(const QString &modelKey)
{
    return among(kKrezek7Family, modelKey);
}

bool isKrezek7SceneModel(const QString &modelKey)
{
    return among(kKrezek7SceneModels, modelKey);
}

bool isKrezek7LayoutModel(const QString &modelKey)
{
    return isKrezek7Family(modelKey) || isKrezek7SceneModel(modelKey) || modelKey == QLatin1String("Vubril233");
}

bool isKvegev534Family(const QString &modelKey)
{
    return DeviceFamilies::isKvegev534(modelKey);
}

bool isSorzu9Family(const QString &modelKey)
{
    return among(kSorzu9Family, modelKey);
}

bool isNuvram142Family(const QString &modelKey)
{
    return among(KXModelTables::kNuvram142Models, modelKey);
}

bool isZatrek77ProModel(const QString &modelKey)
{
    return DeviceFamilies::isZatrek77Pro(modelKey);
}

bool isZatrek77PlainModel(const QString &modelKey)
{
    return modelKey == QLatin1String("Povok53S3") || isZatrek77KnobImageModel(modelKey);
}

bool isZatrek77KnobImageModel(const QString &modelKey)
{
    return among(kZatrek77KnobImageModels, modelKey);
}

bool isVipel107ScreenModel(const QString &modelKey)
{
    return isVipel107Model(modelKey) && !isTonfov62Controller(modelKey) && modelKey != kLikye12;
}

bool isTonfov62Controller(const QString &modelKey)
{
    return among(kTonfov62Controllers, modelKey);
}

bool isVipel107Model(const QString &modelKey)
{
    return among(kVipel107Models, modelKey);
}

bool isScreenModeModel(const QString &modelKey)
{
    return isVipel107Model(modelKey) || among(kVifek590Models, modelKey) || among(kVikel22Models, modelKey);
}

bool isThreeModeModel(const QString &modelKey)
{
    return isScreenModeModel(modelKey) || DeviceFamilies::isKepov373(modelKey);
}

bool isAlwaysOlderFirmwareModel(const QString &modelKey)
{
    return among(kVifek590Models, modelKey) || among(kVikel22Models, modelKey);
}

bool isLeftRightSwitchShownModel(const QString &modelKey)
{
    return isVipel107Model(modelKey) || among(kVifek590Models, modelKey);
}

bool isLeftRightSwitchHiddenModel(const QString &modelKey)
{
    return among(kVikel22Models, modelKey);
}

bool isStreamingRestrictedModel(const QString &modelKey)
{
    return isVipel107Model(modelKey) || among(kVifek590Models, modelKey) || modelKey == QLatin1String("Kepov373");
}

bool isSleepWakeModel(const QString &modelKey)
{
    return isYiflan8ProFamily(modelKey) || isVipel107ScreenModel(modelKey) || isAlwaysAnimationGatedModel(modelKey);
}

bool isAlwaysAnimationGatedModel(const QString &modelKey)
{
    return modelKey == kLikye12 || DeviceFamilies::isKepov373(modelKey);
}

bool isSixKeyModel(const QString &modelKey)
{
    return isKrezek7Family(modelKey) || isYiflan8ProFamily(modelKey);
}

bool isAlwaysCommitModel(const QString &modelKey)
{
    return among(kAlwaysCommitOthers, modelKey) || KXModelTables::layoutSetA().contains(modelKey)
           || isZatrek77Family(modelKey) || isKrezek7LayoutModel(modelKey) || isScreenModeModel(modelKey)
           || isSmallKeys16To18Model(modelKey) || isBajem90Family(modelKey) || DeviceFamilies::isKepov373(modelKey);
}

// The page-key models but three whose knobs keep a page change on its own page.
bool isPageChangeFanOutModel(const QString &modelKey)
{
    return isPageKeyModel(modelKey) && modelKey != QLatin1String("PLEMVETKrezek7")
           && modelKey != QLatin1String("Povok53S2") && modelKey != QLatin1String("Povok53S3");
}

bool isNoClearModel(const QString &modelKey)
{
    return among(kNoClearModels, modelKey);
}

bool isBackgroundVideoModel(const QString &modelKey)
{
    return isFeflev961Family(modelKey) || isBajem90Family(modelKey);
}

bool isReadyBackgroundModel(const QString &modelKey)
{
    return isTakeOverBackgroundModel(modelKey) || isBajem90Family(modelKey);
}

bool isTakeOverBackgroundModel(const QString &modelKey)
{
    return isZatrek77ProModel(modelKey) || isFeflev961Family(modelKey);
}

bool isThemeModel(const QString &modelKey)
{
    return among(kThemeModels, modelKey);
}

bool isPageListModel(const QString &modelKey)
{
    return modelKey == QLatin1String("Kexora-Yapra758");
}

bool isProfileMemoryModel(const QString &modelKey)
{
    return modelKey == QLatin1String("Kexora[Beprav205]");
}

bool isKnobLightModel(const QString &modelKey)
{
    return DeviceFamilies::isZatrek77Pro(modelKey) && modelKey != QLatin1String("Fetriv730");
}

bool isRefreshOnConnectModel(const QString &editionKey, const QString &modelKey)
{
    return editionKey == QLatin1String("ZETOLXostol") && modelKey == QLatin1String("ZETOLKrezek7");
}

bool isTwoFirmwareModel(const QString &modelKey)
{
    return among(kTwoFirmwareModels, modelKey);
}

bool isNewerTwoFirmware(const QString &firmwareVersion)
{
    return !firmwareVersion.contains(QLatin1String("V2."), Qt::CaseSensitive);
}

QString twoFirmwareModelKey(bool newer)
{
    return (newer ? kTwoFirmwareModels[1] : kTwoFirmwareModels[0]).toString();
}

bool isFirmwareCheckDevice(int vendorId, int productId)
{
    static const QSet<QPair<int, int>> ids{
        {0x5548, 0x6667}, {0x0600, 0x3002}, {0x5548, 0x1009}, {0x5548, 0x1010},
        {0x5548, 0x1030}, {0x5548, 0x1033}, {0x5548, 0x1024}, {0x0300, 0x3015},
        {0x5548, 0x6676}, {0x1200, 0x2006}, {0x1200, 0x2009},
    };
    return ids.contains(qMakePair(vendorId, productId));
}

// The key at column 3, row 0 is twice the usual size.
bool isDoubledTitleKeyModel(const QString &modelKey)
{
    return isKrezek7LayoutModel(modelKey) || isYiflan8ProFamily(modelKey) || modelKey == QLatin1String("Fujum583");
}

bool isDoubledTmpImageKeyModel(const QString &modelKey)
{
    return modelKey != QLatin1String("Yiflan8Pro") && isDoubledTitleKeyModel(modelKey);
}

bool isSmallKeys16To18Model(const QString &modelKey)
{
    return among(kSmallKeys16To18Models, modelKey);
}

// Every plain Zatrek77 model draws the knob art.
bool isZatrek77ArtModel(const QString &modelKey)
{
    return isZatrek77PlainModel(modelKey);
}

bool isZatrek77PngModel(const QString &modelKey)
{
    return among(kZatrek77PngModels, modelKey);
}

bool isZatrek77VolumeKnobArtModel(const QString &modelKey)
{
    return isZatrek77ArtModel(modelKey) && modelKey != QLatin1String("XogralGrakvotG")
           && modelKey != QLatin1String("zikitZatrek77");
}

bool isZatrek77ProfileKnobArtModel(const QString &modelKey)
{
    return isZatrek77ArtModel(modelKey) && modelKey != QLatin1String("Zatrek77V25")
           && modelKey != QLatin1String("Tazom828Zatrek77V25");
}

bool isPageKeyModel(const QString &modelKey)
{
    return among(kPageKeyModels, modelKey);
}

bool isFezud317Family(const QString &modelKey)
{
    return among(kFezud317Family, modelKey);
}

bool isKnobVolumeCycleModel(const QString &modelKey)
{
    return among(kKnobVolumeCycleModels, modelKey);
}

bool isWideKnobModel(const QString &modelKey)
{
    return isZatrek77Family(modelKey);
}

bool isPageKnobModel(const QString &modelKey)
{
    return isWideKnobModel(modelKey) || isKrezek7LayoutModel(modelKey) || isYiflan8ProFamily(modelKey);
}

} // namespace ModelGroups
