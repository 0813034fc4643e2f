#include "edition/registry/customsupportdevices_p.h"

// The supported-device sets, one row each: the class, its support key, its vendor and product
// pairs and its device names; composite sets add their partners.

// clang-format off
KX_EMPTY_SUPPORT_SET(Bopuv401CustomSupportDevices, "Bopuv401_Play_Deck")

KX_COMPOSITE_SUPPORT_SET(BrenwickCustomSupportDevices, "KEXORA",
    ({0x6603, {0x1019}}),
    (u"Kexora Xustor338", u"Kexora Xustor338 ", u"Kexora Xustor338S", u"Kexora Xustor338SV3",
     u"Xustor338V3", u"Xustor338V3E", u"Krezek7", u"Krezek7 ", u"Krezek7 E", u"Krezek7 E ",
     u"Zatrek77 E", u"Zatrek77", u"Yiflan8 Pro", u"Yiflan8 Pro CN", u"Yiflan8 Pro EU",
     u"Kvegev534 ", u"Kvegev534V3 E", u"Kvegev534V3", u"Mequal71", u"Mequal71 E",
     u"Kexora Beprav205", u"Kexora Jubun170", u"Quirta-Kvarhun", u"Kvasal Nuvram142 TC",
     u"Kexora Prebev975", u"Vipel107", u"Vipel107 E", u"Vipel107V3", u"Vipel107V3 E",
     u"Vipel107Pro", u"Vipel107Pro E", u"Kexora Vikel22D", u"Sokvol92", u"Drijom_52", u"Vralo88",
     u"Zatrek77 PRO", u"Zatrek77 PRO E", u"Givram562", u"Givram562E", u"Bajem90", u"Bajem90 E",
     u"Mini"),
    ZETOLCustomSupportDevices, (ZETOLCustomSupportDevices, DustuvECustomSupportDevices))

KX_LITERAL_SUPPORT_SET(BrenwickZODEKCustomSupportDevices, "KEXORA_ZODEK",
    (),
    (u"Kexora Xustor338", u"Kexora Xustor338 ", u"Kexora Xustor338S", u"Kexora Xustor338SV3",
     u"Xustor338V3", u"Xustor338V3E", u"Krezek7", u"Krezek7 ", u"Krezek7 E", u"Krezek7 E ",
     u"Zatrek77", u"Zatrek77 E", u"Yiflan8 Pro", u"Yiflan8 Pro CN", u"Kvegev534 ",
     u"Kvegev534V3 E", u"Kvegev534V3", u"Mequal71", u"Mequal71 E", u"Kexora Beprav205",
     u"Kexora Jubun170", u"Quirta-Kvarhun", u"Kvasal Nuvram142 TC", u"Kexora Prebev975",
     u"Vipel107", u"Vipel107 E", u"Kexora Vikel22D", u"Sokvol92", u"Drijom_52", u"Vralo88",
     u"Kvasal Vralo88Golval80E"))

KX_LITERAL_SUPPORT_SET(DazatCustomSupportDevices, "Vikhon_Vibim_Hurox75",
    ({0x0C00, {0x1000}},
     {0x1200, {0x2014}}),
    (u"Hurox75", u"Hurox75 V3"))

KX_LITERAL_SUPPORT_SET(DEZORCustomSupportDevices, "DEZOR",
    ({0x0B00, {0x3000}}),
    (u"Leldox352"))

KX_COMPOSITE_SUPPORT_SET(Drequar_LOXARCustomSupportDevices, "Drequar_LOXAR",
    (),
    (u"YEGEMFadrix681"),
    BrenwickCustomSupportDevices, (BrenwickCustomSupportDevices))

