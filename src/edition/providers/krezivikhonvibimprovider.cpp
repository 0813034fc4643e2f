#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(KreziVikhonVibimProvider, "Krezi-VikhonVibim",
    .pages("register_prikvid", "login_prikvid"))
