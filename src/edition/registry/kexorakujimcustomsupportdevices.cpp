/*
 * Declares a set that has a key but lists no devices.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_EMPTY_SUPPORT_SET(KexoraKujimCustomSupportDevices, "unknow4")
