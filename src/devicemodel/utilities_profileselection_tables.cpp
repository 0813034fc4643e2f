#include "devicemodel/modelkeytables.h"

// Settings group names under which each model keeps its devices' profile selection. Existing
// settings files use these names, blanks included (several end in a blank).
namespace KXModelTables {

namespace {

const QStringView kGroupSameNames[] = {
    u"Nokviv198", u"Xustor338V25", u"Xustor338V3E", u"ZETOLXustor338V3", u"GukvonXustor338V3",
    u"Xustor338V3", u"ZETOLBajem90", u"Bajem90", u"QuoflitVahem247", u"Kvokve674", u"Vahem247",
    u"Kvegev534V25", u"Kvegev534V25E", u"Kvegev534V3", u"Sidvar212", u"ZETOLKvegev534",
    u"Brukvo436V3", u"PedruvQuobraPro", u"PrajanZakdol", u"Fezud317", u"Fezud317-Pro",
    u"Fezud317D", u"Tajen569", u"TRAFLAXXustor338_O", u"YEGEMFadrix681", u"Gevrot-94",
    u"QuoflitBehox29", u"XogralGrakvot", u"PLEMVETXustor338SV3", u"Vevod99V3", u"Givram562E",
    u"ZETOLGivram562", u"HEGAVNokviv198V3Device", u"Gelzal807V3Device", u"Xustor338S-R",
    u"Vavral471-1", u"Trobex-47", u"VRIHO-STREAM", u"PedruvQuobraProV2", u"Vremol-891",
    u"Taqued98", u"Hurox75V3", u"Povok53Xustor338sV3", u"Hurox75", u"Xamon49", u"Xamon49E",
    u"Xamon49R", u"Maqua67", u"Maqua67E", u"Maqua67R", u"Maqua67V25", u"Maqua67EV25",
    u"Maqua67RV25", u"Vevod99", u"Yudon611", u"VUVREK_Mefux324", u"Vutrir_870", u"QuoflitLojit835",
    u"Krezek7-R", u"Vubril233", u"DOXUM", u"Vriple240", u"Najal422", u"Yiflan8Pro",
    u"Yiflan8ProEU", u"Yiflan8ProUS", u"ZETOLYiflan8Pro", u"Povok53S2", u"ZETOLKrezek7",
    u"Trozol44Krezek7V25", u"Grojen5", u"VRIHODIALV25", u"Holqui-744", u"Fijed83Krezek7",
    u"Fijed83Krezek7V25", u"JITEM-TWO", u"JITEM-TWOV25", u"Vubril-233", u"QuoflitJekron66",
    u"Zatrek77Pro", u"Zatrek77ProE", u"Fetriv730", u"Povok53S3", u"JITEMPRO", u"ZETOLZatrek77",
    u"Zatrek77V25", u"Tazom828Zatrek77V25", u"Gahix-268", u"Drijom_52", u"Fujum583", u"Stazuk",
    u"KexoraKviton24", u"Povul478", u"Quihi_58", u"Kvasal-Mequal71", u"Kevov-289",
    u"dustuvMequal71", u"Povok53S1", u"Sokvol92", u"JITEMNEO", u"Leldox352",
    u"Hirvil61Mequal71V25", u"Kvasal-Mequal71E", u"dustuvMequal71R", u"dustuvMequal71E",
    u"ZETOLMequal71", u"Jalsu64", u"Gequa-415", u"Flajok-81", u"Plezel513", u"Sorzu9",
    u"Vavral471", u"TRAFLAXNuvram142_REVOV", u"KexoraTonfov62DCHDevice", u"Vipel107V3",
    u"Vipel107V3-E", u"Vipel107Pro", u"Vipel107Pro-E", u"ZETOLVipel107V3", u"GukvonVipel107V3",
    u"Jobram72E", u"FovkerLikye12", u"Kepov373", u"Bopuv401Device", u"Jigat78PlayDeck",
    u"Vifek590", u"Jorlom-74", u"XUDRAK", u"KrohovXustor338V3", u"Kvasal-Lokrov86-Dialpod",
    u"Kvasal-Lokrov86-KeyPad",
};

const KeyAndText kGroupOwnNames[] = {
    {u"Kexora[Xustor338]", u"KexoraXustor338"},
    {u"HEGAV-Xetrom30", u"KexoraHEGAVXetrom30"},
    {u"Kexora[Xustor338V2]", u"KexoraXustor338V2"},
    {u"Povok53Vision02_Xustor338V3", u"Povok53V2 "},
    {u"zikitXustor338V3", u"zikit Xustor338V3"},
    {u"Bajem90Mini", u"Mini"},
    {u"Bajem90E", u"Bajem90 E"},
    {u"Brukvo-436", u"Brukvo436"},
    {u"Povok53Vision02", u"Povok53V2"},
    {u"TRAFLAXXustor338-ARA", u"TRAFLAXXustor338_ARA"},
    {u"Kexora[Xustor338S]", u"KexoraXustor338S"},
    {u"Kexora[Xustor338SV3]", u"KexoraXustor338SV3"},
    {u"Feflev961", u"Givram562"},
    {u"Vroron65_Xustor338SV3", u"Xamon49 "},
    {u"Vroron65E_Xustor338SV3", u"Xamon49E "},
    {u"Vroron65R_Xustor338SV3", u"Xamon49R "},
    {u"JITEM-ONE", u"JITEM_ONE"},
    {u"JITEM-ONEXustor338SV3", u"JITEM_ONEXustor338SV3"},
    {u"ZETOLXustor338SV3", u"ZETOL_Xustor338SV3"},
    {u"Vavral471_1V3", u"Vavral471-1 V3"},
    {u"Povok53Vision01", u"Povok53V1"},
    {u"HEGAV-Nokviv198", u"HEGAVNokviv198"},
    {u"Kujim_Mefux324", u"Mefux324"},
    {u"TRAFLAXXustor338S-ARA", u"TRAFLAXXustor338S_ARA"},
    {u"Kvasal-Krezek7", u"Kvasal Krezek7"},
    {u"Kvasal-Krezek7 ", u"Kvasal Krezek7V25"},
    {u"tabavKrezek7", u"tabav"},
    {u"PLEMVETKrezek7", u"Drakve-13"},
    {u"Fovrom87", u"HEGAV-Fovrom87"},
    {u"Kvasal-Krezek7E ", u"Kvasal Krezek7 EV25"},
    {u"Kvasal-Krezek7E", u"Kvasal Krezek7 E"},
    {u"PedruvQuobraProKB", u"Pedruv Quobra Pro-KB"},
    {u"Kvasal-Zatrek77", u"Kvasal Zatrek77"},
    {u"XogralGrakvotG", u"Kvasal Zatrek77"},
    {u"zikitZatrek77", u"zikit Zatrek77"},
    {u"XogralGrakvotGMax", u"Grakvot G Max"},
    {u"ZETOLZatrek77Pro", u"ZETOL Zatrek77 Pro"},
    {u"Golval80Pro", u"Golval80 Pro"},
    {u"Golval80EPro", u"Golval80E Pro"},
    {u"Golval80EV25", u"Golval80E"},
    {u"Golval80V25", u"Golval80"},
    {u"Golval80RV25", u"Golval80R"},
    {u"Makvur36Zatrek77V25", u"Makvur36Zatrek77"},
    {u"Kvasal-Zatrek77E", u"Kvasal Zatrek77E"},
    {u"Trojar254Device", u"Trojar254"},
    {u"Kvasal-Vralo88", u"Kvasal Vralo88"},
    {u"Kexora[Beprav205]", u"KexoraBeprav205"},
    {u"Kexora[Jubun170]", u"KexoraJubun170"},
    {u"KR-OQUA_HOME", u"KR-OQUA HOME"},
    {u"Kexora[Nuvram142]", u"KexoraNuvram142"},
    {u"kexoraNuvram142", u"KexoraPrebev975"},
    {u"Kexora[Tonfov62D]", u"KexoraTonfov62D"},
    {u"DAQUO–Horxek32", u"DAQUO-Horxek32"},
    {u"Kexora[Vikel22D]", u"KexoraVikel22D"},
    {u"Drazuk639", u"KexoraDrazuk639"},
    {u"Kexora-Yapra758", u"KexoraYapra758"},
};

} // namespace

KeyList profileGroupSameNames() { return KeyList::of(kGroupSameNames); }
KeyAndTextList profileGroupOwnNames() { return KeyAndTextList::of(kGroupOwnNames); }

} // namespace KXModelTables
