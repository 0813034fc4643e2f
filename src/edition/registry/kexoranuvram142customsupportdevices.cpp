/*
 * Lists two products of one vendor id, and two names.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_LITERAL_SUPPORT_SET(KexoraNuvram142CustomSupportDevices, "KEXORA_Nuvram142",
    ({0x5548, {0x6668, 0x6669}}),
    (u"Quirta-Kvarhun", u"Kvasal Nuvram142 TC"))
