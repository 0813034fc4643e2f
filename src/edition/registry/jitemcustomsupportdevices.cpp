/*
 * Lists six pairs and seven names; one name ends in two blanks, another in one.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_LITERAL_SUPPORT_SET(JITEMCustomSupportDevices, "JITEM_ONE",
    ({0x0B00, {0x1000, 0x1001, 0x1003, 0x1004, 0x1005}},
     {0x6603, {0x1019}}),
    (u"JITEM-ONE", u"JITEM-ONE ", u"JITEM-TWO", u"JITEM-TWO  ", u"JITEM-PRO", u"JITEM-NEO",
     u"Yiflan8 Pro EU"))
