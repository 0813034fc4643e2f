#include "devicemodel/utilities_imageencoding_tables.h"

namespace KXModelTables {

namespace {

const QStringView kRotationGroupA[] = {
    u"Kexora[Xustor338V2]", u"Xustor338V25", u"Xustor338V3", u"zikitXustor338V3",
    u"KrohovXustor338V3", u"Brukvo436V3", u"Povok53Vision02_Xustor338V3", u"Xustor338V3E",
    u"ZETOLXustor338V3", u"GukvonXustor338V3", u"QuoflitVahem247", u"Bajem90", u"Vahem247",
    u"Bajem90E", u"Kvokve674", u"PedruvQuobraPro", u"Kvasal-Zatrek77", u"QuoflitJekron66",
    u"XogralGrakvotG", u"zikitZatrek77", u"Zatrek77Pro", u"XogralGrakvotGMax", u"Zatrek77ProE",
    u"Fetriv730", u"ZETOLZatrek77Pro", u"Golval80Pro", u"Golval80EPro", u"Povok53S3", u"JITEMPRO",
    u"ZETOLZatrek77", u"Zatrek77V25", u"Tazom828Zatrek77V25", u"Golval80EV25", u"Golval80V25",
    u"Golval80RV25", u"Makvur36Zatrek77V25", u"Kvasal-Zatrek77E", u"Gahix-268", u"Trojar254Device",
    u"Drijom_52", u"Brukvo-436", u"Povok53Vision02", u"TRAFLAXXustor338_O", u"TRAFLAXXustor338-ARA",
    u"PrajanZakdol", u"Fezud317", u"Fezud317-Pro", u"Fezud317D", u"Tajen569",
};

const QStringView kRotationGroupB[] = {
    u"Vubril-233", u"Kexora[Xustor338S]", u"Kexora[Xustor338SV3]", u"YEGEMFadrix681", u"Gevrot-94",
    u"QuoflitBehox29", u"XogralGrakvot", u"PLEMVETXustor338SV3", u"Vevod99V3", u"Feflev961",
    u"Givram562E", u"ZETOLGivram562", u"Vroron65_Xustor338SV3", u"Vroron65E_Xustor338SV3",
    u"Vroron65R_Xustor338SV3", u"HEGAVNokviv198V3Device", u"Gelzal807V3Device", u"Nokviv198",
    u"Xustor338S-R", u"VRIHO-STREAM", u"PedruvQuobraProV2", u"Taqued98", u"Vremol-891",
    u"JITEM-ONE", u"JITEM-ONEXustor338SV3", u"ZETOLXustor338SV3", u"Hurox75V3",
    u"Povok53Xustor338sV3", u"Hurox75", u"Povok53Vision01", u"TRAFLAXXustor338S-ARA",
    u"HEGAV-Nokviv198", u"Xamon49", u"Xamon49E", u"Xamon49R", u"Vevod99", u"Yudon611",
    u"Vutrir_870", u"VUVREK_Mefux324", u"Bajem90Mini", u"Kujim_Mefux324",
};

const QStringView kRotationGroupC[] = {
    u"Vavral471-1", u"Vavral471_1V3", u"Kvasal-Vralo88", u"JITEM-TWOV25", u"Kvasal-Krezek7 ",
    u"QuoflitLojit835", u"Povok53S2", u"ZETOLKrezek7", u"Trozol44Krezek7V25", u"Fijed83Krezek7V25",
    u"Grojen5", u"tabavKrezek7", u"PLEMVETKrezek7", u"VRIHODIALV25", u"Fovrom87",
    u"Kvasal-Krezek7E ", u"Holqui-744", u"Sorzu9", u"Vavral471", u"Maqua67V25", u"Maqua67EV25",
    u"Maqua67RV25",
};

const QStringView kRotationGroupD[] = {
    u"Trobex-47",
};

const QStringView kRotationGroupE[] = {
    u"Jalsu64", u"Gequa-415", u"Fujum583", u"Plezel513", u"Najal422", u"Vriple240", u"DOXUM",
    u"Bopuv401Device", u"Kvasal-Lokrov86-KeyPad", u"Vubril233",
};

const QStringView kRotationGroupG[] = {
    u"Vifek590",
};

const QStringView kPngCandidates[] = {
    u"Zatrek77Pro", u"Feflev961", u"Givram562E", u"ZETOLGivram562", u"Bajem90", u"QuoflitVahem247",
    u"Vahem247", u"Bajem90E", u"Kvokve674", u"Zatrek77ProE", u"Fetriv730", u"ZETOLZatrek77Pro",
    u"XogralGrakvotGMax", u"Golval80Pro", u"Golval80EPro",
};

} // namespace

KeyList rotationGroupA() { return KeyList::of(kRotationGroupA); }
KeyList rotationGroupB() { return KeyList::of(kRotationGroupB); }
KeyList rotationGroupC() { return KeyList::of(kRotationGroupC); }
KeyList rotationGroupD() { return KeyList::of(kRotationGroupD); }
KeyList rotationGroupE() { return KeyList::of(kRotationGroupE); }
KeyList rotationGroupF() { return KeyList::of(kYiflan8ProModels); }
KeyList rotationGroupG() { return KeyList::of(kRotationGroupG); }
KeyList rotationGroupH() { return KeyList::of(kVipel107Models); }
KeyList pngCandidates() { return KeyList::of(kPngCandidates); }
KeyList smallFrameModels() { return KeyList::of(kBajem90Models); }

} // namespace KXModelTables
