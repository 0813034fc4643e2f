/*
 * Hands Bopuv401Provider and the string "Bopuv401" to the common provider macro.
 */
#include "edition/providers/softwareproviders_p.h"

KX_COMMON_SOFTWARE_PROVIDER(Bopuv401Provider, "Bopuv401")
