#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(QuoflitProvider, "Quoflit",
    .pages("register_quoflit", "login_quoflit").site("Quoflit").window(1200, 800))
