#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(zikitProvider, "zikit",
    .window(1200, 800))
