#include "devicemodel/viewlayouts.h"

#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"

#include <QSet>
#include <QStringList>

namespace ViewLayouts {

namespace {

QSet<QString> toSet(const QStringList &keys)
{
    return QSet<QString>(keys.begin(), keys.end());
}

// Views laid out with direction 2 that leave the left/right switch as the view has it.
const QSet<QString> &orientationTwoKeys()
{
    static const QSet<QString> keys = toSet({
        "Kexora[Xustor338]", "Xustor338V3", "zikitXustor338V3", "KrohovXustor338V3",
        "Povok53Vision02_Xustor338V3", "Brukvo436V3", "Kvegev534V25", "ZETOLKvegev534",
        "Kvegev534V25E", "Kvegev534V3", "Sidvar212", "Xustor338V3E", "ZETOLXustor338V3",
        "GukvonXustor338V3", "Bajem90", "QuoflitVahem247", "Bajem90E", "Kvokve674", "Vahem247",
        "HEGAV-Xetrom30", "Kvasal-Krezek7", "QuoflitLojit835", "Krezek7-R", "Vubril233",
        "Yiflan8Pro", "Yiflan8ProUS", "Yiflan8ProEU", "ZETOLYiflan8Pro", "Kvasal-Krezek7 ",
        "Povok53S2", "ZETOLKrezek7", "Trozol44Krezek7V25", "Grojen5", "tabavKrezek7",
        "PLEMVETKrezek7", "VRIHODIALV25", "Fovrom87", "Kvasal-Krezek7E ", "Holqui-744",
        "Fijed83Krezek7", "Fijed83Krezek7V25", "JITEM-TWOV25", "JITEM-TWO", "Kvasal-Krezek7E",
        "Fujum583", "Maqua67", "Maqua67E", "Maqua67R", "Maqua67V25", "Maqua67EV25", "Maqua67RV25",
        "PedruvQuobraProKB", "Vubril-233", "Kvasal-Zatrek77", "QuoflitJekron66", "XogralGrakvotG",
        "zikitZatrek77", "Zatrek77Pro", "XogralGrakvotGMax", "Zatrek77ProE", "Fetriv730",
        "ZETOLZatrek77Pro", "Golval80Pro", "Golval80EPro", "Povok53S3", "ZETOLZatrek77",
        "JITEMPRO", "Zatrek77V25", "Golval80EV25", "Golval80V25", "Golval80RV25",
        "Makvur36Zatrek77V25", "Tazom828Zatrek77V25", "Kvasal-Zatrek77E", "Gahix-268",
        "Trojar254Device", "Drijom_52", "Kvasal-Vralo88", "Kexora[Xustor338V2]", "Xustor338V25",
        "PedruvQuobraPro", "Brukvo-436", "Povok53Vision02", "PrajanZakdol", "Fezud317",
        "Fezud317-Pro", "Fezud317D", "Tajen569", "TRAFLAXXustor338-ARA", "TRAFLAXXustor338_O",
        "Kexora[Beprav205]", "Kexora[Nuvram142]", "Kvasal-Mequal71", "Kevov-289",
        "dustuvMequal71", "Povok53S1", "Sokvol92", "JITEMNEO", "Leldox352", "Hirvil61Mequal71V25",
        "Kvasal-Mequal71E", "dustuvMequal71R", "dustuvMequal71E", "ZETOLMequal71",
        "kexoraNuvram142", "Jalsu64", "Gequa-415", "Flajok-81", "Plezel513", "Sorzu9",
        "Vavral471", "TRAFLAXNuvram142_REVOV", "XUDRAK", "Bajem90Mini",
    });
    return keys;
}

const QSet<QString> &orientationZeroKeys()
{
    static const QSet<QString> keys = toSet({
        "Kexora[Xustor338S]", "Kexora[Xustor338SV3]", "YEGEMFadrix681", "Gevrot-94",
        "QuoflitBehox29", "XogralGrakvot", "PLEMVETXustor338SV3", "Vevod99V3", "Feflev961",
        "Givram562E", "ZETOLGivram562", "Vroron65_Xustor338SV3", "Vroron65E_Xustor338SV3",
        "Vroron65R_Xustor338SV3", "HEGAVNokviv198V3Device", "Gelzal807V3Device", "Nokviv198",
        "Xustor338S-R", "JITEM-ONEXustor338SV3", "ZETOLXustor338SV3", "Hurox75V3",
        "Vavral471_1V3", "Povok53Xustor338sV3",
    });
    return keys;
}

const QSet<QString> &orientationThreeKeys()
{
    static const QSet<QString> keys = toSet({
        "Vavral471-1", "Trobex-47", "VRIHO-STREAM", "PedruvQuobraProV2", "Vremol-891",
        "JITEM-ONE", "Hurox75", "Povok53Vision01", "HEGAV-Nokviv198", "Xamon49", "Xamon49E",
        "Xamon49R", "Vevod99", "Yudon611", "VUVREK_Mefux324", "Kujim_Mefux324",
        "TRAFLAXXustor338S-ARA",
    });
    return keys;
}

} // namespace

ViewLayout viewLayout(const QString &modelKey)
{
    ViewLayout layout;
    if (orientationTwoKeys().contains(modelKey) || ModelGroups::isLeftRightSwitchShownModel(modelKey)
        || ModelGroups::isLeftRightSwitchHiddenModel(modelKey) || DeviceFamilies::isBajem90(modelKey)
        || DeviceFamilies::isKepov373(modelKey)
        // The theme models show their one screen as a single cell; the edition connects them, so
        // they need a view like every keypad.
        || ModelGroups::isThemeModel(modelKey)) {
        layout.supported = true;
        layout.orientation = 2;
        layout.leftRight = leftRightSwitch(modelKey);
    } else if (orientationZeroKeys().contains(modelKey)) {
        layout.supported = true;
        layout.orientation = 0;
    } else if (orientationThreeKeys().contains(modelKey)) {
        layout.supported = true;
        layout.orientation = 3;
    }
    return layout;
}

LeftRightSwitch leftRightSwitch(const QString &modelKey)
{
    if (ModelGroups::isLeftRightSwitchShownModel(modelKey))
        return LeftRightSwitch::Show;
    if (ModelGroups::isLeftRightSwitchHiddenModel(modelKey))
        return LeftRightSwitch::Hide;
    return LeftRightSwitch::Leave;
}

} // namespace ViewLayouts
