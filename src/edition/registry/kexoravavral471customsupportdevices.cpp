/*
 * Lists one vendor and product pair and one device name.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_LITERAL_SUPPORT_SET(KexoraVavral471CustomSupportDevices, "KEXORA_Vavral471",
    ({0x0100, {0x1007}}),
    (u"Vavral471-1 V3"))
