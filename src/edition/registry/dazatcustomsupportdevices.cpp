/*
 * Lists one product under each of two vendor ids, and two names.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_LITERAL_SUPPORT_SET(DazatCustomSupportDevices, "Vikhon_Vibim_Hurox75",
    ({0x0C00, {0x1000}},
     {0x1200, {0x2014}}),
    (u"Hurox75", u"Hurox75 V3"))
