#include "edition/providers/icustomsoftwareprovider.h"

ICustomSoftwareProvider::~ICustomSoftwareProvider() = default;
