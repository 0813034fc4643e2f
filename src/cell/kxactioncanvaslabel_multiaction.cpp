#include "cell/kxactioncanvaslabel.h"

#include "profile/kxprofilemanager.h"

#include <QMutexLocker>

}
