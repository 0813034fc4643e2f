#include "edition/providers/softwareproviders_p.h"

// The software providers, one row each: the class, the edition id it is registered under and,
// where the edition differs from the common record, the builder steps.

KX_COMMON_SOFTWARE_PROVIDER(Bopuv401Provider, "Bopuv401")
KX_SOFTWARE_PROVIDER(BrenwickProvider, "Brenwick", .window(1200, 800))
KX_COMMON_SOFTWARE_PROVIDER(BrenwickZODEKProvider, "BrenwickZODEK")
KX_COMMON_SOFTWARE_PROVIDER(DEZORProvider, "DEZOR")
KX_SOFTWARE_PROVIDER(DolvonProvider, "Dolvon", .window(1200, 800))
KX_SOFTWARE_PROVIDER(Drequar_LOXARProvider, "Drequar_LOXAR", .window(1200, 800))
// The three regional DUSTUV editions share their site, pages and window.
KX_SOFTWARE_PROVIDER(DUSTUVProvider, "DUSTUV_zh_CN",
                     .pages("register_DUSTUV", "login_DUSTUV")
                         .site("DUSTUV")
                         .window(1200, 800)
                         .hideButtons(IconBtnTutorials | IconBtnPlavud))
KX_SOFTWARE_PROVIDER(DUSTUVRProvider, "DUSTUV_ru",
                     .pages("register_DUSTUV", "login_DUSTUV")
                         .site("DUSTUV")
                         .window(1200, 800)
                         .hideButtons(IconBtnTutorials | IconBtnPlavud))
KX_SOFTWARE_PROVIDER(DUSTUVEProvider, "DUSTUV",
                     .pages("register_DUSTUV", "login_DUSTUV")
                         .site("DUSTUV")
                         .window(1200, 800)
                         .hideButtons(IconBtnTutorials | IconBtnPlavud))
KX_COMMON_SOFTWARE_PROVIDER(FlogoxProvider, "Flogox")
KX_COMMON_SOFTWARE_PROVIDER(GAQUOProvider, "GAQUO")
KX_COMMON_SOFTWARE_PROVIDER(GrivromProvider, "Grivrom")
KX_COMMON_SOFTWARE_PROVIDER(JedredProvider, "Jedred")
KX_SOFTWARE_PROVIDER(JITEMONEProvider, "JITEM-ONE", .window(1200, 800).hideButtons(IconBtnTutorials | IconBtnPlavud))
KX_COMMON_SOFTWARE_PROVIDER(KEXORA_KujimProvider, "KEXORA_Kujim")
KX_COMMON_SOFTWARE_PROVIDER(KexoraFlajok_81Provider, "KexoraFlajok-81")
KX_COMMON_SOFTWARE_PROVIDER(Krezi_Xonen814Provider, "Krezi-Xonen814")
KX_SOFTWARE_PROVIDER(KreziProvider, "Krezi-Gelzal807", .pages("register_prikvid", "login_prikvid").window(1200, 800))
KX_SOFTWARE_PROVIDER(KreziVikhonVibimProvider, "Krezi-VikhonVibim", .pages("register_prikvid", "login_prikvid"))
KX_COMMON_SOFTWARE_PROVIDER(KvatbimProvider, "Kvatbim")
KX_COMMON_SOFTWARE_PROVIDER(KvebridProvider, "Kvebrid")
KX_COMMON_SOFTWARE_PROVIDER(NepluxProvider, "Neplux")
KX_SOFTWARE_PROVIDER(PLEMVETProvider, "PLEMVET",
                     .pages("register_PLEMVET", "login_PLEMVET").site("PLEMVET").window(1200, 800))
KX_SOFTWARE_PROVIDER(QuoflitProvider, "Quoflit",
                     .pages("register_quoflit", "login_quoflit").site("Quoflit").window(1200, 800))
KX_SOFTWARE_PROVIDER(
    QVreplalProvider, "Q-Vreplal",
    .pages("register_qVreplal", "login_qVreplal").hideButtons(IconBtnForum | IconBtnTutorials | IconBtnPlavud))
KX_SOFTWARE_PROVIDER(SadrivProvider, "Sadriv", .window(1200, 800))
KX_SOFTWARE_PROVIDER(SKEGROVDECKProvider, "SKEGROV_DECK", .window(1200, 800))
KX_COMMON_SOFTWARE_PROVIDER(SoxukProvider, "Soxuk")
KX_SOFTWARE_PROVIDER(StazukProvider, "Stazuk", .pages("register_stazuk", "login_stazuk").site("Stazuk"))
KX_COMMON_SOFTWARE_PROVIDER(StetnovProvider, "Stetnov")
KX_SOFTWARE_PROVIDER(TABAVDeckProvider, "TABAVDeck", .window(1200, 800))
KX_SOFTWARE_PROVIDER(taryorProvider, "taryor", .window(1200, 800))
KX_COMMON_SOFTWARE_PROVIDER(VRIHOProvider, "VRIHO")
KX_SOFTWARE_PROVIDER(XogralHubProvider, "XogralHub", .window(1200, 800))
KX_SOFTWARE_PROVIDER(XUDRAKProvider, "XUDRAK", .window(1466, 980))
KX_SOFTWARE_PROVIDER(ZETOLXostolProvider, "ZETOLXostol",
                     .pages("register_ZETOL", "login_ZETOL").site("ZETOL").window(1200, 800))
KX_SOFTWARE_PROVIDER(zikitProvider, "zikit", .window(1200, 800))
