/*
 * Lists one name and no pairs; BrenwickCustomSupportDevices is its partner.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_COMPOSITE_SUPPORT_SET(Drequar_LOXARCustomSupportDevices, "Drequar_LOXAR",
    (),
    (u"YEGEMFadrix681"),
    BrenwickCustomSupportDevices, (BrenwickCustomSupportDevices))
