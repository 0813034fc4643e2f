/*
 * Lists three names but no pairs, so id lookups match nothing.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_LITERAL_SUPPORT_SET(KreziVikhonVibimCustomSupportDevices, "unknow1",
    (),
    (u"Nokviv198", u"HEGAVNokviv198V3Device", u"Fovrom87"))
