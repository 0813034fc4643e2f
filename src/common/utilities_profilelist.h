#pragma once

// Displayed profile lists.
namespace Utilities {

} // namespace Utilities
