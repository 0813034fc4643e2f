#pragma once

// Language choice and localized texts.
namespace Utilities {

} // namespace Utilities
