/*
 * Lists one pair and one name, spelt with an en dash.
 */
#include "edition/registry/customsupportdevices_p.h"

KX_LITERAL_SUPPORT_SET(QuastimCustomSupportDevices, "Quastim",
    ({0x1200, {0x2006}}),
    (u"DAQUO–Horxek32"))
