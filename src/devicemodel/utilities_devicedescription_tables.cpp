#include "devicemodel/modelkeytables.h"

// Key grids announced to plugins in the device descriptions, as an ordered list of steps; the
// first step that names a model decides. Two keys of the 4 x 3 list end in a blank.
namespace KXModelTables {

namespace {

const QStringView kSizeRule1[] = {
    u"Kexora[Xustor338]", u"HEGAV-Xetrom30", u"Kexora[Xustor338V2]", u"Xustor338V25",
    u"Xustor338V3", u"zikitXustor338V3", u"KrohovXustor338V3", u"Povok53Vision02_Xustor338V3",
    u"Brukvo436V3", u"Kvegev534V25", u"Kvegev534V25E", u"Kvegev534V3", u"Sidvar212",
    u"ZETOLKvegev534", u"Xustor338V3E", u"ZETOLXustor338V3", u"GukvonXustor338V3",
    u"PedruvQuobraPro", u"Brukvo-436", u"Povok53Vision02", u"PrajanZakdol", u"Fezud317",
    u"Fezud317-Pro", u"Fezud317D", u"Tajen569", u"TRAFLAXXustor338-ARA", u"TRAFLAXXustor338_O",
    u"Kvasal-Zatrek77", u"QuoflitJekron66", u"XogralGrakvotG", u"zikitZatrek77", u"Zatrek77Pro",
    u"XogralGrakvotGMax", u"Zatrek77ProE", u"Fetriv730", u"ZETOLZatrek77Pro", u"Golval80Pro",
    u"Golval80EPro", u"Povok53S3", u"JITEMPRO", u"ZETOLZatrek77", u"Zatrek77V25",
    u"Tazom828Zatrek77V25", u"Golval80EV25", u"Golval80V25", u"Golval80RV25",
    u"Makvur36Zatrek77V25", u"Kvasal-Zatrek77E", u"Gahix-268", u"Trojar254Device", u"Drijom_52",
    u"Kexora[Beprav205]", u"Sorzu9", u"Vavral471",
};

const QStringView kSizeRule4[] = {
    u"Kexora[Xustor338S]", u"Kexora[Xustor338SV3]", u"YEGEMFadrix681", u"Gevrot-94",
    u"QuoflitBehox29", u"XogralGrakvot", u"PLEMVETXustor338SV3", u"Vevod99V3", u"Feflev961",
    u"Givram562E", u"ZETOLGivram562", u"Vroron65_Xustor338SV3", u"Vroron65E_Xustor338SV3",
    u"Vroron65R_Xustor338SV3", u"HEGAVNokviv198V3Device", u"Gelzal807V3Device", u"Nokviv198",
    u"Xustor338S-R", u"Vavral471-1", u"PedruvQuobraProV2", u"Vremol-891", u"JITEM-ONE",
    u"JITEM-ONEXustor338SV3", u"ZETOLXustor338SV3", u"Hurox75V3", u"Vavral471_1V3",
    u"Povok53Xustor338sV3", u"Hurox75", u"Povok53Vision01", u"HEGAV-Nokviv198", u"Xamon49",
    u"Xamon49E", u"Xamon49R", u"Vevod99", u"Yudon611", u"VUVREK_Mefux324", u"Kujim_Mefux324",
    u"TRAFLAXXustor338S-ARA", u"Kvasal-Vralo88", u"Trobex-47",
};

const QStringView kSizeRule6[] = {
    u"Vubril-233",
};

const QStringView kSizeRule7[] = {
    u"Kexora[Jubun170]", u"KR-OQUA_HOME", u"Kexora-Yapra758",
};

const QStringView kSizeRule11[] = {
    u"Vifek590", u"Jorlom-74", u"Kexora[Vikel22D]", u"Drazuk639",
};

const QStringView kSizeRule12[] = {
    u"Bajem90Mini",
};

const QStringView kSizeRule13[] = {
    u"Kvasal-Lokrov86-KeyPad",
};

const SizeRule kSizeRules[] = {
    {KeyList::of(kSizeRule1), 0, 5, 3},
    {KeyList::of(kBajem90Models), 0, 8, 4},
    {KeyList(), 10 /* Bajem90 family */, 8, 4},
    {KeyList::of(kSizeRule4), 0, 6, 3},
    {KeyList::of(kFourByThreeKnobModels), 0, 4, 3},
    {KeyList::of(kSizeRule6), 0, 2, 3},
    {KeyList::of(kSizeRule7), 0, 1, 1},
    {KeyList::of(kNuvram142Models), 0, 3, 5},
    {KeyList::of(kVipel107Models), 0, 4, 3},
    {KeyList(), 13 /* Kepov373 family */, 4, 3},
    {KeyList::of(kSizeRule11), 0, 4, 3},
    {KeyList::of(kSizeRule12), 0, 3, 2},
    {KeyList::of(kSizeRule13), 0, 3, 4},
};

} // namespace

SizeRuleList descriptionSizeRules()
{
    return SizeRuleList{kSizeRules, static_cast<qsizetype>(sizeof(kSizeRules) / sizeof(kSizeRules[0]))};
}

} // namespace KXModelTables
