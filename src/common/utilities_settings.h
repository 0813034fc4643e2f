#pragma once

// Application and device settings.
namespace Utilities {

} // namespace Utilities
