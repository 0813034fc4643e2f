#include "devicemodel/modelrows.h"

// Settings group names under which each model keeps its devices' profile selection. Existing
// settings files use these names, blanks included (several end in a blank).
namespace KXModelTables {

namespace {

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

// The models whose group is named as their key are flagged in their rows.
KeyList profileGroupSameNames()
{
    return groupModels(ProfileSameName);
}
KeyAndTextList profileGroupOwnNames()
{
    return KeyAndTextList::of(kGroupOwnNames);
}

} // namespace KXModelTables
