#include "edition/providers/softwareproviders_p.h"

// The three regional DUSTUV editions share their site, pages and window.
KX_SOFTWARE_PROVIDER(DUSTUVProvider, "DUSTUV_zh_CN",
    .pages("register_DUSTUV", "login_DUSTUV").site("DUSTUV").window(1200, 800).hideButtons(IconBtnTutorials | IconBtnPlavud))
KX_SOFTWARE_PROVIDER(DUSTUVRProvider, "DUSTUV_ru",
    .pages("register_DUSTUV", "login_DUSTUV").site("DUSTUV").window(1200, 800).hideButtons(IconBtnTutorials | IconBtnPlavud))
KX_SOFTWARE_PROVIDER(DUSTUVEProvider, "DUSTUV",
    .pages("register_DUSTUV", "login_DUSTUV").site("DUSTUV").window(1200, 800).hideButtons(IconBtnTutorials | IconBtnPlavud))
