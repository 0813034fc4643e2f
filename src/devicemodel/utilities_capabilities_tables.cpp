/*
 * Holds the capability lists of device models and the brightness limits, and hands them out
 * through small accessor functions. Three lists (brightness, firmware version and pages) are
 * written out here as arrays, while the others come from groupModels, which selects by a model
 * group. The capability functions in Utilities read both kinds through the same KeyList type. The
 * arrays are independent of one another, so a new model has to be entered in each one that applies
 * to it.
 */
#include "devicemodel/modelrows.h"

// Which models have a capability. The lists below are returned in their own order; two keys end
// in a blank and one holds an en dash. The capabilities asked for by model only are flags of the
// model rows.
namespace KXModelTables {

namespace {

// The lists keep their packed rows; the formatter would give each key a line of its own.
// clang-format off
const QStringView kBrightnessModels[] = {
    u"Kexora[Xustor338V2]", u"Xustor338V25", u"Xustor338V3", u"zikitXustor338V3", u"Bajem90Mini",
    u"KrohovXustor338V3", u"Povok53Vision02_Xustor338V3", u"Brukvo436V3", u"Kvegev534V25",
    u"ZETOLKvegev534", u"Kvegev534V25E", u"Kvegev534V3", u"Sidvar212", u"Xustor338V3E",
    u"ZETOLXustor338V3", u"GukvonXustor338V3", u"QuoflitVahem247", u"ZETOLBajem90", u"Bajem90",
    u"Bajem90E", u"Kvokve674", u"Vahem247", u"PedruvQuobraPro", u"Kvasal-Zatrek77",
    u"QuoflitJekron66", u"Zatrek77Pro", u"XogralGrakvotGMax", u"XogralGrakvotG", u"zikitZatrek77",
    u"Zatrek77ProE", u"Fetriv730", u"ZETOLZatrek77Pro", u"Golval80Pro", u"Golval80EPro",
    u"Povok53S3", u"JITEMPRO", u"ZETOLZatrek77", u"Zatrek77V25", u"Tazom828Zatrek77V25",
    u"Golval80EV25", u"Golval80V25", u"Golval80RV25", u"Makvur36Zatrek77V25", u"Kvasal-Zatrek77E",
    u"Gahix-268", u"Trojar254Device", u"Drijom_52", u"Brukvo-436", u"Povok53Vision02",
    u"PrajanZakdol", u"Fezud317", u"Fezud317-Pro", u"Fezud317D", u"Tajen569",
    u"TRAFLAXXustor338-ARA", u"TRAFLAXXustor338_O", u"Kexora[Xustor338S]", u"Kexora[Xustor338SV3]",
    u"YEGEMFadrix681", u"Gevrot-94", u"QuoflitBehox29", u"XogralGrakvot", u"PLEMVETXustor338SV3",
    u"Vevod99V3", u"Feflev961", u"Givram562E", u"ZETOLGivram562", u"Vroron65_Xustor338SV3",
    u"Vroron65E_Xustor338SV3", u"Vroron65R_Xustor338SV3", u"HEGAVNokviv198V3Device",
    u"Gelzal807V3Device", u"Nokviv198", u"Xustor338S-R", u"Vavral471-1", u"Trobex-47",
    u"VRIHO-STREAM", u"PedruvQuobraProV2", u"Vremol-891", u"Taqued98", u"KexoraKviton24",
    u"Povul478", u"Quihi_58", u"JITEM-ONE", u"JITEM-ONEXustor338SV3", u"ZETOLXustor338SV3",
    u"Hurox75V3", u"Vavral471_1V3", u"Povok53Xustor338sV3", u"Hurox75", u"Povok53Vision01",
    u"HEGAV-Nokviv198", u"Xamon49", u"Xamon49E", u"Xamon49R", u"Yudon611", u"VUVREK_Mefux324",
    u"Kujim_Mefux324", u"TRAFLAXXustor338S-ARA", u"Kexora[Nuvram142]", u"Kvasal-Mequal71",
    u"Kevov-289", u"dustuvMequal71", u"Povok53S1", u"Sokvol92", u"JITEMNEO", u"Leldox352",
    u"Hirvil61Mequal71V25", u"Kvasal-Mequal71E", u"dustuvMequal71R", u"dustuvMequal71E",
    u"ZETOLMequal71", u"kexoraNuvram142", u"Jalsu64", u"Gequa-415", u"Flajok-81", u"Sorzu9",
    u"Vavral471", u"TRAFLAXNuvram142_REVOV", u"Vutrir_870", u"Kvasal-Krezek7", u"QuoflitLojit835",
    u"Krezek7-R", u"Vubril233", u"DOXUM", u"Vriple240", u"Najal422", u"Yiflan8Pro",
    u"Yiflan8ProUS", u"Yiflan8ProEU", u"ZETOLYiflan8Pro", u"Kvasal-Krezek7 ", u"Povok53S2",
    u"ZETOLKrezek7", u"Trozol44Krezek7V25", u"Grojen5", u"tabavKrezek7", u"PLEMVETKrezek7",
    u"VRIHODIALV25", u"Fovrom87", u"Kvasal-Krezek7E ", u"Holqui-744", u"JITEM-TWO",
    u"JITEM-TWOV25", u"Kvasal-Krezek7E", u"Maqua67", u"Maqua67E", u"Maqua67R", u"Maqua67V25",
    u"Maqua67EV25", u"Maqua67RV25", u"PedruvQuobraProKB", u"Vubril-233", u"Fujum583",
    u"Kvasal-Vralo88", u"Vipel107V3", u"Vipel107V3-E", u"Vipel107Pro", u"Vipel107Pro-E",
    u"ZETOLVipel107V3", u"GukvonVipel107V3", u"DAQUO–Horxek32", u"Jobram72E",
};

// Overlaps widely with the brightness list but is not the same set. "Kepov373" and "Drazuk639"
// appear only here, while "Vipel107V3" has adjustable brightness and is missing here. The order
// differs as well: "ZETOLKvegev534" follows "Sidvar212" in this list but stands before it in the
// brightness list. Callers receive this order, so sorting the array or merging it with the other
// would change what they get.
const QStringView kFirmwareVersionModels[] = {
    u"Kexora[Xustor338V2]", u"Xustor338V25", u"Xustor338V3", u"zikitXustor338V3", u"Bajem90Mini",
    u"KrohovXustor338V3", u"Povok53Vision02_Xustor338V3", u"Brukvo436V3", u"Kvegev534V25",
    u"Kvegev534V25E", u"Kvegev534V3", u"Sidvar212", u"ZETOLKvegev534", u"Xustor338V3E",
    u"ZETOLXustor338V3", u"GukvonXustor338V3", u"QuoflitVahem247", u"ZETOLBajem90", u"Bajem90",
    u"Bajem90E", u"Kvokve674", u"Vahem247", u"PedruvQuobraPro", u"Kvasal-Zatrek77",
    u"QuoflitJekron66", u"XogralGrakvotG", u"zikitZatrek77", u"Zatrek77Pro", u"XogralGrakvotGMax",
    u"Zatrek77ProE", u"Fetriv730", u"ZETOLZatrek77Pro", u"Golval80Pro", u"Golval80EPro",
    u"Povok53S3", u"JITEMPRO", u"ZETOLZatrek77", u"Zatrek77V25", u"Tazom828Zatrek77V25",
    u"Golval80EV25", u"Golval80V25", u"Golval80RV25", u"Makvur36Zatrek77V25", u"Kvasal-Zatrek77E",
    u"Gahix-268", u"Trojar254Device", u"Drijom_52", u"Brukvo-436", u"Povok53Vision02",
    u"PrajanZakdol", u"Fezud317", u"Fezud317-Pro", u"Fezud317D", u"Tajen569",
    u"TRAFLAXXustor338-ARA", u"TRAFLAXXustor338_O", u"Kexora[Xustor338S]", u"Kexora[Xustor338SV3]",
    u"YEGEMFadrix681", u"Gevrot-94", u"QuoflitBehox29", u"XogralGrakvot", u"PLEMVETXustor338SV3",
    u"Vevod99V3", u"Feflev961", u"Givram562E", u"ZETOLGivram562", u"Vroron65_Xustor338SV3",
    u"Vroron65E_Xustor338SV3", u"Vroron65R_Xustor338SV3", u"HEGAVNokviv198V3Device",
    u"Gelzal807V3Device", u"Nokviv198", u"Xustor338S-R", u"Vavral471-1", u"Trobex-47",
    u"VRIHO-STREAM", u"PedruvQuobraProV2", u"Vremol-891", u"Taqued98", u"JITEM-ONE",
    u"JITEM-ONEXustor338SV3", u"ZETOLXustor338SV3", u"Hurox75V3", u"Vavral471_1V3",
    u"Povok53Xustor338sV3", u"Hurox75", u"Povok53Vision01", u"HEGAV-Nokviv198", u"Xamon49",
    u"Xamon49E", u"Xamon49R", u"Vevod99", u"Yudon611", u"VUVREK_Mefux324", u"Kujim_Mefux324",
    u"TRAFLAXXustor338S-ARA", u"Vutrir_870", u"Kvasal-Krezek7", u"QuoflitLojit835", u"Krezek7-R",
    u"Vubril233", u"DOXUM", u"Vriple240", u"Najal422", u"Yiflan8Pro", u"Yiflan8ProUS",
    u"Yiflan8ProEU", u"ZETOLYiflan8Pro", u"Kvasal-Krezek7 ", u"Povok53S2", u"ZETOLKrezek7",
    u"Trozol44Krezek7V25", u"Grojen5", u"tabavKrezek7", u"PLEMVETKrezek7", u"VRIHODIALV25",
    u"Fovrom87", u"Kvasal-Krezek7E ", u"Holqui-744", u"Fijed83Krezek7", u"Fijed83Krezek7V25",
    u"JITEM-TWO", u"JITEM-TWOV25", u"Kvasal-Krezek7E", u"Maqua67", u"Maqua67E", u"Maqua67R",
    u"Maqua67V25", u"Maqua67EV25", u"Maqua67RV25", u"PedruvQuobraProKB", u"Vubril-233",
    u"Fujum583", u"Kvasal-Vralo88", u"Kexora[Jubun170]", u"KR-OQUA_HOME", u"Stazuk",
    u"KexoraKviton24", u"Povul478", u"Quihi_58", u"Kexora[Nuvram142]", u"Kvasal-Mequal71",
    u"Kevov-289", u"dustuvMequal71", u"Povok53S1", u"Sokvol92", u"JITEMNEO", u"Leldox352",
    u"Hirvil61Mequal71V25", u"Kvasal-Mequal71E", u"dustuvMequal71R", u"dustuvMequal71E",
    u"ZETOLMequal71", u"kexoraNuvram142", u"Jalsu64", u"Gequa-415", u"Flajok-81", u"Plezel513",
    u"Sorzu9", u"Vavral471", u"TRAFLAXNuvram142_REVOV", u"Kepov373", u"Bopuv401Device",
    u"Jigat78PlayDeck", u"Vifek590", u"Jorlom-74", u"Kexora[Vikel22D]", u"Drazuk639",
};

// Some models have pages but appear in neither of the two lists above, for example "XUDRAK",
// "Kexora[Xustor338]" and "Kvasal-Lokrov86-KeyPad". Others, such as "Kepov373", are in the
// firmware list and not here. "Kvasal-Krezek7" and "Kvasal-Krezek7E" are entered both with and
// without a trailing blank; these are separate keys under exact comparison, so trimming or
// removing one form would drop a model key from the list.
const QStringView kPageModels[] = {
    u"Kexora[Xustor338]", u"HEGAV-Xetrom30", u"Nokviv198", u"Kexora[Xustor338V2]", u"Xustor338V25",
    u"Xustor338V3", u"zikitXustor338V3", u"KrohovXustor338V3", u"Bajem90Mini",
    u"Povok53Vision02_Xustor338V3", u"Brukvo436V3", u"Kvegev534V25", u"Kvegev534V25E",
    u"Kvegev534V3", u"Sidvar212", u"ZETOLKvegev534", u"Xustor338V3E", u"ZETOLXustor338V3",
    u"GukvonXustor338V3", u"QuoflitVahem247", u"ZETOLBajem90", u"Bajem90", u"Bajem90E",
    u"Kvokve674", u"Vahem247", u"PedruvQuobraPro", u"Kvasal-Zatrek77", u"QuoflitJekron66",
    u"XogralGrakvotG", u"zikitZatrek77", u"Zatrek77Pro", u"XogralGrakvotGMax", u"Zatrek77ProE",
    u"Fetriv730", u"ZETOLZatrek77Pro", u"Golval80Pro", u"Golval80EPro", u"Povok53S3", u"JITEMPRO",
    u"ZETOLZatrek77", u"Zatrek77V25", u"Tazom828Zatrek77V25", u"Golval80EV25", u"Golval80V25",
    u"Golval80RV25", u"Makvur36Zatrek77V25", u"Kvasal-Zatrek77E", u"Gahix-268", u"Trojar254Device",
    u"Drijom_52", u"Brukvo-436", u"Povok53Vision02", u"PrajanZakdol", u"Fezud317", u"Fezud317-Pro",
    u"Fezud317D", u"Tajen569", u"TRAFLAXXustor338-ARA", u"TRAFLAXXustor338_O",
    u"Kexora[Xustor338S]", u"Kexora[Xustor338SV3]", u"Gevrot-94", u"YEGEMFadrix681",
    u"QuoflitBehox29", u"XogralGrakvot", u"PLEMVETXustor338SV3", u"Vevod99V3", u"Feflev961",
    u"Givram562E", u"ZETOLGivram562", u"Vroron65_Xustor338SV3", u"Vroron65E_Xustor338SV3",
    u"Vroron65R_Xustor338SV3", u"HEGAVNokviv198V3Device", u"Gelzal807V3Device", u"Xustor338S-R",
    u"Vavral471-1", u"Trobex-47", u"VRIHO-STREAM", u"PedruvQuobraProV2", u"Vremol-891",
    u"Taqued98", u"JITEM-ONE", u"JITEM-ONEXustor338SV3", u"ZETOLXustor338SV3", u"Hurox75V3",
    u"Vavral471_1V3", u"Povok53Xustor338sV3", u"Hurox75", u"Povok53Vision01", u"HEGAV-Nokviv198",
    u"Xamon49", u"Xamon49E", u"Xamon49R", u"Vevod99", u"Yudon611", u"VUVREK_Mefux324",
    u"Kujim_Mefux324", u"TRAFLAXXustor338S-ARA", u"Vutrir_870", u"Kvasal-Krezek7",
    u"QuoflitLojit835", u"Krezek7-R", u"Vubril233", u"DOXUM", u"Vriple240", u"Najal422",
    u"Yiflan8Pro", u"Yiflan8ProUS", u"Yiflan8ProEU", u"ZETOLYiflan8Pro", u"Kvasal-Krezek7 ",
    u"Povok53S2", u"ZETOLKrezek7", u"Trozol44Krezek7V25", u"Grojen5", u"tabavKrezek7",
    u"PLEMVETKrezek7", u"VRIHODIALV25", u"Fovrom87", u"Kvasal-Krezek7E ", u"Holqui-744",
    u"Fijed83Krezek7", u"Fijed83Krezek7V25", u"JITEM-TWO", u"JITEM-TWOV25", u"Kvasal-Krezek7E",
    u"Maqua67", u"Maqua67E", u"Maqua67R", u"Maqua67V25", u"Maqua67EV25", u"Maqua67RV25",
    u"PedruvQuobraProKB", u"Vubril-233", u"Fujum583", u"Kvasal-Vralo88", u"Kexora[Nuvram142]",
    u"Kvasal-Mequal71", u"Kevov-289", u"dustuvMequal71", u"Povok53S1", u"Sokvol92", u"JITEMNEO",
    u"Leldox352", u"Hirvil61Mequal71V25", u"Kvasal-Mequal71E", u"dustuvMequal71R",
    u"dustuvMequal71E", u"ZETOLMequal71", u"kexoraNuvram142", u"Jalsu64", u"Gequa-415",
    u"Flajok-81", u"Plezel513", u"Sorzu9", u"Vavral471", u"TRAFLAXNuvram142_REVOV", u"XUDRAK",
    u"Kvasal-Lokrov86-KeyPad",
};
// clang-format on

const BrightnessLimit kBrightnessLimits[] = {
    {u"ZETOLKvegev534", 60, 55}, {u"Kvegev534V3", 60, 55}, {u"Kvegev534V25E", 60, 55},    {u"Fezud317", 60, 100},
    {u"Fezud317-Pro", 60, 100},  {u"Fezud317D", 60, 100},  {u"Bajem90", 100, 75},         {u"Bajem90E", 100, 75},
    {u"Kvokve674", 100, 75},     {u"Vahem247", 100, 75},   {u"QuoflitVahem247", 100, 75}, {u"ZETOLBajem90", 100, 75},
};

} // namespace

// Finds the lowered brightness limits of a model, or returns null when it has none. The pointer
// leads into a constant table that lives as long as the program, so the caller can keep it and
// must not delete it. The maximum functions in Utilities turn null into 100, which is why only
// models that differ from 100 in at least one value need an entry.
const BrightnessLimit *brightnessLimit(QStringView key)
{
    // A linear search is enough for a table of twelve entries. Should a key be entered twice, the
    // first entry would win.
    for (const BrightnessLimit &limit : kBrightnessLimits) {
        // The whole key must match: "Bajem90" and "Bajem90E" have entries of their own, while
        // "Bajem90Mini" matches neither and is treated as a model without a lowered limit.
        if (limit.key == key)
            return &limit;
    }
    // Null says only that no limit is recorded, not that the brightness can be adjusted. "XUDRAK"
    // gets null here although it is not in the brightness list.
    return nullptr;
}

// Key lights have no list of their own but follow the Yiflan8Pro group, so a change to that group
// also changes what getSupportAdjustLED returns.
KeyList keyboardLightModels()
{
    return groupModels(Yiflan8Pro);
}
// Says whether brightness can be adjusted at all; how far it goes is a separate question for
// brightnessLimit. A model with a lowered limit therefore needs an entry in both tables.
KeyList brightnessModels()
{
    return KeyList::of(kBrightnessModels);
}
// Covers reading the version only. Whether a version then unlocks motion graphics is decided by
// the group behind motionGraphByVersionModels.
KeyList firmwareVersionModels()
{
    return KeyList::of(kFirmwareVersionModels);
}
KeyList pageModels()
{
    return KeyList::of(kPageModels);
}
// Not the complete answer by itself: isSupportDisplayLogoAfterUpload also accepts models by their
// Bajem90 origin type, whether or not they are in this group.
KeyList logoAfterUploadModels()
{
    return groupModels(LogoAfterUpload);
}
// These models have motion graphics without any condition. isSupportMotionGraphDevices tests them
// first, so a model placed here no longer depends on its firmware flag or version.
KeyList motionGraphModels()
{
    return groupModels(MotionGraph);
}
// Being in the Vipel107 group is only the first half of the condition; the recorded firmware flag
// must also be set. Adding a model to that group therefore makes its motion graphics depend on the
// flag, unless an earlier rule already accepts it.
KeyList motionGraphByFlagModels()
{
    return groupModels(Vipel107);
}
// Membership makes the reported firmware version decide, and an empty version counts as no. A
// model of this group thus has no motion graphics while no version is known, unless one of the
// earlier rules accepts it.
KeyList motionGraphByVersionModels()
{
    return groupModels(MotionGraphByVersion);
}

} // namespace KXModelTables