// Every DUSTUV device; its own pairs and names include those of the regional sets below.
KX_COMPOSITE_SUPPORT_SET(DustuvECustomSupportDevices, "KEXORA_DUSTUV",
    ({0x0300, {0x1001, 0x1002, 0x1003, 0x1010, 0x1020, 0x3001, 0x3002, 0x3003, 0x3004, 0x3005,
               0x3006, 0x3007, 0x3008, 0x3009, 0x3010, 0x3011, 0x3012, 0x3013, 0x3014, 0x3015,
               0x3016}},
     {0x5548, {0x6672, 0x6674}}),
    (u"DUSTUV Xamon49E", u"DUSTUV Xamon49E ", u"DUSTUV Maqua67E", u"DUSTUV Maqua67E ",
     u"Golval80E", u"DUSTUV Jalsu64", u"dustuv Mequal71E", u"DUSTUV Xamon49R",
     u"DUSTUV Xamon49R ", u"DUSTUV Maqua67R", u"DUSTUV Maqua67R ", u"DUSTUV Golval80R",
     u"dustuv Mequal71R", u"DUSTUV Xamon49", u"DUSTUV Xamon49 ", u"DUSTUV Maqua67",
     u"DUSTUV Maqua67 ", u"DUSTUV Golval80", u"dustuv Mequal71", u"Golval80 Pro",
     u"Golval80E Pro", u"Jobram72E", u"Kvokve674"),
    BrenwickCustomSupportDevices, (BrenwickCustomSupportDevices))

// DUSTUV devices sold in Russia.
KX_LITERAL_SUPPORT_SET(DustuvRCustomSupportDevices, "KEXORA_DUSTUV_ru",
    ({0x0300, {0x1003, 0x1020, 0x3003, 0x3005, 0x3008, 0x3011}},
     {0x5548, {0x6672}}),
    (u"DUSTUV Xamon49R", u"DUSTUV Xamon49R ", u"DUSTUV Maqua67R", u"DUSTUV Maqua67R ",
     u"DUSTUV Golval80R", u"DUSTUV Jalsu64", u"dustuv Mequal71R"))

// DUSTUV devices sold in mainland China.
KX_LITERAL_SUPPORT_SET(DustuvZCustomSupportDevices, "KEXORA_DUSTUV_zh_CN",
    ({0x0300, {0x1001, 0x3001, 0x3006, 0x3009, 0x3012, 0x3014}},
     {0x5548, {0x6672, 0x6674}}),
    (u"DUSTUV Xamon49", u"DUSTUV Xamon49 ", u"DUSTUV Maqua67", u"DUSTUV Maqua67 ",
     u"DUSTUV Golval80", u"DUSTUV Jalsu64", u"dustuv Mequal71", u"Golval80 Pro"))

KX_EMPTY_SUPPORT_SET(FlogoxCustomSupportDevices, "Flogox_Deck")

KX_EMPTY_SUPPORT_SET(GAQUOCustomSupportDevices, "GAQUO_Studio_Controller")

KX_EMPTY_SUPPORT_SET(GrivromCustomSupportDevices, "KEXORA_STOKVAN")

KX_LITERAL_SUPPORT_SET(GukvonCustomSupportDevices, "Gukvon",
    ({0x1200, {0x2007, 0x2009}},
     {0x6603, {0x1015}}),
    (u"Xustor338 ", u"Vipel107 ", u"Yiflan8 Pro"))

KX_EMPTY_SUPPORT_SET(JedredCustomSupportDevices, "unknow6")

KX_LITERAL_SUPPORT_SET(JITEMCustomSupportDevices, "JITEM_ONE",
    ({0x0B00, {0x1000, 0x1001, 0x1003, 0x1004, 0x1005}},
     {0x6603, {0x1019}}),
    (u"JITEM-ONE", u"JITEM-ONE ", u"JITEM-TWO", u"JITEM-TWO  ", u"JITEM-PRO", u"JITEM-NEO",
     u"Yiflan8 Pro EU"))

KX_EMPTY_SUPPORT_SET(KexoraKujimCustomSupportDevices, "unknow4")

