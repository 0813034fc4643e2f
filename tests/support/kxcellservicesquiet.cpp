#include "kxcellservicesstandin.h"

// Provided before the first test runs, for the whole run; a test that looks at one of them
// provides its own over it.
namespace {
[[maybe_unused]] const bool cellServicesProvided = (KXCellServicesStandIn::provideWhereMissing(), true);
}
