#pragma once

// System information and image encoding helpers.
namespace Utilities {

} // namespace Utilities
