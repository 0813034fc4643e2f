#include "kxlibrary/kxsettingslocation.h"

#include <atomic>

namespace KXSettingsLocation {

namespace {
// Set before main by the application's static initialisation; constant-initialised, so there is
// no order to worry about.
std::atomic<Locator> currentLocator{nullptr};
} // namespace

void setConfigFileLocator(Locator locator)
{
    currentLocator.store(locator);
}

QString configFile()
{
    const Locator locator = currentLocator.load();
    return locator ? locator() : QString();
}

} // namespace KXSettingsLocation
