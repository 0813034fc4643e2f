/*
 * Lists a single vendor and product pair and a single name.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_LITERAL_SUPPORT_SET(DEZORCustomSupportDevices, "DEZOR",
    ({0x0B00, {0x3000}}),
    (u"Leldox352"))
