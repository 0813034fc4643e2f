#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(StazukProvider, "Stazuk",
    .pages("register_stazuk", "login_stazuk").site("Stazuk"))
