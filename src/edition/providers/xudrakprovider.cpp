#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(XUDRAKProvider, "XUDRAK",
    .window(1466, 980))
