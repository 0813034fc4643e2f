#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(Drequar_LOXARProvider, "Drequar_LOXAR",
    .window(1200, 800))
