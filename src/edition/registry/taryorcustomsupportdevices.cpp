/*
 * Declares a set under its key, with no devices listed.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_EMPTY_SUPPORT_SET(taryorCustomSupportDevices, "taryor_Control_Deck")
