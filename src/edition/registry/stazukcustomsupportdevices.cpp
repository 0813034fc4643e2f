/*
 * Lists one pair and one name, both also listed for Gukvon.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_LITERAL_SUPPORT_SET(StazukCustomSupportDevices, "Stazuk",
    ({0x6603, {0x1015}}),
    (u"Yiflan8 Pro"))
