#pragma once

// The general helpers of the common services. `Utilities` is a namespace: every subsystem
// declares its own functions in its own folder; these are the common ones.
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "common/utilities_settingsfile.h"
#include "common/utilities_startup.h"
#include "common/utilities_language.h"
#include "common/utilities_account.h"
#include "common/utilities_json.h"
#include "common/utilities_files.h"
#include "common/utilities_apps.h"
#include "common/utilities_system.h"
