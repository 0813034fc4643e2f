/*
 * Declares a set with a support key but no devices listed.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_EMPTY_SUPPORT_SET(GrivromCustomSupportDevices, "KEXORA_STOKVAN")
