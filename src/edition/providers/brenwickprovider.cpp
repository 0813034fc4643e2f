#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(BrenwickProvider, "Brenwick",
    .window(1200, 800))
