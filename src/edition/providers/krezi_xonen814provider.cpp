#include "edition/providers/softwareproviders_p.h"

KX_COMMON_SOFTWARE_PROVIDER(Krezi_Xonen814Provider, "Krezi-Xonen814")
