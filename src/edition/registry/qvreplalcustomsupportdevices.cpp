/*
 * Lists three pairs and three names; the first name ends in a blank.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_LITERAL_SUPPORT_SET(QVreplalCustomSupportDevices, "Q_Vreplal_Deck",
    ({0x0B00, {0x3002, 0x3004}},
     {0x6603, {0x1015}}),
    (u"Hirvil61 ", u"Yiflan8 Pro", u"Vahem247"))
