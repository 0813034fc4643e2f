/*
 * Declares a set whose row gives no pairs and no names.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_EMPTY_SUPPORT_SET(SkegrovDeckCustomSupportDevices, "SKEGROV_DECK")
