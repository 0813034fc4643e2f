#include "edition/registry/customsupportdevices_p.h"

KX_LITERAL_SUPPORT_SET(BrenwickZODEKCustomSupportDevices, "KEXORA_ZODEK",
    (),
    (u"Kexora Xustor338", u"Kexora Xustor338 ", u"Kexora Xustor338S", u"Kexora Xustor338SV3",
     u"Xustor338V3", u"Xustor338V3E", u"Krezek7", u"Krezek7 ", u"Krezek7 E", u"Krezek7 E ",
     u"Zatrek77", u"Zatrek77 E", u"Yiflan8 Pro", u"Yiflan8 Pro CN", u"Kvegev534 ",
     u"Kvegev534V3 E", u"Kvegev534V3", u"Mequal71", u"Mequal71 E", u"Kexora Beprav205",
     u"Kexora Jubun170", u"Quirta-Kvarhun", u"Kvasal Nuvram142 TC", u"Kexora Prebev975",
     u"Vipel107", u"Vipel107 E", u"Kexora Vikel22D", u"Sokvol92", u"Drijom_52", u"Vralo88",
     u"Kvasal Vralo88Golval80E"))
