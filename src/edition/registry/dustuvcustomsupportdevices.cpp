#include "edition/registry/customsupportdevices_p.h"

// Every DUSTUV device; its own pairs and names include those of the regional sets below.
KX_COMPOSITE_SUPPORT_SET(DustuvECustomSupportDevices, "KEXORA_DUSTUV",
    ({0x0300, {0x1001, 0x1002, 0x1003, 0x1010, 0x1020, 0x3001, 0x3002, 0x3003, 0x3004, 0x3005,
               0x3006, 0x3007, 0x3008, 0x3009, 0x3010, 0x3011, 0x3012, 0x3013, 0x3014, 0x3015,
               0x3016}},
     {0x5548, {0x6672, 0x6674}}),
    (u"DUSTUV Xamon49E", u"DUSTUV Xamon49E ", u"DUSTUV Maqua67E", u"DUSTUV Maqua67E ",
     u"Golval80E", u"DUSTUV Jalsu64", u"dustuv Mequal71E", u"DUSTUV Xamon49R",
     u"DUSTUV Xamon49R ", u"DUSTUV Maqua67R", u"DUSTUV Maqua67R ", u"DUSTUV Golval80R",
     u"dustuv Mequal71R", u"DUSTUV Xamon49", u"DUSTUV Xamon49 ", u"DUSTUV Maqua67",
     u"DUSTUV Maqua67 ", u"DUSTUV Golval80", u"dustuv Mequal71", u"Golval80 Pro",
     u"Golval80E Pro", u"Jobram72E", u"Kvokve674"),
    BrenwickCustomSupportDevices, (BrenwickCustomSupportDevices))

// DUSTUV devices sold in Russia.
KX_LITERAL_SUPPORT_SET(DustuvRCustomSupportDevices, "KEXORA_DUSTUV_ru",
    ({0x0300, {0x1003, 0x1020, 0x3003, 0x3005, 0x3008, 0x3011}},
     {0x5548, {0x6672}}),
    (u"DUSTUV Xamon49R", u"DUSTUV Xamon49R ", u"DUSTUV Maqua67R", u"DUSTUV Maqua67R ",
     u"DUSTUV Golval80R", u"DUSTUV Jalsu64", u"dustuv Mequal71R"))

// DUSTUV devices sold in mainland China.
KX_LITERAL_SUPPORT_SET(DustuvZCustomSupportDevices, "KEXORA_DUSTUV_zh_CN",
    ({0x0300, {0x1001, 0x3001, 0x3006, 0x3009, 0x3012, 0x3014}},
     {0x5548, {0x6672, 0x6674}}),
    (u"DUSTUV Xamon49", u"DUSTUV Xamon49 ", u"DUSTUV Maqua67", u"DUSTUV Maqua67 ",
     u"DUSTUV Golval80", u"DUSTUV Jalsu64", u"dustuv Mequal71", u"Golval80 Pro"))
