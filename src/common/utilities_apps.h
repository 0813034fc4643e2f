#pragma once

// Installed applications and version comparison.
namespace Utilities {

} // namespace Utilities
