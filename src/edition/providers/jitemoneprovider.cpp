#include "edition/providers/softwareproviders_p.h"

KX_SOFTWARE_PROVIDER(JITEMONEProvider, "JITEM-ONE",
    .window(1200, 800).hideButtons(IconBtnTutorials | IconBtnPlavud))
