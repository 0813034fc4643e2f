#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(DolvonProvider, "Dolvon",
    .window(1200, 800))
