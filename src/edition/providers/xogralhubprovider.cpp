#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(XogralHubProvider, "XogralHub",
    .window(1200, 800))
