#include "edition/registry/customsupportdevices_p.h"

KX_EMPTY_SUPPORT_SET(Bopuv401CustomSupportDevices, "Bopuv401_Play_Deck")
