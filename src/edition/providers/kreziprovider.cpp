#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(KreziProvider, "Krezi-Gelzal807",
    .pages("register_prikvid", "login_prikvid").window(1200, 800))
