#pragma once

// Start-up state, version and skip records.
namespace Utilities {

} // namespace Utilities
