#include "devicemodel/utilities_packet_tables.h"

namespace KXModelTables {

namespace {

const QStringView kHidRule1[] = {
    u"Kvasal-Krezek7", u"QuoflitLojit835", u"Kvasal-Zatrek77", u"QuoflitJekron66",
    u"XogralGrakvotG", u"zikitZatrek77", u"Zatrek77Pro", u"XogralGrakvotGMax", u"Zatrek77ProE",
    u"Fetriv730", u"ZETOLZatrek77Pro", u"Golval80Pro", u"Golval80EPro", u"Povok53S3",
    u"ZETOLZatrek77", u"JITEMPRO", u"Zatrek77V25", u"Golval80EV25", u"Golval80V25", u"Golval80RV25",
    u"Makvur36Zatrek77V25", u"Tazom828Zatrek77V25", u"Kvasal-Zatrek77E", u"Gahix-268",
    u"Trojar254Device", u"Krezek7-R", u"Kvasal-Krezek7 ", u"Povok53S2", u"ZETOLKrezek7",
    u"Trozol44Krezek7V25", u"Grojen5", u"tabavKrezek7", u"VRIHODIALV25", u"Fovrom87",
    u"Kvasal-Krezek7E ", u"Holqui-744", u"Kvasal-Krezek7E", u"Maqua67", u"Maqua67E", u"Maqua67R",
    u"Fijed83Krezek7", u"Fijed83Krezek7V25", u"JITEM-TWOV25", u"Maqua67V25", u"Maqua67EV25",
    u"Maqua67RV25", u"PedruvQuobraProKB", u"JITEM-TWO", u"Vubril-233",
};

const QStringView kHidRule2[] = {
    u"Kexora[Xustor338SV3]", u"YEGEMFadrix681", u"Gevrot-94", u"QuoflitBehox29", u"XogralGrakvot",
    u"Vevod99V3", u"Feflev961", u"Givram562E", u"ZETOLGivram562", u"Vroron65_Xustor338SV3",
    u"Vroron65E_Xustor338SV3", u"Vroron65R_Xustor338SV3", u"HEGAVNokviv198V3Device", u"Nokviv198",
    u"Gelzal807V3Device", u"JITEM-ONEXustor338SV3", u"ZETOLXustor338SV3", u"Hurox75V3",
    u"Vavral471_1V3", u"Povok53Xustor338sV3", u"Fezud317-Pro", u"Fezud317D", u"Brukvo436V3",
};

const QStringView kHidRule3[] = {
    u"Vubril233", u"Yiflan8Pro", u"Yiflan8ProUS", u"Yiflan8ProEU", u"ZETOLYiflan8Pro",
};

const QStringView kHidRule4[] = {
    u"Xustor338V3", u"zikitXustor338V3", u"Bajem90Mini",
};

const QStringView kHidRule8[] = {
    u"Povok53Vision02_Xustor338V3", u"Xustor338V25", u"KrohovXustor338V3", u"Xustor338V3E",
    u"Kvasal-Mequal71", u"Kevov-289", u"dustuvMequal71", u"Povok53S1", u"Sokvol92",
    u"ZETOLXustor338V3", u"GukvonXustor338V3", u"JITEMNEO", u"Leldox352", u"Hirvil61Mequal71V25",
    u"Kvasal-Mequal71E", u"dustuvMequal71R", u"dustuvMequal71E", u"ZETOLMequal71", u"Sidvar212",
    u"Kvegev534V25E", u"Kvegev534V3", u"ZETOLKvegev534", u"Kvegev534V25", u"Kexora[Tonfov62D]",
    u"KexoraTonfov62DCHDevice", u"Vipel107V3", u"Vipel107V3-E", u"Vipel107Pro", u"Vipel107Pro-E",
    u"ZETOLVipel107V3", u"GukvonVipel107V3", u"DAQUO–Horxek32", u"Jobram72E", u"FovkerLikye12",
};

const QStringView kPacketRule1[] = {
    u"Kexora[Xustor338]", u"HEGAV-Xetrom30", u"Kexora[Beprav205]", u"Kexora-Yapra758",
};

const QStringView kPacketRule2[] = {
    u"Kexora[Xustor338V2]", u"Xustor338V25", u"Xustor338V3", u"zikitXustor338V3", u"Bajem90Mini",
    u"KrohovXustor338V3", u"Povok53Vision02_Xustor338V3", u"Brukvo436V3", u"Kvegev534V25",
    u"Kvegev534V25E", u"Kvegev534V3", u"Sidvar212", u"ZETOLKvegev534", u"Xustor338V3E",
    u"ZETOLXustor338V3", u"GukvonXustor338V3",
};

const QStringView kPacketRule4[] = {
    u"Bajem90", u"QuoflitVahem247", u"Bajem90E", u"Kvokve674", u"Vahem247", u"PedruvQuobraPro",
    u"Brukvo-436", u"Povok53Vision02", u"PrajanZakdol", u"Fezud317", u"Fezud317-Pro", u"Fezud317D",
    u"Tajen569", u"TRAFLAXXustor338-ARA", u"TRAFLAXXustor338_O", u"Kexora[Xustor338S]",
    u"Kexora[Xustor338SV3]", u"YEGEMFadrix681", u"Gevrot-94", u"QuoflitBehox29", u"XogralGrakvot",
    u"PLEMVETXustor338SV3", u"Vevod99V3", u"Feflev961", u"Givram562E", u"ZETOLGivram562",
    u"Vroron65_Xustor338SV3", u"Vroron65E_Xustor338SV3", u"Vroron65R_Xustor338SV3",
    u"HEGAVNokviv198V3Device", u"Gelzal807V3Device", u"Nokviv198", u"Xustor338S-R", u"Vavral471-1",
    u"Trobex-47", u"VRIHO-STREAM", u"PedruvQuobraProV2", u"Taqued98", u"Vremol-891", u"JITEM-ONE",
    u"JITEM-ONEXustor338SV3", u"ZETOLXustor338SV3", u"Hurox75V3", u"Vavral471_1V3",
    u"Povok53Xustor338sV3", u"Hurox75", u"Povok53Vision01", u"HEGAV-Nokviv198", u"Xamon49",
    u"Xamon49E", u"Xamon49R", u"Vevod99", u"Yudon611", u"VUVREK_Mefux324", u"Kujim_Mefux324",
    u"TRAFLAXXustor338S-ARA", u"Kvasal-Vralo88", u"Kvasal-Zatrek77", u"QuoflitJekron66",
    u"XogralGrakvotG", u"zikitZatrek77", u"Zatrek77Pro", u"XogralGrakvotGMax", u"Zatrek77ProE",
    u"Fetriv730", u"ZETOLZatrek77Pro", u"Golval80Pro", u"Golval80EPro", u"Povok53S3", u"JITEMPRO",
    u"ZETOLZatrek77", u"Zatrek77V25", u"Tazom828Zatrek77V25", u"Golval80EV25", u"Golval80V25",
    u"Golval80RV25", u"Makvur36Zatrek77V25", u"Gahix-268", u"Kvasal-Zatrek77E", u"Trojar254Device",
    u"Drijom_52", u"Kexora[Nuvram142]", u"Kvasal-Mequal71", u"Kevov-289", u"dustuvMequal71",
    u"Povok53S1", u"Sokvol92", u"JITEMNEO", u"Leldox352", u"Hirvil61Mequal71V25",
    u"Kvasal-Mequal71E", u"dustuvMequal71R", u"dustuvMequal71E", u"ZETOLMequal71",
    u"kexoraNuvram142", u"Jalsu64", u"Gequa-415", u"Flajok-81", u"Plezel513", u"Sorzu9",
    u"Vavral471", u"TRAFLAXNuvram142_REVOV", u"Kexora[Tonfov62D]", u"KexoraTonfov62DCHDevice",
    u"Vipel107V3", u"Vipel107V3-E", u"Vipel107Pro", u"Vipel107Pro-E", u"ZETOLVipel107V3",
    u"GukvonVipel107V3", u"DAQUO–Horxek32", u"Jobram72E", u"FovkerLikye12",
};

const QStringView kPacketRule6[] = {
    u"Vifek590", u"Jorlom-74", u"Kexora[Vikel22D]", u"Drazuk639",
};

const QStringView kPacketRule7[] = {
    u"Kvasal-Krezek7", u"QuoflitLojit835", u"Krezek7-R", u"Vubril233", u"DOXUM", u"Vriple240",
    u"Najal422", u"Yiflan8Pro", u"Yiflan8ProEU", u"Yiflan8ProUS", u"ZETOLYiflan8Pro",
    u"Kvasal-Krezek7 ", u"Povok53S2", u"ZETOLKrezek7", u"Trozol44Krezek7V25", u"Grojen5",
    u"tabavKrezek7", u"PLEMVETKrezek7", u"VRIHODIALV25", u"Fovrom87", u"Kvasal-Krezek7E ",
    u"Holqui-744", u"Vutrir_870", u"Fijed83Krezek7", u"Fijed83Krezek7V25", u"JITEM-TWOV25",
    u"JITEM-TWO", u"Kvasal-Krezek7E", u"Maqua67", u"Maqua67E", u"Maqua67R", u"Maqua67V25",
    u"Maqua67EV25", u"Maqua67RV25", u"PedruvQuobraProKB", u"Vubril-233", u"Fujum583",
    u"Kexora[Jubun170]", u"Stazuk", u"KexoraKviton24", u"Povul478", u"Quihi_58", u"KR-OQUA_HOME",
};

} // namespace

KeyList hidRule1() { return KeyList::of(kHidRule1); }
KeyList hidRule2() { return KeyList::of(kHidRule2); }
KeyList hidRule3() { return KeyList::of(kHidRule3); }
KeyList hidRule4() { return KeyList::of(kHidRule4); }
KeyList hidRule6() { return KeyList::of(kBajem90Models); }
KeyList hidRule8() { return KeyList::of(kHidRule8); }
KeyList packetRule1() { return KeyList::of(kPacketRule1); }
KeyList packetRule2() { return KeyList::of(kPacketRule2); }
KeyList packetRule4() { return KeyList::of(kPacketRule4); }
KeyList packetRule6() { return KeyList::of(kPacketRule6); }
KeyList packetRule7() { return KeyList::of(kPacketRule7); }

} // namespace KXModelTables
