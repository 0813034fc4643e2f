#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(QVreplalProvider, "Q-Vreplal",
    .pages("register_qVreplal", "login_qVreplal").hideButtons(IconBtnForum | IconBtnTutorials | IconBtnPlavud))
