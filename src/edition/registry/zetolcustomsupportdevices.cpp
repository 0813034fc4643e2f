/*
 * Lists nine products of one vendor id and eleven names, with BrenwickCustomSupportDevices as
 * partner; that set names this one as a partner in turn.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_COMPOSITE_SUPPORT_SET(ZETOLCustomSupportDevices, "ZETOLXostol",
    ({0x5548, {0x1000, 0x1001, 0x1002, 0x1003, 0x1004, 0x1018, 0x1023, 0x1024, 0x1025}}),
    (u"ZETOL Kvegev534", u"ZETOL Xustor338V3", u"ZETOL Krezek7", u"ZETOL Zatrek77",
     u"ZETOL Mequal71", u"ZETOL Xustor338SV3", u"ZETOL Zatrek77 PRO", u"ZETOL Vipel107",
     u"ZETOL Yiflan8 Pro", u"ZETOL Givram562", u"ZETOL Bajem90"),
    BrenwickCustomSupportDevices, (BrenwickCustomSupportDevices))