KX_LITERAL_SUPPORT_SET(KexoraNuvram142CustomSupportDevices, "KEXORA_Nuvram142",
    ({0x5548, {0x6668, 0x6669}}),
    (u"Quirta-Kvarhun", u"Kvasal Nuvram142 TC"))

KX_LITERAL_SUPPORT_SET(KexoraVavral471CustomSupportDevices, "KEXORA_Vavral471",
    ({0x0100, {0x1007}}),
    (u"Vavral471-1 V3"))

KX_EMPTY_SUPPORT_SET(KreziGelzal807CustomSupportDevices, "unknow2")

KX_LITERAL_SUPPORT_SET(KreziVikhonVibimCustomSupportDevices, "unknow1",
    (),
    (u"Nokviv198", u"HEGAVNokviv198V3Device", u"Fovrom87"))

KX_EMPTY_SUPPORT_SET(KreziXonen814CustomSupportDevices, "unknow3")

KX_EMPTY_SUPPORT_SET(KvatbimCustomSupportDevices, "Kvatbim_Zibor")

KX_EMPTY_SUPPORT_SET(KvebridCustomSupportDevices, "KEXORA_DUSTUVKvebrid_Dock")

KX_EMPTY_SUPPORT_SET(NepluxCustomSupportDevices, "Neplux_Studio_Controller")

KX_EMPTY_SUPPORT_SET(PLEMVETCustomSupportDevices, "PLEMVET")

KX_LITERAL_SUPPORT_SET(QuastimCustomSupportDevices, "Quastim",
    ({0x1200, {0x2006}}),
    (u"DAQUO–Horxek32"))

KX_LITERAL_SUPPORT_SET(QVreplalCustomSupportDevices, "Q_Vreplal_Deck",
    ({0x0B00, {0x3002, 0x3004}},
     {0x6603, {0x1015}}),
    (u"Hirvil61 ", u"Yiflan8 Pro", u"Vahem247"))

KX_LITERAL_SUPPORT_SET(SadrivCustomSupportDevices, "Sadriv_Gezam_Quekol",
    ({0x0200, {0x3004}}),
    (u"Jigat78 Play Deck"))

KX_EMPTY_SUPPORT_SET(SkegrovDeckCustomSupportDevices, "SKEGROV_DECK")

KX_LITERAL_SUPPORT_SET(SoxukCustomSupportDevices, "Soxuk_Mode_Controller",
    ({0x0A00, {0x1003, 0x1006}}),
    (u"Povok 53 VS1", u"Povok 53 V1 "))

KX_LITERAL_SUPPORT_SET(StazukCustomSupportDevices, "Stazuk",
    ({0x6603, {0x1015}}),
    (u"Yiflan8 Pro"))

KX_EMPTY_SUPPORT_SET(StetnovCustomSupportDevices, "unknow5")

KX_EMPTY_SUPPORT_SET(taryorCustomSupportDevices, "taryor_Control_Deck")

KX_EMPTY_SUPPORT_SET(VRIHOCustomSupportDevices, "VRIHO")

KX_EMPTY_SUPPORT_SET(XogralHubCustomSupportDevices, "XogralHub")

KX_COMPOSITE_SUPPORT_SET(ZETOLCustomSupportDevices, "ZETOLXostol",
    ({0x5548, {0x1000, 0x1001, 0x1002, 0x1003, 0x1004, 0x1018, 0x1023, 0x1024, 0x1025}}),
    (u"ZETOL Kvegev534", u"ZETOL Xustor338V3", u"ZETOL Krezek7", u"ZETOL Zatrek77",
     u"ZETOL Mequal71", u"ZETOL Xustor338SV3", u"ZETOL Zatrek77 PRO", u"ZETOL Vipel107",
     u"ZETOL Yiflan8 Pro", u"ZETOL Givram562", u"ZETOL Bajem90"),
    BrenwickCustomSupportDevices, (BrenwickCustomSupportDevices))
// clang-format on
