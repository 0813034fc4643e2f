#include "devicemodel/utilities_imagesize_tables.h"

namespace ImageSizeTables {

const ModelKeyList &sizeRule1()
{
    static const ModelKeyList list{
        u"Kexora[Xustor338]", u"Kexora[Beprav205]"};
    return list;
}

const ModelKeyList &sizeRule2()
{
    static const ModelKeyList list{
        u"Kvasal-Zatrek77E", u"Gahix-268", u"XogralGrakvotG", u"zikitZatrek77", u"Trojar254Device",
        u"Kvasal-Zatrek77", u"QuoflitJekron66", u"Zatrek77Pro", u"XogralGrakvotGMax",
        u"Zatrek77ProE", u"Fetriv730", u"ZETOLZatrek77Pro", u"Golval80Pro", u"Golval80EPro",
        u"Povok53S3", u"JITEMPRO", u"ZETOLZatrek77", u"Zatrek77V25", u"Tazom828Zatrek77V25",
        u"Golval80EV25", u"Golval80V25", u"Golval80RV25", u"Makvur36Zatrek77V25", u"Xustor338V3",
        u"zikitXustor338V3", u"KrohovXustor338V3", u"Povok53Vision02_Xustor338V3", u"Xustor338V25",
        u"Brukvo436V3", u"ZETOLXustor338V3", u"GukvonXustor338V3", u"Xustor338V3E", u"Fezud317D",
        u"Fezud317-Pro"};
    return list;
}

const ModelKeyList &sizeRule3()
{
    static const ModelKeyList list{
        u"Kvegev534V25", u"Kvegev534V3", u"Bajem90Mini", u"ZETOLKvegev534", u"Sidvar212",
        u"Kvegev534V25E"};
    return list;
}

const ModelKeyList &sizeRule4()
{
    static const ModelKeyList list{
        u"Drijom_52", u"Kexora[Xustor338V2]", u"Fezud317", u"HEGAV-Xetrom30", u"PedruvQuobraPro",
        u"Brukvo-436", u"Povok53Vision02", u"TRAFLAXXustor338_O", u"TRAFLAXXustor338-ARA",
        u"PrajanZakdol", u"Sorzu9", u"Vavral471", u"Jalsu64", u"Gequa-415", u"Flajok-81",
        u"Plezel513"};
    return list;
}

const ModelKeyList &sizeRule5()
{
    static const ModelKeyList list{
        u"Tajen569"};
    return list;
}

const ModelKeyList &sizeRule6()
{
    static const ModelKeyList list{
        u"Kexora[Xustor338S]", u"Nokviv198", u"Xustor338S-R", u"Vavral471-1", u"Trobex-47",
        u"VRIHO-STREAM", u"PedruvQuobraProV2", u"Vremol-891", u"Taqued98", u"JITEM-ONE",
        u"Hurox75", u"Povok53Vision01", u"TRAFLAXXustor338S-ARA", u"HEGAV-Nokviv198", u"Xamon49",
        u"Xamon49E", u"Xamon49R", u"Vevod99", u"Yudon611", u"VUVREK_Mefux324", u"Kujim_Mefux324",
        u"Kvasal-Vralo88", u"Kexora[Nuvram142]", u"kexoraNuvram142", u"TRAFLAXNuvram142_REVOV"};
    return list;
}

const ModelKeyList &sizeRule7()
{
    static const ModelKeyList list{
        u"Vavral471_1V3"};
    return list;
}

const ModelKeyList &sizeRule8()
{
    static const ModelKeyList list{
        u"Kexora[Xustor338SV3]", u"YEGEMFadrix681", u"Gevrot-94", u"QuoflitBehox29",
        u"XogralGrakvot", u"PLEMVETXustor338SV3", u"Vevod99V3", u"HEGAVNokviv198V3Device",
        u"Gelzal807V3Device", u"JITEM-ONEXustor338SV3", u"ZETOLXustor338SV3", u"Hurox75V3",
        u"Povok53Xustor338sV3", u"Vroron65_Xustor338SV3", u"Vroron65E_Xustor338SV3",
        u"Vroron65R_Xustor338SV3", u"Feflev961", u"Givram562E", u"ZETOLGivram562"};
    return list;
}

const ModelKeyList &sizeRule9()
{
    static const ModelKeyList list{
        u"Kvasal-Mequal71", u"Kevov-289", u"dustuvMequal71", u"Povok53S1", u"Leldox352",
        u"Sokvol92", u"Hirvil61Mequal71V25", u"ZETOLMequal71", u"Kvasal-Mequal71E",
        u"dustuvMequal71R", u"dustuvMequal71E", u"JITEMNEO"};
    return list;
}

const ModelKeyList &sizeRule10()
{
    static const ModelKeyList list{
        u"Kvasal-Krezek7", u"Krezek7-R", u"JITEM-TWO", u"Kvasal-Krezek7E", u"Maqua67", u"Maqua67E",
        u"Maqua67R", u"Fijed83Krezek7", u"PedruvQuobraProKB", u"Vubril-233"};
    return list;
}

const ModelKeyList &sizeRule11()
{
    static const ModelKeyList list{
        u"Maqua67V25", u"Fijed83Krezek7V25", u"JITEM-TWOV25", u"Maqua67EV25", u"Maqua67RV25",
        u"Vubril233", u"DOXUM", u"Najal422", u"Vriple240", u"Yiflan8Pro", u"Yiflan8ProUS",
        u"Yiflan8ProEU", u"ZETOLYiflan8Pro", u"Kvasal-Krezek7 ", u"QuoflitLojit835", u"Povok53S2",
        u"ZETOLKrezek7", u"Trozol44Krezek7V25", u"Grojen5", u"tabavKrezek7", u"PLEMVETKrezek7",
        u"VRIHODIALV25", u"Fovrom87", u"Kvasal-Krezek7E ", u"Holqui-744", u"Vutrir_870"};
    return list;
}

const ModelKeyList &sizeRule12()
{
    static const ModelKeyList list{
        u"Fujum583", u"Vifek590", u"Jorlom-74", u"Kexora[Vikel22D]"};
    return list;
}

const ModelKeyList &sizeRule14()
{
    static const ModelKeyList list{
        u"Kvokve674", u"Bajem90E", u"Vahem247", u"QuoflitVahem247", u"Bajem90"};
    return list;
}

const ModelKeyList &sizeRule16()
{
    static const ModelKeyList list{
        u"Drazuk639"};
    return list;
}

const ModelKeyList &sizeRule17()
{
    static const ModelKeyList list{
        u"Kexora[Tonfov62D]", u"KexoraTonfov62DCHDevice", u"Vipel107V3", u"Vipel107V3-E",
        u"Vipel107Pro", u"Vipel107Pro-E", u"ZETOLVipel107V3", u"GukvonVipel107V3",
        u"DAQUO–Horxek32", u"Jobram72E", u"FovkerLikye12"};
    return list;
}

} // namespace ImageSizeTables
