#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(TABAVDeckProvider, "TABAVDeck",
    .window(1200, 800))
