#include "devicemodel/utilities_imagesize_tables.h"

namespace KXModelTables {

namespace {

const QStringView kSizeRule1[] = {
    u"Kexora[Xustor338]", u"Kexora[Beprav205]",
};

const QStringView kSizeRule2[] = {
    u"Kvasal-Zatrek77E", u"Gahix-268", u"XogralGrakvotG", u"zikitZatrek77", u"Trojar254Device",
    u"Kvasal-Zatrek77", u"QuoflitJekron66", u"Zatrek77Pro", u"XogralGrakvotGMax", u"Zatrek77ProE",
    u"Fetriv730", u"ZETOLZatrek77Pro", u"Golval80Pro", u"Golval80EPro", u"Povok53S3", u"JITEMPRO",
    u"ZETOLZatrek77", u"Zatrek77V25", u"Tazom828Zatrek77V25", u"Golval80EV25", u"Golval80V25",
    u"Golval80RV25", u"Makvur36Zatrek77V25", u"Xustor338V3", u"zikitXustor338V3",
    u"KrohovXustor338V3", u"Povok53Vision02_Xustor338V3", u"Xustor338V25", u"Brukvo436V3",
    u"ZETOLXustor338V3", u"GukvonXustor338V3", u"Xustor338V3E", u"Fezud317D", u"Fezud317-Pro",
};

const QStringView kSizeRule3[] = {
    u"Kvegev534V25", u"Kvegev534V3", u"Bajem90Mini", u"ZETOLKvegev534", u"Sidvar212",
    u"Kvegev534V25E",
};

const QStringView kSizeRule4[] = {
    u"Drijom_52", u"Kexora[Xustor338V2]", u"Fezud317", u"HEGAV-Xetrom30", u"PedruvQuobraPro",
    u"Brukvo-436", u"Povok53Vision02", u"TRAFLAXXustor338_O", u"TRAFLAXXustor338-ARA",
    u"PrajanZakdol", u"Sorzu9", u"Vavral471", u"Jalsu64", u"Gequa-415", u"Flajok-81", u"Plezel513",
};

const QStringView kSizeRule5[] = {
    u"Tajen569",
};

const QStringView kSizeRule6[] = {
    u"Kexora[Xustor338S]", u"Nokviv198", u"Xustor338S-R", u"Vavral471-1", u"Trobex-47",
    u"VRIHO-STREAM", u"PedruvQuobraProV2", u"Vremol-891", u"Taqued98", u"JITEM-ONE", u"Hurox75",
    u"Povok53Vision01", u"TRAFLAXXustor338S-ARA", u"HEGAV-Nokviv198", u"Xamon49", u"Xamon49E",
    u"Xamon49R", u"Vevod99", u"Yudon611", u"VUVREK_Mefux324", u"Kujim_Mefux324", u"Kvasal-Vralo88",
    u"Kexora[Nuvram142]", u"kexoraNuvram142", u"TRAFLAXNuvram142_REVOV",
};

const QStringView kSizeRule7[] = {
    u"Vavral471_1V3",
};

const QStringView kSizeRule8[] = {
    u"Kexora[Xustor338SV3]", u"YEGEMFadrix681", u"Gevrot-94", u"QuoflitBehox29", u"XogralGrakvot",
    u"PLEMVETXustor338SV3", u"Vevod99V3", u"HEGAVNokviv198V3Device", u"Gelzal807V3Device",
    u"JITEM-ONEXustor338SV3", u"ZETOLXustor338SV3", u"Hurox75V3", u"Povok53Xustor338sV3",
    u"Vroron65_Xustor338SV3", u"Vroron65E_Xustor338SV3", u"Vroron65R_Xustor338SV3", u"Feflev961",
    u"Givram562E", u"ZETOLGivram562",
};

const QStringView kSizeRule10[] = {
    u"Kvasal-Krezek7", u"Krezek7-R", u"JITEM-TWO", u"Kvasal-Krezek7E", u"Maqua67", u"Maqua67E",
    u"Maqua67R", u"Fijed83Krezek7", u"PedruvQuobraProKB", u"Vubril-233",
};

const QStringView kSizeRule11[] = {
    u"Maqua67V25", u"Fijed83Krezek7V25", u"JITEM-TWOV25", u"Maqua67EV25", u"Maqua67RV25",
    u"Vubril233", u"DOXUM", u"Najal422", u"Vriple240", u"Yiflan8Pro", u"Yiflan8ProUS",
    u"Yiflan8ProEU", u"ZETOLYiflan8Pro", u"Kvasal-Krezek7 ", u"QuoflitLojit835", u"Povok53S2",
    u"ZETOLKrezek7", u"Trozol44Krezek7V25", u"Grojen5", u"tabavKrezek7", u"PLEMVETKrezek7",
    u"VRIHODIALV25", u"Fovrom87", u"Kvasal-Krezek7E ", u"Holqui-744", u"Vutrir_870",
};

const QStringView kSizeRule12[] = {
    u"Fujum583", u"Vifek590", u"Jorlom-74", u"Kexora[Vikel22D]",
};

const QStringView kSizeRule16[] = {
    u"Drazuk639",
};

} // namespace

KeyList sizeRule1() { return KeyList::of(kSizeRule1); }
KeyList sizeRule2() { return KeyList::of(kSizeRule2); }
KeyList sizeRule3() { return KeyList::of(kSizeRule3); }
KeyList sizeRule4() { return KeyList::of(kSizeRule4); }
KeyList sizeRule5() { return KeyList::of(kSizeRule5); }
KeyList sizeRule6() { return KeyList::of(kSizeRule6); }
KeyList sizeRule7() { return KeyList::of(kSizeRule7); }
KeyList sizeRule8() { return KeyList::of(kSizeRule8); }
KeyList sizeRule9() { return KeyList::of(kMequal71Models); }
KeyList sizeRule10() { return KeyList::of(kSizeRule10); }
KeyList sizeRule11() { return KeyList::of(kSizeRule11); }
KeyList sizeRule12() { return KeyList::of(kSizeRule12); }
KeyList sizeRule14() { return KeyList::of(kBajem90Models); }
KeyList sizeRule16() { return KeyList::of(kSizeRule16); }
KeyList sizeRule17() { return KeyList::of(kVipel107Models); }

} // namespace KXModelTables
