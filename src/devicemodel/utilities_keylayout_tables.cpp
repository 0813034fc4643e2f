#include "devicemodel/utilities_keylayout_tables.h"

namespace KXModelTables {

namespace {

const QStringView kSetA[] = {
    u"Kexora[Xustor338V2]", u"Xustor338V25", u"Xustor338V3", u"zikitXustor338V3", u"Feflev961",
    u"Givram562E", u"ZETOLGivram562", u"KrohovXustor338V3", u"Povok53Vision02_Xustor338V3",
    u"Brukvo436V3", u"Kvegev534V25", u"Kvegev534V25E", u"Kvegev534V3", u"Sidvar212",
    u"ZETOLKvegev534", u"Xustor338V3E", u"ZETOLXustor338V3", u"GukvonXustor338V3",
    u"PedruvQuobraPro", u"Brukvo-436", u"Povok53Vision02", u"TRAFLAXXustor338_O",
    u"TRAFLAXXustor338-ARA", u"PrajanZakdol", u"Fezud317", u"Fezud317D", u"Fezud317-Pro",
};

const QStringView kSetM[] = {
    u"Feflev961", u"Givram562E", u"ZETOLGivram562",
};

const QStringView kSetC[] = {
    u"Kvasal-Zatrek77", u"QuoflitJekron66", u"XogralGrakvotG", u"zikitZatrek77", u"Zatrek77Pro",
    u"XogralGrakvotGMax", u"Zatrek77ProE", u"Fetriv730", u"ZETOLZatrek77Pro", u"Golval80Pro",
    u"Golval80EPro", u"Povok53S3", u"Trojar254Device", u"JITEMPRO", u"ZETOLZatrek77",
    u"Zatrek77V25", u"Tazom828Zatrek77V25", u"Golval80EV25", u"Golval80V25", u"Golval80RV25",
    u"Makvur36Zatrek77V25", u"Kvasal-Zatrek77E", u"Gahix-268", u"Drijom_52",
};

const QStringView kSetFNamed[] = {
    u"Kexora[Tonfov62D]", u"KexoraTonfov62DCHDevice", u"Vipel107V3", u"Vipel107V3-E",
    u"Vipel107Pro", u"Vipel107Pro-E", u"ZETOLVipel107V3", u"GukvonVipel107V3", u"DAQUO–Horxek32",
    u"Jobram72E", u"FovkerLikye12", u"Vifek590", u"Jorlom-74", u"Kexora[Vikel22D]", u"Drazuk639",
};

const QStringView kSetK[] = {
    u"Kexora[Xustor338]", u"HEGAV-Xetrom30", u"Tajen569", u"Vavral471-1", u"Trobex-47", u"Taqued98",
    u"Vavral471_1V3", u"Kexora[Beprav205]",
};

} // namespace

KeyList layoutSetA() { return KeyList::of(kSetA); }
KeyList layoutSetM() { return KeyList::of(kSetM); }
KeyList layoutSetB() { return KeyList::of(kXustor338SModels); }
KeyList layoutSetC() { return KeyList::of(kSetC); }
KeyList layoutSetDNamed() { return KeyList::of(kBajem90Models); }
KeyList layoutSetE() { return KeyList::of(kFourByThreeKnobModels); }
KeyList layoutSetFNamed() { return KeyList::of(kSetFNamed); }
KeyList layoutSetG() { return KeyList::of(kNuvram142Models); }
KeyList layoutSetH() { return KeyList::of(kMequal71Models); }
KeyList layoutSetK() { return KeyList::of(kSetK); }

} // namespace KXModelTables
