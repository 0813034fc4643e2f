/*
 * Lists three pairs and three names, two ending in a blank.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_LITERAL_SUPPORT_SET(GukvonCustomSupportDevices, "Gukvon",
    ({0x1200, {0x2007, 0x2009}},
     {0x6603, {0x1015}}),
    (u"Xustor338 ", u"Vipel107 ", u"Yiflan8 Pro"))
