#include "kxwindowservicesquiet.h"
#include "kxviewservicesstandin.h"

// Provided before the first test runs, for the whole run; a test that looks at one of them
// provides its own over it.
namespace {
[[maybe_unused]] const bool viewServicesProvided = (KXViewServicesStandIn::provideWhereMissing(), true);
[[maybe_unused]] const bool canvasServicesProvided = (KXWindowServicesQuiet::provideWhereMissing(), true);
}
