/*
 * Answers yes-or-no questions about a model key by combining four sources: flags of the model
 * rows, the row's layout letter, the device-family tests and single keys compared by name. Broader
 * groups are built from narrower ones, so a changed flag or family also changes each group that
 * calls on it. Except for the constant set of USB ids, no state is kept here, and the tests can be
 * called in any order.
 */
#include "devicemodel/modelgroups.h"

#include "devicemodel/devicefamilies.h"
#include "devicemodel/mequal71keypads.h"
#include "devicemodel/modelrows.h"
#include "devicemodel/utilities_keylayout_tables.h"

#include <QPair>
#include <QSet>
#include <QStringView>

namespace ModelGroups {

namespace {

// Each group below is a flag of the model rows; the rows hold every member, blanks and all.
bool in(const QString &modelKey, KXModelTables::ModelGroup group)
{
    // Taking the enum type keeps each call to one named flag: two flags joined with | give an
    // integer, which does not convert back, so a test on two flags is written as two calls.
    return KXModelTables::isInGroup(modelKey, group);
}

bool inLayout(const QString &modelKey, char layout)
{
    // A key without a row gives null and counts as outside the layout. Pass a letter, never 0,
    // since 0 marks the rows that have no layout set.
    const KXModelTables::ModelRow *row = KXModelTables::findModelRow(modelKey);
    return row && row->layout == layout;
}

// Shared by two tests that must agree on the key: one leaves this model out of the screen keypads,
// the other adds it to the animation-gated models.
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
    return inLayout(modelKey, 'D');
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
    // The two halves come from different sources, the family test for the Pro models and a key or
    // row flag for the plain ones.
    return isZatrek77ProModel(modelKey) || isZatrek77PlainModel(modelKey);
}

bool isKrezek7Family(const QString &modelKey)
{
    return in(modelKey, KXModelTables::Krezek7);
}

bool isKrezek7SceneModel(const QString &modelKey)
{
    return in(modelKey, KXModelTables::Krezek7Scene);
}

bool isKrezek7LayoutModel(const QString &modelKey)
{
    // Vubril233 joins by name here alone, so code that asks isKrezek7Family does not get it
    // through this test.
    return isKrezek7Family(modelKey) || isKrezek7SceneModel(modelKey) || modelKey == QLatin1String("Vubril233");
}

bool isKvegev534Family(const QString &modelKey)
{
    return DeviceFamilies::isKvegev534(modelKey);
}

bool isSorzu9Family(const QString &modelKey)
{
    return in(modelKey, KXModelTables::Sorzu9);
}

bool isNuvram142Family(const QString &modelKey)
{
    return inLayout(modelKey, 'G');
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
    return in(modelKey, KXModelTables::Zatrek77KnobImage);
}

bool isVipel107ScreenModel(const QString &modelKey)
{
    // Defined by subtraction: a model newly flagged Vipel107 becomes a screen keypad, and through
    // isSleepWakeModel a sleep-wake model, unless it is excluded here.
    return isVipel107Model(modelKey) && !isTonfov62Controller(modelKey) && modelKey != kLikye12;
}

bool isTonfov62Controller(const QString &modelKey)
{
    return in(modelKey, KXModelTables::Tonfov62);
}

bool isVipel107Model(const QString &modelKey)
{
    return in(modelKey, KXModelTables::Vipel107);
}

bool isScreenModeModel(const QString &modelKey)
{
    return isVipel107Model(modelKey) || in(modelKey, KXModelTables::Vifek590) || in(modelKey, KXModelTables::Vikel22);
}

bool isThreeModeModel(const QString &modelKey)
{
    // Adds the family test to the flagged models, so this is true wherever isScreenModeModel is.
    return isScreenModeModel(modelKey) || DeviceFamilies::isKepov373(modelKey);
}

bool isAlwaysOlderFirmwareModel(const QString &modelKey)
{
    return in(modelKey, KXModelTables::Vifek590) || in(modelKey, KXModelTables::Vikel22);
}

bool isLeftRightSwitchShownModel(const QString &modelKey)
{
    // Not the opposite of the hidden test below: a model with none of the three flags gets false
    // from both, so one answer cannot be derived from the other.
    return isVipel107Model(modelKey) || in(modelKey, KXModelTables::Vifek590);
}

bool isLeftRightSwitchHiddenModel(const QString &modelKey)
{
    return in(modelKey, KXModelTables::Vikel22);
}

bool isStreamingRestrictedModel(const QString &modelKey)
{
    // Kepov373 is matched by its one key here, not by the family test that isThreeModeModel uses.
    return isVipel107Model(modelKey) || in(modelKey, KXModelTables::Vifek590) || modelKey == QLatin1String("Kepov373");
}

bool isSleepWakeModel(const QString &modelKey)
{
    // "FovkerLikye12" fails the screen-keypad test but still passes through the animation-gated
    // one.
    return isYiflan8ProFamily(modelKey) || isVipel107ScreenModel(modelKey) || isAlwaysAnimationGatedModel(modelKey);
}

bool isAlwaysAnimationGatedModel(const QString &modelKey)
{
    return modelKey == kLikye12 || DeviceFamilies::isKepov373(modelKey);
}

bool isSixKeyModel(const QString &modelKey)
{
    // Uses the narrower Krezek7 family, not the layout group, so a scene model counts only if its
    // row carries the Krezek7 flag too.
    return isKrezek7Family(modelKey) || isYiflan8ProFamily(modelKey);
}

bool isAlwaysCommitModel(const QString &modelKey)
{
    // The terms may overlap, as any one of them is enough. The AlwaysCommit flag is needed just
    // for models that none of the other groups takes in.
    return in(modelKey, KXModelTables::AlwaysCommit) || KXModelTables::layoutSetA().contains(modelKey)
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
    return in(modelKey, KXModelTables::NoClear);
}

bool isBackgroundVideoModel(const QString &modelKey)
{
    return isFeflev961Family(modelKey) || isBajem90Family(modelKey);
}

bool isReadyBackgroundModel(const QString &modelKey)
{
    // Everything resent on a takeover is also resent on ready; the Bajem90 family is added for the
    // ready case alone.
    return isTakeOverBackgroundModel(modelKey) || isBajem90Family(modelKey);
}

bool isTakeOverBackgroundModel(const QString &modelKey)
{
    return isZatrek77ProModel(modelKey) || isFeflev961Family(modelKey);
}

bool isThemeModel(const QString &modelKey)
{
    return in(modelKey, KXModelTables::Theme);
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
    // Both keys must match, so the same model under another edition gives false.
    return editionKey == QLatin1String("ZETOLXostol") && modelKey == QLatin1String("ZETOLKrezek7");
}

bool isTwoFirmwareModel(const QString &modelKey)
{
    return in(modelKey, KXModelTables::TwoFirmware);
}

bool isNewerTwoFirmware(const QString &firmwareVersion)
{
    // The older firmware is recognised by its mark and everything else counts as newer, including
    // an empty version string. "V2.1" is older, while "V3.1" and, because case counts, "v2.1" are
    // newer.
    return !firmwareVersion.contains(QLatin1String("V2."), Qt::CaseSensitive);
}

// Relies on row order: index 0 is the older key and index 1 the newer, so the group needs at least
// two rows and swapping them would swap the answers.
QString twoFirmwareModelKey(bool newer)
{
    // The rows hold the older firmware's key first.
    return KXModelTables::groupModels(KXModelTables::TwoFirmware).first[newer ? 1 : 0].toString();
}

bool isFirmwareCheckDevice(int vendorId, int productId)
{
    // Built once, on the first call. Each pair is vendor id, then product id, and both must match
    // together.
    static const QSet<QPair<int, int>> ids{
        {0x5548, 0x6667}, {0x0600, 0x3002}, {0x5548, 0x1009}, {0x5548, 0x1010}, {0x5548, 0x1030}, {0x5548, 0x1033},
        {0x5548, 0x1024}, {0x0300, 0x3015}, {0x5548, 0x6676}, {0x1200, 0x2006}, {0x1200, 0x2009},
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
    // The exclusion names one key, so other models of the Yiflan8 family still pass.
    return modelKey != QLatin1String("Yiflan8Pro") && isDoubledTitleKeyModel(modelKey);
}

bool isSmallKeys16To18Model(const QString &modelKey)
{
    return in(modelKey, KXModelTables::SmallKeys16To18);
}

// Every plain Zatrek77 model draws the knob art.
bool isZatrek77ArtModel(const QString &modelKey)
{
    return isZatrek77PlainModel(modelKey);
}

bool isZatrek77PngModel(const QString &modelKey)
{
    return in(modelKey, KXModelTables::Zatrek77Png);
}

bool isZatrek77VolumeKnobArtModel(const QString &modelKey)
{
    // The exclusions differ from those of the profile knob below: a plain model such as
    // "XogralGrakvotG" is refused here but still gets the art on its profile knob.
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
    return in(modelKey, KXModelTables::PageKey);
}

bool isFezud317Family(const QString &modelKey)
{
    return in(modelKey, KXModelTables::Fezud317);
}

bool isKnobVolumeCycleModel(const QString &modelKey)
{
    return in(modelKey, KXModelTables::KnobVolumeCycle);
}

bool isWideKnobModel(const QString &modelKey)
{
    return isZatrek77Family(modelKey);
}

bool isPageKnobModel(const QString &modelKey)
{
    // Wider than isWideKnobModel: the Krezek7 layout models and the keyboards share the picture
    // across pages without having wide knob pictures.
    return isWideKnobModel(modelKey) || isKrezek7LayoutModel(modelKey) || isYiflan8ProFamily(modelKey);
}

} // namespace ModelGroups
