#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(taryorProvider, "taryor",
    .window(1200, 800))
