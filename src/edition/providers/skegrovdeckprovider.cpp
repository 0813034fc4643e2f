#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(SKEGROVDECKProvider, "SKEGROV_DECK",
    .window(1200, 800))
