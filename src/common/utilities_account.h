#pragma once

// Account records and package manifests.
namespace Utilities {

} // namespace Utilities
