#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(PLEMVETProvider, "PLEMVET",
    .pages("register_PLEMVET", "login_PLEMVET").site("PLEMVET").window(1200, 800))
