#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(SadrivProvider, "Sadriv",
    .window(1200, 800))
