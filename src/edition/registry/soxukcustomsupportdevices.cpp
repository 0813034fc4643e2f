/*
 * Lists two pairs and two names, the second ending in a blank.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_LITERAL_SUPPORT_SET(SoxukCustomSupportDevices, "Soxuk_Mode_Controller",
    ({0x0A00, {0x1003, 0x1006}}),
    (u"Povok 53 VS1", u"Povok 53 V1 "))
