/*
 * Declares a set that lists no pairs and no names.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_EMPTY_SUPPORT_SET(GAQUOCustomSupportDevices, "GAQUO_Studio_Controller")
