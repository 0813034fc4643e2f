#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(ZETOLXostolProvider, "ZETOLXostol",
    .pages("register_ZETOL", "login_ZETOL").site("ZETOL").window(1200, 800))
