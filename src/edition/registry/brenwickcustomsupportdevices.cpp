#include "edition/registry/customsupportdevices_p.h"

KX_COMPOSITE_SUPPORT_SET(BrenwickCustomSupportDevices, "KEXORA",
    ({0x6603, {0x1019}}),
    (u"Kexora Xustor338", u"Kexora Xustor338 ", u"Kexora Xustor338S", u"Kexora Xustor338SV3",
     u"Xustor338V3", u"Xustor338V3E", u"Krezek7", u"Krezek7 ", u"Krezek7 E", u"Krezek7 E ",
     u"Zatrek77 E", u"Zatrek77", u"Yiflan8 Pro", u"Yiflan8 Pro CN", u"Yiflan8 Pro EU",
     u"Kvegev534 ", u"Kvegev534V3 E", u"Kvegev534V3", u"Mequal71", u"Mequal71 E",
     u"Kexora Beprav205", u"Kexora Jubun170", u"Quirta-Kvarhun", u"Kvasal Nuvram142 TC",
     u"Kexora Prebev975", u"Vipel107", u"Vipel107 E", u"Vipel107V3", u"Vipel107V3 E",
     u"Vipel107Pro", u"Vipel107Pro E", u"Kexora Vikel22D", u"Sokvol92", u"Drijom_52", u"Vralo88",
     u"Zatrek77 PRO", u"Zatrek77 PRO E", u"Givram562", u"Givram562E", u"Bajem90", u"Bajem90 E",
     u"Mini"),
    ZETOLCustomSupportDevices, (ZETOLCustomSupportDevices, DustuvECustomSupportDevices))
