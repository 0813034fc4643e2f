/*
 * Lists one vendor and product pair and one display name.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_LITERAL_SUPPORT_SET(SadrivCustomSupportDevices, "Sadriv_Gezam_Quekol",
    ({0x0200, {0x3004}}),
    (u"Jigat78 Play Deck"))
